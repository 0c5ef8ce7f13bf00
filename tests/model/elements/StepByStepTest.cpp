// Step-by-step elements: the step row in each layout with its picture
// column, the closing text, the records' edge cases, plain texts and passes.

#include "ActivityRun.h"

#include "model/elements/SiteTextLabel.h"
#include "model/elements/cAudio.h"
#include "model/elements/cFigure.h"
#include "model/elements/cSbsHead.h"
#include "model/elements/cSbsMore.h"
#include "model/elements/cSbsTxt.h"

#include <string>

using namespace elemtest;

namespace {

// Renders one step from a course list and captures the bytes it writes. WriteStep puts the
// elements in the run's list, hands the step a position there and leaves the moved position in
// pos, so a test can tell which followers the step took. FigureHtml and SoundHtml write the same
// members on their own, which lets the expected picture column be put together from their output
// instead of being spelled out.
class StepWriter : public WithResources {
protected:
    StepWriter()
    {
        // The blank line shows how line ends are written: the table layout gives two br tags and
        // one line feed, the other two layouts give a line feed and a p tag.
        step.szText = u"Open\r\n\r\nthe lid";
        figure.szFile = u"lid.png";
        sound.szFile = u"click.mp3";
    }

    // The step's row, written from the head of the run's course list.
    std::string WriteStep(ActivityRun& run, std::initializer_list<cElem*> list, int number = 2)
    {
        pos = run.Hold(list);
        SinkStream sink;
        // The position goes in by address, standing on the step itself, and comes back on the last
        // element the step took. The 7 is the same one FigureHtml and SoundHtml pass, so their
        // output can be compared with the row.
        step.WriteHtml(sink.get(), number, &pos, run.ctx, 7);
        return sink.bytes();
    }

    // What the figure and the sound write for themselves in the same run.
    std::string FigureHtml(ActivityRun& run)
    {
        SinkStream sink;
        // Written with the context of the run passed in, so it has the same layout as the row it
        // is looked for in.
        figure.WriteHtml(sink.get(), run.ctx, 7, 0);
        return sink.bytes();
    }
    std::string SoundHtml(ActivityRun& run)
    {
        SinkStream sink;
        sound.WriteHtml(sink.get(), run.ctx, 7, 0);
        return sink.bytes();
    }

    cSbsTxt step;
    cFigure figure;
    cAudio sound;
    cSbsTxt next;
    // Overwritten by each WriteStep and valid only for the list of that call's run, so check it
    // before writing another step.
    POSITION pos = nullptr;
};

TEST_F(StepWriter, StepWithoutPictureColumnInEachLayout)
{
    struct Case {
        ActivityLayout layout;
        const char* html;
    };
    // With no figure, sound or picture text the row has two cells, and the text cell spans two
    // columns to keep the width of a three-cell row. Class and Division write the same bytes here.
    const Case cases[] = {
        {ActivityLayout::Table, "<tr>\n  <td valign=\"top\" width=\"10%\"><center><b><f>2</f></b></center></td>\n"
                        "  <td width=\"30%\" valign=\"top\" colspan=\"2\"><f>Open<br/><br/>\nthe lid</f></td>\n</tr>\n"},
        {ActivityLayout::Class, "<tr>\n<td class=\"sbsnum\">2</td>\n<td class=\"sbsinstr\"  colspan=\"2\">Open\n<p>the lid</td>\n"
                        "</tr>\n"},
        {ActivityLayout::Division, "<tr>\n<td class=\"sbsnum\">2</td>\n<td class=\"sbsinstr\"  colspan=\"2\">Open\n<p>the lid"
                           "</td>\n</tr>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ActivityLayoutName(c.layout));
        ActivityRun run(c.layout);
        EXPECT_EQ(c.html, WriteStep(run, {&step, &next}));
        // The step after this one is not taken, so the position has not moved.
        EXPECT_EQ(&step, run.list.GetAt(pos));
    }
}

TEST_F(StepWriter, PictureTextAloneMakesTheColumn)
{
    step.szText = u"Open";
    // The picture text is enough to drop the colspan and open a third cell, even with no figure or
    // sound in the list.
    step.szText2 = u"The lid";
    struct Case {
        ActivityLayout layout;
        const char* html;
    };
    // In the class layout the graphic span is still written, holding just a line feed, and the
    // picture text follows in its own div. The table layout puts the text straight into the cell.
    const Case cases[] = {
        {ActivityLayout::Table, "<tr>\n  <td valign=\"top\" width=\"10%\"><center><b><f>2</f></b></center></td>\n"
                        "  <td width=\"30%\" valign=\"top\"><f>Open</f></td>\n<td>\n<f>The lid</f></td>\n</tr>\n"},
        {ActivityLayout::Class, "<tr>\n<td class=\"sbsnum\">2</td>\n<td class=\"sbsinstr\" >Open</td>\n"
                        "<td class=\"sbsgraph\"><span class=\"sbsgraphic\">\n</span>"
                        "<div class=\"sbsgraphictxt\">The lid</div></td>\n</tr>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ActivityLayoutName(c.layout));
        ActivityRun run(c.layout);
        EXPECT_EQ(c.html, WriteStep(run, {&step}));
    }
}

TEST_F(StepWriter, FigureAndItsSoundFillThePictureColumn)
{
    for (ActivityLayout layout : {ActivityLayout::Table, ActivityLayout::Class, ActivityLayout::Division}) {
        SCOPED_TRACE(ActivityLayoutName(layout));
        ActivityRun run(layout);
        // The order matters: the figure directly follows the step and the sound directly follows
        // the figure. The last step is there to show that the taking stops at the sound.
        const std::string html = WriteStep(run, {&step, &figure, &sound, &next});
        // The figure plays the sound; the step consumes both.
        EXPECT_EQ(&sound, run.list.GetAt(pos));
        // Taken from the same run as the row, so only the wrapping around the picture has to be
        // spelled out below.
        const std::string picture = FigureHtml(run);
        // An empty picture would let the comparison below pass on a column with nothing in it.
        ASSERT_FALSE(picture.empty());
        // The three layouts differ in the wrapping: Table has a bare cell, Class and Division add
        // a span, and Division closes that span without the br tag the other two write after the
        // picture.
        std::string column;
        if (layout == ActivityLayout::Table)
            column = "<td>\n" + picture + "<br/>\n</td>\n</tr>\n";
        else if (layout == ActivityLayout::Class)
            column = "<td class=\"sbsgraph\"><span class=\"sbsgraphic\">\n" + picture + "<br/>\n</span></td>\n</tr>\n";
        else
            column = "<td class=\"sbsgraph\"><span class=\"sbsgraphic\">\n" + picture + "</span></td>\n</tr>\n";
        // The sizes are unsigned, so a row shorter than the column would wrap the subtraction and
        // make substr throw. Stopping here gives a readable failure instead.
        ASSERT_GE(html.size(), column.size());
        EXPECT_EQ(column, html.substr(html.size() - column.size()));
        // With the third cell present, the text cell must not span two columns.
        EXPECT_EQ(std::string::npos, html.find("colspan"));
    }
}

TEST_F(StepWriter, FigureWithoutSound)
{
    ActivityRun run(ActivityLayout::Class);
    // What follows the figure is a step, not a sound, so the position must stop at the figure.
    const std::string html = WriteStep(run, {&step, &figure, &next});
    EXPECT_EQ(&figure, run.list.GetAt(pos));
    EXPECT_NE(std::string::npos, html.find(FigureHtml(run)));
}

TEST_F(StepWriter, SoundAloneIsPlayedOutsideThePrintableVersion)
{
    ActivityRun run(ActivityLayout::Table);
    const std::string html = WriteStep(run, {&step, &sound, &next});
    EXPECT_EQ(&sound, run.list.GetAt(pos));
    // Without a figure the sound itself fills the picture column, followed by a br tag as a
    // picture would be in this layout.
    const std::string column = "<td>\n" + SoundHtml(run) + "<br/>\n</td>\n</tr>\n";
    EXPECT_EQ(column, html.substr(html.size() - column.size()));

    // Printed, the column stays but holds no sound, and the sound is left
    // for the page writer.
    ActivityRun print(ActivityLayout::Table);
    // Set before the step is written, because the step gets this setting through the run's
    // context.
    print.MakePrintable(true);
    EXPECT_EQ("<tr>\n  <td valign=\"top\" width=\"10%\"><center><b><f>2</f></b></center></td>\n"
              "  <td width=\"30%\" valign=\"top\"><f>Open<br/><br/>\nthe lid</f></td>\n<td>\n</td>\n</tr>\n",
        WriteStep(print, {&step, &sound, &next}));
    // The second WriteStep replaced pos, so it now belongs to the list of print and no longer to
    // that of run.
    EXPECT_EQ(&step, print.list.GetAt(pos));
}

TEST_F(StepWriter, OnlyTheElementsRightAfterTheStepBelongToIt)
{
    // A sound after another step is not this step's.
    ActivityRun run(ActivityLayout::Class);
    const std::string html = WriteStep(run, {&step, &next, &sound});
    EXPECT_EQ(&step, run.list.GetAt(pos));
    // The wide text cell proves that no picture column was made for the distant sound.
    EXPECT_NE(std::string::npos, html.find("colspan=\"2\""));
}

TEST(SbsMore, WriterCases)
{
    struct Case {
        const char* name;
        ActivityLayout layout;
        bool xml;
        const char16_t* text;
        const char* html;
    };
    // The layout picks the wrapping and the kind of page picks the line ends: plain pages turn a
    // blank line into a p tag, xml pages into closed br tags. Empty text writes nothing at all,
    // but the check is on the raw text: a lone CR LF still gets its div, with one line feed as
    // content.
    const Case cases[] = {
        {"table", ActivityLayout::Table, false, u"a\r\n\r\nb", "<f>a<br/><br/>\nb</f>"},
        {"class, plain pages", ActivityLayout::Class, false, u"a\r\n\r\nb", "\n<div class=\"sbsmore\">a\n<p>b\n</div>"},
        {"class, xml pages", ActivityLayout::Division, true, u"a\r\n\r\nb", "\n<div class=\"sbsmore\">a<br/><br/>\nb\n</div>"},
        {"empty", ActivityLayout::Table, false, u"", ""},
        {"a line end alone is not empty", ActivityLayout::Class, false, u"\r\n", "\n<div class=\"sbsmore\">\n\n</div>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ActivityRun run(c.layout);
        // Has to happen before WriteHtml, which is given the run's context.
        if (c.xml)
            run.MakeXmlPages();
        cSbsMore more;
        more.szText = c.text;
        SinkStream sink;
        more.WriteHtml(sink.get(), run.ctx);
        EXPECT_EQ(c.html, sink.bytes());
    }
}

TEST(SbsHead, ReaderCases)
{
    struct Case {
        const char* bytes;
        const char16_t* heading;
        const char16_t* title;
        const char16_t* intro;
    };
    // The first line is the heading, the second the title, and all lines up to the next element
    // marker are the intro, each ending in CR LF. A record that stops early leaves the remaining
    // texts empty, so a file cut after the heading still reads.
    const Case cases[] = {
        {"*ELE 201\nHeading\nTitle\nIntro\nmore\n*ELE 204\n", u"Heading", u"Title", u"Intro\r\nmore\r\n"},
        {"*ELE 201\nHeading\nTitle\n*ELE 204\n", u"Heading", u"Title", u""},
        {"*ELE 201\nHeading\n", u"Heading", u"", u""},
        {"*ELE 201\n", u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        RecordStream in(c.bytes);
        cSbsHead head;
        head.ReadText(in.get(), in.line);
        EXPECT_EQ(CString(c.heading), head.szHeading);
        EXPECT_EQ(CString(c.title), head.szTitle);
        EXPECT_EQ(CString(c.intro), head.szIntro);
    }
}

TEST(StepByStep, Records)
{
    // The title is set first here, but the record puts the heading before it.
    cSbsHead head;
    head.szTitle = u"Title";
    head.szHeading = u"Heading";
    head.szIntro = u"Intro";
    cSbsHead empty;
    cSbsTxt step;
    step.szText = u"Open";
    step.szText2 = u"Lid";
    cSbsTxt plainStep;
    plainStep.szText = u"Close\r\n";
    cSbsMore more;
    more.szText = u"Done";

    EXPECT_EQ("*ELE 201\nHeading\nTitle\nIntro\n", Record(head));
    // Heading and title keep their lines even when empty, because the reader tells them apart by
    // position. An empty intro needs no line.
    EXPECT_EQ("*ELE 201\n\n\n", Record(empty));
    // The picture text comes before the step's own text.
    EXPECT_EQ("*ELE 204\nLid\nOpen\n", Record(step));
    // The empty line holds the place of the picture text; without it "Close" would stand where the
    // picture text belongs. Text that already ends in CR LF gets no second line end, while "Open"
    // above, which has none, is given one.
    EXPECT_EQ("*ELE 204\n\nClose\n", Record(plainStep));
    EXPECT_EQ("*ELE 205\nDone\n", Record(more));
}

TEST(StepByStep, PlainTexts)
{
    cSbsHead head;
    head.szTitle = u"Title";
    head.szHeading = u"Heading";
    head.szIntro = u"Intro";
    cSbsHead blankTitle;
    // Only white space, which must count as no title, so the site text is used in its place.
    blankTitle.szTitle = u" \t\r\n";
    blankTitle.szHeading = u"H";
    cSbsTxt step;
    step.szText = u"Open";
    cSbsTxt pictured;
    pictured.szText = u"Open";
    pictured.szText2 = u"Lid";
    cSbsMore more;
    more.szText = u"Done";

    // Returns the tag in brackets, so the expected texts show which site text was asked for
    // without needing a real document.
    SetSiteTextLookup([](CTovrin1Doc*, const CString& tag, CString& text) {
        text = CString(u"[") + tag + u"]";
        return true;
    });
    // The lookup above ignores its document, so the address of a single char is enough. Nothing
    // reached from these calls may read through the pointer.
    static char fakeDoc;
    auto* doc = reinterpret_cast<CTovrin1Doc*>(&fakeDoc);
    // A step without picture text ends in a blank line; with it, the second line holds the text in
    // brackets after one space. The intro has no line end of its own and is given one.
    const std::pair<cElem*, const char16_t*> cases[] = {
        {&head, u"[*stepbs]: Title\n\nHeading\nIntro\n"},
        {&blankTitle, u"[*stepbs]: [*sbs2]\n\nH\n\n"},
        {&step, u"Open\n\n"},
        {&pictured, u"Open\n [Lid]\n"},
        {&more, u"\nDone\n"},
    };
    for (const auto& [elem, expected] : cases) {
        CString out;
        elem->GetPlainText(0, &out, doc);
        EXPECT_EQ(CString(expected), out);
    }

    // Without site texts a blank title shows nothing after the label.
    SetSiteTextLookup(nullptr);
    CString out;
    blankTitle.GetPlainText(0, &out, doc);
    EXPECT_EQ(Res(14451) + u": \n\nH\n\n", out);
}

// The expected captions are resource strings, so the resources must be loaded.
class StepPasses : public WithResources {};

TEST_F(StepPasses, CaptionsInOrder)
{
    cSbsHead head;
    // At 48 characters this is too long for a caption: the third one below keeps the first 40,
    // which ends inside "any", and adds three dots.
    head.szHeading = u"How to open the lid of the box without any tools";
    cSbsTxt step;
    cSbsTxt pictured;
    pictured.szText2 = u"Lid";
    cSbsMore more;
    struct Case {
        cElem* elem;
        std::vector<CString> captions;
        // The labels from GetTextFields do not follow the dialogs: the head lists 2804 before 2801
        // although its captions run the other way, and a step lists two fields even when its empty
        // picture text is not offered in a pass.
        std::vector<UINT> fields;
    };
    const Case cases[] = {
        {&head, {u"1 " + Res(2801), u"1 " + Res(2804), CString(u"1 How to open the lid of the box without a...")},
            {2804, 2801, 2809}},
        {&step, {u"1 " + Res(2800)}, {2815, 14786}},
        {&pictured, {u"1 " + Res(2800), u"1 " + Res(2800)}, {2815, 14786}},
        {&more, {u"1 " + Res(2817)}, {2817}},
    };
    for (const Case& c : cases) {
        // Both passes must show the same captions in the same order.
        for (bool spell : {true, false}) {
            ScriptedPassDlg dlg;
            EXPECT_EQ(TEXTPASS_DONE,
                spell ? c.elem->SpellCheck(&dlg, nullptr, u"1 ") : c.elem->EditText(&dlg, nullptr, u"1 "));
            std::vector<CString> captions;
            for (const auto& shown : dlg.shown)
                captions.push_back(shown.caption);
            EXPECT_EQ(c.captions, captions);
        }
        cTextFieldArray fields;
        EXPECT_TRUE(c.elem->GetTextFields(fields));
        std::vector<UINT> labels;
        for (const cTextField& field : fields)
            labels.push_back(field.labelId);
        EXPECT_EQ(c.fields, labels);
    }

    // The first answer accepts a new title and the second cancels. The accepted title is kept, the
    // pass reports the cancel, and the head's third dialog is not shown.
    ScriptedPassDlg cancel({{1, CString(u"New title")}, {2, CString()}});
    EXPECT_EQ(TEXTPASS_CANCELLED, head.EditText(&cancel, nullptr, u""));
    EXPECT_EQ(CString(u"New title"), head.szTitle);
    EXPECT_EQ(2u, cancel.shown.size());
}

} // namespace
