/* Written after the submit button when the page grades the test: the
   place where the grader shows the learner's score, holding until then
   the course's words for it. Token: sssss, those words (page markup),
   inside a script string. */
(function () {
  var here = document.currentScript;
  if (!here || document.getElementById("tstscore"))
    return;
  var area = document.createElement("div");
  area.id = "tstscore";
  area.className = "tstscore";
  area.setAttribute("role", "status");
  area.setAttribute("aria-live", "polite");
  area.innerHTML = "sssss";
  here.parentNode.insertBefore(area, here.nextSibling);
})();
