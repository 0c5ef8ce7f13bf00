#pragma once
// One run of the RTF filter over text held in memory, for the rich-text
// conversions. The filter's three streams are anonymous temporary files:
// created exclusively and owner-only, never reachable by a name, gone when
// closed, so nothing of an element text is left in a folder and no link
// can redirect them.

#include "model/rtf/ConvertRtf.h"

#include <string>
#include <string_view>

constexpr int kRtfFilterNoFile = -1;  // a temporary file could not be made

struct RtfFilterOutcome {
  int result = kRtfFilterNoFile;  // ConvertRtf's result
  std::string output;             // every byte written, read to the end
  // 0 and 3 (the input ended inside open groups, which the output closes)
  // are success; every other result leaves an incomplete output.
  bool Succeeded() const { return result == 0 || result == 3; }
};

RtfFilterOutcome RunRtfFilter(std::string_view input, const RtfFilterSettings& settings);
