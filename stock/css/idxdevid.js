/* The device the course is shown on. Small touch screens get the course
   without frames on request: nvOpenWithoutFrames() shows the start page
   on its own. Token: yyyyy, the start page (inside a script string). */
var nvStartPage = "yyyyy";
var nvSmallScreen = !!(window.matchMedia && window.matchMedia("(max-device-width: 600px)").matches);
if (nvSmallScreen && document.documentElement.classList)
  document.documentElement.classList.add("nv-small-screen");
function nvOpenWithoutFrames() {
  window.location.href = nvStartPage;
}
