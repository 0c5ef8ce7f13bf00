/*
 * Checks the conversion between bytes and UTF-16 for the ANSI code page (Windows-1252) and UTF-8,
 * in both directions. The ANSI tests pin the mapping of high bytes and the question mark that
 * stands for a character without a byte; the UTF-8 tests pin the encoded bytes and how many
 * replacement characters malformed input yields. The last test slides characters that need
 * decoding through ASCII text of many lengths. It also compares the overload that writes into a
 * caller's buffer with the one that returns a CString.
 */
#include "platform/core/CodePage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes ints because a braced list of chars would reject constants such as 0xC3 as narrowing where
// char is signed. The cast keeps the bit pattern, and a zero is appended like any other byte.
std::string ByteString(std::initializer_list<int> values)
{
    std::string out;
    for (const int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

TEST(CodePageAnsi, MapsTheWindows1252Characters)
{
    struct Case {
        int byte;
        char16_t wide;
    };
    const Case cases[] = {
        {0x41, u'A'},    {0x80, u'\u20AC'}, {0x8A, u'\u0160'}, {0x92, u'\u2019'}, {0x9F, u'\u0178'},
        {0xA0, u'\u00A0'}, {0xE9, u'\u00E9'}, {0xFF, u'\u00FF'},
        // The five bytes the code page leaves undefined keep their code point.
        {0x81, u'\u0081'}, {0x8D, u'\u008D'}, {0x8F, u'\u008F'}, {0x90, u'\u0090'}, {0x9D, u'\u009D'},
    };
    for (const Case& c : cases) {
        // Parentheses pick the count-and-character constructor; braces would make a two-character
        // string of the byte 1 and the value.
        const std::string byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(MultiByteToWide(CP_ACP, byte).str(), std::u16string(1, c.wide)) << std::hex << c.byte;
        EXPECT_EQ(WideToMultiByte(CP_ACP, std::u16string(1, c.wide)), byte) << std::hex << c.byte;
    }
}

TEST(CodePageAnsi, EveryHighByteRoundTrips)
{
    std::string all;
    // The counter is an int so that it can pass 0xFF and end the loop. 0x80 to 0xFF gives 128
    // bytes.
    for (int b = 0x80; b <= 0xFF; ++b) {
        all += static_cast<char>(b);
    }
    const CString wide = MultiByteToWide(CP_ACP, all);
    ASSERT_EQ(wide.GetLength(), 128);
    // The input holds no 0x3F, so a question mark here could only be a substitute for a byte that
    // was not mapped.
    EXPECT_EQ(wide.str().find(u'?'), std::u16string::npos);
    EXPECT_EQ(WideToMultiByte(CP_ACP, wide.str()), all);
}

TEST(CodePageAnsi, CharactersItCannotHoldBecomeOneQuestionMarkEach)
{
    EXPECT_EQ(WideToMultiByte(CP_ACP, u"\u6F22"), "?");
    // The substitute takes the character's own place, so the neighbours stay put. U+0100 must not
    // turn into a plain A, although it is an A with a mark.
    EXPECT_EQ(WideToMultiByte(CP_ACP, u"a\u6F22b\u0100c"), "a?b?c");
    // A surrogate pair is one character; a lone surrogate is one too.
    EXPECT_EQ(WideToMultiByte(CP_ACP, u"x\U0001F600y"), "x?y");
    EXPECT_EQ(WideToMultiByte(CP_ACP, std::u16string{u'x', char16_t(0xD800), u'y'}), "x?y");
    EXPECT_EQ(WideToMultiByte(CP_ACP, std::u16string{u'x', char16_t(0xDC00)}), "x?");
}

TEST(CodePage, EmbeddedNulAndEmptyTextSurvive)
{
    for (const UINT cp : {CP_ACP, CP_UTF8}) {
        // The length is passed because construction from the bare literal would stop at the NUL
        // and leave just "a".
        const std::string bytes("a\0b", 3);
        const CString wide = MultiByteToWide(cp, bytes);
        EXPECT_EQ(wide.str(), std::u16string(u"a\0b", 3));
        EXPECT_EQ(WideToMultiByte(cp, wide.str()), bytes);
        EXPECT_TRUE(MultiByteToWide(cp, "").IsEmpty());
        EXPECT_TRUE(WideToMultiByte(cp, u"").empty());
    }
}

TEST(CodePageUtf8, EncodesEveryLengthAndRoundTrips)
{
    // The six characters take 1, 2, 3, 3, 4 and 4 bytes, 17 in all. U+10FFFF is the last code
    // point there is.
    const std::u16string text = u"A\u00E9\u20AC\u6F22\U0001F600\U0010FFFF";
    const std::string bytes = WideToMultiByte(CP_UTF8, text);
    EXPECT_EQ(bytes, ByteString({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xE6, 0xBC, 0xA2, 0xF0, 0x9F, 0x98, 0x80, 0xF4,
                            0x8F, 0xBF, 0xBF}));
    EXPECT_EQ(MultiByteToWide(CP_UTF8, bytes).str(), text);
}

TEST(CodePageUtf8, UnpairedSurrogatesBecomeReplacementCharacters)
{
    const std::string fffd = ByteString({0xEF, 0xBF, 0xBD});
    EXPECT_EQ(WideToMultiByte(CP_UTF8, std::u16string{u'a', char16_t(0xD83D), u'b'}), "a" + fffd + "b");
    EXPECT_EQ(WideToMultiByte(CP_UTF8, std::u16string{char16_t(0xDE00), u'b'}), fffd + "b");
    EXPECT_EQ(WideToMultiByte(CP_UTF8, std::u16string{u'a', char16_t(0xD83D)}), "a" + fffd);
    // Low before high is two lone halves, not a pair.
    EXPECT_EQ(WideToMultiByte(CP_UTF8, std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), fffd + fffd);
}

TEST(CodePageUtf8, EveryInvalidSequenceBecomesReplacementCharacters)
{
    struct Case {
        std::string bytes;
        std::u16string wide;
        const char* what;
    };
    // A cut-off sequence that began validly yields one replacement for all its bytes, so E2 82
    // gives one. A byte that cannot follow its predecessor is judged anew: 80 may not follow E0,
    // so E0 80 AF gives three.
    const char16_t R = 0xFFFD;
    const Case cases[] = {
        {ByteString({0x80}), {R}, "lone continuation byte"},
        {ByteString({0x61, 0xFF, 0x62}), {u'a', R, u'b'}, "byte that never starts a sequence"},
        {ByteString({0xC0, 0xAF}), {R, R}, "overlong two-byte form"},
        {ByteString({0xE0, 0x80, 0xAF}), {R, R, R}, "overlong three-byte form"},
        {ByteString({0xE2, 0x82}), {R}, "truncated at the end"},
        {ByteString({0xE2, 0x82, 0x41}), {R, u'A'}, "truncated before ASCII, which survives"},
        {ByteString({0xED, 0xA0, 0x80}), {R, R, R}, "encoded surrogate"},
        {ByteString({0xF4, 0x90, 0x80, 0x80}), {R, R, R, R}, "above U+10FFFF"},
        {ByteString({0xF0, 0x9F, 0x98}), {R}, "truncated four-byte form"},
        {ByteString({0xC3, 0xC3, 0xA9}), {R, u'\u00E9'}, "start byte where a continuation belongs"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MultiByteToWide(CP_UTF8, c.bytes).str(), c.wide) << c.what;
    }
}

// ASCII is widened in blocks; a byte that needs decoding must be found
// wherever it falls, in a block or in the short run at the end, and the
// units written into a caller's buffer must be exactly the text's.
TEST(CodePage, CharactersThatNeedDecodingAtEveryPosition)
{
    struct Special {
        UINT codePage;
        std::string bytes;
        std::u16string wide;
        const char* what;
    };
    const Special specials[] = {
        {CP_UTF8, ByteString({0xC3, 0xA9}), u"\u00E9", "two-byte form"},
        {CP_UTF8, ByteString({0xE2, 0x82, 0xAC}), u"\u20AC", "three-byte form"},
        {CP_UTF8, ByteString({0xF0, 0x9F, 0x98, 0x80}), u"\U0001F600", "four-byte form"},
        {CP_UTF8, ByteString({0xE2, 0x82}), u"\uFFFD", "truncated form"},
        {CP_ACP, ByteString({0x80}), u"\u20AC", "euro sign"},
        {CP_ACP, ByteString({0xE9, 0xFF}), u"\u00E9\u00FF", "two high bytes"},
    };
    const std::string ascii = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (const Special& special : specials) {
        // The special bytes start at each offset from 0 to 40, while the tail lengths fall on both
        // sides of 16 and just past 32.
        for (std::size_t before = 0; before <= 40; ++before) {
            for (const std::size_t after : {0, 1, 7, 15, 16, 17, 33}) {
                const std::string head = ascii.substr(0, before);
                const std::string tail = ascii.substr(0, after);
                const std::string bytes = head + special.bytes + tail;
                // Copying char by char widens correctly here because the head and tail are pure
                // ASCII.
                const std::u16string wide = std::u16string(head.begin(), head.end()) + special.wide
                                            + std::u16string(tail.begin(), tail.end());
                SCOPED_TRACE(testing::Message() << special.what << ", " << before << " before, " << after << " after");
                // One unit per byte is room enough: the four-byte form needs two units and the
                // others fewer than or as many as their bytes. The filler '#' occurs in no
                // expected text, so a returned count that is too large shows up.
                std::u16string out(bytes.size(), u'#');
                out.resize(MultiByteToWide(special.codePage, bytes, out.data()));
                EXPECT_EQ(out, wide);
                EXPECT_EQ(MultiByteToWide(special.codePage, bytes).str(), wide);
            }
        }
    }
}

} // namespace
