/* Written before the test's submit button, on every test page, also when
   the test server grades: answers numbered rather than lettered when the
   test asks for it (iQANum 1), and the question hints. A hint's link calls
   clickHint(n), which shows or hides the hint text "hint" + n and swaps
   the link's words between the hint's show and hide texts (hintShow<n>
   and hintHide<n> when the page defines them). No tokens. */
function clickHint(n) {
  var hint = document.getElementById("hint" + n);
  var link = document.getElementById("hintReset" + n);
  if (!hint)
    return false;
  var open = hint.style.display != "inline" && hint.style.display != "block";
  hint.style.display = open ? "inline" : "none";
  window["iHint" + n] = open ? 1 : 0;
  if (link) {
    if (typeof link.nvShowText != "string")
      link.nvShowText = link.innerHTML;
    var show = typeof window["hintShow" + n] == "string" && window["hintShow" + n] ? window["hintShow" + n] : link.nvShowText;
    var hide = typeof window["hintHide" + n] == "string" && window["hintHide" + n] ? window["hintHide" + n] : show;
    link.innerHTML = open ? hide : show;
    link.setAttribute("aria-expanded", open ? "true" : "false");
  }
  return false;
}
(function () {
  var form = document.forms ? document.forms.test : null;
  if (form && form.classList && typeof iQANum != "undefined" && Number(iQANum) == 1)
    form.classList.add("nvnumbered");
  var links = document.querySelectorAll ? document.querySelectorAll("span.hintReset") : [];
  for (var i = 0; i < links.length; i++) {
    links[i].setAttribute("role", "button");
    links[i].setAttribute("tabindex", "0");
    links[i].setAttribute("aria-expanded", "false");
    links[i].addEventListener("keydown", function (event) {
      if (event.key == "Enter" || event.key == " ") {
        event.preventDefault();
        this.click();
      }
    });
  }
})();
