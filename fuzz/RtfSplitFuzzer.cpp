// Feeds arbitrary bytes to the splitter of pasted rich text, as another
// program's clipboard would reach it, and splits them every way the paste
// tries. Nothing may crash, recurse without bound or touch memory it does
// not own; every paragraph's level stays within the six a bullet shows.

#include "model/rtf/RtfTree.h"
#include "platform/rtf/RtfCodePage.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::u16string text;
  for (std::size_t i = 0; i < size && data[i] != 0; ++i)
    text += RtfByteToChar(data[i]);
  RtfTree tree(std::move(text));
  for (tree.mode = 0; tree.mode <= 2; ++tree.mode) {
    tree.SplitOutline();
    for (const RtfPage& page : tree.pages)
      for (const RtfPara& para : page.paras)
        if (para.level < 0 || para.level > 6) std::abort();
  }
  return 0;
}
