#pragma once
// The RTF filter of the rich-text conversions: rewrites one RTF stream into
// another, byte by byte.
//
// HTML mode (kRtfToHtml): every change of character or paragraph format in
// the input comes out as HTML tags written as text into the RTF, so that the
// result, loaded as RTF and read back as plain text, is the HTML of the text.
// RTF mode (kHtmlToRtf): the input is the RTF of a control holding HTML as
// plain text; the tags in that text become RTF formatting, tags rich text
// cannot show become hidden text, other tags stay visible text. A block (a
// paragraph, a list, a list item) that follows text starts a paragraph of
// its own, so no two blocks' words join. A plain HTML paragraph ("<p>") is
// a rich paragraph with space after it (\sa), and HTML mode writes such a
// paragraph as "<p>...</p>": the mark is the paragraph's own, so words typed
// anywhere in it stay inside.
//
// Streams: `in` is read from its position to its end; everything up to the
// end of the input's font table goes to `out`, the rest to `side` (opened
// for writing and reading), which is copied to `out` at the end after the
// font table has been closed and a rebuilt colour table appended. The input's
// own colour table leaves an empty group "{}" behind.

#include "platform/core/WinTypes.h"

#include <cstdio>
#include <string>

constexpr int kHtmlToRtf = 0;
constexpr int kRtfToHtml = 1;

struct RtfFilterSettings {
  int mode = kRtfToHtml;
  int rightToLeft = 0;           // the resource language reads right to left
  int baseSize = 24;             // the control's base font size, half-points
  COLORREF defaultColour = 0;    // entry 0 of the rebuilt colour table
};

// Results: 0 success; 1 a group closed that was never opened; 2 out of
// memory; 3 the input ended inside open groups (the output is closed);
// 5 a property not allowed where it stood; 6 a broken reader state; 7 the
// input ended inside a keyword or after "<". Results other than 0 and 3
// leave the output incomplete.
int ConvertRtf(std::FILE* in, std::FILE* out, std::FILE* side, const RtfFilterSettings& settings);
