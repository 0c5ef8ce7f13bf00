/* Follows each button of a content page's bottom row and each table of
   net links. The element just before it becomes a row button (class
   "rowbutton"), which the style sheet lines up side by side, or one under
   another when the course's navigation runs vertically (the class
   nv-vertical of the page's root). Every link of a net-link table gets
   its text as its title, so that a folded table still names its links
   when the pointer rests on them. No tokens. */
(function (here) {
  var before = here ? here.previousElementSibling : null;
  if (!before)
    return;
  if (before.classList)
    before.classList.add("rowbutton");
  var name = before.id || before.className || "";
  if (String(name).indexOf("netlink") < 0 && !before.querySelector('[id^="netlink"], .netlinkgrp'))
    return;
  var links = before.getElementsByTagName("a");
  for (var j = 0; j < links.length; j++) {
    if (!links[j].title)
      links[j].title = (links[j].textContent || "").replace(/\s+/g, " ").replace(/^ | $/g, "");
  }
})(document.currentScript);
