/* Written after the submit button when the page grades the test: the
   place where the grader shows the learner's score, holding until then
   the course's words for it, as wide as the page's separator lines when
   it has them. Tokens: sssss, those words (page markup), inside a script
   string; wwwww, the lines' width in pixels (a script number literal, 0
   when the page has none). */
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
  var width = wwwww;
  if (width > 0) {
    area.style.boxSizing = "border-box";
    area.style.maxWidth = width + "px";
  }
  here.parentNode.insertBefore(area, here.nextSibling);
})();
