/* Grading of a test page that grades itself. Copied once into the page's
   script block, after the test's variables (iTypes<n>, iGrade<n>,
   iWeight<n>, iGivePC<n>, iPts<n>, RangeArr<n>, fd<n>, iMastery, iSurvey,
   iOmitWrong, iOmitScore, iFeedback, iNumDisp, iTotQuest, ...) and before
   the grader, whose body (css/test2.js) calls nvTest.grade.

   A question's answer is read from the form "test" (field "ans" + n) and
   compared with the right answer the form passes to the grader. Each
   graded question earns a credit from 0 to 1 of its weight; the test
   score WtScore is the sum of weight times credit over the questions
   shown, compared with iMastery. Questions made of parts (multiple select
   and multiple-selection lists, ranking, matching, dragging, lines) are
   scored part by part with the question's seven point values:
     P1 for each part answered right,
     -P2 for each part answered wrong,
     P3 for each part left unanswered (a selection with nothing selected
        counts every answer as unanswered),
     P4 the least number of right parts before partial credit gives
        anything,
     P5 the percentage of the best part score that makes the question
        right (full credit),
     P6 and -P7, selections only: for each wrong answer left unselected
        and for each right answer left unselected.
   Without partial credit a question below P5 percent earns nothing; with
   it, the part score divided by the best part score (0 to 1).
   Numbers are read and written the same in every browser locale. No
   tokens. */
var nvTest = nvTest || (function () {
  var DEFAULT_POINTS = [1, -0.5, 0, 1, 100, 1, -0.5];
  var UNPAIRED = "\uFFFF";

  function value(name, fallback) {
    var v = window[name];
    return v === undefined || v === null ? fallback : v;
  }

  function form() {
    return document.forms ? document.forms.test : null;
  }

  function fields(n) {
    var f = form();
    if (!f)
      return [];
    var list = [];
    for (var i = 0; i < f.elements.length; i++) {
      if (f.elements[i].name == "ans" + n)
        list.push(f.elements[i]);
    }
    return list;
  }

  function firstField(n) {
    var list = fields(n);
    return list.length ? list[0] : null;
  }

  /* A number typed or stored as text: blanks are ignored and a single
     comma stands for the decimal point when there is no point. */
  function readNumber(text) {
    var t = String(text == null ? "" : text).replace(/[\s\u00a0]/g, "");
    if (/^[+-]?\d*,\d+$/.test(t))
      t = t.replace(",", ".");
    if (!/^[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?$/.test(t))
      return NaN;
    return Number(t);
  }

  /* A score for the page: at most two decimals, a point as separator. */
  function formatNumber(x) {
    var r = Math.round(x * 100) / 100;
    var t = r.toFixed(2).replace(/\.?0+$/, "");
    return t == "-0" ? "0" : t;
  }

  function normalText(text) {
    return String(text == null ? "" : text).replace(/[\s\u00a0]+/g, " ").replace(/^ | $/g, "").toLowerCase();
  }

  function checkedValues(n) {
    var out = [];
    var list = fields(n);
    for (var i = 0; i < list.length; i++) {
      if ((list[i].type == "radio" || list[i].type == "checkbox") && list[i].checked)
        out.push(list[i].value);
    }
    return out;
  }

  function selectedIndexes(n) {
    var field = firstField(n);
    var out = [];
    if (!field || !field.options)
      return out;
    for (var i = 0; i < field.options.length; i++) {
      if (field.options[i].selected)
        out.push(i);
    }
    return out;
  }

  function points(n) {
    var p = value("iPts" + n, null);
    var out = [];
    for (var i = 0; i < DEFAULT_POINTS.length; i++)
      out.push(p && typeof p[i] == "number" && isFinite(p[i]) ? p[i] : DEFAULT_POINTS[i]);
    return out;
  }

  /* Letters of a key or an answer, one slot each; an empty slot is null. */
  function slots(text, empty) {
    var out = [];
    var t = String(text == null ? "" : text);
    for (var i = 0; i < t.length; i++) {
      var c = t.charAt(i).toUpperCase();
      out.push(c == empty || c == UNPAIRED || !/[A-Z]/.test(c) ? null : c);
    }
    return out;
  }

  /* Scores the parts of a question and turns them into a credit. */
  function partCredit(n, tally) {
    var p = points(n);
    var threshold = tally.best * p[4] / 100;
    var result = { answered: tally.answered, partial: false };
    if (tally.best > 0)
      result.right = tally.score >= threshold - 1e-9;
    else
      result.right = tally.wrong == 0;
    if (result.right) {
      result.credit = 1;
    } else if (Number(value("iGivePC" + n, 0)) == 1 && tally.best > 0 && tally.rightParts >= p[3]) {
      result.credit = Math.max(0, Math.min(1, tally.score / tally.best));
      result.partial = result.credit > 0;
    } else {
      result.credit = 0;
    }
    return result;
  }

  function selectionTally(n, chosen, key, count) {
    var p = points(n);
    var tally = { score: 0, best: 0, rightParts: 0, wrong: 0, answered: chosen.length > 0 };
    for (var i = 0; i < count; i++) {
      var isKey = key.indexOf(i) >= 0;
      var isChosen = chosen.indexOf(i) >= 0;
      tally.best += isKey ? p[0] : p[5];
      if (!tally.answered) {
        tally.score += p[2];
      } else if (isKey && isChosen) {
        tally.score += p[0];
        tally.rightParts++;
      } else if (isChosen) {
        tally.score += p[1];
        tally.wrong++;
      } else if (isKey) {
        tally.score += p[6];
      } else {
        tally.score += p[5];
      }
    }
    return tally;
  }

  function placementTally(n, given, key) {
    var p = points(n);
    var tally = { score: 0, best: 0, rightParts: 0, wrong: 0, answered: false };
    var count = Math.max(given.length, key.length);
    for (var i = 0; i < count; i++) {
      var k = i < key.length ? key[i] : null;
      var g = i < given.length ? given[i] : null;
      if (g)
        tally.answered = true;
      if (k)
        tally.best += p[0];
      if (k && g == k) {
        tally.score += p[0];
        tally.rightParts++;
      } else if (g) {
        tally.score += p[1];
        tally.wrong++;
      } else if (k) {
        tally.score += p[2];
      }
    }
    return tally;
  }

  function single(right, answered) {
    return { right: right, credit: right ? 1 : 0, answered: answered, partial: false };
  }

  /* The outcome of question n of the given kind against its argument. */
  function judge(n, kind, arg) {
    var chosen, given, text;
    switch (kind) {
    case 0:
      chosen = checkedValues(n);
      given = chosen.length ? Number(chosen[0]) - 1 : -1;
      return single(given >= 0 && given == Number(arg), given >= 0);
    case 1:
      chosen = checkedValues(n);
      return single(chosen.length > 0 && Number(chosen[0]) == Number(arg), chosen.length > 0);
    case 2:
      given = normalText(firstField(n) ? firstField(n).value : "");
      var accepted = String(arg).split("|");
      var ok = false;
      for (var a = 0; a < accepted.length; a++) {
        if (given.length && normalText(accepted[a]) == given)
          ok = true;
      }
      return single(ok, given.length > 0);
    case 3:
      text = firstField(n) ? firstField(n).value : "";
      var range = String(arg).split("t");
      var low = readNumber(range[0]);
      var high = readNumber(range.length > 1 ? range[1] : range[0]);
      given = readNumber(text);
      var slack = 1e-9 * Math.max(1, Math.abs(given));
      return single(!isNaN(given) && given >= Math.min(low, high) - slack && given <= Math.max(low, high) + slack,
          normalText(text).length > 0);
    case 4:
      chosen = checkedValues(n).map(function (v) { return Number(v) - 1; }).filter(function (i) { return i >= 0; });
      var count4 = fields(n).filter(function (f) { return f.type == "checkbox" && Number(f.value) > 0; }).length;
      var key4 = slots(arg, "").map(function (c) { return c ? c.charCodeAt(0) - 65 : -1; })
          .filter(function (i) { return i >= 0; });
      return partCredit(n, selectionTally(n, chosen, key4, count4));
    case 6:
      given = firstField(n) ? Number(firstField(n).value) : -1;
      return single(given >= 0 && given == Number(arg), given >= 0);
    case 7:
      text = firstField(n) ? String(firstField(n).value) : "";
      var at = text.split(",");
      var box = value("RangeArr" + arg, null) || value("RangeArr" + n, null);
      if (at.length != 2 || !box)
        return single(false, at.length == 2);
      var x = readNumber(at[0]);
      var y = readNumber(at[1]);
      return single(x >= box[0] && x <= box[0] + box[2] && y >= box[1] && y <= box[1] + box[3], true);
    case 8:
    case 9:
    case 11:
      return partCredit(n, placementTally(n, slots(firstField(n) ? firstField(n).value : "", ""), slots(arg, "")));
    case 10:
      return partCredit(n, placementTally(n, slots(firstField(n) ? firstField(n).value : "", "X"), slots(arg, "X")));
    case 12:
      if (typeof window["Custom" + n] == "function")
        window["Custom" + n]();
      var f = form();
      var mark = f && f.elements["bRight" + n] ? String(f.elements["bRight" + n].value) : "";
      var credit = /^(true|yes)$/i.test(mark) ? 1 : readNumber(mark);
      credit = isNaN(credit) ? 0 : Math.max(0, Math.min(1, credit));
      return { right: credit >= 1, credit: credit, answered: true, partial: credit > 0 && credit < 1 };
    case 13:
      var key13 = (String(arg).match(/\d+/g) || []).map(Number);
      var count13 = firstField(n) && firstField(n).options ? firstField(n).options.length : 0;
      return partCredit(n, selectionTally(n, selectedIndexes(n), key13, count13));
    case 14:
      chosen = selectedIndexes(n);
      return single(chosen.length > 0 && chosen[0] == Number(arg), chosen.length > 0);
    default:
      return single(false, false);
    }
  }

  function graded(n, kind) {
    if (kind == 5 || kind == 15 || Number(value("iSurvey", 0)) == 1)
      return false;
    var g = Number(value("iGrade" + n, 0));
    return g == 0 || g == 2;
  }

  function shown(n) {
    var row = document.getElementById("test" + n);
    return !(row && (row.hidden || row.getAttribute("data-nv-hidden") == "1"));
  }

  function chosenIndex(n, kind) {
    if (kind == 0) {
      var c = checkedValues(n);
      return c.length ? Number(c[0]) - 1 : -1;
    }
    if (kind == 6)
      return firstField(n) ? Number(firstField(n).value) : -1;
    if (kind == 14) {
      var s = selectedIndexes(n);
      return s.length ? s[0] : -1;
    }
    return -1;
  }

  /* The feedback texts the learner gets for question n. */
  function feedback(n, kind, outcome) {
    var mode = Number(value("iFeedback", 0));
    var fd = value("fd" + n, null);
    var out = [];
    if (mode < 1 || !fd)
      return out;
    if (mode == 2 && (kind == 0 || kind == 6 || kind == 14)) {
      var i = chosenIndex(n, kind);
      if (i >= 0 && fd[i])
        out.push(fd[i]);
    } else if (mode == 2 && kind == 4) {
      var fdb = value("fdb" + n, []);
      var chosen = checkedValues(n).map(function (v) { return Number(v) - 1; });
      var count = fields(n).length;
      for (var k = 0; k < count; k++) {
        var text = chosen.indexOf(k) >= 0 ? fd[k] : fdb[k];
        if (text)
          out.push(text);
      }
    } else {
      var t = outcome.right ? fd[1] : fd[0];
      if (t)
        out.push(t);
    }
    return out;
  }

  function frameset() {
    var w = window;
    for (var i = 0; i < 3 && w.parent && w.parent !== w; i++) {
      w = w.parent;
      try {
        if (typeof w.iTstCnt != "undefined")
          return w;
      } catch (e) {
        return null;
      }
    }
    return null;
  }

  function storageKey(what) {
    var course = typeof Course_ID == "string" ? Course_ID : "";
    var here = typeof lesson_location == "string" && lesson_location ? lesson_location : window.location.pathname;
    return "nv:" + course + ":" + what + ":" + here;
  }

  /* While a learning-management system keeps the learner's record, the
     tries of a test are counted in it (a test outside the course's list:
     for the launch), not in the browser, where another learner may have
     used them. */
  function lms() {
    return typeof nvLmsRecord == "function" ? nvLmsRecord() : null;
  }

  function attemptsUsed() {
    var session = lms();
    var index = Number(value("iTstNum", -1));
    if (session && index >= 0)
      return session.tries(index);
    try {
      return Number((session ? session.memory : window.localStorage).getItem(storageKey("tries"))) || 0;
    } catch (e) {
      return 0;
    }
  }

  function countTry() {
    var session = lms();
    var index = Number(value("iTstNum", -1));
    if (session && index >= 0) {
      if (Number(value("iAttemptLim", 0)) > 0)
        session.addTry(index);
      return;
    }
    var used = attemptsUsed();
    try {
      (session ? session.memory : window.localStorage).setItem(storageKey("tries"), String(used + 1));
    } catch (e) {
    }
  }

  function limitReached() {
    var limit = Number(value("iAttemptLim", 0));
    return limit > 0 && attemptsUsed() >= limit;
  }

  function closeForm() {
    var f = form();
    if (!f)
      return;
    for (var i = 0; i < f.elements.length; i++) {
      if (f.elements[i].type == "submit")
        f.elements[i].disabled = true;
    }
  }

  function setHidden(name, text) {
    var f = form();
    if (f && f.elements[name] && f.elements[name].type == "hidden")
      f.elements[name].value = text;
  }

  function addText(parent, tag, className, html) {
    var el = document.createElement(tag);
    el.className = className;
    el.innerHTML = String(html).replace(/\n/g, "<br>");
    parent.appendChild(el);
    return el;
  }

  function showQuestion(q) {
    var row = document.getElementById("test" + q.n);
    if (!row)
      return;
    var cell = row.cells && row.cells.length ? row.cells[row.cells.length - 1] : row;
    var old = cell.querySelectorAll(".nvoutcome");
    for (var i = 0; i < old.length; i++)
      old[i].parentNode.removeChild(old[i]);
    row.classList.remove("nvright", "nvwrong", "nvpartial");
    if (!q.graded)
      return;
    row.classList.add(q.right ? "nvright" : q.partial ? "nvpartial" : "nvwrong");
    if (q.feedback.length) {
      var box = addText(cell, "div", "nvoutcome tstfdb", "");
      box.style.color = q.right ? value("rightColor", "") : value("wrongColor", "");
      var label = typeof nvTest.feedbackLabel == "string" ? nvTest.feedbackLabel : "";
      if (label)
        addText(box, "span", "nvfdblabel", label + ": ");
      addText(box, "span", "nvfdbtext", q.feedback.join("\n"));
    }
  }

  function scoreArea() {
    var area = document.getElementById("tstscore");
    if (!area) {
      var f = form();
      if (!f)
        return null;
      area = document.createElement("div");
      area.id = "tstscore";
      area.className = "tstscore";
      f.appendChild(area);
    }
    return area;
  }

  /* Grades the page's test: `args` are the grader's arguments (the number
     of questions, then one right answer per question); `texts` the
     course's words for the summary. Returns the result, or null when the
     test may not be taken again. */
  function grade(args, texts) {
    texts = texts || {};
    if (recalled) {
      showSummary(recalled, texts);
      return null;
    }
    if (limitReached()) {
      closeForm();
      return null;
    }
    var total = Number(args[0]) || 0;
    var result = { WtScore: 0, iRight: 0, graded: 0, maxWeight: 0, missed: [], questions: [], passed: false };
    for (var n = 1; n <= total; n++) {
      var kind = Number(value("iTypes" + n, -1));
      var q = { n: n, kind: kind, shown: shown(n), graded: false, right: false, partial: false, credit: 0 };
      result.questions.push(q);
      if (!q.shown)
        continue;
      var outcome = judge(n, kind, args[n]);
      q.answered = outcome.answered;
      q.graded = graded(n, kind);
      q.feedback = [];
      if (q.graded) {
        var weight = Number(value("iWeight" + n, 1));
        if (!isFinite(weight) || weight < 0)
          weight = 1;
        q.right = outcome.right;
        q.partial = outcome.partial;
        q.credit = outcome.credit;
        q.feedback = feedback(n, kind, outcome);
        result.graded++;
        result.maxWeight += weight;
        result.WtScore += weight * q.credit;
        if (q.right)
          result.iRight++;
        else
          result.missed.push(n);
      }
      showQuestion(q);
    }
    result.WtScore = Math.round(result.WtScore * 100) / 100;
    result.percent = result.maxWeight > 0 ? Math.round(100 * result.WtScore / result.maxWeight) : 0;
    result.survey = Number(value("iSurvey", 0)) == 1;
    result.passed = !result.survey && result.WtScore >= Number(value("iMastery", 0)) - 1e-9;
    showSummary(result, texts);
    fillResultFields(result);
    record(result);
    return result;
  }

  /* The outcome in the score area, in the course's words, and as plain
     text in result.msg. */
  function showSummary(result, texts) {
    var lines = [];
    if (result.survey) {
      lines.push(texts.survey || "");
    } else {
      if (Number(value("iOmitScore", 0)) != 1) {
        lines.push((texts.score ? texts.score + " " : "") + formatNumber(result.WtScore) + " / " +
            formatNumber(result.maxWeight) + " (" + result.percent + "%)");
      }
      lines.push(result.passed ? texts.mastery || "" : texts.failed || "");
      if (result.missed.length && Number(value("iOmitWrong", 0)) != 1)
        lines.push((texts.missed ? texts.missed + " " : "") + result.missed.join(", "));
    }
    lines = lines.filter(function (l) { return l.length > 0; });
    result.msg = lines.join("\n").replace(/<[^>]*>/g, "");
    var area = scoreArea();
    if (area) {
      area.innerHTML = "";
      area.className = "tstscore " + (result.survey ? "nvsurvey" : result.passed ? "nvpassed" : "nvfailed");
      for (var i = 0; i < lines.length; i++)
        addText(area, "div", "tstscoreline", lines[i]);
    }
  }

  function fillResultFields(result) {
    var shownList = result.questions.filter(function (q) { return q.shown; }).map(function (q) { return q.n; });
    setHidden("score", formatNumber(result.WtScore));
    setHidden("right", String(result.iRight));
    setHidden("total", String(result.graded));
    setHidden("questlist", shownList.join(","));
    setHidden("result", result.questions.filter(function (q) { return q.shown; }).map(function (q) {
      return q.n + ":" + (q.graded ? formatNumber(q.credit) : "-");
    }).join(","));
    setHidden("eltime", String(nvTest.elapsedSeconds()));
  }

  /* In a course that reports to a learning-management system, a result
     the frameset's session cannot pass on (none was opened, or it has
     ended) is said so under the score, with whom to ask. */
  function tellUnreported(host) {
    var session = host.nvLms;
    if (!session || typeof session.whenReady != "function" || !host.nvLmsContact)
      return;
    session.whenReady(function () {
      var area = scoreArea();
      if (session.isOpen() || !area || area.querySelector(".nvunreported"))
        return;
      var line = document.createElement("div");
      line.className = "tstscoreline nvunreported";
      line.textContent = "Results are not reported: " + host.nvLmsContact;
      area.appendChild(line);
    });
  }

  function record(result) {
    countTry();
    if (result.survey)
      return;
    var index = Number(value("iTstNum", -1));
    var host = frameset();
    if (host && typeof host.nvRecordScore == "function" && index >= 0) {
      host.nvRecordScore(index, result.WtScore);
      nvTest.recorded = index;
      // The certificate code that follows in the grader records through
      // the frameset's appendScore; it sees that this grading is recorded.
      host.nvJustRecorded = index;
      window.setTimeout(function () {
        host.nvJustRecorded = -1;
      }, 0);
      tellUnreported(host);
    }
    if (typeof nvProgress != "undefined" && nvProgress.record)
      nvProgress.record(typeof lesson_id == "string" ? lesson_id : storageKey("test"), result.WtScore, result.passed);
  }

  /* The result the learner's record holds for the page's test, while
     the grader is run to show it. */
  var recalled = null;

  /* Shows the points the frameset holds for the page's test, in the words
     the page's grader gives nvTest.grade: the grader is run once, grades
     nothing and records nothing. A grader of its own that does not hand
     over to nvTest.grade is not run. Which questions were missed is not
     kept, so only the score and the verdict are shown. */
  function recall() {
    var index = Number(value("iTstNum", -1));
    var host = frameset();
    if (index < 0 || !host || !host.testScore || !(host.testScore[index] >= 0) || Number(value("iSurvey", 0)) == 1 ||
        typeof grademe != "function" || String(grademe).indexOf("nvTest.grade(") < 0)
      return false;
    var points = Number(host.testScore[index]);
    var max = Number(host.maxgrade[index]) || 0;
    recalled = {
      WtScore: points,
      maxWeight: max,
      percent: max > 0 ? Math.round(100 * points / max) : 0,
      survey: false,
      passed: points >= Number(value("iMastery", 0)) - 1e-9,
      missed: []
    };
    try {
      grademe(0);
    } finally {
      recalled = null;
    }
    return true;
  }

  var started = new Date().getTime();

  return {
    grade: grade,
    recall: recall,
    judge: judge,
    readNumber: readNumber,
    formatNumber: formatNumber,
    limitReached: limitReached,
    frameset: frameset,
    recorded: -1,
    feedbackLabel: "",
    last: null,
    elapsedSeconds: function () {
      return Math.round((new Date().getTime() - started) / 1000);
    }
  };
})();

if (nvTest.limitReached()) {
  window.addEventListener("DOMContentLoaded", function () {
    var f = document.forms ? document.forms.test : null;
    for (var i = 0; f && i < f.elements.length; i++) {
      if (f.elements[i].type == "submit")
        f.elements[i].disabled = true;
    }
  });
}

/* A learner whom the learning-management system gives the record back
   finds the result of a test taken before on its page. */
window.addEventListener("load", function () {
  if (typeof nvLmsRecord == "function" && nvLmsRecord())
    nvTest.recall();
});
