// The filter's whole output for a control's RTF in each mode, against
// golden files beside the inputs.
// LXR_UPDATE_GOLDEN=1 rewrites the .out files; read their diff before
// committing it.

#include "LxrTestPaths.h"
#include "model/rtf/RunRtfFilter.h"
#include "support/FileBytes.h"
#include "support/GoldenFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

const std::string kFilterDir = LXR_FIXTURES_DIR "/rtf-filter/";

TEST(ConvertRtfGoldenTest, BothModes) {
  struct Case {
    const char* name;  // of the golden file
    const char* input;
    int mode;
    int rightToLeft;
  };
  for (const Case& c : {Case{"html-mode", "html-mode", kRtfToHtml, 0},
                        Case{"html-mode-rtl", "html-mode", kRtfToHtml, 1},
                        Case{"rtf-mode", "rtf-mode", kHtmlToRtf, 0},
                        Case{"rtf-mode-rtl", "rtf-mode", kHtmlToRtf, 1}}) {
    SCOPED_TRACE(c.name);
    const std::string input = ReadBytes(kFilterDir + c.input + ".rtf");
    ASSERT_FALSE(input.empty());
    RtfFilterSettings settings;
    settings.mode = c.mode;
    settings.baseSize = 20;
    settings.rightToLeft = c.rightToLeft;
    settings.defaultColour = RGB(0, 0, 128);
    const RtfFilterOutcome outcome = RunRtfFilter(input, settings);
    EXPECT_TRUE(outcome.Succeeded()) << outcome.result;
    const std::string golden = kFilterDir + c.name + ".out";
    if (UpdateGoldenRequested()) {
      std::ofstream(golden, std::ios::binary) << outcome.output;
      continue;
    }
    EXPECT_EQ(outcome.output, ReadBytes(golden));
  }
}

}  // namespace
