/* The glossary's frame page, opened in its own window from the menu with
   the calling page's style sheet and navigation direction in its address
   ("?css=...&iVert=..."). GetValue gives the page those values, checked:
   a style sheet only as a relative name of the site (letters, digits,
   "_", ".", "/" and "-", no "//", ":" or ".."), taken from the site root
   one folder up, and iVert only as 0 or 1; anything else gives "" and
   the page keeps its own default. No tokens. */
function GetValue(address, name) {
  var text = String(address);
  var at = text.search(/[?#]/);
  if (at < 0)
    return "";
  var found = "";
  var pairs = text.substring(at + 1).split(/[&#?;]/);
  for (var i = 0; i < pairs.length && !found; i++) {
    var eq = pairs[i].indexOf("=");
    if (eq > 0 && pairs[i].substring(0, eq) == name)
      found = pairs[i].substring(eq + 1);
  }
  if (name == "iVert")
    return found == "0" || found == "1" ? found : "";
  var safe = found.length > 0 && found.length <= 255 && /^[A-Za-z0-9_.\/-]+$/.test(found) &&
      found.charAt(0) != "/" && found.indexOf("//") < 0 && found.indexOf("..") < 0;
  if (!safe)
    return "";
  return name == "css" ? "../" + found : found;
}
