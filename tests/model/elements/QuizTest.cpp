// Quiz elements: the question writer in each layout and in the printable
// version, the answer walk, the records' edge cases, plain texts and passes.

#include "ActivityRun.h"

#include "model/elements/SiteTextLabel.h"
#include "model/elements/cFigure.h"
#include "model/elements/cQzAns.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cQzQuest.h"
#include "model/elements/cQzRight.h"

#include <string>

using namespace elemtest;

namespace {

class QuizWriter : public WithResources {
protected:
    // The lookup is shared by the whole program. A test that sets one must not leave it behind, or
    // later tests would get its texts in place of the default ones.
    void TearDown() override { SetSiteTextLookup(nullptr); }

    // A question "Which colour?" with the answers Red and Blue and the right
    // answer Red, followed by a figure that is not the question's.
    void MakeOneColumnQuestion()
    {
        // The question and the right answer end in a line break and the two answers do not. The
        // break shows as a line feed in the question, while the right answer is written without
        // it.
        question.szText = u"Which colour?\r\n";
        red.szText = u"Red";
        blue.szText = u"Blue";
        right.szText = u"Red\r\n";
    }

    // Writes the question from its place in the course list; `number` is
    // the running question number before it.
    std::string Write(ActivityRun& run, int questionCount, int number = 0, FILE* answerFile = nullptr)
    {
        // Hold returns the position of the question. WriteHtml then moves pos to the last element
        // it has used and raises questionNumber by one, and the tests check both. Without an
        // answer file the page itself receives the answer key.
        pos = run.Hold({&question, &red, &blue, &right, &after});
        start = pos;
        questionNumber = number;
        question.WriteHtml(page.get(), &pos, &questionNumber, run.ctx, questionCount,
            answerFile ? answerFile : page.get());
        return page.bytes();
    }

    cQzQuest question;
    cQzAns red;
    cQzAns blue;
    cQzRight right;
    cFigure after;
    SinkStream page;
    POSITION pos = nullptr;
    POSITION start = nullptr;
    int questionNumber = 0;
};

// In this layout the texts stand in font tags and a one-column answer gets just its number. The 1
// in the ids quizright1, quizcov1 and quizhot1, and in the script calls, is the question number,
// which ties the cover to the answer it hides. The noscript part repeats the answer in plain
// sight.
const std::string kTableOneColumn =
    "<table ><tr><td style=\"vertical-align:top\"><img src=\"../images/q.png\" alt=\"\"/>\n"
    "</td><td colspan=\"1\" ><f>Which colour?\n<br/>\n</f></td></tr>"
    "<tr><td></td>\n<td ><f>1. <span class=\"quizans1\">Red</span></f></td></tr>"
    "<tr><td></td>\n<td ><f>2. <span class=\"quizans1\">Blue</span></f></td></tr>"
    "<tr></tr></table>\n"
    "<table class=\"quizright\"><tr><td class=\"quizright\">"
    "<div><div class=\"quizright\" onMouseOut=\"hideStyle(1);\" id=\"quizright1\" style=\"display:none;\">\n"
    "<f>Red</f></div>\n"
    "<div class=\"quizcover\" id=\"quizcov1\" onClick=\"showStyle(1)\" onKeyDown=\"return quizKey(event, 1)\" "
    "tabindex=\"0\" role=\"button\">\n"
    "  <div class=\"quizhot\" id=\"quizhot1\"  onMouseOver=\"showStyle(1)\"></div>\n"
    "    <img src=\"../images/qzcov0.png\" title=\"Point here to see the answer\" alt=\"\"> "
    "<span class=\"quizcap\">Point here to see the answer</span>\n"
    "  </div>\n  </div>\n"
    "</div>\n"
    "<noscript>\n<f>    <b>Answer: Red</b>\n</f></noscript></td></tr></table>\n<br/>";

// Here the texts stand in classed spans, and each answer carries both a number and a letter: Blue
// is written with "2. " and "B. ". The cover block has the same form as in the table layout,
// without the font tags.
const std::string kClassOneColumn =
    "<table class=\"quiztable\"><tr><td><span class=\"quizimg\"><img src=\"../images/q.png\" alt=\"\"/>\n"
    "</span></td><td colspan=\"1\" ><span class=\"quizq\"><span class=\"quizquest\">Which colour?\n"
    "</span></span></td></tr>"
    "<tr><td></td>\n<td ><span class=\"quizanum1\">1. </span><span class=\"quizalet1\">A. </span>"
    "<span class=\"quizans1\">Red</span></td></tr>"
    "<tr><td></td>\n<td ><span class=\"quizanum1\">2. </span><span class=\"quizalet1\">B. </span>"
    "<span class=\"quizans1\">Blue</span></td></tr>"
    "<tr></tr></table>\n"
    "<table class=\"quizright\"><tr><td class=\"quizright\">"
    "<div><div class=\"quizright\" onMouseOut=\"hideStyle(1);\" id=\"quizright1\" style=\"display:none;\">\n"
    "Red</div>\n"
    "<div class=\"quizcover\" id=\"quizcov1\" onClick=\"showStyle(1)\" onKeyDown=\"return quizKey(event, 1)\" "
    "tabindex=\"0\" role=\"button\">\n"
    "  <div class=\"quizhot\" id=\"quizhot1\"  onMouseOver=\"showStyle(1)\"></div>\n"
    "    <img src=\"../images/qzcov0.png\" title=\"Point here to see the answer\" alt=\"\"> "
    "<span class=\"quizcap\">Point here to see the answer</span>\n"
    "  </div>\n  </div>\n"
    "</div>\n"
    "<noscript>\n<span class=\"noscriptquiz\">    <b>Answer: Red</b>\n</span></noscript></td></tr></table>\n<br/>";

TEST_F(QuizWriter, OneQuestionQuizInEachLayout)
{
    MakeOneColumnQuestion();
    const std::pair<ActivityLayout, const std::string*> cases[] = {
        {ActivityLayout::Table, &kTableOneColumn},
        {ActivityLayout::Class, &kClassOneColumn},
        // The quiz has no division form of its own.
        {ActivityLayout::Division, &kClassOneColumn},
    };
    // Each layout gets its own run and sink, and the question number goes back to 0. Otherwise the
    // second round would write question 2 and all the ids in the expected text would differ.
    for (const auto& [layout, expected] : cases) {
        SCOPED_TRACE(ActivityLayoutName(layout));
        ActivityRun run(layout);
        SinkStream sink;
        pos = run.Hold({&question, &red, &blue, &right, &after});
        questionNumber = 0;
        question.WriteHtml(sink.get(), &pos, &questionNumber, run.ctx, 1, sink.get());
        EXPECT_EQ(*expected, sink.bytes());
        EXPECT_EQ(1, questionNumber);
        // The walk stops before the figure, on the right answer.
        EXPECT_EQ(&right, run.list.GetAt(pos));
    }
}

// The question's flag sets the column span of 2 and the cell spacing, and the answer's flag adds
// the second cell. The left cell is numbered and the right one lettered. The list ends with the
// answer, so pos stays on it.
TEST_F(QuizWriter, TwoColumnAnswerInTableLayout)
{
    question.szText = u"Capital?";
    question.iTwoColumns = 1;
    red.szText = u"Paris";
    red.szText2 = u"France";
    red.iTwoColumns = 1;
    ActivityRun run(ActivityLayout::Table);
    pos = run.Hold({&question, &red});
    question.WriteHtml(page.get(), &pos, &questionNumber, run.ctx, 1, page.get());
    EXPECT_EQ("<table  cellspacing=\"6\"><tr><td style=\"vertical-align:top\"><img src=\"../images/q.png\" alt=\"\"/>\n"
              "</td><td colspan=\"2\" ><f>Capital?<br/>\n</f></td></tr>"
              "<tr><td></td>\n<td><f>1. <span class=\"quizans1\">Paris</span></f></td>"
              "<td ><f>A. <span class=\"quizans2\">France</span></f></td></tr>",
        page.bytes());
    EXPECT_EQ(&red, run.list.GetAt(pos));
}

// Both cells carry a number and a letter, but in mirrored order: "1. A. Paris" on the left and "A.
// 1. France" on the right. The classes end in 1 or 2 after the column.
TEST_F(QuizWriter, TwoColumnAnswerInClassLayout)
{
    question.szText = u"Capital?";
    question.iTwoColumns = 1;
    red.szText = u"Paris";
    red.szText2 = u"France";
    red.iTwoColumns = 1;
    ActivityRun run(ActivityLayout::Class);
    pos = run.Hold({&question, &red});
    question.WriteHtml(page.get(), &pos, &questionNumber, run.ctx, 1, page.get());
    EXPECT_EQ("<table class=\"quiztable\"><tr><td><span class=\"quizimg\"><img src=\"../images/q.png\" alt=\"\"/>\n"
              "</span></td><td colspan=\"2\" ><span class=\"quizq\"><span class=\"quizquest\">Capital?"
              "</span></span></td></tr>"
              "<tr><td></td>\n<td><span class=\"quizanum1\">1. </span><span class=\"quizalet1\">A. </span>"
              "<span class=\"quizans1\">Paris</span></td>"
              "<td ><span class=\"quizalet2\">A. </span><span class=\"quizanum2\">1. </span>"
              "<span class=\"quizans2\">France</span></td></tr>",
        page.bytes());
}

// The number is raised whether or not it is shown: from 2 to 3 in all three cases. With a count of
// 1 it is left out of the heading, and with 2 it is written as "3 " before the text.
TEST_F(QuizWriter, QuestionNumberShowsOnlyWithSeveralQuestions)
{
    question.szText = u"Q";
    struct Case {
        ActivityLayout layout;
        int count;
        const char* head;
    };
    const Case cases[] = {
        {ActivityLayout::Table, 1, "<f>Q<br/>\n</f>"},
        {ActivityLayout::Table, 2, "<f><b>3 </b>Q<br/>\n</f>"},
        {ActivityLayout::Class, 2,
            "<span class=\"quizq\"><span class=\"quiznum\">3 </span><span class=\"quizquest\">Q</span></span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        ActivityRun run(c.layout);
        SinkStream sink;
        int number = 2;
        POSITION at = run.Hold({&question});
        question.WriteHtml(sink.get(), &at, &number, run.ctx, c.count, sink.get());
        EXPECT_EQ(3, number);
        EXPECT_NE(std::string::npos, sink.bytes().find(c.head)) << sink.bytes();
        // Nothing follows: the position stays on the question.
        EXPECT_EQ(&question, run.list.GetAt(at));
    }
}

// A blank line in the text starts a paragraph: "<p>" on an HTML page, "<br/><br/>" on an XML page.
// Inside a script no markup may be added, so the blank line there is simply dropped and
// "a\r\n\r\nb" becomes "a\nb".
TEST_F(QuizWriter, QuestionParagraphsFollowThePageKind)
{
    question.szText = u"One\r\n\r\nTwo<script>a\r\n\r\nb</script>";
    for (bool xml : {false, true}) {
        ActivityRun run(ActivityLayout::Class);
        if (xml)
            run.MakeXmlPages();
        SinkStream sink;
        int number = 0;
        POSITION at = run.Hold({&question});
        question.WriteHtml(sink.get(), &at, &number, run.ctx, 1, sink.get());
        const std::string text = xml ? "One\n<br/><br/>Two<script>a\nb</script>" : "One\n<p>Two<script>a\nb</script>";
        EXPECT_NE(std::string::npos, sink.bytes().find("quizquest\">" + text + "</span>")) << sink.bytes();
    }
}

TEST_F(QuizWriter, PrintableVersionWritesTheAnswerKeyToTheAnswerFile)
{
    MakeOneColumnQuestion();
    ActivityRun run(ActivityLayout::Table);
    run.MakePrintable(false);
    SinkStream answers;
    // The running number is 4, so the key is for question 5 and begins "5 Answer: Red". It bears
    // the number even though the question itself shows none in a quiz of one. The page gets
    // neither cover nor script, and its picture path lacks the "../".
    const std::string written = Write(run, 1, 4, answers.get());
    EXPECT_EQ("<table ><tr><td style=\"vertical-align:top\"><img src=\"images/q.png\"  alt=\"\"/>\n"
              "</td><td colspan=\"1\" ><f>Which colour?\n<br/>\n</f></td></tr>"
              "<tr><td></td>\n<td ><f>1. <span class=\"quizans1\">Red</span></f></td></tr>"
              "<tr><td></td>\n<td ><f>2. <span class=\"quizans1\">Blue</span></f></td></tr>"
              "<tr></tr></table>\n",
        written);
    EXPECT_EQ("<table class=\"quizright\"><tr><td class=\"quizright\">5 Answer: Red<br/>\n"
              "<noscript>\n<f>    <b>Answer: Red</b>\n</f></noscript></td></tr></table>\n<br/>",
        answers.bytes());
}

TEST_F(QuizWriter, AnswerPlacementZeroLeavesTheAnswersOut)
{
    MakeOneColumnQuestion();
    ActivityRun run(ActivityLayout::Class);
    run.MakePrintable(true);
    // Option 3 places the answers, and 0 leaves them out of both files. The table is still closed,
    // and the walk still passes over the right answer, so the caller does not meet it again as the
    // next element.
    run.printable.iOptions[3] = 0;
    SinkStream answers;
    const std::string written = Write(run, 1, 0, answers.get());
    // The closing text is 18 characters long: 4 + 5 + 8 for the tags and one for the line feed.
    // Comparing the end of the page shows that nothing follows it.
    EXPECT_EQ("<tr></tr></table>\n", written.substr(written.size() - 18));
    EXPECT_EQ("", answers.bytes());
    EXPECT_EQ(&right, run.list.GetAt(pos));

    // The placement counts in the printable version only.
    ActivityRun screen(ActivityLayout::Class);
    // The same option is set and handed to the context, but the run is not made printable. The
    // full page with its cover must come out, which shows that the setting alone does not decide.
    screen.printable.iOptions[3] = 0;
    screen.ctx.printable = &screen.printable;
    SinkStream page2;
    POSITION at = screen.Hold({&question, &red, &blue, &right});
    int number = 0;
    question.WriteHtml(page2.get(), &at, &number, screen.ctx, 1, page2.get());
    EXPECT_EQ(kClassOneColumn, page2.bytes());
}

TEST_F(QuizWriter, WalkConsumesAnswersAndRightAnswersUpToAnotherElement)
{
    // Two right answers in a row both belong to the question; the next
    // question stops the walk.
    cQzRight second;
    second.szText = u"Again";
    cQzQuest next;
    ActivityRun run(ActivityLayout::Class);
    pos = run.Hold({&question, &red, &right, &second, &next});
    question.WriteHtml(page.get(), &pos, &questionNumber, run.ctx, 2, page.get());
    // pos rests on the last element used, not on the next question, so that a caller stepping on
    // from it reaches that question. Had pos moved further, the question would be skipped.
    EXPECT_EQ(&second, run.list.GetAt(pos));
    const std::string html = page.bytes();
    EXPECT_NE(std::string::npos, html.find("Again"));
    // Only Red takes a letter. The second right answer is written as an answer text and must not
    // be counted as choice B.
    EXPECT_EQ(std::string::npos, html.find("B. "));
}

TEST_F(QuizWriter, CoverTextsAreEscaped)
{
    // The lookup gives a text with quotes and angle brackets for the cover and "x" for any other
    // tag. It ignores its document argument, so the address of a static char is enough for a
    // document.
    SetSiteTextLookup([](CTovrin1Doc*, const CString& tag, CString& text) {
        text = tag == u"*clickforans" ? CString(u"Say \"go\" <now>") : CString(u"x");
        return true;
    });
    MakeOneColumnQuestion();
    ActivityRun run(ActivityLayout::Class);
    static char fakeDoc;
    run.ctx.doc = reinterpret_cast<CTovrin1Doc*>(&fakeDoc);
    // Slot 25 holds the cover picture and takes the place of qzcov0.png. The quote in its name
    // would end the src attribute early, so it must be written as &quot;. The cover text needs the
    // same care twice, in the title attribute and in the visible caption.
    run.graphics.szFile[25] = u"a\"b.png";
    const std::string html = Write(run, 1);
    EXPECT_NE(std::string::npos,
        html.find("<img src=\"../images/a&quot;b.png\" title=\"Say &quot;go&quot; &lt;now&gt;\" alt=\"\"> "
                  "<span class=\"quizcap\">Say &quot;go&quot; &lt;now&gt;</span>"))
        << html;
}

// With two columns the record stores the second column first: "France" goes to szText2 and the
// lines after it to szText. Only the number 1 has this meaning. A 2 is kept in iTwoColumns, but
// the lines are read as for one column.
TEST(cQzAns, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        int columns;
        const char16_t* text;
        const char16_t* text2;
    };
    const Case cases[] = {
        {"one column keeps both lines", "*ELE 192 0\nParis\nFrance\n*ELE 186\n", 0, u"Paris\r\nFrance\r\n", u""},
        {"two columns take the first line", "*ELE 192 1\nFrance\nParis\n*ELE 186\n", 1, u"Paris\r\n", u"France"},
        {"number missing", "*ELE 192\nParis\n", 0, u"Paris\r\n", u""},
        {"other number", "*ELE 192 2\nFrance\nParis\n", 2, u"France\r\nParis\r\n", u""},
        {"two columns, record ends at once", "*ELE 192 1\n*ELE 186\n", 1, u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cQzAns answer;
        answer.ReadText(in.get(), in.line);
        EXPECT_EQ(c.columns, answer.iTwoColumns);
        EXPECT_EQ(CString(c.text), answer.szText);
        EXPECT_EQ(CString(c.text2), answer.szText2);
    }
}

TEST(Quiz, Records)
{
    cQzHead head;
    head.szTitle = u"Colours";
    head.szText = u"Pick one.\r\n";
    cQzHead untitled;
    cQzQuest question;
    question.szText = u"Which?";
    question.iTwoColumns = 1;
    cQzAns one;
    one.szText = u"Red";
    cQzAns two;
    two.iTwoColumns = 1;
    two.szText = u"Paris";
    two.szText2 = u"France";
    cQzRight right;
    right.szText = u"Red";

    EXPECT_EQ("*ELE 180\nColours\nPick one.\n", Record(head));
    // The title line is written even when it is empty. Without it the first line of the
    // introduction would be read back as the title.
    EXPECT_EQ("*ELE 180\n\n", Record(untitled));
    EXPECT_EQ("*ELE 183 1\nWhich?\n", Record(question));
    EXPECT_EQ("*ELE 192 0\nRed\n", Record(one));
    EXPECT_EQ("*ELE 192 1\nFrance\nParis\n", Record(two));
    EXPECT_EQ("*ELE 186\nRed\n", Record(right));
}

// The title has one line of the record, so a line break inside it is written as a blank. If it
// were kept, "lines" would come back as the start of szText.
TEST(Quiz, OneLineTextsStayOnTheirLine)
{
    cQzHead head;
    head.szTitle = u"Two\r\nlines";
    head.szText = u"Intro";
    RecordStream in(Record(head));
    cQzHead read;
    read.ReadText(in.get(), in.line);
    EXPECT_EQ(CString(u"Two lines"), read.szTitle);
    EXPECT_EQ(CString(u"Intro\r\n"), read.szText);
}

TEST(Quiz, PlainTexts)
{
    SetSiteTextLookup(nullptr);
    cQzHead head;
    head.szTitle = u"Colours";
    cQzHead introduced;
    introduced.szTitle = u"Colours";
    introduced.szText = u"Pick.";
    cQzQuest question;
    question.szText = u"Which?";
    cQzAns twoColumns;
    twoColumns.iTwoColumns = 1;
    twoColumns.szText = u"a\nb";
    twoColumns.szText2 = u"c\n";
    cQzAns oneColumn;
    oneColumn.szText = u"a\nb";
    oneColumn.szText2 = u"ignored";
    cQzRight right;
    right.szText = u"Red";

    const CString quiz = Res(14450);
    const CString answer = Res(950);
    // An answer is put on one line, so its inner breaks vanish: "a\nb" becomes "ab". The second
    // column follows after " |" only when iTwoColumns is set, and the text left in
    // oneColumn.szText2 does not show.
    const std::pair<cElem*, CString> cases[] = {
        {&head, quiz + u": Colours\n\n"},
        {&introduced, quiz + u": Colours\n\nPick.\n"},
        {&question, u" Which?\n"},
        {&twoColumns, u"ab |c\n"},
        {&oneColumn, u"ab\n"},
        {&right, u"  " + answer + u":\tRed\n"},
    };
    for (const auto& [elem, expected] : cases) {
        CString out;
        elem->GetPlainText(3, &out, nullptr);
        EXPECT_EQ(expected, out);
    }
}

TEST(Quiz, LabelsFromSiteTexts)
{
    // The lookup returns the tag itself in brackets, so the expected texts show which tag each
    // element asks for: *quiz for the heading and *quizans for the right answer.
    SetSiteTextLookup([](CTovrin1Doc*, const CString& tag, CString& text) {
        text = CString(u"[") + tag + u"]";
        return true;
    });
    static char fakeDoc;
    auto* doc = reinterpret_cast<CTovrin1Doc*>(&fakeDoc);
    cQzHead head;
    head.szTitle = u"T";
    cQzRight right;
    right.szText = u"R";
    CString out;
    head.GetPlainText(0, &out, doc);
    EXPECT_EQ(CString(u"[*quiz]: T\n\n"), out);
    right.GetPlainText(0, &out, doc);
    EXPECT_EQ(CString(u"  [*quizans]:\tR\n"), out);
    // This test has no fixture to clear the shared lookup, so it has to do so itself. The checks
    // above do not end the test when they fail, so this line is still reached.
    SetSiteTextLookup(nullptr);
}

class QuizPasses : public WithResources {};

TEST_F(QuizPasses, CaptionsAndFields)
{
    cQzHead head;
    head.szTitle = u"A quiz title of exactly forty-five letters!!";
    // The literal has 44 letters and the added x makes 45. That is over the 40 a caption takes, so
    // the second caption shows the first 40 and "...". Two texts are shown although szText is
    // empty.
    head.szTitle += u"x";
    ASSERT_EQ(45, head.szTitle.GetLength());
    ScriptedPassDlg dlg;
    EXPECT_EQ(TEXTPASS_DONE, head.SpellCheck(&dlg, nullptr, u"2.1 "));
    ASSERT_EQ(2u, dlg.shown.size());
    EXPECT_EQ(u"2.1 " + Res(171), dlg.shown[0].caption);
    EXPECT_EQ(CString(u"2.1 ") + head.szTitle.Left(40) + u"...", dlg.shown[1].caption);

    cQzAns answer;
    answer.iTwoColumns = 1;
    answer.szText = u"left";
    answer.szText2 = u"right";
    // The replies are used in the order of the fields, left column first, so each must land in its
    // own text. A swap would put RIGHT into szText.
    ScriptedPassDlg edit({{1, CString(u"LEFT")}, {1, CString(u"RIGHT")}});
    EXPECT_EQ(TEXTPASS_DONE, answer.EditText(&edit, nullptr, u"p "));
    ASSERT_EQ(2u, edit.shown.size());
    EXPECT_EQ(u"p " + Res(14470), edit.shown[1].caption);
    EXPECT_EQ(CString(u"right"), edit.shown[1].text);
    EXPECT_EQ(CString(u"RIGHT"), answer.szText2);
    EXPECT_EQ(CString(u"LEFT"), answer.szText);

    // szText2 still holds RIGHT, but with one column it is not offered. The field list below
    // relies on this line too, as it expects a single label for this answer.
    answer.iTwoColumns = 0;
    ScriptedPassDlg oneColumn;
    answer.SpellCheck(&oneColumn, nullptr, u"");
    EXPECT_EQ(1u, oneColumn.shown.size());

    struct FieldCase {
        cElem* elem;
        std::vector<UINT> labels;
    };
    cQzQuest question;
    cQzRight right;
    // Both texts are empty here and both fields are still listed: the column flag decides which
    // fields there are, not their content.
    cQzAns twoColumns;
    twoColumns.iTwoColumns = 1;
    const FieldCase fields[] = {
        {&head, {171, 173}},
        {&question, {14785}},
        {&answer, {14725}},
        {&twoColumns, {14725, 14786}},
        {&right, {950}},
    };
    for (const FieldCase& c : fields) {
        cTextFieldArray got;
        EXPECT_TRUE(c.elem->GetTextFields(got));
        std::vector<UINT> labels;
        for (const cTextField& field : got)
            labels.push_back(field.labelId);
        EXPECT_EQ(c.labels, labels);
    }
}

TEST_F(QuizPasses, CancelStopsThePass)
{
    cQzHead head;
    head.szTitle = u"T";
    head.szText = u"I";
    // The reply cancels and carries a text as well. The text must be thrown away, so the title
    // stays "T", and the introduction is not shown any more.
    ScriptedPassDlg dlg({{2, CString(u"changed")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, head.EditText(&dlg, nullptr, u""));
    EXPECT_EQ(1u, dlg.shown.size());
    EXPECT_EQ(CString(u"T"), head.szTitle);

    cQzQuest question;
    question.szText = u"Q";
    ScriptedPassDlg spell;
    EXPECT_EQ(TEXTPASS_DONE, question.SpellCheck(&spell, nullptr, u"1 "));
    EXPECT_EQ(u"1 " + Res(600), spell.shown[0].caption);
}

} // namespace
