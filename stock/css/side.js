/* The expandable side-bar tree. A chapter or page entry calls
   swap1(id, level) (level 0 a chapter, 1 a page), which shows or hides the
   element "branch" + id and shows the open or closed picture "img4" + id.
   Tokens, each its letter five times, in script strings: r the closed
   picture's file name, s the open one's. */
var extra = "";
var closedImg = new Image();
var openImg = new Image();
closedImg.src = extra + "images/rrrrr";
openImg.src = extra + "images/sssss";
function swap1(id, level) {
  var branch = document.getElementById("branch" + id);
  if (!branch)
    return false;
  var opening = branch.style.display == "none";
  branch.style.display = opening ? "block" : "none";
  var named = document.getElementsByName("img4" + id);
  for (var i = 0; i < named.length; i++)
    named[i].src = opening ? openImg.src : closedImg.src;
  return false;
}
