// Chapter and page heads: the records' edge cases, plain text, labelled
// fields and the text passes.

#include "ElemTestKit.h"

#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cPageHead.h"

using namespace elemtest;

namespace {

// Checks how chapter and page heads are saved, read back, printed and offered for editing.
// Record() writes an element, and RecordStream feeds bytes to ReadText, which leaves the first
// line it does not own in the stream's line member for the next reader. Saving a chapter also
// changes its members, so several tests look at the element after Record(). The pass tests give
// ScriptedPassDlg its answers beforehand and then inspect which captions and texts it was shown.
TEST(cChapHead, SavingMakesTitleAndHeadingOneLine)
{
    // The constructor takes the title first, but the record writes the heading first. An inner CR
    // LF becomes one blank, and blanks, tabs and breaks at the end are cut.
    cChapHead chapter(u"Part one\r\nand two  \t", u"Heading\nsecond line\r\n", u"");
    EXPECT_EQ("*ELE 102 0 0 0 0 0\nHeading second line\nPart one and two\n", Record(chapter));
    // The element itself keeps the saved form.
    EXPECT_EQ(CString(u"Part one and two"), chapter.szTitle);
    EXPECT_EQ(CString(u"Heading second line"), chapter.szHeading);
}

TEST(cChapHead, HeaderOrderPutsTheNewFlagBetweenTheOptions)
{
    // Five different values make any swap of two options visible in the header. Empty heading and
    // title still take a line each, since the reader finds them by position, while an empty
    // introduction takes none.
    cChapHead chapter;
    chapter.iNoTitlePage = 1;
    chapter.iNoPageList = 2;
    chapter.iNew = 3;
    chapter.iTestChap = 4;
    chapter.iNoChapNum = 5;
    EXPECT_EQ("*ELE 102 1 2 3 4 5\n\n\n", Record(chapter));
}

TEST(cChapHead, IntroductionEndings)
{
    struct Case {
        const char16_t* intro;
        const char* record;
        const char16_t* after;
    };
    // The record always ends with a line break, but the member changes only for a lone CR, which
    // becomes LF. "Text" gets its break in the record and stays without one in the element, and an
    // introduction already ending in CR LF gains no extra line.
    const Case cases[] = {
        {u"", "*ELE 102 0 0 0 0 0\nH\nT\n", u""},
        {u"Text\r", "*ELE 102 0 0 0 0 0\nH\nT\nText\n", u"Text\n"},
        {u"Text", "*ELE 102 0 0 0 0 0\nH\nT\nText\n", u"Text"},
        {u"a\r\nb\r\n", "*ELE 102 0 0 0 0 0\nH\nT\na\nb\n", u"a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        cChapHead chapter(u"T", u"H", c.intro);
        EXPECT_EQ(c.record, Record(chapter)) << CString(c.intro).ToUtf8();
        EXPECT_EQ(CString(c.after), chapter.szIntro);
    }
}

TEST(cChapHead, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        int status;
        int options[5];  // no title page, no page list, new, test chapter, no chapter number
        const char16_t* heading;
        const char16_t* title;
        const char16_t* intro;
    };
    // A record may stop anywhere: what was read before the end is kept and the rest is empty.
    // Introduction lines are stored with CR LF whatever the input used, except a last line without
    // an end, so "line" and "last" give "line\r\nlast". An unreadable number does not shift the
    // others: "x 1 1" leaves the first option alone and fills the second and third.
    const Case cases[] = {
        {"header only, next record follows", "*ELE 102 1 0 0 1 0\n*ELE 105\n", 1, {1, 0, 0, 1, 0}, u"", u"", u""},
        {"full record", "*ELE 102 0 1 1 0 1\nHead\nTitle\n<p>a</p>\n<p>b</p>\n*ELE 105\n", 1, {0, 1, 1, 0, 1},
            u"Head", u"Title", u"<p>a</p>\r\n<p>b</p>\r\n"},
        {"cut after the heading", "*ELE 102 0 0 1 0 0\nHead\n", RECORD_EOF, {0, 0, 1, 0, 0}, u"Head", u"", u""},
        {"cut inside the introduction", "*ELE 102 0 0 1 0 0\nH\nT\nline\nlast", RECORD_EOF, {0, 0, 1, 0, 0},
            u"H", u"T", u"line\r\nlast"},
        // Missing numbers leave the members as they were (all 7 here).
        {"two numbers", "*ELE 102 1 0\nH\nT\n", RECORD_EOF, {1, 0, 7, 7, 7}, u"H", u"T", u""},
        {"a number not readable", "*ELE 102 x 1 1\nH\nT\n", RECORD_EOF, {7, 1, 1, 7, 7}, u"H", u"T", u""},
        {"CR LF line ends", "*ELE 102 0 0 0 0 0\r\nH\r\nT\r\nI\r\n", RECORD_EOF, {0, 0, 0, 0, 0}, u"H", u"T",
            u"I\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cChapHead chapter;
        // The value 7 appears in no header, so a 7 after the read means that the option was not
        // touched.
        chapter.iNoTitlePage = chapter.iNoPageList = chapter.iNew = chapter.iTestChap = chapter.iNoChapNum = 7;
        const int status = chapter.ReadText(in.get(), in.line);
        // Only whether the end of the data was reached is compared; the 1 in the table stands for
        // any other status.
        EXPECT_EQ(c.status == RECORD_EOF, status == RECORD_EOF);
        const int options[5] = {chapter.iNoTitlePage, chapter.iNoPageList, chapter.iNew, chapter.iTestChap,
            chapter.iNoChapNum};
        EXPECT_TRUE(std::equal(std::begin(options), std::end(options), std::begin(c.options)));
        EXPECT_EQ(CString(c.heading), chapter.szHeading);
        EXPECT_EQ(CString(c.title), chapter.szTitle);
        EXPECT_EQ(CString(c.intro), chapter.szIntro);
        if (status != RECORD_EOF) {
            // The header of the next record has been read already and must be handed on in line,
            // or that record would be lost to the caller.
            EXPECT_EQ(CString(u"*ELE 105\r\n"), in.line);
        }
    }
}

TEST(cChapHead, PlainTextAndFields)
{
    cChapHead chapter(u"Title", u"Heading", u"Intro\r\n");
    CString out;
    chapter.GetPlainText(3, &out, nullptr);
    // The introduction gets one more LF although it already ends in a break, unlike the text of a
    // page head.
    EXPECT_EQ(CString(u"Heading \n\nTitle\n\nIntro\r\n\n"), out);

    cTextFieldArray fields;
    // Fields come as title, heading, introduction, which differs from the heading-first order of
    // the record and the plain text.
    EXPECT_TRUE(chapter.GetTextFields(fields));
    ASSERT_EQ(3u, fields.size());
    EXPECT_EQ(14495u, fields[0].labelId);
    EXPECT_EQ(CString(u"Title"), fields[0].text);
    EXPECT_EQ(14496u, fields[1].labelId);
    EXPECT_EQ(CString(u"Heading"), fields[1].text);
    EXPECT_EQ(14499u, fields[2].labelId);
    EXPECT_EQ(CString(u"Intro\r\n"), fields[2].text);
}

TEST(cPageHead, RecordAndReader)
{
    cPageHead page(u"Title", u"Line\r\nlast");
    EXPECT_EQ("*ELE 105\nTitle\nLine\nlast\n", Record(page));
    // The empty title keeps its line, while the empty text writes none.
    cPageHead empty(u"", u"");
    EXPECT_EQ("*ELE 105\n\n", Record(empty));

    RecordStream in("*ELE 105\n*ELE 143 1\n");
    // When the next header follows at once, the old title stays but the old text is cleared.
    cPageHead read(u"kept", u"dropped");
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u"kept"), read.szTitle);
    EXPECT_TRUE(read.szText.IsEmpty());

    RecordStream cut("*ELE 105\nTitle\nfirst\n");
    cPageHead partial;
    // Reaching the end of the data is not a failure: title and text hold what was read.
    EXPECT_EQ(RECORD_EOF, partial.ReadText(cut.get(), cut.line));
    EXPECT_EQ(CString(u"Title"), partial.szTitle);
    EXPECT_EQ(CString(u"first\r\n"), partial.szText);
}

TEST(cPageHead, PlainTextAndFields)
{
    // A line end is added only where the text lacks one, and an empty text adds nothing after the
    // title.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Text\r\n", u"Title\n\nText\r\n"},
        {u"Text", u"Title\n\nText\n"},
        {u"", u"Title\n\n"},
    };
    for (const auto& [text, plain] : cases) {
        cPageHead page(u"Title", text);
        CString out;
        page.GetPlainText(0, &out, nullptr);
        EXPECT_EQ(CString(plain), out);
    }

    cPageHead page(u"Title", u"Text");
    cTextFieldArray fields;
    EXPECT_TRUE(page.GetTextFields(fields));
    ASSERT_EQ(2u, fields.size());
    EXPECT_EQ(14446u, fields[0].labelId);
    EXPECT_EQ(14508u, fields[1].labelId);
    EXPECT_EQ(CString(u"Text"), fields[1].text);
}

// A text line that looks like a record header must not end the record.
TEST(Heads, TextLinesThatLookLikeHeadersStayInTheirRecord)
{
    // Saving puts a blank before each line that starts like a header. Reading does not take it
    // away, so title and introduction come back one blank longer on those lines.
    cChapHead chapter(u"*ELE 105 title", u"Heading", u"<p>\r\n*ELE 143 1\r\n</p>\r\n");
    const std::string bytes = Record(chapter);
    EXPECT_EQ("*ELE 102 0 0 0 0 0\nHeading\n *ELE 105 title\n<p>\n *ELE 143 1\n</p>\n", bytes);

    // A real header is appended so that the read has to stop there and not at the end of the data.
    RecordStream in(bytes + "*ELE 105\n");
    cChapHead read;
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_EQ(CString(u" *ELE 105 title"), read.szTitle);
    EXPECT_EQ(CString(u"<p>\r\n *ELE 143 1\r\n</p>\r\n"), read.szIntro);
    EXPECT_EQ(CString(u"*ELE 105\r\n"), in.line);
}

class HeadPasses : public WithResources {};

TEST_F(HeadPasses, ChapterShowsTitleHeadingIntroduction)
{
    cChapHead chapter(u"Title", u"Heading", u"Intro");
    // The texts are shown as title, heading, introduction. The heading's answer carries no text
    // and leaves it unchanged. Captions for heading and introduction use other resource numbers
    // than the field labels: 14497 and 14491 against 14496 and 14499.
    ScriptedPassDlg dlg({{1, CString(u"New title")}, {1, {}}, {1, CString(u"New intro")}});
    EXPECT_EQ(TEXTPASS_DONE, chapter.SpellCheck(&dlg, nullptr, u"2. "));
    ASSERT_EQ(3u, dlg.shown.size());
    EXPECT_EQ(CString(u"2. ") + Res(14495), dlg.shown[0].caption);
    EXPECT_EQ(CString(u"Title"), dlg.shown[0].text);
    EXPECT_EQ(CString(u"2. ") + Res(14497), dlg.shown[1].caption);
    EXPECT_EQ(CString(u"Heading"), dlg.shown[1].text);
    EXPECT_EQ(CString(u"2. ") + Res(14491), dlg.shown[2].caption);
    EXPECT_EQ(CString(u"New title"), chapter.szTitle);
    EXPECT_EQ(CString(u"Heading"), chapter.szHeading);
    EXPECT_EQ(CString(u"New intro"), chapter.szIntro);
}

TEST_F(HeadPasses, CancelStopsThePassAndKeepsTheText)
{
    // The second answer falls on the heading. Each of these results cancels, not just 2; the text
    // that came with it is dropped and the introduction is not shown.
    for (int result : {2, 0, 7}) {
        cChapHead chapter(u"Title", u"Heading", u"Intro");
        ScriptedPassDlg dlg({{1, {}}, {result, CString(u"discarded")}});
        EXPECT_EQ(TEXTPASS_CANCELLED, chapter.EditText(&dlg, nullptr, u""));
        EXPECT_EQ(2u, dlg.shown.size());
        EXPECT_EQ(CString(u"Heading"), chapter.szHeading);
    }
}

TEST_F(HeadPasses, PageTextIsCaptionedWithItsTitle)
{
    // A title of 40 characters is used whole, and one of 41 is cut to 40 with three dots added.
    const std::pair<CString, CString> cases[] = {
        {CString(u'a', 40), CString(u'a', 40)},
        {CString(u'b', 41), CString(u'b', 40) + u"..."},
    };
    for (const auto& [title, caption] : cases) {
        cPageHead page(title, u"Text");
        // With no answers scripted, the dialog lets the pass run through and changes nothing.
        ScriptedPassDlg dlg;
        EXPECT_EQ(TEXTPASS_DONE, page.EditText(&dlg, nullptr, u"1.2 "));
        ASSERT_EQ(2u, dlg.shown.size());
        EXPECT_EQ(CString(u"1.2 ") + Res(14446), dlg.shown[0].caption);
        EXPECT_EQ(CString(u"1.2 ") + caption, dlg.shown[1].caption);
        EXPECT_EQ(CString(u"Text"), dlg.shown[1].text);
    }

    // The caption follows the title as the pass just changed it.
    cPageHead page(u"Old", u"Text");
    // The single answer renames the title; the text is shown afterwards, so its caption must
    // already read "New".
    ScriptedPassDlg dlg({{1, CString(u"New")}});
    EXPECT_EQ(TEXTPASS_DONE, page.SpellCheck(&dlg, nullptr, u""));
    EXPECT_EQ(CString(u"New"), dlg.shown[1].caption);
}

} // namespace
