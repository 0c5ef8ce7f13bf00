/*
 * Checks how text lines are read and written as ANSI, UTF-8 and UTF-16, and how a leading byte
 * order mark is detected and written. The reader and writer take their encoding from the globals
 * iInEncoding and iOutEncoding, so a test sets these before it calls them, and the fixture
 * restores them afterwards. Input comes from byte strings wrapped in memory streams, and ReadAll
 * turns a stream into a list of results and texts that is compared whole. Output is collected in a
 * sink or a memory buffer and compared byte for byte. In memory a line ends in CR LF and in the
 * written file in a bare LF, so many expectations differ from their input by just that CR.
 */
#include "model/text/TextEncoding.h"

#include "platform/core/CodePage.h"
#include "support/SinkStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A read-only stream over bytes held in memory.
class ByteStream {
public:
    // The stream reads straight out of m_bytes, not out of a copy, so the string has to be filled
    // before fmemopen runs and must not change while the stream is open.
    explicit ByteStream(std::string bytes) : m_bytes(std::move(bytes))
    {
        m_file = fmemopen(m_bytes.data(), m_bytes.size(), "rb");
    }
    // The destructor body runs before the members are destroyed, so the stream is closed while the
    // bytes it points into still exist.
    ~ByteStream() { std::fclose(m_file); }
    // A copy would hold the same FILE and close it a second time, and its stream would still point
    // into the other object's bytes.
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;
    FILE* get() const { return m_file; }

private:
    std::string m_bytes;
    FILE* m_file = nullptr;
};

// Gives each unit as two bytes, low byte first: U+20AC becomes AC 20. A character above U+FFFF is
// already two units in the view and so comes out as four bytes.
std::string Utf16Bytes(std::u16string_view text)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

// ASCII text in the byte form an encoding gives it.
std::string Encode(std::string_view ascii, TextEncoding encoding)
{
    // The comparison is a range, not an equality, to match the reader and writer, which also treat
    // a value such as 40 as UTF-16. The text is widened char by char, which is right for ASCII
    // alone; NULs inside it survive because the iterators carry the length.
    if (encoding >= ENC_UNICODE) {
        return Utf16Bytes(std::u16string(ascii.begin(), ascii.end()));
    }
    return std::string(ascii);
}

// One call of a reader: what it returned and what it left in the string. The defaulted comparison
// needs both to match, so a right text with a wrong result still fails.
struct Line {
    int result;
    std::u16string text;
    bool operator==(const Line&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison of lines fails, so it must
// stay in the namespace of Line. The unit count shows differences the printed text hides, such as
// a missing CR.
void PrintTo(const Line& line, std::ostream* os)
{
    *os << line.result << " \"" << CString(line.text).ToUtf8() << "\" (" << line.text.size() << " units)";
}

// Every line up to and including the first -1, at most `limit` of them.
std::vector<Line> ReadAll(FILE* file, int (*read)(FILE*, CString&) = ReadTextLine, int limit = 10)
{
    std::vector<Line> lines;
    // The string starts out filled so that a reader which returns -1 without clearing it is
    // caught: the expected last entry is {-1, u""}, and "stale" would not match.
    CString line(u"stale");
    // The limit ends the loop even if a reader never returns -1, so such a failure shows as a
    // wrong list and not as a test that hangs.
    for (int i = 0; i < limit; ++i) {
        const int result = read(file, line);
        // The entry is stored before the check for -1, so the end of the file is itself part of
        // the list and every full expectation closes with it.
        lines.push_back({result, line.str()});
        if (result == -1) {
            break;
        }
    }
    return lines;
}

// Saves the four encoding settings and puts them back after each test.
class TextEncodingTest : public ::testing::Test {
protected:
    // TearDown puts the values back by index, so the order of this list and the order there must
    // change together.
    void SetUp() override { m_saved = {iInEncoding, iOutEncoding, iDefInEncoding, iDefOutEncoding}; }
    void TearDown() override
    {
        // GoogleTest runs TearDown also when a failed ASSERT has left the test body early, so a
        // changed encoding does not leak into the next test.
        iInEncoding = m_saved[0];
        iOutEncoding = m_saved[1];
        iDefInEncoding = m_saved[2];
        iDefOutEncoding = m_saved[3];
    }

private:
    std::vector<TextEncoding> m_saved;
};

// Besides the returned encoding this checks where the stream stands. After a complete mark the
// next byte is the first of the text; after anything else it is the file's very first byte. For EF
// BB followed by "A" that means two matched bytes have to be given back, not just the last one
// read.
TEST_F(TextEncodingTest, DetectBomRecognisesOnlyCompleteMarks)
{
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding expected;
        // An int, because EOF and the byte 0xFF must stay distinct: the "lone FF" row expects 255,
        // the empty file EOF.
        int nextByte;  // what the stream yields next
    };
    // The literals are split after the hex escapes because an escape takes in every hex digit that
    // follows: "\xBFabc" would be one escape. The UTF-16 row passes its length of 4 so that the
    // zero byte after 'a' is kept.
    const Case cases[] = {
        {"utf8 mark", "\xEF\xBB\xBF" "abc", ENC_UTF8, 'a'},
        {"utf16 mark", std::string("\xFF\xFE" "a\0", 4), ENC_UNICODE, 'a'},
        {"marks only", "\xEF\xBB\xBF", ENC_UTF8, EOF},
        {"empty file", "", ENC_ANSI, EOF},
        {"lone FF", "\xFF", ENC_ANSI, 0xFF},
        {"FF then other", "\xFF" "A", ENC_ANSI, 0xFF},
        {"big-endian mark", "\xFE\xFF", ENC_ANSI, 0xFE},
        {"EF BB then other", "\xEF\xBB" "A", ENC_ANSI, 0xEF},
        {"EF BB at end", "\xEF\xBB", ENC_ANSI, 0xEF},
        {"EF then other", "\xEF" "A", ENC_ANSI, 0xEF},
        {"plain text", "abc", ENC_ANSI, 'a'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteStream stream(c.bytes);
        EXPECT_EQ(DetectBom(stream.get()), c.expected);
        EXPECT_EQ(std::getc(stream.get()), c.nextByte);
    }
}

// The two bytes of the unfinished mark are text. Read as Windows-1252, EF and BB become U+00EF and
// U+00BB at the start of the line, so neither may be lost during detection.
TEST_F(TextEncodingTest, BrokenMarkIsReadAsAnsiText)
{
    ByteStream stream("\xEF\xBB" "x\n");
    iInEncoding = DetectBom(stream.get());
    EXPECT_EQ(iInEncoding, ENC_ANSI);
    EXPECT_EQ(ReadAll(stream.get()), (std::vector<Line>{{1, u"\u00EF\u00BBx\r\n"}, {-1, u""}}));
}

TEST_F(TextEncodingTest, WriteBomWritesMarkOnlyForUtf8AndUtf16)
{
    // The values 17 and 0 show that a number standing for neither UTF-8 nor UTF-16 writes no mark
    // at all.
    const std::pair<TextEncoding, std::string> cases[] = {
        {ENC_UTF8, "\xEF\xBB\xBF"}, {ENC_UNICODE, "\xFF\xFE"}, {ENC_ANSI, ""}, {17, ""}, {0, ""},
    };
    for (const auto& [encoding, mark] : cases) {
        SCOPED_TRACE(encoding);
        SinkStream sink;
        WriteBom(sink.get(), encoding);
        EXPECT_EQ(sink.bytes(), mark);
    }
}

// The line rules are the same on every path; the trailing CR at the end of
// the file is the one place where the UTF-16 path differs.
TEST_F(TextEncodingTest, LineEndsAndEndOfFile)
{
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::u16string> lines;  // then -1 with an empty line
        // At the end of the file the UTF-16 path turns a last CR into a blank: "xyz\r" reads as
        // "xyz ", while the byte paths give "xyz". In "a\r\rb\r" just the final CR does so; the
        // two inside are dropped on every path.
        std::u16string utf16LastLine;       // differs from lines.back() when set
    };
    // Rows with a NUL pass their length, since the literal would otherwise end there. Counted in
    // bytes from the line's start, the long rows place the marks against blocks of sixteen: a NUL
    // at 17 with the LF at 21 shares the LF's block, a CR at 3 and a NUL at 4 lie a block before
    // the LF at 23, and a NUL at 15 follows an LF at 10 within one block.
    const Case cases[] = {
        {"CR LF", "abc\r\n", {u"abc\r\n"}, {}},
        {"LF", "abc\n", {u"abc\r\n"}, {}},
        {"CR inside a line is dropped", "a\rb\n", {u"ab\r\n"}, {}},
        {"several CRs", "\r\ra\r\r\n", {u"a\r\n"}, {}},
        {"empty lines", "\n\r\n\n", {u"\r\n", u"\r\n", u"\r\n"}, {}},
        {"empty file", "", {}, {}},
        {"last line without LF", "a\nxyz", {u"a\r\n", u"xyz"}, {}},
        {"last line ends with CR", "a\nxyz\r", {u"a\r\n", u"xyz"}, u"xyz "},
        {"CR inside last line", "a\rb", {u"ab"}, {}},
        {"CRs inside and at end", "a\r\rb\r", {u"ab"}, u"ab "},
        // A NUL would cut a text wherever a page carries it.
        {"NULs are dropped", std::string("a\0b\0\n\0\n", 7), {u"ab\r\n", u"\r\n"}, {}},
        {"NUL in the last line", std::string("x\0y", 3), {u"xy"}, {}},
        // Lines of sixteen bytes and more are searched in blocks: the first
        // CR or NUL may lie in a block before the LF's, in the LF's own, or
        // after it.
        {"NUL before CR LF", std::string("abcdefghijklmnopq\0rs\r\nx\n", 24), {u"abcdefghijklmnopqrs\r\n", u"x\r\n"}, {}},
        {"CR then NUL before LF", std::string("abc\r\0defghijklmnopqrstu\n", 24), {u"abcdefghijklmnopqrstu\r\n"}, {}},
        {"CR LF of a long line", std::string("abcdefghijklmnopqrstuvwxyz\r\nab\0\r\n", 33),
         {u"abcdefghijklmnopqrstuvwxyz\r\n", u"ab\r\n"}, {}},
        {"NUL after the LF", std::string("abcdefghij\nklmn\0opqrstuvwxyz\r\n", 30), {u"abcdefghij\r\n", u"klmnopqrstuvwxyz\r\n"}, {}},
    };
    const TextEncoding encodings[] = {ENC_ANSI, ENC_UTF8, ENC_UNICODE};
    for (const TextEncoding encoding : encodings) {
        // A line read as UTF-16 returns 0 and one read from bytes returns 1; -1 is left for the
        // end of the file.
        const int result = encoding == ENC_UNICODE ? 0 : 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", encoding " << encoding);
            std::vector<Line> expected;
            for (const std::u16string& text : c.lines) {
                expected.push_back({result, text});
            }
            // back() needs at least one expected line. The empty-file row has none, but it leaves
            // utf16LastLine empty too and so does not get here. This must also come before the -1
            // entry is added, or that entry would be changed instead.
            if (encoding == ENC_UNICODE && !c.utf16LastLine.empty()) {
                expected.back().text = c.utf16LastLine;
            }
            expected.push_back({-1, u""});
            ByteStream stream(Encode(c.input, encoding));
            iInEncoding = encoding;
            EXPECT_EQ(ReadAll(stream.get()), expected);
        }
    }
}

// The reader takes lines out of the stream's read-ahead buffer, so a line,
// a CR LF pair or a UTF-16 unit may be split across refills of any size.
TEST_F(TextEncodingTest, LinesReadTheSameWhateverTheStreamBuffering)
{
    const std::u16string text = u"first \u00E9\u20AC line\r\n\r\nthird \U0001F600 x\r\nlast";
    const std::vector<Line> utf16 = {{0, u"first \u00E9\u20AC line\r\n"}, {0, u"\r\n"},
                                     {0, u"third \U0001F600 x\r\n"}, {0, u"last"}, {-1, u""}};
    std::vector<Line> utf8 = utf16;
    // Stops before the last entry, which stays -1 in both lists.
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i) {
        utf8[i].result = 1;
    }
    // Size 0 means an unbuffered stream. Sizes 1, 3, 5 and 7 split UTF-16 units between refills,
    // size 2 splits the three bytes of the euro sign in UTF-8, and 4096 holds the whole text at
    // once.
    const std::size_t sizes[] = {0, 1, 2, 3, 5, 7, 4096};
    for (const std::size_t size : sizes) {
        for (const TextEncoding encoding : {ENC_UTF8, ENC_UNICODE}) {
            SCOPED_TRACE(testing::Message() << "buffer " << size << ", encoding " << encoding);
            ByteStream stream(encoding == ENC_UNICODE ? Utf16Bytes(text) : CString(text).ToUtf8());
            std::vector<char> buffer(size + 1);
            // setvbuf has to come before the first read from the stream, so it stands right after
            // the opening.
            std::setvbuf(stream.get(), size == 0 ? nullptr : buffer.data(), size == 0 ? _IONBF : _IOFBF, size);
            iInEncoding = encoding;
            EXPECT_EQ(ReadAll(stream.get()), encoding == ENC_UNICODE ? utf16 : utf8);
        }
    }
}

// Readers may mix lines with reads of their own: a line leaves the stream
// right after its LF.
TEST_F(TextEncodingTest, StreamStandsRightAfterTheLine)
{
    const TextEncoding encodings[] = {ENC_UTF8, ENC_UNICODE};
    for (const TextEncoding encoding : encodings) {
        SCOPED_TRACE(encoding);
        const std::string first = Encode("header\r\n", encoding);
        ByteStream stream(first + Encode("RAW", encoding) + Encode("\nafter\n", encoding));
        iInEncoding = encoding;
        CString line;
        ASSERT_NE(ReadTextLine(stream.get(), line), -1);
        // The header is 8 bytes in UTF-8 and 16 in UTF-16. A reader that took more from the stream
        // than its line would report a later position here.
        EXPECT_EQ(std::ftell(stream.get()), static_cast<long>(first.size()));
        std::string raw(Encode("RAW", encoding).size(), '\0');
        ASSERT_EQ(std::fread(raw.data(), 1, raw.size(), stream.get()), raw.size());
        EXPECT_EQ(raw, Encode("RAW", encoding));
        // The read of RAW stops in front of an LF, so the next line is empty and comes back as a
        // bare CR LF before "after".
        EXPECT_EQ(ReadAll(stream.get()), (std::vector<Line>{{encoding == ENC_UNICODE ? 0 : 1, u"\r\n"},
                                                            {encoding == ENC_UNICODE ? 0 : 1, u"after\r\n"},
                                                            {-1, u""}}));
    }
}

// Asking again after the end must give -1 again, with the string still empty, so a caller may poll
// a finished stream.
TEST_F(TextEncodingTest, EndOfFileRepeats)
{
    ByteStream stream("a\n");
    iInEncoding = ENC_UTF8;
    CString line;
    EXPECT_EQ(ReadTextLine(stream.get(), line), 1);
    EXPECT_EQ(ReadTextLine(stream.get(), line), -1);
    EXPECT_EQ(ReadTextLine(stream.get(), line), -1);
    EXPECT_TRUE(line.IsEmpty());
}

TEST_F(TextEncodingTest, EncodingValuesChooseThePath)
{
    const std::u16string text = u"\u00E9\u20AC\r\n";
    // The values 0 and 9 take the ANSI path and 40 the UTF-16 path, so the choice does not rest on
    // the named constants alone. Each row serves both directions: the reader turns the bare LF
    // into CR LF, and the writer turns it back. In Windows-1252 the euro sign is the single byte
    // 80.
    const std::pair<TextEncoding, std::string> cases[] = {
        {ENC_UTF8, "\xC3\xA9\xE2\x82\xAC\n"},
        {ENC_ANSI, "\xE9\x80\n"},
        {0, "\xE9\x80\n"},
        {9, "\xE9\x80\n"},
        {ENC_UNICODE, Utf16Bytes(u"\u00E9\u20AC\n")},
        {40, Utf16Bytes(u"\u00E9\u20AC\n")},
    };
    for (const auto& [encoding, bytes] : cases) {
        SCOPED_TRACE(encoding);
        iInEncoding = encoding;
        ByteStream in(bytes);
        CString line;
        EXPECT_NE(ReadTextLine(in.get(), line), -1);
        EXPECT_EQ(line.str(), text);

        iOutEncoding = encoding;
        SinkStream out;
        WriteTextString(out.get(), CString(text));
        EXPECT_EQ(out.bytes(), bytes);
    }
}

TEST_F(TextEncodingTest, ReadTextLineAReadsBytesWhateverTheEncoding)
{
    // This reader always works on bytes. Under UTF-8 the pair C3 A9 is one character; under ANSI
    // and even under UTF-16 each byte becomes a character of its own, and the result stays 1.
    const std::pair<TextEncoding, std::u16string> cases[] = {
        {ENC_UTF8, u"\u00E9\r\n"},
        {ENC_ANSI, u"\u00C3\u00A9\r\n"},
        {ENC_UNICODE, u"\u00C3\u00A9\r\n"},
    };
    for (const auto& [encoding, text] : cases) {
        SCOPED_TRACE(encoding);
        iInEncoding = encoding;
        ByteStream stream("\xC3\xA9\n");
        EXPECT_EQ(ReadAll(stream.get(), ReadTextLineA), (std::vector<Line>{{1, text}, {-1, u""}}));
    }
}

TEST_F(TextEncodingTest, InvalidUtf8BecomesReplacementCharacter)
{
    iInEncoding = ENC_UTF8;
    // The byte FF cannot occur in UTF-8. It becomes one U+FFFD and the letters on both sides stay.
    // The literal is split because 'b' would otherwise count as part of the hex escape.
    ByteStream stream("a\xFF" "b\n");
    EXPECT_EQ(ReadAll(stream.get()), (std::vector<Line>{{1, u"a\uFFFDb\r\n"}, {-1, u""}}));
}

// A line's UTF-8 decodes as the code page decodes the same bytes, wherever
// a sequence stands: inside the first sixteen bytes, across a sixteen-byte
// block's edge, in the short tail, and cut short by the line end.
TEST_F(TextEncodingTest, Utf8LinesDecodeAsTheCodePageDoes)
{
    const std::string sequences[] = {
        "\xC3\xA9",          // two bytes
        "\xE2\x82\xAC",      // three bytes
        "\xF0\x9F\x98\x80",  // four bytes: a surrogate pair
        "\xEF\xBF\xBF",      // the last three-byte character
        "\xE0\x80\xAF",      // overlong
        "\xED\xA0\x80",      // an encoded surrogate
        "\xC0\xAF",          // overlong two-byte lead
        "\xC3",              // cut short
        "\xE2\x82",          // cut short
        "\x80",              // a lone continuation
        "\xE2\x82\xC3\xA9",  // cut short before a good sequence
        "\xF5\x80\x80\x80",  // beyond U+10FFFF
        "\xC3\xA9\xE2\x82\xAC\xFF",
    };
    const std::string ascii = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    iInEncoding = ENC_UTF8;
    for (const std::string& sequence : sequences) {
        // The offsets 0 to 36 pass two block edges: at 15 the three bytes of the euro sign lie at
        // 15, 16 and 17. A tail of 0 puts the LF right behind the sequence, 3 leaves a short
        // remainder, and 20 leaves more than a whole block.
        for (std::size_t at = 0; at <= 36; ++at) {
            for (const std::size_t tail : {std::size_t{0}, std::size_t{3}, std::size_t{20}}) {
                const std::string bytes = ascii.substr(0, at) + sequence + ascii.substr(0, tail);
                SCOPED_TRACE(testing::Message() << "sequence " << MultiByteToWide(CP_UTF8, sequence).ToUtf8()
                                                << " at " << at << ", then " << tail);
                // The expected text comes from the code page conversion, so the test asks for
                // agreement and fixes no number of replacement characters itself. The LF is left
                // out of that conversion: a sequence cut short in front of it must not swallow the
                // line end.
                const std::u16string expected = MultiByteToWide(CP_UTF8, bytes).str() + u"\r\n";
                ByteStream stream(bytes + "\n");
                EXPECT_EQ(ReadAll(stream.get()), (std::vector<Line>{{1, expected}, {-1, u""}}));
            }
        }
    }
}

TEST_F(TextEncodingTest, Utf16KeepsSurrogatePairsAndDropsOddByte)
{
    iInEncoding = ENC_UNICODE;
    // The last line has no LF and ends in half a unit. Its four bytes of surrogate pair are kept,
    // the single "z" is dropped, and the line comes back without CR LF.
    ByteStream stream(Utf16Bytes(u"\U0001F600x\n\U0001F600") + "z");
    EXPECT_EQ(ReadAll(stream.get()),
              (std::vector<Line>{{0, u"\U0001F600x\r\n"}, {0, u"\U0001F600"}, {-1, u""}}));
}

// Lines at and around the limit, on every path; a CR inside a long line does
// not count towards it.
TEST_F(TextEncodingTest, LongLinesAreCutAtTheLimitAndTheRestSkipped)
{
    struct Case {
        int length;
        bool withCr;
        int keptUnits;
        bool keepsLineEnd;
    };
    // A line of 499999 characters still gets its CR LF. At 500000 the text is kept whole but the
    // line end is lost, and at 600000 the last 100000 characters go as well. With the two CRs the
    // first length is 500001 characters in the file, yet it is kept like the row without them.
    const Case cases[] = {
        {499999, false, 499999, true},
        {499999, true, 499999, true},
        {500000, false, 500000, false},
        {600000, false, 500000, false},
        {600000, true, 500000, false},
    };
    const TextEncoding encodings[] = {ENC_ANSI, ENC_UTF8, ENC_UNICODE};
    for (const TextEncoding encoding : encodings) {
        const int result = encoding == ENC_UNICODE ? 0 : 1;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.length << (c.withCr ? " with CR" : "") << ", encoding " << encoding);
            std::string longLine;
            for (int i = 0; i < c.length; ++i) {
                longLine.push_back(static_cast<char>('a' + i % 26));
            }
            if (c.withCr) {
                longLine.insert(1000, "\r");
                longLine.insert(499990, "\r");
            }
            ByteStream stream(Encode(longLine + "\nnext\n", encoding));
            iInEncoding = encoding;
            const std::vector<Line> lines = ReadAll(stream.get());
            ASSERT_EQ(lines.size(), 3u);

            std::string kept = longLine;
            // The CRs go before the cut, because they do not count towards the limit. In the other
            // order the 600000 row would expect 499998 letters instead of 500000.
            std::erase(kept, '\r');
            kept.resize(static_cast<std::size_t>(c.keptUnits));
            std::u16string expected(kept.begin(), kept.end());
            if (c.keepsLineEnd) {
                expected += u"\r\n";
            }
            EXPECT_EQ(lines[0].result, result);
            // Compared as a bool so that a failure prints the length and not half a million
            // characters.
            EXPECT_TRUE(lines[0].text == expected) << "length " << lines[0].text.size();
            // "next" coming back whole shows that the skipping ends exactly at the long line's LF.
            EXPECT_EQ(lines[1], (Line{result, u"next\r\n"}));
            EXPECT_EQ(lines[2], (Line{-1, u""}));
        }
    }
}

// Skipping the surplus runs into the end of the file here. The 500000 characters already kept must
// still be returned, and -1 comes with the next call.
TEST_F(TextEncodingTest, LongLastLineWithoutLineFeedIsNotLost)
{
    const TextEncoding encodings[] = {ENC_UTF8, ENC_UNICODE};
    for (const TextEncoding encoding : encodings) {
        SCOPED_TRACE(encoding);
        ByteStream stream(Encode(std::string(600000, 'q'), encoding));
        iInEncoding = encoding;
        const std::vector<Line> lines = ReadAll(stream.get());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].result, -1);
        EXPECT_EQ(lines[0].text.size(), 500000u);
        EXPECT_EQ(lines[1], (Line{-1, u""}));
    }
}

TEST_F(TextEncodingTest, WriteTextStringBytesAndCounts)
{
    struct Case {
        const char* name;
        TextEncoding encoding;
        std::u16string text;
        std::string bytes;
        // ANSI and UTF-8 count the bytes written, UTF-16 counts units: an accented letter and a
        // surrogate pair give 3 although they take six bytes. A CR dropped before an LF is not
        // counted, so "a\r\nb\n" gives 4.
        int result;
    };
    const Case cases[] = {
        {"utf8 CR LF to LF", ENC_UTF8, u"a\r\nb\n", "a\nb\n", 4},
        {"utf16 CR LF to LF", ENC_UNICODE, u"a\r\nb\n", std::string("a\0\n\0b\0\n\0", 8), 4},
        {"ansi CR LF to LF", ENC_ANSI, u"a\r\nb\n", "a\nb\n", 4},
        {"lone CR kept", ENC_UTF8, u"a\rb\r", "a\rb\r", 4},
        {"CR before CR LF kept", ENC_UTF8, u"\r\r\n", "\r\n", 2},
        {"empty utf8", ENC_UTF8, u"", "", 0},
        {"empty ansi", ENC_ANSI, u"", "", 0},
        {"empty utf16", ENC_UNICODE, u"", "", 0},
        {"utf8 counts bytes", ENC_UTF8, u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC", 5},
        {"utf16 counts units", ENC_UNICODE, u"\u00E9\U0001F600", Utf16Bytes(u"\u00E9\U0001F600"), 3},
        {"utf8 surrogate pair", ENC_UTF8, u"\U0001F600", "\xF0\x9F\x98\x80", 4},
        {"ansi unmappable", ENC_ANSI, u"\u00E9\u20AC\u0100\u4E2DZ", "\xE9\x80??Z", 5},
        {"utf8 stops at NUL", ENC_UTF8, std::u16string(u"ab\0cd", 5), "ab", 2},
        {"utf16 stops at NUL", ENC_UNICODE, std::u16string(u"ab\0cd", 5), Utf16Bytes(u"ab"), 2},
        {"leading NUL", ENC_UTF8, std::u16string(u"\0x", 2), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        iOutEncoding = c.encoding;
        SinkStream sink;
        const CString text(c.text);
        EXPECT_EQ(WriteTextString(sink.get(), text), c.result);
        EXPECT_EQ(sink.bytes(), c.bytes);
        // The writer must leave the caller's text as it was. In the NUL rows this also shows that
        // the string held the characters behind the NUL, so it is the writer that stops there.
        EXPECT_EQ(text.str(), c.text);
    }
}

// Text is encoded straight into the stream's buffer while it fits there: a
// write may fill the buffer exactly, miss it by a byte or need more than it
// holds, and line-buffered streams flush at each line feed as ever.
TEST_F(TextEncodingTest, LinesWrittenTheSameWhateverTheStreamBuffering)
{
    const std::u16string lines[] = {u"first \u00E9\u20AC line\r\n", u"\r\n", u"0123456789abcdef0123456789\n",
                                    u"third \U0001F600 x\r\n", u"a", u"bc", u"last"};
    std::u16string whole;
    for (const std::u16string& line : lines) {
        whole += line;
    }
    struct Buffering {
        int mode;
        std::size_t size;
    };
    // The third line is 27 bytes with its LF, so it can fill the buffer of 27 exactly. All the
    // lines together are 65 bytes in UTF-8, one more than the buffers of 64 hold.
    const Buffering bufferings[] = {{_IOFBF, 1}, {_IOFBF, 2}, {_IOFBF, 3}, {_IOFBF, 7},   {_IOFBF, 16},
                                    {_IOFBF, 27}, {_IOFBF, 64}, {_IOLBF, 64}, {_IOFBF, 4096}, {_IONBF, 0}};
    for (const TextEncoding encoding : {ENC_ANSI, ENC_UTF8}) {
        iOutEncoding = encoding;
        SinkStream once;
        // The reference is the whole text in a single write; the same text written line by line
        // must give the same bytes.
        WriteTextString(once.get(), CString(whole));
        for (const Buffering& buffering : bufferings) {
            SCOPED_TRACE(testing::Message() << "encoding " << encoding << ", mode " << buffering.mode << ", buffer "
                                            << buffering.size);
            std::string room(1024, '\0');
            FILE* file = fmemopen(room.data(), room.size(), "wb");
            ASSERT_NE(file, nullptr);
            std::vector<char> buffer(buffering.size + 1);
            std::setvbuf(file, buffering.size == 0 ? nullptr : buffer.data(), buffering.mode, buffering.size);
            for (const std::u16string& line : lines) {
                EXPECT_GT(WriteTextString(file, CString(line)), 0);
            }
            std::fflush(file);
            // After the flush ftell gives the number of bytes written, which cuts the 1024 zero
            // bytes down to the real output. It has to be asked before the stream is closed.
            room.resize(static_cast<std::size_t>(std::ftell(file)));
            std::fclose(file);
            EXPECT_EQ(room, once.bytes());
        }
    }
}

TEST_F(TextEncodingTest, WriteTextStringReportsFailedWrites)
{
    const TextEncoding encodings[] = {ENC_ANSI, ENC_UTF8, ENC_UNICODE};
    for (const TextEncoding encoding : encodings) {
        SCOPED_TRACE(encoding);
        iOutEncoding = encoding;
        char room[6];
        FILE* file = fmemopen(room, sizeof room, "wb");
        ASSERT_NE(file, nullptr);
        // Without a buffer the lack of room shows within the call itself. A buffered stream could
        // accept the bytes and fail at a later flush.
        std::setvbuf(file, nullptr, _IONBF, 0);
        EXPECT_EQ(WriteTextString(file, u"ab"), 2);
        // Six bytes of room are too few on each path: "ab" has used two of them, or four in
        // UTF-16, and this text needs six or twelve.
        EXPECT_EQ(WriteTextString(file, u"cdefgh"), -1);
        // The stream stays failed: a later short text is not reported as written.
        EXPECT_EQ(WriteTextString(file, u"i"), -1);
        std::fclose(file);
    }
}

// Plain ASCII is copied several characters at a time; a character that needs
// care must be found wherever it falls in such a group.
TEST_F(TextEncodingTest, SpecialCharactersAtEveryPosition)
{
    struct Special {
        const char* name;
        std::u16string text;      // written
        std::string utf8;         // bytes written in UTF-8
        std::u16string utf16;     // units written in UTF-16
        std::u16string readBack;  // what the written line reads back as (before the LF)
        bool endsText;            // nothing after it is written
    };
    // The lone CR is written but reads back as nothing, since the reader drops it. U+9F8D has its
    // top bit set, so it would be negative if units were compared as signed 16-bit numbers.
    const Special specials[] = {
        {"CR LF", u"\r\n", "\n", u"\n", u"\r\n", false},
        {"lone CR", u"\r", "\r", u"\r", u"", false},
        {"NUL", std::u16string(1, u'\0'), "", u"", u"", true},
        {"e acute", u"\u00E9", "\xC3\xA9", u"\u00E9", u"\u00E9", false},
        {"euro sign", u"\u20AC", "\xE2\x82\xAC", u"\u20AC", u"\u20AC", false},
        {"ideograph above U+8000", u"\u9F8D", "\xE9\xBE\x8D", u"\u9F8D", u"\u9F8D", false},
        {"surrogate pair", u"\U0001F600", "\xF0\x9F\x98\x80", u"\U0001F600", u"\U0001F600", false},
    };
    const std::string ascii = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // Every place against the blocks the encoder takes at once, from both ends.
    for (const Special& special : specials) {
        for (std::size_t at = 0; at <= 40; ++at) {
            for (const std::size_t tail : {0u, 3u, 9u, 17u}) {
                SCOPED_TRACE(testing::Message() << special.name << " at " << at << ", " << tail << " after");
                const std::string before = ascii.substr(0, at);
                // The alphabet has 52 letters, so at 40 a tail of 17 is cut to 12. The
                // expectations are built from the same string and stay right.
                const std::string after = ascii.substr(at, tail);
                const std::u16string text =
                    std::u16string(before.begin(), before.end()) + special.text + std::u16string(after.begin(), after.end());

                iOutEncoding = ENC_UTF8;
                SinkStream utf8;
                WriteTextString(utf8.get(), CString(text));
                EXPECT_EQ(utf8.bytes(), before + special.utf8 + (special.endsText ? "" : after));

                iOutEncoding = ENC_UNICODE;
                SinkStream utf16;
                WriteTextString(utf16.get(), CString(text));
                const std::u16string units = std::u16string(before.begin(), before.end()) + special.utf16
                                             + (special.endsText ? u"" : std::u16string(after.begin(), after.end()));
                EXPECT_EQ(utf16.bytes(), Utf16Bytes(units));

                // Nothing behind a NUL is written, so the read-back text built below, which
                // includes the tail, would not apply.
                if (special.endsText) {
                    continue;
                }
                const std::u16string expected = std::u16string(before.begin(), before.end()) + special.readBack
                                                + std::u16string(after.begin(), after.end()) + u"\r\n";
                for (auto& [encoding, bytes] : {std::pair{ENC_UTF8, utf8.bytes()}, std::pair{ENC_UNICODE, utf16.bytes()}}) {
                    iInEncoding = encoding;
                    ByteStream stream(bytes + Encode("\n", encoding));
                    std::vector<Line> lines = ReadAll(stream.get());
                    ASSERT_GE(lines.size(), 2u);
                    // A CR LF inside the text was written as LF and so splits the line.
                    std::u16string joined;
                    // Leaves out the last entry, the -1. Joining makes the CR LF row work like the
                    // others: its text comes back as two lines whose line ends are still in place.
                    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                        joined += lines[i].text;
                    }
                    EXPECT_EQ(joined, expected) << "encoding " << encoding;
                }
            }
        }
    }
}

// Files written by the program read back line for line, with the mark
// telling the reader the encoding; ANSI keeps only what Windows-1252 holds.
TEST_F(TextEncodingTest, RoundTripThroughEachEncoding)
{
    struct Sample {
        std::u16string written;
        std::u16string read;
        std::u16string readAnsi;
    };
    // The curly quotes and the euro sign exist in Windows-1252 and survive ANSI. The last sample
    // does not: each ideograph becomes one question mark, and the surrogate pair becomes one as
    // well, not two.
    const Sample samples[] = {
        {u"*ELE 20\n", u"*ELE 20\r\n", u"*ELE 20\r\n"},
        {u"plain\r\n", u"plain\r\n", u"plain\r\n"},
        {u"<p>caf\u00E9 \u20AC5 &amp; \u201Cq\u201D</p>\n", u"<p>caf\u00E9 \u20AC5 &amp; \u201Cq\u201D</p>\r\n",
         u"<p>caf\u00E9 \u20AC5 &amp; \u201Cq\u201D</p>\r\n"},
        {u"\n", u"\r\n", u"\r\n"},
        {u"\u4E2D\u6587 \U0001F600\n", u"\u4E2D\u6587 \U0001F600\r\n", u"?? ?\r\n"},
    };
    const TextEncoding encodings[] = {ENC_ANSI, ENC_UTF8, ENC_UNICODE};
    for (const TextEncoding encoding : encodings) {
        SCOPED_TRACE(encoding);
        iOutEncoding = encoding;
        SinkStream sink;
        WriteBom(sink.get(), encoding);
        for (const Sample& sample : samples) {
            ASSERT_GT(WriteTextString(sink.get(), CString(sample.written)), 0);
        }

        ByteStream stream(sink.bytes());
        // Detection has to run before the first line is read, since it also moves the stream past
        // the mark. For ANSI no mark was written, and the lack of one is what gives ENC_ANSI back.
        iInEncoding = DetectBom(stream.get());
        EXPECT_EQ(iInEncoding, encoding);
        const int result = encoding == ENC_UNICODE ? 0 : 1;
        std::vector<Line> expected;
        for (const Sample& sample : samples) {
            expected.push_back({result, encoding == ENC_ANSI ? sample.readAnsi : sample.read});
        }
        expected.push_back({-1, u""});
        EXPECT_EQ(ReadAll(stream.get()), expected);
    }
}

}  // namespace
