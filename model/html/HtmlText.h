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

// For a single-quoted JavaScript string: backslash, both quotes, CR and LF
// become escapes, and "</" becomes "<\/" so that the string cannot end the
// script element it stands in.
CString JsEscape(const CString& text);
