/* Progress tracking: the tests that must be passed before the course
   counts as done. Reads scoreReq and countReq, written just before it.
   The test pages call nvProgress.record; nvProgress.met tells whether the
   required tests are passed with the required score, and once they are the
   page's root element carries the class nv-progress-met. While a
   learning-management system keeps the learner's record, the tests passed
   are those of the results it holds, never the browser's, which may be
   another learner's. No tokens. */
var nvProgress = nvProgress || {
  lms: function () {
    return typeof nvLmsRecord == "function" ? nvLmsRecord() : null;
  },
  key: function () {
    return "nv:" + (typeof Course_ID == "string" ? Course_ID : "") + ":passed";
  },
  passed: function () {
    var session = nvProgress.lms();
    if (session)
      return session.passedTests();
    try {
      return JSON.parse(window.localStorage.getItem(nvProgress.key()) || "{}");
    } catch (e) {
      return {};
    }
  },
  record: function (test, score, passed) {
    // The session has the result from the frameset already.
    if (nvProgress.lms())
      return;
    var all = nvProgress.passed();
    if (passed)
      all[test] = score;
    else
      delete all[test];
    try {
      window.localStorage.setItem(nvProgress.key(), JSON.stringify(all));
    } catch (e) {
    }
  },
  met: function () {
    var all = nvProgress.passed();
    var count = 0;
    var score = 0;
    for (var test in all) {
      if (Object.prototype.hasOwnProperty.call(all, test)) {
        count++;
        score += Number(all[test]) || 0;
      }
    }
    return count >= countReq && score >= scoreReq;
  }
};
window.addEventListener("load", function () {
  if (nvProgress.met() && document.documentElement.classList)
    document.documentElement.classList.add("nv-progress-met");
});

/* Progress control: a page of a chapter folder ("abc01/02abc01.htm" and
   its sub-pages) that lies after a required test the learner has still to
   take or pass, by the frameset's rules (css/prog1.js), is refused with
   the frameset's message, and the learner is taken to that test instead.
   A test lies after the content page whose number it carries and before
   the next one; the frameset lists the tests in course order. Outside the
   frameset there is nothing to ask and every page opens. */
var nvProgressGate = nvProgressGate || (function () {
  function place(address) {
    var m = /(?:^|\/)([A-Za-z]{3}(\d+))\/(\d+)\1[A-Za-z]?\.[A-Za-z]+$/.exec(String(address).split(/[?#]/)[0]);
    return m ? { chapter: Number(m[2]), page: Number(m[3]) } : null;
  }
  function before(a, b) {
    return a.chapter < b.chapter || (a.chapter == b.chapter && a.page < b.page);
  }
  // The frameset start page: the nearest frame above that keeps the
  // results, as the test pages' grader finds it.
  var host = null;
  for (var w = window, i = 0; !host && i < 3 && w.parent && w.parent !== w; i++) {
    w = w.parent;
    try {
      if (typeof w.nvBlockingTest == "function")
        host = w;
    } catch (e) {
      break;
    }
  }
  var here = place(window.location.pathname);
  if (!host || !here || !host.szURL)
    return { refused: false };
  var index = 0;
  while (index < host.iTstCnt) {
    var test = place(host.szURL[index]);
    if (!test || !before(test, here))
      break;
    index++;
  }
  if (host.nvMayEnter(index))
    return { refused: false };
  window.location.replace(host.szURL[host.nvBlockingTest(index)]);
  return { refused: true };
})();
