// The 16-bit units of UTF-16LE bytes: from an offset, an odd last byte and
// an offset past the end left out, every unit as it stands.

#include "platform/core/LittleEndian.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LittleEndianUnits, UnitsFromTheOffsetOnWithAnOddLastByteLeftOut)
{
    const struct {
        const char* name;
        std::string bytes;
        std::size_t at;
        std::u16string units;
    } cases[] = {
        {"nothing", "", 0, u""},
        {"one unit", std::string("A\0", 2), 0, u"A"},
        {"odd last byte", std::string("A\0B", 3), 0, u"A"},
        {"after a mark", std::string("\xFF\xFE" "A\0\xE9\0", 6), 2, u"A\u00E9"},
        {"high byte and a lone surrogate", std::string("\x3A\x26\x00\xD8", 4), 0, u"\u263A\xD800"},
        {"offset at the end", std::string("AB", 2), 2, u""},
        {"offset past the end", std::string("AB", 2), 5, u""},
        {"one byte after the offset", std::string("\xFF\xFE" "A", 3), 2, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LittleEndianUnits(c.bytes, c.at), c.units) << c.name;
}

} // namespace
