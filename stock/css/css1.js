/* Gives the page its style sheet when the link before this script did not
   bring it, and tells the sheet whether the navigation runs vertically.
   Reads css1, iVert, iChild and bIsHtml, written just before it. No
   tokens. */
(function () {
  var root = document.documentElement;
  if (root.classList) {
    root.classList.add(iVert ? "nv-vertical" : "nv-horizontal");
    if (iChild)
      root.classList.add("nv-child");
  }
  if (!bIsHtml || !document.head)
    return;
  var links = document.getElementsByTagName("link");
  for (var i = 0; i < links.length; i++) {
    if (links[i].getAttribute("href") == css1)
      return;
  }
  var link = document.createElement("link");
  link.rel = "stylesheet";
  link.type = "text/css";
  link.href = css1;
  document.head.appendChild(link);
})();
