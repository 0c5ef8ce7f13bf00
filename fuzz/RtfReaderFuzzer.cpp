// Feeds arbitrary bytes to the RTF reader, as a damaged or crafted document
// from the clipboard or a file would reach it, and writes what it read back
// out. Neither may crash or touch memory it does not own; the writer's text
// must be 7-bit and read again as one whole document.

#include "platform/rtf/RtfReader.h"
#include "platform/rtf/RtfWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RtfReadResult first = ReadRtf(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!first.ok) return 0;
  std::string written = WriteRtf(first.document);
  for (unsigned char byte : written)
    if (byte >= 0x80) std::abort();
  RtfReadResult again = ReadRtf(written);
  if (!again.ok || again.truncated || again.document.paragraphs.size() != first.document.paragraphs.size())
    std::abort();
  return 0;
}
