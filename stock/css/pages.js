/* Where this page stands in the course, for the navigation and progress
   scripts. Tokens, each its letter five times: a to h, p and k are
   numbers (script number literals); i, j, l and n are script strings;
   m and o are true or false. A page outside the page sequence has -1 for
   every position and the course totals. */
var iCoursePageNo = aaaaa;
var iPageTotal = bbbbb;
var iItemNo = ccccc;
var iItemTotal = ddddd;
var iChapPageNo = eeeee;
var iChapPageTotal = fffff;
var iGenChap = ppppp;
var iChapItemNo = ggggg;
var iChapItemTotal = hhhhh;
var szChapText = "iiiii";
var szChapTitle = "jjjjj";
var iPageKind = kkkkk;
var szNextLink = "lllll";
var bNextIsSst = mmmmm;
var szPrevLink = "nnnnn";
var bPrevIsSst = ooooo;

/* Follows the page's next or previous link. A link that names a test of
   the test server goes to the page's sstOpen when the page has one. */
function nvGoPage(link, isSst) {
  if (!link || link == "none")
    return false;
  if (isSst) {
    if (typeof sstOpen == "function")
      sstOpen(link);
    return false;
  }
  window.location.href = link;
  return true;
}
function nvGoNext() { return nvGoPage(szNextLink, bNextIsSst); }
function nvGoPrev() { return nvGoPage(szPrevLink, bPrevIsSst); }

/* The course's identifier starts the keys of what the browser remembers
   for the course (pages seen, the last page, a test's tries). A page shown
   in the course's frameset takes the one its start page declares, so that
   the courses of one host keep theirs apart. */
if (typeof Course_ID != "string") {
  (function () {
    for (var w = window, depth = 0; depth < 5 && w.parent && w.parent !== w; depth++) {
      w = w.parent;
      try {
        if (typeof w.Course_ID == "string") {
          window.Course_ID = w.Course_ID;
          return;
        }
      } catch (e) {
        return;
      }
    }
  })();
}

/* The frameset's session with a learning-management system while the
   system keeps the learner's record (lms/lmssess.js), else null. Then what
   the pages remember of the learner goes to the session, never to the
   browser, which several learners may share. */
function nvLmsRecord() {
  for (var w = window, depth = 0; depth < 6; depth++) {
    try {
      if (w.nvLms && w.nvLms.keepsRecord)
        return w.nvLms.keepsRecord() ? w.nvLms : null;
    } catch (e) {
      return null;
    }
    if (!w.parent || w.parent === w)
      return null;
    w = w.parent;
  }
  return null;
}
