// The record framing shared by every element class.

#include "ElemTestKit.h"

#include "model/elements/ElemRecord.h"

#include <algorithm>
#include <clocale>
#include <string>
#include <utility>
#include <vector>

using namespace elemtest;

namespace {

TEST(ElemRecord, HeaderLines)
{
    EXPECT_TRUE(IsRecordHeader(u"*ELE 10 1.0\r\n"));
    EXPECT_TRUE(IsRecordHeader(u"*ELE"));
    EXPECT_FALSE(IsRecordHeader(u"*EL"));
    EXPECT_FALSE(IsRecordHeader(u" *ELE 10\r\n"));
    EXPECT_FALSE(IsRecordHeader(u"*ele 10\r\n"));
    EXPECT_FALSE(IsRecordHeader(u""));
}

TEST(ElemRecord, ScanRecordNumbers)
{
    struct Case {
        const char16_t* line;
        int count;
        long a;
        long b;
    };
    // Each number is read apart, whole or not at all: one that is no
    // number, or one past what the member holds, keeps the member's value
    // and leaves the others as read.
    const Case cases[] = {
        {u"*ELE 317 4 5\r\n", 2, 4, 5},
        {u"*ELE 317 4\r\n", 1, 4, -1},
        {u"*ELE 317\r\n", 0, -1, -1},
        {u"*ELE 317 x 5\r\n", 1, -1, 5},
        {u"*ELE", 0, -1, -1},
        {u"*E", 0, -1, -1},
        // The four tag characters are not checked, only skipped.
        {u"#TAG 1 2 3", 2, 2, 3},
        {u"*ELE\t+7\t-8\t9", 2, -8, 9},
        {u"*ELE -", 0, -1, -1},
        {u"*ELE -x 5", 0, -1, -1},
        {u"*ELE 007 08 09x", 1, 8, -1},
        {u"*ELE 7 1e9 2.5", 0, -1, -1},
        {u"*ELE 1 99999999999999999999 -3", 1, -1, -3},
        {u"*ELE 1 9223372036854775807 -", 1, 9223372036854775807L, -1},
        {u"*EL-5 6 7", 2, 6, 7},
    };
    for (const Case& c : cases) {
        const std::string label = CString(c.line).ToUtf8();
        long a = -1;
        long b = -1;
        const int count = ScanRecordNumbers(c.line, u"%ld %ld", &a, &b);
        EXPECT_EQ(c.count, std::max(0, count)) << label;
        EXPECT_EQ(c.a, a) << label;
        EXPECT_EQ(c.b, b) << label;
    }
}

// A number a member did not take is noted, with where it stands on its line,
// as written, and the value the member kept; a missing one is not.
TEST(ElemRecord, NumbersNotTakenAreNoted)
{
    struct Case {
        const char16_t* line;
        std::vector<std::string> noted; // place, written, kept
    };
    const Case cases[] = {
        {u"*ELE 245 1 2 3 4.5", {}},
        {u"*ELE 245 1", {}},
        {u"*ELE 245 99999999999 2147483647 -2147483649 ", {"1 99999999999 -1", "3 -2147483649 7"}},
        {u"*ELE 245 x 1e9 12ab 5", {"1 x -1", "2 1e9 9", "3 12ab 7"}},
        {u"*ELE 245 1 2 3 1e39", {"4 1e39 0.5"}},
        {u"*ELE 245 1 2 3 nan", {"4 nan 0.5"}},
        {u"*ELE 245 1 2 3 -inf", {"4 -inf 0.5"}},
        {u"*ELE 245 1 2 3 1e30", {}},
    };
    for (const Case& c : cases) {
        const std::string label = CString(c.line).ToUtf8();
        UnreadNumbers unread;
        int a = -1;
        long b = 9;
        int d = 7;
        float minutes = 0.5f;
        ScanRecordNumbers(c.line, u"%d %ld %d %f", &a, &b, &d, &minutes);
        std::vector<std::string> noted;
        for (const UnreadNumber& n : unread.items) {
            EXPECT_TRUE(n.header) << label;
            noted.push_back(std::to_string(n.place) + " " + n.written.ToUtf8() + " " + n.kept.ToUtf8());
        }
        EXPECT_EQ(c.noted, noted) << label;
    }

    // Lines inside a record are noted as such; a scope inside another takes
    // the notes, and none is kept without a scope.
    UnreadNumbers outer;
    {
        UnreadNumbers inner;
        int width = 40;
        ScanRecordFields(u"99999999999 1", u"%d %d", &width, &width);
        ASSERT_EQ(inner.items.size(), 1u);
        EXPECT_FALSE(inner.items[0].header);
        EXPECT_EQ(inner.items[0].kept, CString(u"40"));
    }
    EXPECT_TRUE(outer.items.empty());
}

// The words at the edges of each member's range: the least and greatest
// are taken, one beyond either, a sign alone and 20 digits are kept as
// they were; "-0" is zero, for an unsigned member too. A hexadecimal
// number fills an int as its bits do.
TEST(ElemRecord, BoundaryWordsAreTakenWholeOrKept)
{
    struct Case {
        const char16_t* format;
        const char16_t* word;
        const char* value; // as the member holds it after the scan
    };
    const Case cases[] = {
        {u"%d", u"-2147483648", "-2147483648"},
        {u"%d", u"2147483647", "2147483647"},
        {u"%d", u"-2147483649", "kept"},
        {u"%d", u"2147483648", "kept"},
        {u"%d", u"-0", "0"},
        {u"%d", u"-", "kept"},
        {u"%d", u"+", "kept"},
        {u"%d", u"12345678901234567890", "kept"},
        {u"%ld", u"-9223372036854775808", "-9223372036854775808"},
        {u"%ld", u"9223372036854775807", "9223372036854775807"},
        {u"%ld", u"-9223372036854775809", "kept"},
        {u"%ld", u"9223372036854775808", "kept"},
        {u"%ld", u"-0", "0"},
        {u"%ld", u"+", "kept"},
        {u"%ld", u"-", "kept"},
        {u"%ld", u"-18446744073709551615", "kept"},
        {u"%ld", u"99999999999999999999", "kept"},
        {u"%u", u"0", "0"},
        {u"%u", u"4294967295", "4294967295"},
        {u"%u", u"-1", "kept"},
        {u"%u", u"4294967296", "kept"},
        {u"%u", u"-0", "0"},
        {u"%lu", u"18446744073709551615", "18446744073709551615"},
        {u"%lu", u"18446744073709551616", "kept"},
        {u"%lu", u"-9223372036854775808", "kept"},
        {u"%lu", u"-0", "0"},
        {u"%x", u"0xFFFFFFFF", "-1"},
        {u"%x", u"0x100000000", "kept"},
        {u"%x", u"-0x80000000", "-2147483648"},
        {u"%x", u"-0x80000001", "kept"},
        {u"%x", u"-0x8000000000000000", "kept"},
        {u"%x", u"0x", "kept"},
        {u"%x", u"-", "kept"},
    };
    for (const Case& c : cases) {
        const CString line = CString(u"*ELE 300 ") + c.word;
        const std::string label = CString(c.format).ToUtf8() + " " + line.ToUtf8();
        UnreadNumbers unread;
        std::string value;
        const CString format = c.format;
        if (format == u"%d" || format == u"%x") {
            int member = 7;
            ScanRecordNumbers(line, c.format, &member);
            value = member == 7 ? "kept" : std::to_string(member);
        } else if (format == u"%ld") {
            long member = 7;
            ScanRecordNumbers(line, c.format, &member);
            value = member == 7 ? "kept" : std::to_string(member);
        } else if (format == u"%u") {
            unsigned member = 7;
            ScanRecordNumbers(line, c.format, &member);
            value = member == 7 ? "kept" : std::to_string(member);
        } else {
            unsigned long member = 7;
            ScanRecordNumbers(line, c.format, &member);
            value = member == 7 ? "kept" : std::to_string(member);
        }
        EXPECT_EQ(c.value, value) << label;
        // What was kept is named at the open; what was taken is not.
        EXPECT_EQ(value == "kept", unread.items.size() == 1) << label;
    }
}

// The reader takes each record's code as "%ld" after the tag would.
TEST(ElemRecord, ScanRecordCode)
{
    const char16_t* lines[] = {
        u"*ELE 143 0 0\r\n", u"*ELE\t-7", u"*ELE +12x", u"*ELE", u"*ELE   ", u"*ELE -", u"*ELE x 5",
        u"*EL-5", u"*ELE 99999999999999999999", u"*ELE 123456789012345678", u"*E",
        // Around the length of code read without the scanner.
        u"*ELE 999999999", u"*ELE 1234567890 1", u"*ELE 0000000001", u"*ELE 0", u"*ELE\v\f7,1",
    };
    for (const char16_t* line : lines) {
        const std::string label = CString(line).ToUtf8();
        long code = -1;
        long expected = -1;
        const bool found = ScanRecordCode(line, code);
        const bool scanned = CString(line).GetLength() >= 4 && ScanFormat(line + 4, u"%ld", &expected) == 1;
        EXPECT_EQ(scanned, found) << label;
        EXPECT_EQ(expected, code) << label;
    }
}

TEST(ElemRecord, WithoutLineEnd)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"title\r\n", u"title"}, {u"title", u"title"}, {u"\r\n", u""}, {u"", u""},
        {u"a\nb\r\n", u"ab"},    {u"a\rb", u"ab"},   {u"x\n\r\n", u"x"},
    };
    for (const auto& [line, text] : cases)
        EXPECT_EQ(CString(text), WithoutLineEnd(line)) << CString(line).ToUtf8();
}

TEST(ElemRecord, NumbersIgnoreTheProcessLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    double value = 0;
    const int count = ScanRecordNumbers(u"*ELE 51 2.5", u"%lf", &value);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(1, count);
    EXPECT_DOUBLE_EQ(2.5, value);
}

TEST(ElemRecord, TextBlocks)
{
    struct Case {
        const char16_t* text;
        const char* written;
    };
    const Case cases[] = {
        {u"", ""},
        {u"one", "one\n"},
        {u"one\r\n", "one\n"},
        {u"one\r\ntwo", "one\ntwo\n"},
        {u"\n", "\n"},
        {u"*ELE 5\r\n", " *ELE 5\n"},
        {u"a\r\n*ELE 5\r\n*ELEMENT\r\n*EL\r\n", "a\n *ELE 5\n *ELEMENT\n*EL\n"},
        {u"a *ELE\r\n", "a *ELE\n"},
    };
    for (const Case& c : cases) {
        SinkStream sink;
        WriteTextBlock(sink.get(), c.text);
        EXPECT_EQ(c.written, sink.bytes()) << CString(c.text).ToUtf8();
    }

    // Classes with tagged blocks guard every line that starts with '*'.
    SinkStream tagged;
    WriteTextBlock(tagged.get(), u"*bold*\r\nplain\r\n", u"*");
    WriteLineField(tagged.get(), u"*name", u"*");
    EXPECT_EQ(" *bold*\nplain\n *name\n", tagged.bytes());
}

TEST(ElemRecord, Readers)
{
    RecordStream in("*ELE 220\nTerm\r\nline one\nline two\n*ELE 311\nCategory\n");
    CString first;
    CString second;
    EXPECT_NE(RECORD_EOF, ReadTitleAndText(in.get(), in.line, first, second));
    EXPECT_EQ(CString(u"Term"), first);
    EXPECT_EQ(CString(u"line one\r\nline two\r\n"), second);
    EXPECT_EQ(CString(u"*ELE 311\r\n"), in.line);

    CString text = u"old";
    EXPECT_EQ(RECORD_EOF, ReadOneText(in.get(), in.line, text));
    EXPECT_EQ(CString(u"Category\r\n"), text);

    RecordStream skip("*ELE 999\na\nb\n*ELE 10 1.0\n");
    EXPECT_NE(RECORD_EOF, SkipRecord(skip.get(), skip.line));
    EXPECT_EQ(CString(u"*ELE 10 1.0\r\n"), skip.line);
    EXPECT_EQ(RECORD_EOF, SkipRecord(skip.get(), skip.line));
}

TEST(ElemRecord, ReadersOnAnEmptyFile)
{
    RecordStream in("");
    CString first = u"kept";
    CString second = u"x";
    EXPECT_EQ(RECORD_EOF, ReadTitleAndText(in.get(), in.line, first, second));
    EXPECT_TRUE(first.IsEmpty());
    EXPECT_TRUE(second.IsEmpty());
    EXPECT_EQ(RECORD_EOF, SkipRecord(in.get(), in.line));
}

} // namespace
