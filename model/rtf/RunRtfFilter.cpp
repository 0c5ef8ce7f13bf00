/*
 * Runs the RTF converter, which works on C streams, over a string in memory by way of three
 * temporary files. Output is returned only when conversion, flushing and reading back have all
 * succeeded.
 */
#include "model/rtf/RunRtfFilter.h"

#include <cstdio>
#include <memory>

namespace {

struct Closer {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, Closer>;

}  // namespace

RtfFilterOutcome RunRtfFilter(std::string_view input, const RtfFilterSettings& settings) {
  RtfFilterOutcome outcome;
  File in(std::tmpfile());
  File out(std::tmpfile());
  File side(std::tmpfile());
  if (!in || !out || !side) return outcome;
  if (std::fwrite(input.data(), 1, input.size(), in.get()) != input.size() || std::fflush(in.get()) != 0)
    return outcome;
  std::rewind(in.get());
  outcome.result = ConvertRtf(in.get(), out.get(), side.get(), settings);
  if (!outcome.Succeeded()) return outcome;
  // Buffered output is forced to the file here, so a full disk shows up as a failure instead of a
  // shortened result.
  if (std::fflush(out.get()) != 0) {
    outcome.result = kRtfFilterNoFile;
    return outcome;
  }
  std::rewind(out.get());
  char buffer[8192];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, out.get())) > 0) outcome.output.append(buffer, n);
  if (std::ferror(out.get())) {
    outcome.result = kRtfFilterNoFile;
    outcome.output.clear();
  }
  return outcome;
}
