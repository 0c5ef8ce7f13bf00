#pragma once
// Reads RTF into the plain form: the dialect the rich-text control writes and
// what word processors put on the clipboard (\uN with \uc, \* destinations,
// style sheets, list tables, tables, pictures, fields).
//
// Any bytes are safe: groups nested deeper than kRtfMaxDepth are read as
// skipped text, \binN and picture data never reach past the input, keywords
// and numbers are cut at their limits, and an input that ends inside open
// groups is read to its end. Tables come out as one paragraph per cell.
// Character sets other than Windows-1252 are read only through \uN.

#include "platform/rtf/RtfDocument.h"

#include <string_view>

constexpr int kRtfMaxDepth = 200;

struct RtfReadResult {
  bool ok = false;         // false: the input does not start with "{\rtf"
  bool truncated = false;  // the input ended inside open groups
  RtfDocument document;
};

RtfReadResult ReadRtf(std::string_view bytes);
