#pragma once
// Small pieces of the element writers' page markup: writing text into a
// page, colours, and making course texts safe inside attributes and script
// strings.
//
// Author HTML (bullet texts, box texts, raw HTML figures) is written as the
// author wrote it. Texts that the author typed as plain words or names
// (captions, file names, addresses, parameter values) are escaped for the
// attribute or script string the writer builds from them.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

#include <cstdio>

// Writes text to a page file in the current output encoding.
void WriteHtmlText(FILE* file, const CString& text);

// A COLORREF as a page writes it: "#rrggbb" from its red, green and blue
// bytes (red is the lowest byte).
CString HtmlColour(COLORREF colour);

// For a double-quoted attribute: '"', '<' and '>' become entity references,
// and so does an '&' that does not already start one (a name or number of
// one to seven characters followed by ';'), so that a caption typed with
// "&eacute;" shows as before.
CString AttrEscape(const CString& text);

// For a JavaScript string in either quotes: backslash, both quotes, CR and
// LF become escapes; "</" becomes "<\/" and "<!" becomes "<\!" so that the
// string can neither end the script element it stands in nor make the
// browser read past that element's end; "]]>" becomes "]]\>" so that it
// cannot end the CDATA section of a script in an XML page; U+2028 and
// U+2029 become "\u2028" and "\u2029", which older engines take for line
// ends.
CString JsEscape(const CString& text);

// Where a script string inside an attribute stands: an event handler
// (onclick="f('...')"), or a "javascript:" address (href="javascript:f('...')"),
// which the browser also percent-decodes before it runs it.
enum class ScriptAttrPlace { Handler, Address };

// For a script string literal (in either quotes) inside an attribute value
// (in either quotes): JsEscape, then every '&' (an existing character
// reference included), both quotes, '<' and '>' become entity references,
// so that the browser's decoding of the attribute gives back exactly the
// escaped script string. In an address '%' becomes "%25" and control
// characters become "\xNN" too, so that percent-decoding and the address
// parser's removal of tabs give back that string as well.
CString ScriptAttrEscape(const CString& text, ScriptAttrPlace place = ScriptAttrPlace::Handler);

// For one component of a URL path (a file name): every character outside
// the unreserved set (ASCII letters, digits, '-', '.', '_', '~') becomes
// "%XX" of its UTF-8 bytes, in upper-case hex; '/' is escaped too. A lone
// surrogate is taken as U+FFFD.
CString UrlComponentEscape(const CString& text);
