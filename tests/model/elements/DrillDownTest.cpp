// Drill-down heading: its record with the address block, the reader's edge
// cases, plain text and passes.

#include "ElemTestKit.h"

#include "model/elements/cDDHead.h"

using namespace elemtest;

namespace {

// Checks the drill-down heading cDDHead from its stored record to its text passes. Record turns an
// element into bytes that are compared exactly, and RecordStream feeds bytes to ReadText, which
// fills the fields and leaves the following record's header in the stream's line for the next
// reader. The last test works on one heading in memory, whose label and address are set between
// calls, so its later expectations depend on the earlier steps.
TEST(cDDHead, Records)
{
    struct Case {
        const char* name;
        const char16_t* url;
        const char16_t* url2;
        const char* record;
    };
    // An address of one character counts as none: "a" writes no *DDURL block, "ab" does. Either
    // address brings the block, and then both lines are written, a blank one holding the first
    // place when only the second address is set.
    const Case cases[] = {
        {"no addresses", u"", u"", "*ELE 330 ffffff 0 0 0 0 0\n\n\n\n"},
        {"one-character address", u"a", u"", "*ELE 330 ffffff 0 0 0 0 0\n\n\n\n"},
        {"two characters", u"ab", u"", "*ELE 330 ffffff 0 0 0 0 0\n\n\n\n*DDURL\nab\n\n"},
        {"second address", u"", u"http://x/", "*ELE 330 ffffff 0 0 0 0 0\n\n\n\n*DDURL\n\nhttp://x/\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cDDHead head;
        head.szUrl = c.url;
        head.szUrl2 = c.url2;
        EXPECT_EQ(c.record, Record(head));
    }

    cDDHead full;
    full.clrLink = 0xFF00;
    full.iValue1 = 3;
    full.iValue2 = -4;
    full.iOption1 = 1;
    full.iOption3 = 1;
    full.szTitle = u"Deep\r\ndive";
    full.szLabel = u"More";
    full.szText = u"Text\r\n";
    // The header carries the colour in hexadecimal without padding, then the two values and the
    // three options in order. The title has one line in the record, so its line break is dropped
    // on writing and "Deep\r\ndive" becomes "Deepdive".
    EXPECT_EQ("*ELE 330 ff00 3 -4 1 0 1\nDeepdive\nMore\nText\n", Record(full));
    EXPECT_EQ(CString(u"Deep\r\ndive"), full.szTitle) << "the element keeps its own";
}

TEST(cDDHead, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        const char16_t* title;
        const char16_t* label;
        const char16_t* text;
        const char16_t* url;
        const char16_t* url2;
        const char16_t* left;  // the line left for the next reader
    };
    // Title and label take the first two lines, and the text runs to *DDURL or the next header. A
    // blank text line reads as "\r\n", not as an empty text. Within the block only two lines are
    // used: of a, b, c and d, the last two are skipped, and a block cut short leaves the second
    // address empty.
    const Case cases[] = {
        {"full", "*ELE 330 ff00 1 2 1 0 0\nT\nL\nA\nB\n*DDURL\nhttp://a/\nhttp://b/\n*ELE 332 0\n", u"T", u"L",
            u"A\r\nB\r\n", u"http://a/", u"http://b/", u"*ELE 332 0\r\n"},
        {"empty lines", "*ELE 330 ffffff 0 0 0 0 0\n\n\n\n*ELE 332 0\n", u"", u"", u"\r\n", u"", u"",
            u"*ELE 332 0\r\n"},
        {"block cut short", "*ELE 330 0 0 0 0 0 0\nT\nL\n*DDURL\nhttp://a/\n*ELE 332 0\n", u"T", u"L", u"",
            u"http://a/", u"", u"*ELE 332 0\r\n"},
        {"stray lines after the block", "*ELE 330 0 0 0 0 0 0\nT\nL\n*DDURL\na\nb\nc\nd\n*ELE 332 0\n", u"T", u"L",
            u"", u"a", u"b", u"*ELE 332 0\r\n"},
        {"block at the end", "*ELE 330 0 0 0 0 0 0\nT\nL\nX\n*DDURL\n", u"T", u"L", u"X\r\n", u"", u"", nullptr},
        {"header only", "*ELE 330\n*ELE 332 0\n", u"", u"", u"", u"", u"", u"*ELE 332 0\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cDDHead head;
        const int status = head.ReadText(in.get(), in.line);
        EXPECT_EQ(CString(c.title), head.szTitle);
        EXPECT_EQ(CString(c.label), head.szLabel);
        EXPECT_EQ(CString(c.text), head.szText);
        EXPECT_EQ(CString(c.url), head.szUrl);
        EXPECT_EQ(CString(c.url2), head.szUrl2);
        // A null here marks a record that ends the file: no next header exists to compare, so the
        // returned status is checked instead.
        if (c.left)
            EXPECT_EQ(CString(c.left), in.line);
        else
            EXPECT_EQ(RECORD_EOF, status);
    }
}

TEST(cDDHead, HeaderNumbers)
{
    RecordStream in("*ELE 330 ff00 5 6 1 0 1\n");
    cDDHead head;
    head.ReadText(in.get(), in.line);
    EXPECT_EQ(0xFF00u, head.clrLink);
    EXPECT_EQ(5, head.iValue1);
    EXPECT_EQ(6, head.iValue2);
    EXPECT_EQ(1, head.iOption1);
    EXPECT_EQ(0, head.iOption2);
    EXPECT_EQ(1, head.iOption3);

    // Missing numbers keep the defaults.
    RecordStream shortHeader("*ELE 330 ff\n");
    cDDHead defaults;
    defaults.ReadText(shortHeader.get(), shortHeader.line);
    EXPECT_EQ(0xFFu, defaults.clrLink);
    EXPECT_EQ(0, defaults.iValue1);
}

// Writing puts a blank before a text line that starts with a tag, so the reader doesn't take
// "*DDURL is a tag" for the address block or "*ELE too" for a new record. Reading leaves that
// blank in the text.
TEST(cDDHead, TextLinesThatLookLikeTagsStayInTheText)
{
    cDDHead head;
    head.szText = u"*DDURL is a tag\r\n*ELE too\r\n";
    head.szUrl = u"http://a/";
    RecordStream in(Record(head) + "*ELE 332 0\n");
    cDDHead read;
    read.ReadText(in.get(), in.line);
    EXPECT_EQ(CString(u" *DDURL is a tag\r\n *ELE too\r\n"), read.szText);
    EXPECT_EQ(CString(u"http://a/"), read.szUrl);
}

class DrillDownPasses : public WithResources {};

TEST_F(DrillDownPasses, PlainTextFieldsAndPasses)
{
    cDDHead head;
    head.szTitle = u"Title";
    head.szText = u"Text";
    CString out;
    head.GetPlainText(0, &out, nullptr);
    // With no label set, resource text 16199 stands in its place. The second call below passes the
    // same string and expects only the new text, so GetPlainText replaces what the string held.
    EXPECT_EQ(Res(16199) + u": Title\nText\n\n", out);
    head.szLabel = u"Own";
    head.GetPlainText(0, &out, nullptr);
    EXPECT_EQ(CString(u"Own: Title\nText\n\n"), out);

    cTextFieldArray fields;
    EXPECT_TRUE(head.GetTextFields(fields));
    ASSERT_EQ(3u, fields.size());
    EXPECT_EQ(16212u, fields[0].labelId);
    EXPECT_EQ(16207u, fields[1].labelId);
    EXPECT_EQ(16202u, fields[2].labelId);

    // The address is still empty here, and the spelling pass shows three texts, each caption
    // starting with the prefix passed in.
    ScriptedPassDlg spell;
    EXPECT_EQ(TEXTPASS_DONE, head.SpellCheck(&spell, nullptr, u"p "));
    ASSERT_EQ(3u, spell.shown.size());
    EXPECT_EQ(u"p " + Res(16200), spell.shown[0].caption);
    EXPECT_EQ(u"p " + Res(16211), spell.shown[1].caption);
    EXPECT_EQ(u"p " + Res(16207), spell.shown[2].caption);

    // Find and replace also goes through the address.
    head.szUrl = u"http://old/";
    // One scripted answer per text shown: 1 goes on, and a string given with it replaces the text.
    // The first three leave theirs alone, and the fourth changes the address.
    ScriptedPassDlg edit({{1, {}}, {1, {}}, {1, {}}, {1, CString(u"http://new/")}});
    EXPECT_EQ(TEXTPASS_DONE, head.EditText(&edit, nullptr, u"p "));
    ASSERT_EQ(4u, edit.shown.size());
    EXPECT_EQ(u"p " + Res(1268), edit.shown[3].caption);
    EXPECT_EQ(CString(u"http://new/"), head.szUrl);

    // The answer 0 at the second text ends the pass at once, so two of the four texts are shown
    // and the result is TEXTPASS_CANCELLED.
    ScriptedPassDlg cancel({{1, {}}, {0, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, head.EditText(&cancel, nullptr, u""));
    EXPECT_EQ(2u, cancel.shown.size());
}

} // namespace
