// Feeds arbitrary bytes to the RTF filter in both modes, as the control's
// RTF of a damaged or crafted text would reach it. The filter must neither
// crash nor touch memory it does not own, and must stay quick.

#include "model/rtf/ConvertRtf.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int mode : {kHtmlToRtf, kRtfToHtml}) {
    std::FILE* in = std::tmpfile();
    std::FILE* out = std::tmpfile();
    std::FILE* side = std::tmpfile();
    if (!in || !out || !side) std::abort();
    std::fwrite(data, 1, size, in);
    std::rewind(in);
    RtfFilterSettings settings;
    settings.mode = mode;
    settings.baseSize = 20;
    settings.rightToLeft = size % 2;
    ConvertRtf(in, out, side, settings);
    std::fclose(in);
    std::fclose(out);
    std::fclose(side);
  }
  return 0;
}
