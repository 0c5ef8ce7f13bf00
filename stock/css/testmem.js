/* Answer memory of a test page whose branching asks for it: the answers
   the learner gives are kept in the browser, so that leaving the page and
   coming back finds them again. The question markup calls SetTstCookie
   (question, kind, value) when an answer changes and GetChoices(question)
   for the boxes ticked in a multiple-select question; the page calls
   GetTstCookie() once its form is complete, and the grader
   ClearTstCookie() when the answers are no longer wanted. Answers are
   kept per course and page; nothing else is stored. While a
   learning-management system keeps the learner's record they are kept
   for the launch only, never in the browser, which may be another
   learner's next. No tokens. */
var nvAnswerMemory = nvAnswerMemory || {
  store: function () {
    var session = typeof nvLmsRecord == "function" ? nvLmsRecord() : null;
    return session ? session.memory : window.localStorage;
  },
  key: function () {
    var course = typeof Course_ID == "string" ? Course_ID : "";
    var here = typeof lesson_location == "string" && lesson_location ? lesson_location : window.location.pathname;
    return "nv:" + course + ":answers:" + here;
  },
  load: function () {
    try {
      var kept = JSON.parse(nvAnswerMemory.store().getItem(nvAnswerMemory.key()) || "{}");
      return kept && typeof kept == "object" ? kept : {};
    } catch (e) {
      return {};
    }
  },
  save: function (kept) {
    try {
      nvAnswerMemory.store().setItem(nvAnswerMemory.key(), JSON.stringify(kept));
    } catch (e) {
    }
  },
  fields: function (n) {
    var form = document.forms ? document.forms.test : null;
    var out = [];
    for (var i = 0; form && i < form.elements.length; i++) {
      if (form.elements[i].name == "ans" + n)
        out.push(form.elements[i]);
    }
    return out;
  }
};

/* The values of the ticked boxes of question n, separated by commas. */
function GetChoices(n) {
  var chosen = [];
  var list = nvAnswerMemory.fields(n);
  for (var i = 0; i < list.length; i++) {
    if (list[i].checked)
      chosen.push(list[i].value);
  }
  return chosen.join(",");
}

function SetTstCookie(n, kind, value) {
  var kept = nvAnswerMemory.load();
  kept[String(n)] = { kind: Number(kind), value: String(value) };
  nvAnswerMemory.save(kept);
}

/* Puts the kept answers back into the form. */
function GetTstCookie() {
  var kept = nvAnswerMemory.load();
  for (var n in kept) {
    if (!Object.prototype.hasOwnProperty.call(kept, n) || !/^\d+$/.test(n))
      continue;
    var entry = kept[n];
    var list = nvAnswerMemory.fields(n);
    var want = String(entry.value);
    var values = want.split(",");
    for (var i = 0; i < list.length; i++) {
      var field = list[i];
      if (field.type == "radio") {
        var v = entry.kind == 0 ? String(Number(want) + 1) : want;
        field.checked = field.value == v;
      } else if (field.type == "checkbox") {
        field.checked = values.indexOf(field.value) >= 0;
      } else if (field.type == "text" || field.tagName == "TEXTAREA") {
        field.value = want;
      }
    }
  }
}

function ClearTstCookie() {
  try {
    nvAnswerMemory.store().removeItem(nvAnswerMemory.key());
  } catch (e) {
  }
}
