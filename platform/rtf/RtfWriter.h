#pragma once
// Writes the plain form as RTF in the dialect the RTF filter reads: a font
// table of "\fnil\fcharsetN" entries (the default face first), a colour
// table whose first entry is the automatic colour, "\pard" with alignment and
// indents when a paragraph's format changes, "\par" between paragraphs, "\f",
// "\fs", "\cf", the character keywords, "\v" for hidden runs, "\pn" numbering
// groups with their "\pntext", and "\pict" groups with their data in
// hexadecimal.
//
// The output is 7-bit: characters of Windows-1252 above 127 as \'hh, others
// as \uN followed by '?' (\uc1), so every byte-wise pass keeps the text;
// the no-break space as "\~". Paragraph ends are written as "\par" and a CR LF.

#include "platform/rtf/RtfDocument.h"

#include <string>

std::string WriteRtf(const RtfDocument& document);
