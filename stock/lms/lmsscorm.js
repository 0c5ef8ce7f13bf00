/* The link of a SCORM run-time: finds the system's interface object
   (API for SCORM 1.2, API_1484_11 for SCORM 2004) in the windows above the
   frameset and, failing that, above the window that opened it; opens the
   session, sets the learner's values as they change and commits them, so
   that a system that keeps only what is committed has the record even when
   the window goes without the closing call, and commits and finishes once
   at the end. Each version speaks only its own element names and value
   forms, from its row of nvScormVersions. The pass mark the system holds
   (from the package's manifest) is read with the rest when the session
   opens. No tokens. */
var nvScormVersions = {
  "1.2": {
    api: "API",
    initialize: "LMSInitialize", getValue: "LMSGetValue", setValue: "LMSSetValue",
    commit: "LMSCommit", finish: "LMSFinish", lastError: "LMSGetLastError",
    location: "cmi.core.lesson_location", locationLimit: 255,
    status: "cmi.core.lesson_status",
    scoreRaw: "cmi.core.score.raw", scoreMin: "cmi.core.score.min", scoreMax: "cmi.core.score.max",
    suspend: "cmi.suspend_data", suspendLimit: 4096,
    time: "cmi.core.session_time",
    exit: "cmi.core.exit", exitDone: "",
    entry: "cmi.core.entry", name: "cmi.core.student_name",
    mastery: "cmi.student_data.mastery_score", masteryScale: 100
  },
  "2004": {
    api: "API_1484_11",
    initialize: "Initialize", getValue: "GetValue", setValue: "SetValue",
    commit: "Commit", finish: "Terminate", lastError: "GetLastError",
    location: "cmi.location", locationLimit: 1000,
    completion: "cmi.completion_status", success: "cmi.success_status",
    scoreRaw: "cmi.score.raw", scoreMin: "cmi.score.min", scoreMax: "cmi.score.max",
    scoreScaled: "cmi.score.scaled",
    suspend: "cmi.suspend_data", suspendLimit: 64000,
    time: "cmi.session_time",
    exit: "cmi.exit", exitDone: "normal",
    entry: "cmi.entry", name: "cmi.learner_name",
    mastery: "cmi.scaled_passing_score", masteryScale: 1
  }
};

/* The object named `name` in `win` or the windows above it; null when a
   window of another site stands in the way. */
function nvScormSearch(win, name) {
  for (var depth = 0; win && depth != 100; depth++) {
    try {
      if (win[name])
        return win[name];
    } catch (e) {
      return null;
    }
    if (!win.parent || win.parent === win)
      return null;
    win = win.parent;
  }
  return null;
}

function nvScormFindApi(name) {
  var api = nvScormSearch(window, name);
  var win = window;
  for (var depth = 0; !api && win && depth != 100; depth++) {
    try {
      if (win.opener)
        api = nvScormSearch(win.opener, name);
      if (!win.parent || win.parent === win)
        break;
      win = win.parent;
    } catch (e) {
      break;
    }
  }
  return api;
}

/* Session time as the version writes it: 1.2 "HHHH:MM:SS.SS", 2004 an
   ISO 8601 duration. Plain digits, whatever the browser's language. */
function nvScormTime(version, seconds) {
  var hundredths = Math.max(0, Math.round(seconds * 100));
  var h = Math.floor(hundredths / 360000);
  var m = Math.floor(hundredths / 6000) % 60;
  var s = (hundredths % 6000) / 100;
  if (version == "2004")
    return "PT" + h + "H" + m + "M" + s.toFixed(2) + "S";
  var two = function (n) {
    return (n < 10 ? "0" : "") + n;
  };
  return two(Math.min(h, 9999)) + ":" + two(m) + ":" + (s < 10 ? "0" : "") + s.toFixed(2);
}

/* The link for SCORM `version` ("1.2" or "2004"), or null when the page
   stands in no window of such a system. */
function nvScormLink(version) {
  var names = nvScormVersions[version];
  var api = names ? nvScormFindApi(names.api) : null;
  if (!api)
    return null;
  var sent = {};

  /* `quiet`: an error code that is an answer, not a fault. */
  function call(method, a, b, quiet) {
    var result = "false";
    try {
      result = String(api[method](a, b));
      var code = String(api[names.lastError]());
      if (code != "0" && code != "" && code != quiet)
        link.warn(method + " " + (a || "") + ": error " + code);
    } catch (e) {
      link.warn(method + ": " + e);
    }
    return result;
  }
  function get(element, quiet) {
    return call(names.getValue, element, undefined, quiet);
  }
  /* Sets a value only when it changed since it was last set; true when
     it was set. */
  function set(element, value) {
    value = String(value);
    if (sent[element] === value)
      return false;
    sent[element] = value;
    call(names.setValue, element, value);
    return true;
  }

  var link = {
    name: "SCORM " + version,
    suspendLimit: names.suspendLimit,
    masteryScale: names.masteryScale,
    problems: [],
    warn: function (text) {
      link.problems.push(text);
      if (window.console && console.warn)
        console.warn("SCORM " + version + ": " + text);
    },
    open: function (done) {
      if (call(names.initialize, "") != "true") {
        done(false);
        return;
      }
      var completion = version == "2004" ? get(names.completion) : "";
      var success = version == "2004" ? get(names.success) : "";
      var status = version == "2004" ? (success == "passed" || success == "failed" ? success : completion)
                                     : get(names.status);
      /* The record is given back, with its place and suspend data, unless
         the system begins a new attempt. A 2004 system answers "not
         initialized" for a value never set. */
      var entry = get(names.entry);
      var back = entry != "ab-initio";
      done(true, {
        entry: entry,
        location: back ? get(names.location, "403") : "",
        suspend: back ? get(names.suspend, "403") : "",
        status: status,
        completion: completion,
        success: success,
        score: get(names.scoreRaw, "403"),
        name: get(names.name),
        /* A 2004 system without a pass mark answers "not initialized". */
        mastery: get(names.mastery, "403")
      });
    },
    /* Sets what changed of the learner's state; true when a value was
       set, which the system keeps only once committed. */
    put: function (state) {
      var changed = false;
      if (state.location && state.location.length <= names.locationLimit)
        changed = set(names.location, state.location) || changed;
      if (version == "2004") {
        changed = set(names.completion, state.completion) || changed;
        if (state.success != "unknown")
          changed = set(names.success, state.success) || changed;
      } else {
        changed = set(names.status, state.status) || changed;
      }
      if (state.score >= 0) {
        changed = set(names.scoreMin, "0") || changed;
        changed = set(names.scoreMax, "100") || changed;
        changed = set(names.scoreRaw, String(state.score)) || changed;
        if (names.scoreScaled)
          changed = set(names.scoreScaled, String(state.score / 100)) || changed;
      }
      if (state.suspend.length < names.suspendLimit)
        changed = set(names.suspend, state.suspend) || changed;
      return changed;
    },
    commit: function () {
      call(names.commit, "");
    },
    close: function (state) {
      link.put(state);
      set(names.time, nvScormTime(version, state.seconds));
      set(names.exit, state.done ? names.exitDone : "suspend");
      call(names.commit, "");
      call(names.finish, "");
    }
  };
  return link;
}
