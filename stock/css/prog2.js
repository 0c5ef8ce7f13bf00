/* Progress tracking: the tests that must be passed before the course
   counts as done. Reads scoreReq and countReq, written just before it.
   The test pages call nvProgress.record; nvProgress.met tells whether the
   required tests are passed with the required score, and once they are the
   page's root element carries the class nv-progress-met. No tokens. */
var nvProgress = nvProgress || {
  key: function () {
    return "nv:" + (typeof Course_ID == "string" ? Course_ID : "") + ":passed";
  },
  passed: function () {
    try {
      return JSON.parse(window.localStorage.getItem(nvProgress.key()) || "{}");
    } catch (e) {
      return {};
    }
  },
  record: function (test, score, passed) {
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
