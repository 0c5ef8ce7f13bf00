/*
 * Checks how a colour value, either "#" with hex digits or a colour name, is split into red, green
 * and blue, and that an unknown value changes none of them.
 */
#include "model/rtf/RtfParseColour.h"

#include <gtest/gtest.h>

namespace {

TEST(RtfParseColourTest, HexadecimalValuesAndNames) {
  const struct {
    const char* value;
    int red, green, blue;
  } cases[] = {
      {"#ff0000", 255, 0, 0},
      {"#00FF80", 0, 255, 128},
      {"#f00", 0, 15, 0},  // one number, padded to six digits
      {"#12", 0, 0, 18},
      {"#1234567", 18, 52, 86},  // seven digits: the first three pairs
      {"#123456789abc", 18, 52, 86},
      {"#a0b0c0 trailing", 160, 176, 192},
      {"red", 255, 0, 0},
      {"Light Blue", 0, 0, 255},
      {"DARK BLUE", 0, 0, 160},
      {"purple", 128, 0, 128},
      {"dark purple", 128, 0, 128},
      {"grass green", 64, 128, 128},
      {"Grey", 128, 128, 128},
      {"burgundy", 128, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // No channel can come out as -1, so one that was never written fails the row.
    int r = -1, g = -1, b = -1;
    RtfParseColour(c.value, r, g, b);
    EXPECT_EQ(r, c.red);
    EXPECT_EQ(g, c.green);
    EXPECT_EQ(b, c.blue);
  }
}

TEST(RtfParseColourTest, UnknownValuesLeaveTheColour) {
  // Names ignore case but must match whole: "red " with its blank and "lightblue" without one are
  // unknown, although text after six hex digits does no harm.
  for (const char* value : {"", "#", "#xyz", "navy", "red ", "lightblue"}) {
    SCOPED_TRACE(value);
    int r = 1, g = 2, b = 3;
    RtfParseColour(value, r, g, b);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 3);
  }
}

}  // namespace
