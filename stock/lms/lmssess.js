/* The learner's session with the learning-management system, held by the
   frameset start page for the whole launch: opened once when the frameset
   is read, finished once, by the closing page or when the frameset goes
   away (pagehide; unload handlers no longer run reliably). A link object
   of the system's version (nvScormLink, nvHacpLink) does the talking; this
   part decides what is reported:
   - location: the page shown in the hub frame, relative to the frameset's
     folder, for pages that declare lesson_location;
   - suspend data: the positions of the page sequence seen and the test
     results, so that the next launch carries on where this one stopped;
   - status: passed or failed once every counted test is taken, completed
     once every page of the sequence is seen, else incomplete; passed when
     every counted test reached its pass mark or, when the system holds a
     pass mark of its own, when the score reaches it as the system judges
     it, so that the course and the system never disagree;
   - score: once every counted test is taken, their points in percent of
     their maximum, with 0 and 100 as its bounds; none before, since a
     system that judges the score against the package's mastery score
     would pass or fail a learner on the tests taken so far;
   - session time, and the exit kind: suspend unless the course is passed
     or completed.
   Whatever a graded test or a page shown changes of the record is
   committed at once, not only when the session finishes: a window closed
   or cut short before its closing call runs to its end loses nothing the
   system was told.
   Nothing else is sent: no learner field and no password.
   The system's record is the only source of the learner's results: the
   ones the browser remembers may be another learner's, so an open session
   starts with none but those of its suspend data, and the course's pages
   keep what they remember of the learner (answers, pages seen, the tries
   of a test with an attempt limit) in the session, not in the browser.
   Whenever the system gives the record back (entry "resume", or "" when
   the learner left it finished), the session carries on from it: its
   results, pages seen and place; only a new attempt (entry "ab-initio")
   starts empty. What the session reports never falls below the status
   and score the system holds nor below what this launch reported before:
   no status under a passed or completed one, no lower score.
   Reads the frameset's progress arrays (iTstCnt, maxgrade, mastery,
   isSurvey, iTstNoTrack) and testScore, nvRecordScore and nvResults of
   css/prog1.js when they are there. No tokens. */
var nvLms = (function () {
  var link = null;
  var stage = 0; /* 0 no system, 1 opening, 2 open, 3 finished */
  var waiting = [];
  var began = new Date().getTime();
  var base = window.location.href.replace(/[?#].*$/, "").replace(/[^\/]*$/, "");
  var stored = {
    location: "", status: "", completion: "", success: "", score: "", entry: "", suspend: "", name: "", mastery: ""
  };
  var place = "";
  var bookmark = "";
  var seen = [];
  var pageTotal = -1;
  var problems = [];
  /* The least the session reports: what the system holds, raised by
     every report of this launch. */
  var held = { status: "", completion: "", success: "", score: -1 };
  /* The tries of each test with an attempt limit, by its index, carried
     in the suspend data so that a new launch does not give them back. */
  var tries = [];
  /* What the pages remember for this launch only, by key. */
  var memory = {};

  function note(text) {
    problems.push(text);
    if (window.console && console.warn)
      console.warn("Learning-management system: " + text);
  }

  /* A page name relative to the frameset's folder, as the start and
     bookmark checks accept it: letters, digits, "_", ".", "/" and "-",
     not starting with "/", without "//" or "..". */
  function safeName(name) {
    return typeof name == "string" && name.length > 0 && name.length <= 255 &&
      /^[A-Za-z0-9_.\/-]+$/.test(name) && name.charAt(0) != "/" &&
      name.indexOf("//") < 0 && name.indexOf("..") < 0;
  }

  function relativeName(href) {
    var page = String(href).replace(/[?#].*$/, "");
    if (page.indexOf(base) != 0)
      return "";
    page = page.substring(base.length);
    return safeName(page) ? page : "";
  }

  /* Suspend data: "nv1", the positions seen as a hexadecimal bit string
     (bit 0 of the first digit is position 0), then the test points with an
     empty field for a test not taken, separated by "|"; when a test with
     an attempt limit was tried, a fourth field with the tries of each
     test, empty for none. Past the system's limit the results go first,
     then the positions. */
  function suspendText(limit) {
    var bits = "";
    for (var at = 0; at < seen.length; at += 4) {
      var digit = 0;
      for (var b = 0; b != 4; b++) {
        if (seen[at + b])
          digit |= 1 << b;
      }
      bits += digit.toString(16);
    }
    var scores = [];
    if (typeof testScore != "undefined" && typeof iTstCnt == "number") {
      for (var i = 0; i < iTstCnt; i++)
        scores.push(testScore[i] >= 0 ? String(testScore[i]) : "");
    }
    var text = "nv1|" + bits + "|" + scores.join(",");
    if (tries.length && typeof iTstCnt == "number") {
      var counts = [];
      for (var t = 0; t < iTstCnt; t++)
        counts.push(tries[t] > 0 ? String(tries[t]) : "");
      text += "|" + counts.join(",");
    }
    if (text.length >= limit)
      text = "nv1|" + bits + "|";
    if (text.length >= limit)
      text = "nv1||";
    return text;
  }

  function readSuspend(text) {
    var parts = String(text || "").split("|");
    if (parts[0] != "nv1" || (parts.length != 3 && parts.length != 4))
      return;
    var bits = parts[1];
    for (var d = 0; d < bits.length; d++) {
      var digit = parseInt(bits.charAt(d), 16);
      if (isNaN(digit))
        return;
      for (var b = 0; b != 4; b++) {
        if (digit & (1 << b))
          seen[d * 4 + b] = 1;
      }
    }
    if (typeof iTstCnt != "number")
      return;
    var counts = parts.length == 4 ? parts[3].split(",") : [];
    if (counts.length == iTstCnt) {
      for (var t = 0; t < iTstCnt; t++) {
        if (/^\d{1,6}$/.test(counts[t]))
          tries[t] = Number(counts[t]);
      }
    }
    if (typeof testScore == "undefined" || parts[2] == "")
      return;
    var scores = parts[2].split(",");
    if (scores.length != iTstCnt)
      return;
    for (var i = 0; i < iTstCnt; i++) {
      var points = scores[i] == "" ? -1 : Number(scores[i]);
      if (isFinite(points) && points > testScore[i])
        testScore[i] = points;
    }
  }

  /* Whether a score in percent reaches the system's pass mark, compared
     in the system's own terms (a raw score for a scale of 100, a scaled
     one for 1) as it compares them; null when the system holds none. */
  function reachesMastery(score) {
    var scale = link && link.masteryScale;
    if (!scale || !/^-?\d+(\.\d+)?$/.test(stored.mastery))
      return null;
    var mark = Number(stored.mastery);
    if (Math.abs(mark) > scale)
      return null;
    return (scale == 1 ? score / 100 : score) >= mark;
  }

  function allSeen() {
    if (pageTotal <= 0)
      return false;
    for (var p = 1; p <= pageTotal; p++) {
      if (!seen[p])
        return false;
    }
    return true;
  }

  function passedTest(i) {
    if (typeof nvTestPassed == "function")
      return nvTestPassed(i);
    return testScore[i] >= mastery[i];
  }

  /* The tests counted for the status and the score. */
  function testResults() {
    var out = { counted: 0, taken: 0, points: 0, max: 0, passed: true };
    if (typeof testScore == "undefined" || typeof iTstCnt != "number")
      return out;
    for (var i = 0; i < iTstCnt; i++) {
      if (isSurvey[i] != 0 || iTstNoTrack[i] != 0)
        continue;
      out.counted++;
      if (!(testScore[i] >= 0))
        continue;
      out.taken++;
      out.points += Number(testScore[i]);
      out.max += Number(maxgrade[i]);
      if (!passedTest(i))
        out.passed = false;
    }
    return out;
  }

  /* The order of the values of a status, from the lowest: a value not
     named is below them all. */
  var STATUS_RANK = { failed: 1, completed: 2, passed: 3 };
  var COMPLETION_RANK = { completed: 1 };
  var SUCCESS_RANK = { failed: 1, passed: 2 };

  function atLeast(value, least, ranks) {
    return (ranks[least] || 0) > (ranks[value] || 0) ? least : value;
  }

  /* The status and score the system holds as the least to report (in a
     new attempt it holds none): a status of SCORM 1.2 or AICC stands for
     its completion and success too. */
  function holdRecord() {
    var status = stored.status;
    var judged = status == "passed" || status == "failed";
    held.status = status;
    held.completion = stored.completion || (judged || status == "completed" ? "completed" : "");
    held.success = stored.success || (judged ? status : "");
    held.score = /^\d{1,3}(\.\d+)?$/.test(stored.score) && Number(stored.score) <= 100 ? Number(stored.score) : -1;
  }

  /* What the link reports: the state of the learner now. */
  function report() {
    var tests = testResults();
    var state = {
      location: place,
      completion: "incomplete",
      success: "unknown",
      score: -1,
      suspend: suspendText(link ? link.suspendLimit : 4096),
      seconds: (new Date().getTime() - began) / 1000
    };
    if (tests.counted > 0 && tests.taken == tests.counted) {
      state.score = tests.max > 0 ? Math.min(100, Math.max(0, Math.round(100 * tests.points / tests.max))) : 100;
      var judged = reachesMastery(state.score);
      state.success = (judged === null ? tests.passed : judged) ? "passed" : "failed";
      state.completion = "completed";
    } else if (allSeen()) {
      state.completion = "completed";
    }
    state.status = state.success != "unknown" ? state.success : state.completion;
    /* Nothing goes below the record the system gave back or what was
       reported before: a result the pages clear again (the certificate
       page does so once it is shown) or a test taken again and failed
       takes back no status and no score. */
    state.status = atLeast(state.status, held.status, STATUS_RANK);
    state.completion = atLeast(state.completion, held.completion, COMPLETION_RANK);
    state.success = atLeast(state.success, held.success, SUCCESS_RANK);
    if (state.success != "unknown")
      state.completion = "completed";
    state.score = Math.max(state.score, held.score);
    held = { status: state.status, completion: state.completion, success: state.success, score: state.score };
    /* A failed learner may try again where this launch stopped. */
    state.done = state.status == "passed" || state.status == "completed";
    return state;
  }

  /* Reports the learner's state; commits it when it changed, or always
     with `commit`. A link without commits (AICC) sends it itself. */
  function put(commit) {
    if (stage != 2)
      return;
    if (link.put(report()) || commit) {
      if (link.commit)
        link.commit();
    }
  }

  function opened(ok, values) {
    if (!ok) {
      stage = 0;
      note(link.name + " did not start a session");
    } else {
      stage = 2;
      for (var key in stored) {
        if (values && typeof values[key] == "string")
          stored[key] = values[key];
      }
      if (typeof nvResults != "undefined")
        nvResults.forget();
      holdRecord();
      if (stored.entry != "ab-initio") {
        readSuspend(stored.suspend);
        place = safeName(stored.location) ? stored.location : "";
      }
      bookmark = place;
      put();
    }
    var calls = waiting;
    waiting = [];
    for (var i = 0; i < calls.length; i++)
      calls[i]();
  }

  function finish(leaving) {
    if (stage != 2)
      return;
    stage = 3;
    link.close(report(), leaving);
  }

  window.addEventListener("pagehide", function () {
    finish(true);
  });

  /* Test results reach the session through the frameset's recorder. The
     record keeps a test's best result: a test taken again and failed takes
     back nothing the learner earned. */
  if (typeof nvRecordScore == "function") {
    var record = nvRecordScore;
    nvRecordScore = function (index, points) {
      var best = stage >= 2 && typeof testScore != "undefined" ? testScore[index] : -1;
      record(index, points);
      if (best > testScore[index])
        testScore[index] = best;
      put();
    };
  }

  return {
    /* Starts the session over `link`; without a link the course runs on
       its own and reports nothing. */
    open: function (newLink) {
      if (stage != 0 || !newLink) {
        if (!newLink)
          note("none found; the course runs without reporting");
        return;
      }
      link = newLink;
      stage = 1;
      link.open(opened);
    },
    /* Runs `call` once the session is open, or at once when it is not
       being opened. */
    whenReady: function (call) {
      if (stage == 1)
        waiting.push(call);
      else
        call();
    },
    isOpen: function () {
      return stage == 2;
    },
    /* Whether the system keeps the learner's record in this launch: the
       session is open or was finished. */
    keepsRecord: function () {
      return stage >= 2;
    },
    /* The tries of test `index` (from 0) with an attempt limit. */
    tries: function (index) {
      return tries[index] || 0;
    },
    /* Counts a try of test `index`, which has an attempt limit. */
    addTry: function (index) {
      if (typeof iTstCnt != "number" || !(index >= 0 && index < iTstCnt))
        return;
      tries[index] = (tries[index] || 0) + 1;
      put();
    },
    /* The tests passed, by index: their points. */
    passedTests: function () {
      var passed = {};
      if (typeof testScore == "undefined" || typeof iTstCnt != "number")
        return passed;
      for (var i = 0; i < iTstCnt; i++) {
        if (isSurvey[i] == 0 && testScore[i] >= 0 && passedTest(i))
          passed[i] = testScore[i];
      }
      return passed;
    },
    /* What a page remembers of the learner for this launch, with the
       calls of the browser's storage that the pages use. */
    memory: {
      getItem: function (key) {
        return Object.prototype.hasOwnProperty.call(memory, key) ? memory[key] : null;
      },
      setItem: function (key, value) {
        memory[key] = String(value);
      },
      removeItem: function (key) {
        delete memory[key];
      }
    },
    learnerName: function () {
      return stage >= 2 ? stored.name : "";
    },
    /* The page to show first: the stored location when the system asks
       to resume and it is a page of this course with the start page's
       extension; `done` gets it, or "" when the start page is the one. */
    resumePage: function (startPage, done) {
      var page = stage == 2 ? bookmark : "";
      var ext = String(startPage).replace(/^.*(\.[A-Za-z0-9]+)$/, "$1");
      if (!page || page.substring(page.length - ext.length) != ext || page == startPage) {
        done("");
        return;
      }
      if (!/^https?:$/.test(window.location.protocol) || typeof fetch != "function") {
        done(page);
        return;
      }
      fetch(base + page, { method: "HEAD", cache: "no-store" }).then(function (answer) {
        return answer.text().then(function () {
          return answer.ok;
        });
      }).then(function (found) {
        done(found ? page : "");
      }, function () {
        done("");
      });
    },
    /* A course page was shown: its address, its position in the page
       sequence and the sequence's length (-1 outside the sequence). */
    pageShown: function (href, position, total) {
      var name = relativeName(href);
      if (name)
        place = name;
      if (typeof position == "number" && position >= 0 && position < 100000)
        seen[position] = 1;
      if (typeof total == "number" && total > 0 && total < 100000)
        pageTotal = total;
      put();
    },
    /* The bookmark of the side bar: remembers the page shown now. */
    setBookmark: function (href) {
      var name = relativeName(href);
      if (!name)
        return false;
      bookmark = name;
      place = name;
      put();
      return true;
    },
    /* The remembered page, relative to the frameset's folder, or "". */
    bookmark: function () {
      return bookmark;
    },
    frameFolder: function () {
      return base;
    },
    /* Passes the current results to the system and commits them. */
    report: function () {
      put(true);
      return stage == 2;
    },
    finish: function () {
      finish(false);
    },
    /* What went wrong in this launch, for the learner's support. */
    problems: function () {
      return problems.concat(link && link.problems ? link.problems : []);
    },
    safeName: safeName
  };
})();
