// Tell-me-more, try-this and drill-down texts and headings: the text block
// writers, the records' edge cases, plain texts and passes.

#include "ActivityRun.h"

#include "model/elements/SiteTextLabel.h"
#include "model/elements/cDDTxt.h"
#include "model/elements/cTmmHead.h"
#include "model/elements/cTmmTxt.h"
#include "model/elements/cTryHead.h"
#include "model/elements/cTryTxt.h"

#include <string>

using namespace elemtest;

namespace {

// Selects which of the three text elements `WriteBlock` fills and writes.
enum class Writer { TellMore, TryThis, DrillDown };

// Each call has its own run and sink, so the result holds the bytes of this one block. The class
// layout is used, which sets no font markup that could mix with the text.
std::string WriteBlock(Writer writer, const CString& text, int lineBreaks, bool xmlPages)
{
    ActivityRun run(ActivityLayout::Class);
    if (xmlPages)
        run.MakeXmlPages();
    SinkStream sink;
    switch (writer) {
    case Writer::TellMore: {
        cTmmTxt block;
        block.szText = text;
        block.iLineBreaks = lineBreaks;
        block.WriteHtml(sink.get(), run.ctx);
        break;
    }
    case Writer::TryThis: {
        cTryTxt block;
        block.szText = text;
        block.iLineBreaks = lineBreaks;
        block.WriteHtml(sink.get(), run.ctx);
        break;
    }
    case Writer::DrillDown: {
        cDDTxt block;
        block.szText = text;
        block.iLineBreaks = lineBreaks;
        // This writer takes no run context, so the page settings cannot reach it. That is why the
        // drill-down cases expect the same output for plain and XML pages.
        block.WriteHtml(sink.get());
        break;
    }
    }
    return sink.bytes();
}

class TextBlocks : public WithResources {};

TEST_F(TextBlocks, WriterCases)
{
    struct Case {
        const char* name;
        Writer writer;
        const char16_t* text;
        int lineBreaks;
        bool xml;
        const char* html;
    };
    // With the switch at 0, a blank line becomes a paragraph mark before the next line: "a",
    // blank, "b" gives "a\n<p>b\n". Drill-down puts its two breaks at the end of the line before
    // instead. With 1, each line but the last gets a break, and a final line end adds no extra
    // line. The value 2 behaves like 0. Inside a script a blank line is dropped without a mark,
    // since markup there would break the code.
    const Case cases[] = {
        {"paragraph, plain pages", Writer::TellMore, u"a\r\n\r\nb", 0, false, "a\n<p>b\n"},
        {"paragraph, xml pages", Writer::TellMore, u"a\r\n\r\nb", 0, true, "a\n<br/><br/>b\n"},
        {"try-this alike", Writer::TryThis, u"a\r\n\r\nb", 0, false, "a\n<p>b\n"},
        {"drill-down whatever the pages", Writer::DrillDown, u"a\r\n\r\nb", 0, false, "a<br/><br/>\nb\n"},
        {"drill-down on xml pages", Writer::DrillDown, u"a\r\n\r\nb", 0, true, "a<br/><br/>\nb\n"},
        {"line breaks", Writer::TellMore, u"a\r\n\r\nb", 1, false, "a<br/>\n<br/>\nb\n"},
        {"final line end dropped", Writer::TryThis, u"a\r\nb\r\n", 1, false, "a<br/>\nb\n"},
        {"drill-down line breaks", Writer::DrillDown, u"a\nb\n", 1, false, "a<br/>\nb\n"},
        {"other switch value", Writer::TellMore, u"a\n\nb\nc", 2, false, "a\n<p>b\nc\n"},
        {"empty", Writer::TellMore, u"", 0, false, "\n"},
        {"empty with line breaks", Writer::TryThis, u"", 1, false, "\n"},
        {"empty drill-down", Writer::DrillDown, u"", 1, false, "\n"},
        {"script code keeps its lines", Writer::TellMore, u"<script>x\r\n\r\ny</script>\r\n\r\nz", 0, false,
            "<script>x\ny</script>\n<p>z\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.html, WriteBlock(c.writer, c.text, c.lineBreaks, c.xml));
    }
}

TEST(TextBlockRecords, ReaderTakesTheSwitchFromTheHeader)
{
    struct Case {
        const char* bytes;
        int lineBreaks;
        const char16_t* text;
    };
    // A header with no number, or with a letter in its place, gives 0. The type numbers differ on
    // purpose: the same reader takes 198, 242 and 332 alike. In the first case the following
    // header ends the text, although it has the same type.
    const Case cases[] = {
        {"*ELE 198 1\nOne\nTwo\n*ELE 198 0\n", 1, u"One\r\nTwo\r\n"},
        {"*ELE 198\nOne\n", 0, u"One\r\n"},
        {"*ELE 242 x\nOne\n", 0, u"One\r\n"},
        {"*ELE 332 1\n", 1, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        RecordStream in(c.bytes);
        cTmmTxt block;
        // A value no case expects, so the test fails if the reader leaves the switch untouched.
        block.iLineBreaks = 7;
        block.ReadText(in.get(), in.line);
        EXPECT_EQ(c.lineBreaks, block.iLineBreaks);
        EXPECT_EQ(CString(c.text), block.szText);
    }
}

TEST(TryHead, EmptyTextsTakeOneLineEach)
{
    cTryHead head;
    // Both lines are written even when empty, because the reader tells the link text from the
    // title by position alone.
    EXPECT_EQ("*ELE 239\n\n\n", Record(head));

    RecordStream in("*ELE 239\n\n\n*ELE 242 0\n");
    cTryHead read;
    EXPECT_NE(RECORD_EOF, read.ReadText(in.get(), in.line));
    EXPECT_TRUE(read.szLinkText.IsEmpty());
    // The empty forms differ after reading: the link text is a single line and loses its line end,
    // while the title is multi-line and keeps it.
    EXPECT_EQ(CString(u"\r\n"), read.szTitle);
    // The reader has to go one line too far to find the end, and hands that line back so that the
    // next element can start from it.
    EXPECT_EQ(CString(u"*ELE 242 0\r\n"), in.line);

    head.szLinkText = u"Try it";
    head.szTitle = u"Practice";
    EXPECT_EQ("*ELE 239\nTry it\nPractice\n", Record(head));
}

// Line ends are stored as a bare line feed. A missing last one is added ("Text" gives "Text\n")
// and an existing one is not doubled ("Do\r\n" gives "Do\n"). An empty text leaves the header
// alone, unlike the try-this heading with its two fixed lines.
TEST(ActivityTexts, Records)
{
    cTmmHead tellMore;
    tellMore.szTitle = u"More\r\nabout it";
    cTmmTxt tellText;
    tellText.iLineBreaks = 1;
    tellText.szText = u"Text";
    cTryTxt tryText;
    tryText.szText = u"Do\r\n";
    cDDTxt ddText;
    cTmmHead emptyHead;

    EXPECT_EQ("*ELE 195\nMore\nabout it\n", Record(tellMore));
    EXPECT_EQ("*ELE 198 1\nText\n", Record(tellText));
    EXPECT_EQ("*ELE 242 0\nDo\n", Record(tryText));
    EXPECT_EQ("*ELE 332 0\n", Record(ddText));
    EXPECT_EQ("*ELE 195\n", Record(emptyHead));
}

TEST(ActivityTexts, PlainTexts)
{
    // The lookup is shared by the whole program, so it is cleared first; the labels then have to
    // come from the resource strings.
    SetSiteTextLookup(nullptr);
    cTmmHead tellMore;
    tellMore.szTitle = u"More";
    cTmmTxt tellText;
    tellText.szText = u"Text";
    cTryHead tryHead;
    tryHead.szTitle = u"Practice";
    tryHead.szLinkText = u"Go";
    cTryTxt tryText;
    tryText.szText = u"Do";
    cDDTxt ddText;
    ddText.szText = u"Deep";

    // The spacing belongs to each element: the tell-me-more text has a blank line on both sides,
    // the try-this heading one after it, and the others end with a single line end.
    const std::pair<cElem*, CString> cases[] = {
        {&tellMore, Res(14449) + u": More\n"},
        {&tellText, u"\nText\n\n"},
        {&tryHead, Res(14456) + u": Practice\nGo\n\n"},
        {&tryText, u"Do\n"},
        {&ddText, u"Deep\n"},
    };
    for (const auto& [elem, expected] : cases) {
        CString out;
        elem->GetPlainText(1, &out, nullptr);
        EXPECT_EQ(expected, out);
    }

    // Answers with the requested tag in brackets, so the output shows which tag each heading asked
    // for.
    SetSiteTextLookup([](CTovrin1Doc*, const CString& tag, CString& text) {
        text = CString(u"[") + tag + u"]";
        return true;
    });
    static char fakeDoc;
    // Only an address: a single char lies behind it, so the pointer may be passed on but must not
    // be read through.
    auto* doc = reinterpret_cast<CTovrin1Doc*>(&fakeDoc);
    CString out;
    tellMore.GetPlainText(0, &out, doc);
    EXPECT_EQ(CString(u"[*tellmore]: More\n"), out);
    tryHead.GetPlainText(0, &out, doc);
    EXPECT_EQ(CString(u"[*trythis]: Practice\nGo\n\n"), out);
    // Cleared again, or later tests would get bracketed tags as labels.
    SetSiteTextLookup(nullptr);
}

class ActivityTextPasses : public WithResources {};

TEST_F(ActivityTextPasses, CaptionsInOrder)
{
    cTmmHead tellMore;
    cTmmTxt tellText;
    cTryHead tryHead;
    cTryTxt tryText;
    cDDTxt ddText;
    // Captions and field labels are listed apart because they need not agree: the try-this heading
    // shows 3107 and 3101 in its passes but lists 3101 and 14786 as fields.
    struct Case {
        cElem* elem;
        std::vector<UINT> captions;
        std::vector<UINT> fields;
    };
    const Case cases[] = {
        {&tellMore, {3001}, {3001}},
        {&tellText, {3003}, {3003}},
        {&tryHead, {3107, 3101}, {3101, 14786}},
        {&tryText, {3103}, {3103}},
        {&ddText, {16213}, {16217}},
    };
    for (const Case& c : cases) {
        for (bool spell : {true, false}) {
            // A new dialog for each pass, so `shown` counts the texts of that pass alone. Spelling
            // and editing must show the same captions in the same order, each behind the given
            // prefix.
            ScriptedPassDlg dlg;
            EXPECT_EQ(TEXTPASS_DONE, spell ? c.elem->SpellCheck(&dlg, nullptr, u"3.2 ")
                                           : c.elem->EditText(&dlg, nullptr, u"3.2 "));
            // Asserted, as the loop below indexes `shown` by the expected count.
            ASSERT_EQ(c.captions.size(), dlg.shown.size());
            for (std::size_t i = 0; i < c.captions.size(); ++i)
                EXPECT_EQ(u"3.2 " + Res(c.captions[i]), dlg.shown[i].caption);
        }
        cTextFieldArray fields;
        EXPECT_TRUE(c.elem->GetTextFields(fields));
        std::vector<UINT> labels;
        for (const cTextField& field : fields)
            labels.push_back(field.labelId);
        EXPECT_EQ(c.fields, labels);
    }
}

TEST_F(ActivityTextPasses, EditedTextsComeBackAndCancelStops)
{
    cTryHead head;
    head.szLinkText = u"Go";
    head.szTitle = u"Practice";
    // Answer 1 accepts a text and answer 2 cancels. The link text is shown first, so it takes
    // "Start"; the title is cancelled and its typed text dropped.
    ScriptedPassDlg dlg({{1, CString(u"Start")}, {2, CString(u"lost")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, head.EditText(&dlg, nullptr, u""));
    // Cancelling stops the pass but does not undo what was accepted before it.
    EXPECT_EQ(CString(u"Start"), head.szLinkText);
    EXPECT_EQ(CString(u"Practice"), head.szTitle);

    cTmmTxt text;
    text.szText = u"old";
    ScriptedPassDlg ok({{1, CString(u"new")}});
    EXPECT_EQ(TEXTPASS_DONE, text.SpellCheck(&ok, nullptr, u""));
    EXPECT_EQ(CString(u"new"), text.szText);
}

} // namespace
