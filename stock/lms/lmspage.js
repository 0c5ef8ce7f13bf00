/* Every page of a course that reports to a learning-management system
   tells the session of its frameset that it is shown: its address and its
   place in the page sequence (iCoursePageNo and iPageTotal of the pages
   script). Pages that name no lesson_location (glossary, help, closing
   pages) are not places to come back to and say nothing. No tokens. */
function nvLmsSession() {
  var win = window;
  for (var depth = 0; win && depth != 20; depth++) {
    try {
      if (win.nvLms)
        return win.nvLms;
    } catch (e) {
      return null;
    }
    if (!win.parent || win.parent === win)
      return null;
    win = win.parent;
  }
  return null;
}
window.addEventListener("load", function () {
  if (typeof lesson_location == "undefined")
    return;
  var session = nvLmsSession();
  if (session)
    session.pageShown(window.location.href, typeof iCoursePageNo == "number" ? iCoursePageNo : -1,
      typeof iPageTotal == "number" ? iPageTotal : -1);
});
