// Rich text pasted into the outline: the elements it becomes, from small
// hand-made texts for each splitting rule and from a word processor's RTF.

#include "document/RtfPaste.h"
#include "LxrTestPaths.h"
#include "document/project/ProjectMessages.h"
#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"
#include "model/rtf/RtfNode.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The copy goes by the string's size, so a NUL byte inside the text reaches the reader too.
std::vector<BYTE> RtfBytes(const std::string& text) { return {text.begin(), text.end()}; }

// Turns each UTF-16 unit into one to three bytes by itself, without joining surrogate pairs.
// U+00E9 gives 0xC0 | 3 and 0x80 | 0x29, the C3 A9 that the expected lines spell out.
std::string Utf8OfCodeUnits(const CString& text)
{
    std::string out;
    for (const char16_t c : text.str()) {
        if (c < 0x80)
            out += static_cast<char>(c);
        else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// One line per element: "page T" for a page head, "chapter T" for a chapter
// head, "bullet L T" for a bullet of level L.
std::vector<std::string> PastedLines(const std::vector<BYTE>& rtf)
{
    // The titles of continuation pages and added chapters are compared with resource strings, so
    // the resources are loaded before the paste runs.
    LoadResources();
    std::vector<std::string> lines;
    for (const auto& elem : RtfPasteElems(rtf)) {
        // The type decides the cast. A kind outside these three still yields a line, so an
        // unexpected element fails the comparison instead of vanishing from it.
        if (elem->iType == PAGEHEAD)
            lines.push_back("page " + Utf8OfCodeUnits(static_cast<cPageHead&>(*elem).szTitle));
        else if (elem->iType == CHAPHEAD)
            lines.push_back("chapter " + Utf8OfCodeUnits(static_cast<cChapHead&>(*elem).szTitle));
        else if (elem->iType == BULLET)
            lines.push_back("bullet " + std::to_string(static_cast<cBullet&>(*elem).iLevel) + " " +
                            Utf8OfCodeUnits(elem->GetText()));
        else
            lines.push_back("other " + std::to_string(elem->iType));
    }
    return lines;
}

std::vector<std::string> PastedLines(const std::string& rtf) { return PastedLines(RtfBytes(rtf)); }

using Lines = std::vector<std::string>;

// The expected lines are in the form PastedLines builds, with the bullet level as a number before
// the text.
struct SplitCase {
    const char* name;
    std::string rtf;
    Lines expected;
};

TEST(RtfPaste, SplitsByTheRules)
{
    // Sixty characters count as long, while the four of "Next" in the case before count as short;
    // the cases do not pin the limit between them.
    const std::string longText(60, 'x');
    const SplitCase cases[] = {
        {"headings with the text and the paragraph mark in groups of their own",
         R"({\rtf1 \pard\s1 {Title}{\par} \pard\s2 {A}{\par} \pard\s2 {B}{\par} \pard\s3 {C}{\par}})",
         {"page Title", "bullet 1 A", "bullet 1 B", "bullet 2 C"}},
        {"a paragraph mark right after a text group ends that group's paragraph",
         R"({\rtf1 \pard\s1 {Title}\par \pard\s2 {A}\par \pard\s2 {B}\par \pard\s3 {C}\par})",
         {"page Title", "bullet 1 A", "bullet 1 B", "bullet 2 C"}},
        {"groups a reader skips are no text and keep the style before them",
         R"({\rtf1 {\*\generator Writer;}{\info{\title Doc}}{\*\pgdsctbl{\pgdsc0 Default;}})"
         R"(\pard\s1 {\listtext 1.\tab}{Title}\par \pard\s2 {\listtext a.\tab}{A}\par})",
         {"page Title", "bullet 1 A"}},
        {"a heading split over several groups is one bullet",
         R"({\rtf1 \pard\s1 {Title}{\par} \pard\s2 {Hea}{ding}{\par}})",
         {"page Title", "bullet 1 Heading"}},
        {"headings before the first level-one heading are dropped, body text is not a bullet",
         R"({\rtf1 \pard\s2 {Lost}{\par} \pard\s1 {Title}{\par} \pard {Body}{\par} \pard\s2 {Kept}{\par}})",
         {"page Title", "bullet 1 Kept"}},
        {"a style sheet names no heading",
         R"({\rtf1{\stylesheet{\s1 heading 1;}{\s2 heading 2;}} \pard\s1 {T}{\par} \pard\s2 {A}{\par}})",
         {"page T", "bullet 1 A"}},
        {"without heading styles the first paragraph is the title",
         R"({\rtf1 {\pard First\par}{\pard Second\par}})",
         {"page First", "bullet 0 Second"}},
        {"a short plain paragraph after an indented one starts a page",
         R"({\rtf1 {\pard Title\par}{\pard\li720 Point\par}{\pard Next\par}{\pard\li720 More\par}})",
         {"page Title", "bullet 1 Point", "page Next", "bullet 1 More"}},
        {"a long plain paragraph after an indented one stays on the page",
         "{\\rtf1 {\\pard Title\\par}{\\pard\\li720 Point\\par}{\\pard " + longText + "\\par}}",
         {"page Title", "bullet 1 Point", "bullet 0 " + longText}},
        {"numbering gives the levels",
         R"({\rtf1 {\pard Title\par}{\pard\pnf2 One\par}{\pard\pnf3 Two\par}})",
         {"page Title", "bullet 2 One", "bullet 3 Two"}},
        {"a page without paragraphs adds nothing",
         R"({\rtf1 \pard\s1 {Empty}{\par} \pard\s1 {Full}{\par} \pard\s2 {A}{\par}})",
         {"page Full", "bullet 1 A"}},
        {"escapes: a byte of the code page, a list bullet dropped, an apostrophe kept",
         R"({\rtf1 \pard\s1 {Caf\'e9}{\par} \pard\s2 {\'95 it's}{\par}})",
         {"page Caf\xC3\xA9", "bullet 1  it's"}},
        {"Unicode escapes with their fallback skipped",
         R"({\rtf1\uc1 \pard\s1 {\u1055\'3f\u1088?}{\par} \pard\s2 {\uc0\u233 x}{\par}})",
         {"page \xD0\x9F\xD1\x80", "bullet 1 \xC3\xA9x"}},
        {"pasted text is text, not markup",
         R"({\rtf1 \pard\s1 {a<b>&c}{\par} \pard\s2 {<i>}{\par}})",
         {"page a&lt;b&gt;&amp;c", "bullet 1 &lt;i&gt;"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(PastedLines(c.rtf), c.expected) << c.name;
}

// Title has indent 0 and P1 to P11 have 100 to 1100, twelve different indents in all. Taken in
// order, two neighbours share a level: P1 falls in the pair of the title at level 0, P2 and P3 get
// level 1, and P10 and P11 get level 5.
TEST(RtfPaste, TwelveIndentsShareLevelsByPairs)
{
    std::string rtf = "{\\rtf1 {\\pard Title\\par}";
    // The blank after the indent's number ends the control word and is not part of the text, so
    // the bullet reads "P1".
    for (int i = 1; i < 12; ++i)
        rtf += "{\\pard\\li" + std::to_string(i * 100) + " P" + std::to_string(i) + "\\par}";
    rtf += "}";
    Lines expected{"page Title"};
    for (int i = 1; i < 12; ++i)
        expected.push_back("bullet " + std::to_string(i / 2) + " P" + std::to_string(i));
    EXPECT_EQ(PastedLines(rtf), expected);
}

TEST(RtfPaste, LongPagesContinueAndEveryTwentiethPageClosesAChapter)
{
    // This paste is made only for its side effect: it loads the resources that LoadFilteredString
    // needs on the next line.
    PastedLines(std::string());
    const std::string continued = "page " + Utf8OfCodeUnits(LoadFilteredString(14805));
    // With an empty resource string the checks below would accept a continuation page that has no
    // title.
    ASSERT_NE(continued, "page ");
    std::string rtf = "{\\rtf1 \\pard\\s1 {Long}{\\par}";
    for (int i = 0; i < 61; ++i)
        rtf += "\\pard\\s2 {b" + std::to_string(i) + "}{\\par}";
    rtf += "}";
    const Lines lines = PastedLines(rtf);
    // A page holds 30 bullets, so 61 of them need two continuation pages: b0 to b29 at 1 to 30,
    // the new page at 31, b30 to b59 at 32 to 61, the next page at 62 and b60 at 63.
    ASSERT_EQ(lines.size(), 1u + 61u + 2u);
    EXPECT_EQ(lines[0], "page Long");
    EXPECT_EQ(lines[1], "bullet 1 b0");
    EXPECT_EQ(lines[31], continued);
    EXPECT_EQ(lines[32], "bullet 1 b30");
    EXPECT_EQ(lines[62], continued);
    EXPECT_EQ(lines[63], "bullet 1 b60");

    // The thirty-first bullet is what opens a continuation page; a page that is exactly full stays
    // at one title and 30 bullets.
    std::string exactly30 = "{\\rtf1 \\pard\\s1 {P}{\\par}";
    for (int i = 0; i < 30; ++i)
        exactly30 += "\\pard\\s2 {b}{\\par}";
    EXPECT_EQ(PastedLines(exactly30 + "}").size(), 31u) << "no continuation page without a bullet for it";

    const std::string chapter = "chapter " + Utf8OfCodeUnits(LoadFilteredString(14803));
    // Each page takes two lines, so the first twenty fill 0 to 39. The chapter head stands at 40,
    // ahead of the twenty-first page, and is the one line beyond the 42 of the pages.
    std::string pages = "{\\rtf1 ";
    for (int p = 0; p < 21; ++p)
        pages += "\\pard\\s1 {T" + std::to_string(p) + "}{\\par}\\pard\\s2 {b}{\\par}";
    const Lines twentyOne = PastedLines(pages + "}");
    ASSERT_EQ(twentyOne.size(), 21u * 2u + 1u);
    EXPECT_EQ(twentyOne[39], "bullet 1 b");
    EXPECT_EQ(twentyOne[40], chapter);
    EXPECT_EQ(twentyOne[41], "page T20");
}

TEST(RtfPaste, NothingToPaste)
{
    const std::string deep = std::string(RtfNode::kMaxDepth + 1, '{') + "\\pard\\s1 T\\par";
    // The outer group, the kMaxDepth - 2 groups inside it and the innermost {\par} add up to
    // exactly kMaxDepth levels, so one more brace would pass the limit.
    const std::string bounded = "{\\rtf1 \\pard\\s1 {T}{\\par}" + std::string(RtfNode::kMaxDepth - 2, '{') +
                                "\\s2 b{\\par}" + std::string(RtfNode::kMaxDepth - 2, '}') + "}";
    // The NUL case gives its length explicitly, because a string built from the literal "\0" would
    // be empty and repeat the first case.
    const struct {
        const char* name;
        std::string rtf;
    } cases[] = {
        {"empty", ""},
        {"only a NUL", std::string(1, '\0')},
        {"no paragraph anywhere", "{\\rtf1 plain}"},
        {"groups nested too deeply", deep},
        {"a deep bracket text without a paragraph mark", std::string(100000, '{')},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(PastedLines(c.rtf).empty()) << c.name;
    EXPECT_EQ(PastedLines(bounded), (Lines{"page T", "bullet 1 b"})) << "nesting up to the limit is read";
}

// Every group after one long run of control words looks its words up in
// that run: the lookups must not grow with the run, or a crafted clipboard
// stalls the program.
TEST(RtfPaste, ManyGroupsAfterALongRunOfWords)
{
    // No \pard follows the run, so the \s2 before it holds for all 5000 groups, and the heading
    // style rather than the indent sets their level to 1.
    std::string rtf = "{\\rtf1 \\pard\\s1 {T}{\\par}\\pard\\s2";
    for (int i = 0; i < 20000; ++i)
        rtf += "\\li1";
    for (int i = 0; i < 5000; ++i)
        rtf += "{x}{\\par}";
    const Lines lines = PastedLines(rtf + "}");
    // A continuation page comes before every thirtieth bullet after the first 30: 4999 / 30 gives
    // 166 of them, and the last page holds the remaining 20 bullets.
    ASSERT_EQ(lines.size(), 1u + 5000u + 166u);
    EXPECT_EQ(lines.back(), "bullet 1 x");
}

// Documents a word processor wrote (tests/fixtures/rtf-paste/convert.sh).
TEST(RtfPaste, WordProcessorDocuments)
{
    const struct {
        const char* file;
        Lines expected;
    } cases[] = {
        // Heading 1 opens a page and the lower headings are its bullets
        // (the body text after a heading takes the level below it), though
        // the heading style stands before the group of the list number and
        // each paragraph mark after its text's group.
        {"outline.rtf",
         {"page Safe lifting", "bullet 1 Before the lift", "bullet 2 Loads &lt; 25 kg &amp; balanced",
          "bullet 1 Plan the route first.", "bullet 1 Caf\xC3\xA9 break", "page Second page",
          "bullet 1 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}},
        // Indents give the levels and an unindented short paragraph a page;
        // the writer's name and page style are no text.
        {"indents.rtf",
         {"page Safe lifting", "bullet 1 Before the lift", "bullet 2 Loads &lt; 25 kg &amp; balanced",
          "bullet 1 Caf\xC3\xA9 break", "page Second page",
          "bullet 1 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"}},
    };
    for (const auto& c : cases) {
        // Binary mode hands the reader the line ends and code page bytes just as the fixture holds
        // them.
        std::ifstream in(std::string(LXR_FIXTURES_DIR) + "/rtf-paste/" + c.file, std::ios::binary);
        // A fixture that cannot be opened stops the test here, rather than showing up as an empty
        // paste.
        ASSERT_TRUE(in) << c.file;
        const std::vector<BYTE> rtf{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(PastedLines(rtf), c.expected) << c.file;
    }
}

} // namespace
