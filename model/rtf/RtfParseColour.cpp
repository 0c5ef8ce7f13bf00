/*
 * Turns the text of a colour attribute into red, green and blue. A "#" anywhere in the value
 * selects the hexadecimal path, which never falls back to the names; without one, the whole value
 * must equal an entry of the name table. The outputs are written only on a match, so the caller's
 * earlier colour stands for a value that cannot be read.
 */
#include "model/rtf/RtfParseColour.h"

#include "platform/core/HexDigit.h"

#include <cstdio>
#include <string>

namespace {

struct NamedColour {
  std::string_view name;
  int red, green, blue;
};

constexpr NamedColour kNames[] = {
    {"RED", 255, 0, 0},          {"TURQUOISE", 0, 255, 0},     {"LIGHT BLUE", 0, 0, 255},
    {"DARK BLUE", 0, 0, 160},    {"BLUE", 0, 0, 255},          {"LIGHT PURPLE", 255, 0, 128},
    {"DARK PURPLE", 128, 0, 128}, {"PURPLE", 128, 0, 128},     {"YELLOW", 255, 255, 0},
    {"PASTEL GREEN", 0, 255, 0}, {"FOREST GREEN", 128, 128, 0}, {"GRASS GREEN", 64, 128, 128},
    {"GREEN", 0, 255, 0},        {"PINK", 255, 0, 255},        {"WHITE", 255, 255, 255},
    {"LIGHT GREY", 192, 192, 192}, {"DARK GREY", 128, 128, 128}, {"GREY", 128, 128, 128},
    {"BLACK", 0, 0, 0},          {"ORANGE", 255, 128, 64},     {"BROWN", 128, 64, 0},
    {"BURGUNDY", 128, 0, 0},
};

// Only `a` is folded to upper case, so `b` must already be in capitals: a table name with a small
// letter would never match.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

void RtfParseColour(std::string_view value, int& red, int& green, int& blue) {
  std::size_t hash = value.find('#');
  if (hash != std::string_view::npos) {
    unsigned long number = 0;
    int digits = 0;
    for (std::size_t i = hash + 1; i < value.size() && HexDigitValue(value[i]) >= 0; ++i)
      if (digits < 8) {
        number = number * 16 + static_cast<unsigned long>(HexDigitValue(value[i]));
        ++digits;
      }
    if (digits == 0) return;
    char text[16];
    // Padding to six digits makes sure all three pairs exist. "#1234567" gives 12, 34 and 56, and
    // the seventh digit goes unused.
    std::snprintf(text, sizeof text, "%06lx", number);
    auto pair = [&](int at) { return HexDigitValue(text[at]) * 16 + HexDigitValue(text[at + 1]); };
    red = pair(0);
    green = pair(2);
    blue = pair(4);
    return;
  }
  for (const NamedColour& c : kNames) {
    if (SameLetters(value, c.name)) {
      red = c.red;
      green = c.green;
      blue = c.blue;
      return;
    }
  }
}
