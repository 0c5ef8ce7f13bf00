/* The link of an AICC system over HTTP (HACP): the system starts the
   course with AICC_SID (the session) and AICC_URL (where to send the
   messages) in the frameset's address. GetParam reads the learner's data
   when the session opens; PutParam sends location, status, score, time
   and suspend data whenever any of them but the time changes (a page
   shown, a test graded, the status reached), so that a browser that dies
   before the end leaves the system the last of them; ExitAU ends the
   session. The messages go one at a time: each waits for the answer to
   the one before, so that an older state never reaches the system after
   a newer one. Messages are posted as form data; a system on another
   site has to allow this site to read its answers (CORS) for GetParam to
   resume. No tokens. */

/* A value of the frameset's address, its name compared without regard to
   case; "" when it is not there. */
function nvHacpLaunchValue(name) {
  var query = window.location.search.substring(1).split("&");
  for (var i = 0; i < query.length; i++) {
    var eq = query[i].indexOf("=");
    if (eq <= 0 || query[i].substring(0, eq).toLowerCase() != name.toLowerCase())
      continue;
    try {
      return decodeURIComponent(query[i].substring(eq + 1).replace(/\+/g, " "));
    } catch (e) {
      return "";
    }
  }
  return "";
}

/* The fields of an answer or of its AICC data, names in lower case;
   "[section]" keys hold the free text of sections such as [Core_Lesson]. */
function nvHacpFields(text) {
  var fields = {};
  var section = "";
  var lines = String(text).split(/\r\n|\r|\n/);
  for (var i = 0; i < lines.length; i++) {
    var line = lines[i];
    var head = /^\s*\[([^\]]+)\]\s*$/.exec(line);
    if (head) {
      section = head[1].toLowerCase();
      fields["[" + section + "]"] = "";
      continue;
    }
    if (section == "core_lesson") {
      fields["[core_lesson]"] += (fields["[core_lesson]"] ? "\n" : "") + line;
      continue;
    }
    var eq = line.indexOf("=");
    if (eq > 0)
      fields[line.substring(0, eq).replace(/^\s+|\s+$/g, "").toLowerCase()] = line.substring(eq + 1).replace(/^\s+|\s+$/g, "");
  }
  if (fields["[core_lesson]"])
    fields["[core_lesson]"] = fields["[core_lesson]"].replace(/\n+$/, "");
  return fields;
}

/* Lesson status words, from the system's short or long form. */
var nvHacpStatus = { p: "passed", c: "completed", f: "failed", i: "incomplete", b: "browsed", n: "not attempted" };

/* Session time as HACP writes it: "HH:MM:SS". */
function nvHacpTime(seconds) {
  var whole = Math.max(0, Math.round(seconds));
  var two = function (n) {
    return (n < 10 ? "0" : "") + n;
  };
  return two(Math.min(9999, Math.floor(whole / 3600))) + ":" + two(Math.floor(whole / 60) % 60) + ":" + two(whole % 60);
}

/* The link for the session `sid` at `address`, or null when the address
   is missing or is not a web address. */
function nvHacpLink(sid, address) {
  var url = null;
  try {
    url = new URL(address);
  } catch (e) {
    url = null;
  }
  if (!sid || !url || (url.protocol != "http:" && url.protocol != "https:") || typeof fetch != "function")
    return null;

  function post(command, data, leaving) {
    var body = "command=" + encodeURIComponent(command) + "&version=4.0&session_id=" +
      encodeURIComponent(sid) + "&AICC_Data=" + encodeURIComponent(data || "");
    /* keepalive: a message on its way when the page goes still arrives. */
    var request = {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded" },
      body: body,
      keepalive: command != "GetParam"
    };
    /* A system that does not answer within a while does not hold up the
       course: it goes on, and the next message goes, without its answer. */
    if (!leaving && typeof AbortSignal != "undefined" && typeof AbortSignal.timeout == "function")
      request.signal = AbortSignal.timeout(15000);
    return fetch(url.href, request).then(function (answer) {
      return answer.text();
    }).then(function (text) {
      var fields = nvHacpFields(text);
      if (fields.error != "0")
        link.warn(command + ": error " + fields.error + " " + (fields.error_text || ""));
      return text;
    }, function (e) {
      link.warn(command + ": " + e);
      return "";
    });
  }

  /* The AICC data of a state; `untimed` leaves the time out, for telling
     whether anything else changed. */
  function aiccData(state, untimed) {
    return "[Core]\r\nLesson_Location=" + state.location + "\r\nLesson_Status=" + state.status +
      (state.done ? "" : ",suspend") + "\r\n" +
      (state.score >= 0 ? "Score=" + state.score + ",100,0\r\n" : "") +
      (untimed ? "" : "Time=" + nvHacpTime(state.seconds) + "\r\n") + "[Core_Lesson]\r\n" + state.suspend + "\r\n";
  }

  /* The queue of PutParam and ExitAU: `busy` while a message waits for its
     answer; `next`, the newest PutParam data not sent yet (an older one
     still waiting is passed over: the newer state holds all it said);
     `exiting` once ExitAU is to follow. */
  var busy = false;
  var next = null;
  var exiting = false;
  var told = null;

  function pump() {
    if (busy)
      return;
    var command = next !== null ? "PutParam" : exiting ? "ExitAU" : "";
    if (!command)
      return;
    var data = command == "PutParam" ? next : "";
    if (command == "PutParam")
      next = null;
    else
      exiting = false;
    busy = true;
    post(command, data, false).then(function () {
      busy = false;
      pump();
    });
  }

  /* What waits in the queue when the page goes is sent at once. */
  window.addEventListener("pagehide", function () {
    if (next !== null)
      post("PutParam", next, true);
    if (exiting)
      post("ExitAU", "", true);
    next = null;
    exiting = false;
  });

  var link = {
    name: "AICC",
    suspendLimit: 4096,
    problems: [],
    warn: function (text) {
      link.problems.push(text);
      if (window.console && console.warn)
        console.warn("AICC: " + text);
    },
    open: function (done) {
      post("GetParam", "", false).then(function (text) {
        var answer = nvHacpFields(text);
        if (answer.error != "0") {
          done(false);
          return;
        }
        var at = text.search(/aicc_data\s*=/i);
        var data = nvHacpFields(at >= 0 ? text.substring(text.indexOf("=", at) + 1) : "");
        var status = String(data.lesson_status || "").toLowerCase().split(",");
        var word = status[0].replace(/^\s+|\s+$/g, "");
        var flag = status.length > 1 ? status[1].replace(/^\s+|\s+$/g, "") : "";
        done(true, {
          location: data.lesson_location || "",
          status: nvHacpStatus[word.charAt(0)] || word,
          /* A blank flag: the learner was here before and is not resuming
             a suspended session; the record is given back all the same. */
          entry: flag == "r" || flag == "resume" ? "resume" : flag == "" ? "" : "ab-initio",
          score: String(data.score || "").split(",")[0].replace(/^\s+|\s+$/g, ""),
          suspend: data["[core_lesson]"] || "",
          name: data.student_name || ""
        });
      });
    },
    /* Sends the state when more than its time changed since the last
       one sent. Nothing is left to commit: false. */
    put: function (state) {
      var untimed = aiccData(state, true);
      if (untimed != told) {
        told = untimed;
        next = aiccData(state, false);
        pump();
      }
      return false;
    },
    /* The last PutParam, then ExitAU. A page going away cannot wait for
       answers: both go at once, after whatever is on its way. */
    close: function (state, leaving) {
      told = aiccData(state, true);
      next = aiccData(state, false);
      if (leaving) {
        post("PutParam", next, true);
        post("ExitAU", "", true);
        next = null;
        return;
      }
      exiting = true;
      pump();
    }
  };
  return link;
}
