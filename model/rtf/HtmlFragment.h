#pragma once
// What a paste of "HTML Format" brings into an element text: the HTML
// source of the copied fragment in 7-bit characters.

#include "platform/core/CString.h"

#include <string>
#include <string_view>

// UTF-8 bytes with every character above 127 written as "&#N;" (N decimal);
// ASCII bytes are copied. A broken sequence (a stray continuation byte, a
// lead byte without its continuation bytes, an overlong form, a surrogate,
// a value past U+10FFFF) becomes "&#65533;", one per byte that cannot start
// a sequence.
std::string Utf8ToEntities(std::string_view bytes);

// The clipboard's text/html: decoded by its byte-order mark (UTF-8, UTF-16
// either way) or the charset it declares near its start (UTF-8, UTF-16,
// Windows-1252, ISO-8859-1, ASCII), else as UTF-8; then the part between
// "<!--StartFragment-->" and "<!--EndFragment-->" when the start marker is
// there (to the end when the end marker is missing), else all of it; every
// character above 127 written as "&#N;"; trailing white space removed.
CString HtmlFormatToSource(std::string_view bytes);
