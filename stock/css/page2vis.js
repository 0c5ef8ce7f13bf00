/* Remembers this page as the last one the learner visited and marks its
   entry in the side bar as the current one. No tokens. */
window.addEventListener("load", function () {
  var course = typeof Course_ID == "string" ? Course_ID : "";
  var here = window.location.pathname.split("/").slice(-2).join("/");
  try {
    window.localStorage.setItem("nv:" + course + ":last", here);
  } catch (e) {
  }
  var side = null;
  try {
    side = window.parent && window.parent != window ? window.parent.frames["sidebar"] : null;
    if (side && !side.document)
      side = null;
  } catch (e) {
    side = null;
  }
  if (!side)
    return;
  var links = side.document.getElementsByTagName("a");
  for (var i = 0; i < links.length; i++) {
    var link = links[i];
    if (link.classList)
      link.classList.toggle("current", link.href == window.location.href);
  }
});
