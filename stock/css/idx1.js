/* Support of the frameset start page: values read from the page's
   address, and the one check every such value passes before the page
   uses it. The glossary frameset uses the same check. No tokens. */

/* The value of `name` in the query or fragment of an address that the
   caller has already unescaped; "" when the address has none. */
function GetValue(address, name) {
  var text = String(address);
  var at = text.search(/[?#]/);
  if (at < 0)
    return "";
  var pairs = text.substring(at + 1).split(/[&#?;]/);
  for (var i = 0; i < pairs.length; i++) {
    var eq = pairs[i].indexOf("=");
    if (eq > 0 && pairs[i].substring(0, eq) == name)
      return pairs[i].substring(eq + 1);
  }
  return "";
}

/* Whether a value from the address may name a page or style sheet of the
   site: a relative name made of letters, digits, "_", ".", "/" and "-"
   that neither starts with "/" nor holds "//" or "..". Everything else
   (a scheme such as "javascript:", another site, a path out of the site)
   is refused, and the caller keeps its default. */
function nvSafeRelName(value) {
  if (typeof value != "string" || value.length == 0 || value.length > 255)
    return false;
  if (!/^[A-Za-z0-9_.\/-]+$/.test(value))
    return false;
  return value.charAt(0) != "/" && value.indexOf("//") < 0 && value.indexOf("..") < 0;
}
