/* Bookmarks of the side bar: SetNorvCookie remembers the page shown in the
   hub frame (or this page, without frames) in a cookie for a year, and
   GetNorvCookie goes back to it. Only a page of this same site is taken
   back; anything else in the cookie is left alone. No tokens. */
var nvBookmarkName = "norvbookmark";
function NorvHub() {
  try {
    if (parent && parent != window && parent.frames && parent.frames["hub"])
      return parent.frames["hub"];
  } catch (e) {
  }
  return window;
}
function NorvSiteStart() {
  return location.protocol + "//" + location.host + "/";
}
function SetNorvCookie() {
  var page;
  try {
    page = NorvHub().location.href;
  } catch (e) {
    return false;
  }
  if (page.indexOf(NorvSiteStart()) != 0)
    return false;
  document.cookie = nvBookmarkName + "=" + encodeURIComponent(page) + "; path=/; max-age=31536000";
  return true;
}
function GetNorvCookie() {
  var parts = document.cookie ? document.cookie.split(";") : [];
  var page = "";
  for (var i = 0; i < parts.length; i++) {
    var part = parts[i].replace(/^\s+/, "");
    if (part.indexOf(nvBookmarkName + "=") == 0)
      page = decodeURIComponent(part.substring(nvBookmarkName.length + 1));
  }
  if (!page || page.indexOf(NorvSiteStart()) != 0 || page.indexOf("..") >= 0)
    return false;
  NorvHub().location.href = page;
  return true;
}
