/*
 * Checks how a version record is read, written, shown as plain text and turned into numbers. The
 * reader keeps the first word after the record number and skips on to the next record header,
 * which it leaves for its caller. That word is stored as text, and GetBuild and
 * VersionNumber::Parse each interpret such text in their own way, so odd input is tried on both.
 */
#include "ElemTestKit.h"

#include "model/elements/cVersion.h"

using namespace elemtest;

namespace {

TEST(cVersion, ReaderTakesTheWordAndSkipsStrayLines)
{
    RecordStream in("*ELE 10 8.0.12\nstray one\nstray two\n*ELE 50 1 2\n");
    cVersion version;
    EXPECT_NE(RECORD_EOF, version.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"8.0.12"), version.text);
    EXPECT_EQ(CString(u"*ELE 50 1 2\r\n"), in.line);
}

TEST(cVersion, ReaderEdgeCases)
{
    struct Case {
        const char* record;
        const char16_t* before;
        const char16_t* after;
    };
    const Case cases[] = {
        {"*ELE 10 8.0.12 and more words\n", u"3.0", u"8.0.12"},
        // A header without a word leaves the text as the reader found it.
        {"*ELE 10\n", u"3.0", u"3.0"},
        {"*ELE 10   \n", u"3.0", u"3.0"},
        // The word is at most 49 characters long; a longer one is cut.
        {"*ELE 10 1.2.34567890123456789012345678901234567890123456789012345\n", u"",
            u"1.2.345678901234567890123456789012345678901234567"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        RecordStream in(c.record);
        cVersion version;
        version.text = c.before;
        EXPECT_EQ(RECORD_EOF, version.ReadText(in.get(), in.line));
        EXPECT_EQ(CString(c.after), version.text);
    }
}

TEST(cVersion, Record)
{
    cVersion version;
    version.SetText(u"6.1.9");
    EXPECT_EQ("*ELE 10 6.1.9\n", Record(version));
}

TEST(cVersion, GetBuild)
{
    const std::pair<const char16_t*, float> cases[] = {
        {u"8.0.12", 12.0f}, {u"6.0.7", 7.0f}, {u"5.4", 0.0f}, {u"3.0", 0.0f}, {u"6.0.x", 0.0f},
        {u"", 0.0f}, {u"6..3", 3.0f}, {u"7.1.2.5", 2.5f}, {u"7.1.", 0.0f},
    };
    for (const auto& [text, build] : cases) {
        cVersion version;
        version.text = text;
        EXPECT_FLOAT_EQ(build, version.GetBuild()) << CString(text).ToUtf8();
    }
}

TEST(cVersion, VersionsCompareAsNumbers)
{
    // Parts compare as whole numbers, so 3.15 is later than 3.3, and a missing part counts as 0.
    auto number = [](const char16_t* text) { return VersionNumber::Parse(text); };
    EXPECT_LT(number(u"3.3"), number(u"3.15"));
    EXPECT_LT(number(u"6.0.9"), number(u"6.0.12"));
    EXPECT_LT(number(u"5.4"), number(u"5.4.1"));
    EXPECT_EQ(number(u"5.4"), number(u"5.4.0"));
    EXPECT_GT(number(u"60.0.1"), number(u"50"));

    // An unreadable part becomes 0 without spoiling the parts before it; text with no number at
    // all equals a default VersionNumber.
    const VersionNumber odd = number(u"6.0.x");
    EXPECT_EQ(6, odd.major);
    EXPECT_EQ(0, odd.minor);
    EXPECT_EQ(0, odd.build);
    EXPECT_EQ(VersionNumber{}, number(u"beta"));
}

class cVersionText : public WithResources {};

TEST_F(cVersionText, PlainTextIsTheLabelAndTheVersion)
{
    cVersion version;
    version.text = u"8.0.12";
    CString out;
    version.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(Res(14790) + u" 8.0.12\n", out);
}

} // namespace
