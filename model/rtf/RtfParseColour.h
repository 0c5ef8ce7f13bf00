#pragma once
// The colour of a "color" attribute of a font tag that the RTF filter turns
// into rich text: "#" and hexadecimal digits, or one of the colour names the
// editors have always offered, compared without regard to case.

#include <string_view>

// Sets red, green and blue (0 to 255) from `value`. With "#", the digits
// after it form one number, taken as six digits with leading zeros ("#f00"
// is 00 0f 00) whose first three pairs are red, green and blue; digits past
// the eighth are ignored. An unknown name, or "#" without a digit, leaves
// the three unchanged.
void RtfParseColour(std::string_view value, int& red, int& green, int& blue);
