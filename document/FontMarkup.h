#pragma once
// The font markup of a text style: its start markup broken down into a
// face, a relative size, a text colour and the rest of the markup, and
// built again from them. The site generator reads faces and sizes with the
// same reader the text-style dialog uses.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"

// The colour of the first name of the colour table that `value` (lower
// case) holds; false, leaving `colour` alone, when it holds none.
bool NamedColourIn(const CString& value, COLORREF& colour);

// Face, size and, when `colour` is given, colour from the attribute text of
// font tags in lower case; what is not given stays as it was.
void ReadFontAttributes(const CString& attributes, CString& face, long& size, COLORREF* colour);

// From a start markup: the face (lower case, quotes kept), the signed size,
// the colour of a "color" attribute (a name of the colour table or
// "#rrggbb"; "#rgb" as in CSS) and the markup without its font tags (lower
// case). An empty text changes nothing; a text without "font" becomes the
// rest as typed and leaves face, size and colour alone. What is not given
// stays as it was.
void ParseFontTag(CString text, CString& face, long& size, COLORREF& colour, CString& rest);

// The rest of an end markup: as typed without "font", else in lower case
// without its font tags. An empty text changes nothing.
void ParseEndTag(CString text, CString& rest);

// Start and end markup from face, size and rest texts: a font tag with the
// size ("+2") and face when either is given, "</font>" after the end rest.
// A face not already in quotes is written in double quotes.
void BuildFontTag(const CString& face, long size, const CString& restStart, const CString& restEnd, CString& start,
                  CString& end);
