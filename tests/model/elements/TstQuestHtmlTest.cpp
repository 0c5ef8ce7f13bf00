// The test question writer: the row frame around every question, the
// answer markup of the choice, true-or-false and typed kinds, the printable
// answer key and feedback, hints, and the copy into a server-side test file.

#include "TstQuestHtmlKit.h"

#include "model/elements/ElemType.h"

#include <gmock/gmock.h>

using namespace elemtest;
using namespace contenttest;
using namespace questtest;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// Page output is compared as UTF-8 bytes, so the resource texts expected in it are converted the
// same way.
std::string Utf8(UINT id)
{
    return Res(id).ToUtf8();
}

class TstQuestHtmlTest : public WithResources {};

// Compares complete output, so a change anywhere in the row frame or the answers shows up. It also
// proves that the page never marks the right answer, although Blue is set as right.
TEST_F(TstQuestHtmlTest, MultipleChoiceInBothLayouts)
{
    // An empty html means that only the question number is checked for that case.
    struct Case {
        const char* name;
        Layout layout;
        int index;
        int count;
        std::string html;
    };
    // A question alone on its page has no number, while the first of two shows "1. ". Names count
    // from 1: index 1 gives test2, ans2 and the ids q2a1 and q2a2.
    const Case cases[] = {
        {"table layout, the only question", Layout::Table, 0, 1,
            " <tr id=\"test1\">\n   <td style=\"vertical-align:top;\">\n    <img src=\"../images/q.png\"  alt=\"\"/>\n"
            "  </td>\n  <td><font size=\"2\">Pick one<br/>\n<ul role=\"presentation\" style=\"list-style-type:none\">\n</font>"
            "<li><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"1\" id=\"q1a1\" /><label for=\"q1a1\">"
            "<b>A. </b> Red\n</label></li>\n"
            "<li><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"2\" id=\"q1a2\" /><label for=\"q1a2\">"
            "<b>B. </b> Blue\n</label></li>\n"
            "</font></ul>\n</td></tr>\n"},
        {"class layout, second of two", Layout::Class, 1, 2,
            "<tr id=\"test2\"><td class=\"testqimg\" ><img src=\"../images/q.png\"  alt=\"\"/>\n</td>\n"
            "<td class=\"testquest\"><span class=\"testq\"><span class=\"testqnum\">2. </span>"
            "<span class=\"testquest\">Pick one\n</span></span>\n<div class=\"testansgrp\">\n"
            "<span class=\"testa\">\n<input type=\"radio\" class=\"radio\" name=\"ans2\" value=\"1\" id=\"q2a1\" />"
            "<label for=\"q2a1\"><span class=\"multchoice\"><span class=\"testanum\">1. </span>"
            "<span class=\"testalet\">A. </span><span class=\"testans\"> Red\n</span></span></label>\n</span>\n"
            "<span class=\"testa\">\n<input type=\"radio\" class=\"radio\" name=\"ans2\" value=\"2\" id=\"q2a2\" />"
            "<label for=\"q2a2\"><span class=\"multchoice\"><span class=\"testanum\">2. </span>"
            "<span class=\"testalet\">B. </span><span class=\"testans\"> Blue\n</span></span></label>\n</span>\n"
            "</div>\n</td></tr>\n"},
        {"table layout, numbered", Layout::Table, 0, 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(c.layout);
        Question q(TSTQ_CHOICE);
        q.Answer(u"Red");
        q.Answer(u"Blue");
        q.Right().iRight = 1;
        TstQuestPage page;
        page.iQuestCount = c.count;
        const std::string html = q.Html(run, page, c.index);
        // The numbered case looks just for the number before the question text; the rest of that
        // layout is covered by the first case.
        if (c.html.empty())
            EXPECT_THAT(html, HasSubstr("<font size=\"2\"><b>1. </b>Pick one<br/>"));
        else
            EXPECT_EQ(c.html, html);
    }
}

// The offset keeps ids and input names distinct when several tests are printed together, while the
// reader still sees each test numbered from 1.
TEST_F(TstQuestHtmlTest, PrintableOffsetNumbersNamesButNotWhatIsShown)
{
    PageRun run(Layout::Class);
    MakePrintable(run);
    Question q(TSTQ_CHOICE);
    q.Answer(u"Red");
    q.Answer(u"Blue");
    q.Right().iRight = 1;
    TstQuestPage page;
    page.iQuestCount = 3;
    // With index 2 the names use 12 + 2 + 1 = 15, but the visible number stays 2 + 1 = 3.
    page.iQuestOffset = 12;
    const std::string html = q.Html(run, page, 2);
    EXPECT_THAT(html, StartsWith("<tr id=\"test15\">"));
    EXPECT_THAT(html, HasSubstr("<span class=\"testq\"><span class=\"testqnum\">3. </span>"));
    EXPECT_THAT(html, HasSubstr("name=\"ans15\" value=\"2\" id=\"q15a2\""));
    // The key uses the visible number, 3, so that it matches the question as printed.
    EXPECT_THAT(html, HasSubstr(Key("3 " + Utf8(14546) + " B<br/>\n")));

    // Outside the printable version the offset is not used.
    PageRun site(Layout::Class);
    // The same page settings, offset included, go to a run that is not printable: the row is named
    // test3, not test15.
    EXPECT_THAT(q.Html(site, page, 2), StartsWith("<tr id=\"test3\">"));
}

// A group of one answer gets a hidden second member, with an id of its own:
// two inputs of one id would leave the answer's label naming either.
TEST_F(TstQuestHtmlTest, SingleAnswerGetsAHiddenPartner)
{
    struct Case {
        const char* name;
        int kind;
        Layout layout;
        std::string hidden;
    };
    // The hidden partner carries value 0, which cannot be taken for the real answer's 1, and the
    // next free id, q1a2.
    const Case cases[] = {
        {"choice, table layout", TSTQ_CHOICE, Layout::Table,
            "<li style=\"display:none\"><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"0\" id=\"q1a2\" "
            "style=\"display:none\" /></li>\n"},
        {"multiple select, table layout", TSTQ_MULTISEL, Layout::Table,
            "<li style=\"display:none\"><input type=\"checkbox\" class=\"checkbox\" name=\"ans1\" value=\"0\" "
            "style=\"display:none;\" id=\"q1a2\" /></li>\n"},
        {"choice, class layout", TSTQ_CHOICE, Layout::Class,
            "</span>\n<input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"0\" id=\"q1a2\" "
            "style=\"display:none\" />"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(c.layout);
        Question q(c.kind);
        q.Answer(u"Only");
        const std::string html = q.Html(run);
        EXPECT_THAT(html, HasSubstr(c.hidden));
        // Searches again from just past the first hit; a second q1a1 anywhere in the output fails
        // the test.
        EXPECT_EQ(std::string::npos, html.find("id=\"q1a1\"", html.find("id=\"q1a1\"") + 1));
    }
}

// Checks the input markup of the remaining simple kinds, with and without the script call that
// remembers an answer.
TEST_F(TstQuestHtmlTest, AnswerMarkupOfTheOtherBasicKinds)
{
    // rightValue goes into iRight, whose meaning depends on the kind: the right choice for true or
    // false, the greatest length for a text answer.
    struct Case {
        const char* name;
        int kind;
        Layout layout;
        int memory;
        int rightValue;
        int param;
        std::string markup;
    };
    // A text length of 0 falls back to maxlength 50, and 20 is used as given. Length 80 with param
    // 1 turns the input into a text area. Remembered answers call SetTstCookie on click, or on
    // leaving the field for typed text.
    const Case cases[] = {
        {"true or false, remembered", TSTQ_TRUEFALSE, Layout::Table, 1, 1, 0,
            "<li><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"1\" id=\"q1a1\"  "
            "OnClick=\"SetTstCookie(1, 1,1)\"/><label for=\"q1a1\"> True\n</label></li>\n"
            "<li><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"0\" id=\"q1a2\" "
            "OnClick=\"SetTstCookie(1, 1,0)\"/><label for=\"q1a2\"> False\n</label></li>\n"},
        {"true or false in classes", TSTQ_TRUEFALSE, Layout::Class, 0, 1, 0,
            "<div class=\"testansgrp\">\n<span class=\"testa\">\n<input type=\"radio\" class=\"radio\" name=\"ans1\" "
            "value=\"1\" id=\"q1a1\" /><label for=\"q1a1\"><span class=\"testans\"><span class=\"truefalse\"> True\n"
            "</span></span></label>\n</span>\n<span class=\"testa\">\n<input type=\"radio\" class=\"radio\" name=\"ans1\" "
            "value=\"0\" id=\"q1a2\"/><label for=\"q1a2\"><span class=\"testans\"><span class=\"truefalse\"> False\n"
            "</span></span></label>\n</span>\n"},
        {"text answer without a length", TSTQ_TEXT, Layout::Table, 0, 0, 0,
            "<input type=\"text\" class=\"text\" name=\"ans1\" value=\"\" size=\"30\" maxlength=\"50\" id=\"q1a1\"\n"
            "/><br/>\n"},
        {"text answer, remembered", TSTQ_TEXT, Layout::Class, 1, 20, 0,
            "<div class=\"testansgrp\">\n<span class=\"testa\"><span class=\"testans\"><span class=\"textfill\">"
            "<input type=\"text\" class=\"text\" name=\"ans1\" value=\"\" size=\"30\" maxlength=\"20\" id=\"q1a1\"\n"
            " OnBlur=\"SetTstCookie(1, 2, document.test.ans1.value)\"/></span></span>\n</span>"},
        {"long unscored text answer", TSTQ_TEXT, Layout::Table, 0, 80, 1,
            "<textarea name=\"ans1\" value=\"\" rows=\"5\" cols=\"50\" maxlength=\"80\" id=\"q1a1\"></textarea>\n"
            "<br/>\n"},
        {"numeric answer", TSTQ_NUMBER, Layout::Class, 0, 0, 0,
            "<div class=\"testansgrp\">\n<span class=\"testa\"><span class=\"testans\"><span class=\"numfill\">"
            "<input type=\"text\" class=\"text\" name=\"ans1\" value=\"\" size=\"20\" id=\"q1a1\" /><br/>\n"
            "</span></span>\n</span>"},
        {"multiple select, remembered", TSTQ_MULTISEL, Layout::Class, 1, 0, 0,
            "<span class=\"testa\">\n<input type=\"checkbox\" class=\"checkbox\" name=\"ans1\" value=\"1\" id=\"q1a1\"  "
            "OnClick=\"SetTstCookie(1, 4, GetChoices(1))\"/><label for=\"q1a1\"><span class=\"multsel\">"
            "<span class=\"testanum\">1. </span><span class=\"testalet\">A. </span><span class=\"testans\"> Red\n</span>"
            "</span></label>\n</span>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(c.layout);
        Question q(c.kind);
        // Every kind gets the same two answers; among these fragments only the multiple select one
        // shows an answer text.
        q.Answer(u"Red");
        q.Answer(u"Blue");
        auto& right = q.Right();
        right.iRight = c.rightValue;
        right.iParam = c.param;
        TstQuestPage page;
        // Answer memory is a page setting, not one of the question's, so it is passed with the
        // page.
        page.iAnswerMemory = c.memory;
        EXPECT_THAT(q.Html(run, page), HasSubstr(c.markup));
    }
}

// A survey brings the text area through the page setting, without the iParam that the earlier text
// area case needed.
TEST_F(TstQuestHtmlTest, SurveyGetsATextAreaForLongAnswers)
{
    PageRun run(Layout::Table);
    Question q(TSTQ_TEXT);
    q.Right().iRight = 50;
    TstQuestPage page;
    page.iSurvey = 2;
    EXPECT_THAT(q.Html(run, page), HasSubstr("<textarea name=\"ans1\""));
}

// The key line starts with the question number and the label, followed by the answer in the form
// natural to each kind.
TEST_F(TstQuestHtmlTest, PrintableAnswerKeys)
{
    const std::string label = Utf8(14546);
    // The rule fills in only the fields of the right element that its kind reads.
    struct Case {
        const char* name;
        int kind;
        std::function<void(cTstRight&)> rule;
        std::string line;
    };
    // Index 1 becomes the letter B, and 0 in true or false becomes "False". The picture path loses
    // its leading "../". A number is printed as a range with six decimals even when both limits
    // are equal. The letters of a multiple select are copied as stored: "AC" appears although
    // there are only two answers.
    const Case cases[] = {
        {"choice", TSTQ_CHOICE, [](cTstRight& r) { r.iRight = 1; }, "1 " + label + " B<br/>\n"},
        {"true or false", TSTQ_TRUEFALSE, [](cTstRight& r) { r.iRight = 0; }, "1 " + label + " False<br/>\n"},
        {"text with a picture", TSTQ_TEXT, [](cTstRight& r) { r.szRight = u"yes <img src=\"../graphics/a.png\">"; },
            "1 " + label + " yes <img src=\"graphics/a.png\"><br/>\n"},
        {"one exact number", TSTQ_NUMBER,
            [](cTstRight& r) {
                r.dLow = 2.5;
                r.dHigh = 2.5;
            },
            "1 " + label + " 2.500000 - 2.500000<br/>\n"},
        {"multiple select", TSTQ_MULTISEL, [](cTstRight& r) { r.szRight = u"AC"; }, "1 " + label + " AC<br/>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(Layout::Class);
        MakePrintable(run);
        Question q(c.kind);
        q.Answer(u"Red");
        q.Answer(u"Blue");
        // The right element is added after the answers, and the rule changes it in place before
        // the page is written.
        c.rule(q.Right());
        EXPECT_THAT(q.Html(run), HasSubstr(Key(c.line)));
    }
}

// The key needs two things: a printable run and its option for keys. One question is written under
// both settings, and each lacks one of the two, so neither output may contain the key's class.
TEST_F(TstQuestHtmlTest, KeyOnlyWhenThePrintableSettingsAskForIt)
{
    Question q(TSTQ_CHOICE);
    q.Answer(u"Red");
    q.Right();
    PageRun site(Layout::Class);
    EXPECT_THAT(q.Html(site), Not(HasSubstr("quizright")));
    PageRun print(Layout::Class);
    MakePrintable(print);
    // Everything else stays as MakePrintable set it, so the missing key can only come from this
    // option.
    print.printable.iOptions[3] = 0;
    EXPECT_THAT(q.Html(print), Not(HasSubstr("quizright")));
}

// Covers the three places printed feedback can take: a table for the whole question, lines beside
// each answer, and the table again for a kind that has no feedback per answer.
TEST_F(TstQuestHtmlTest, PrintableFeedback)
{
    const std::string right = Utf8(23900);
    const std::string wrong = Utf8(23901);
    const std::string perAnswer = Utf8(23902);
    const std::string second = Utf8(25316);

    // Per question: a table after the answers.
    {
        PageRun run(Layout::Class);
        MakePrintable(run);
        Question q(TSTQ_TEXT);
        q.Right();
        // Here the second argument tells the outcomes apart: 1 is shown under the label for right,
        // 0 under the one for wrong.
        q.Feedback(u"Well done", 1);
        q.Feedback(u"Try again", 0);
        // Mode 1 is feedback per question; mode 2, used below, is per answer.
        q.head.iFeedback = 1;
        EXPECT_THAT(q.Html(run), HasSubstr("<table class=\"tstfdb\"><tr><td class=\"tstfdb\">" + right
                                      + "  Well done\n</td></tr>\n<tr><td class=\"tstfdb\">" + wrong
                                      + "  Try again\n</td></tr>\n</table>\n"));
    }
    // Per answer: beside each choice, the second text of a multiple select
    // with it; no table.
    {
        PageRun run(Layout::Table);
        MakePrintable(run);
        Question q(TSTQ_MULTISEL);
        q.Answer(u"Red");
        q.Answer(u"Blue");
        q.Right();
        // Feedback is matched to answers by order. The first text goes to Red, the one marked 3 is
        // a second text for that same answer, and the next 0 moves on to Blue.
        q.Feedback(u"Red is warm", 0);
        q.Feedback(u"and bright", 3);
        q.Feedback(u"Blue is cold", 0);
        q.head.iFeedback = 2;
        const std::string html = q.Html(run);
        // Both texts of Red stand inside its list item, before the item of Blue begins.
        EXPECT_THAT(html, HasSubstr("<b>A. </b> Red\n</label><br/><span class=\"tstfdb\">" + perAnswer
                              + "  Red is warm\n</span>\n<br/><span class=\"tstfdb\">" + second
                              + "  and bright\n</span>\n</li>\n<li><input"));
        EXPECT_THAT(html, HasSubstr("<b>B. </b> Blue\n</label><br/><span class=\"tstfdb\">" + perAnswer
                              + "  Blue is cold\n</span>\n</li>\n"));
        EXPECT_THAT(html, Not(HasSubstr("<table class=\"tstfdb\">")));
    }
    // Per answer mode, a kind without per-answer feedback: the table.
    {
        PageRun run(Layout::Class);
        MakePrintable(run);
        Question q(TSTQ_TRUEFALSE);
        // True or false has no answer elements to attach a text to, so mode 2 must still print it
        // and not lose it.
        q.Right();
        q.Feedback(u"Yes", 1);
        q.head.iFeedback = 2;
        EXPECT_THAT(q.Html(run), HasSubstr("<table class=\"tstfdb\"><tr><td class=\"tstfdb\">" + right + "  Yes\n"));
    }
}

// A question owns the elements after it up to the next question. The writer moves the caller's
// position along that run, and the caller continues from where it was left.
TEST_F(TstQuestHtmlTest, RunEndsAtTheNextQuestionAndSkipsOtherElements)
{
    PageRun run(Layout::Table);
    Question q(TSTQ_CHOICE);
    q.Answer(u"Red");
    // An element of another type between two answers must be stepped over without ending the run,
    // so Blue still belongs to the question.
    q.Own<cElem>().iType = LINK;
    q.Answer(u"Blue");
    q.Right();
    // The next question ends the run, and the answer added after it belongs to that one.
    auto& next = q.Own<cTstQuest>();
    q.Answer(u"Not mine");
    const std::string html = q.Html(run);
    EXPECT_THAT(html, HasSubstr(" Blue\n"));
    EXPECT_THAT(html, Not(HasSubstr("Not mine")));
    // The position must rest on the next question itself. One step further and the caller would
    // skip it.
    EXPECT_EQ(&next, q.list.GetAt(q.position));

    // A question without answers stops there too; at the end of the list the
    // position is null.
    Question bare(TSTQ_CHOICE);
    auto& following = bare.Own<cTstQuest>();
    bare.Html(run);
    EXPECT_EQ(&following, bare.list.GetAt(bare.position));
    Question last(TSTQ_CHOICE);
    last.Answer(u"Red");
    last.Html(run);
    EXPECT_EQ(nullptr, last.position);
}

// A hint is written after the answers and before the row closes, as a clickable text followed by
// the hint itself; both ids carry the question number.
TEST_F(TstQuestHtmlTest, HintOnlyWhenSwitchedOn)
{
    PageRun run(Layout::Class);
    Question on(TSTQ_TRUEFALSE);
    on.Right();
    // szShow replaces the text that the reader clicks on to see the hint.
    on.Hint(u"Think twice").szShow = u"Psst";
    EXPECT_THAT(on.Html(run), EndsWith("</div>\n<span class=\"hintReset\" id=\"hintReset1\" "
                                       "onclick=\"javascript:clickHint(1);\">Psst</span><span class=\"hint\" "
                                       "id=\"hint1\">Think twice</span>\n</td></tr>\n"));
    Question off(TSTQ_TRUEFALSE);
    off.Right();
    // The second argument switches the hint off, and then no part of its markup may appear,
    // neither the clickable text nor the hint.
    off.Hint(u"Think twice", 1);
    EXPECT_THAT(off.Html(run), Not(HasSubstr("hint")));
}

// While writing the page the writer can also copy the question into a server-side test file. That
// depends on iSst, iReportMode and iOffServer together; the page itself is written in every case.
TEST_F(TstQuestHtmlTest, ServerCopyOfTheQuestionAndItsElements)
{
    struct Case {
        const char* name;
        int sst;
        int report;
        int offServer;
        bool copied;
    };
    // An iSst of 1 or 2 allows the copy and 0 rules it out. Report mode 3 still allows it but 1
    // does not, and iOffServer 1 stops it even when the other two settings would allow it.
    const Case cases[] = {
        {"own test server", 1, 0, 0, true},
        {"server grades, reported to the own server", 2, 3, 0, true},
        {"no server-side testing", 0, 0, 0, false},
        {"reported to a learning-management system", 1, 1, 0, false},
        {"test kept off the server", 1, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(Layout::Class);
        Question q(TSTQ_CHOICE);
        q.quest.szPicture = u"p.png";
        // The question's own picture height differs from the reserved 90 set below, so the copy
        // shows which of the two was used.
        q.quest.iPicHeight = 50;
        q.Answer(u"Red");
        q.Right().iRight = 0;
        q.Feedback(u"Nice", 1);
        q.Hint(u"Switched off", 1);
        SinkStream server;
        TstQuestPage page;
        cTstHead head;
        head.iFeedback = 1;  // the per-question setting uses the right text
        page.head = &head;
        page.serverFile = server.get();
        page.iSst = c.sst;
        page.iReportMode = c.report;
        page.iOffServer = c.offServer;
        page.iReservedHeight = 90;
        {
            // The scope ends with this block, so the encoding is restored before the server bytes
            // are compared.
            EncodingScope ansi(ENC_ANSI);
            const std::string html = q.Html(run, page);
            EXPECT_THAT(html, HasSubstr(" Red\n"));
        }
        const std::string copy = server.bytes();
        // A case without a copy must leave the stream completely empty, without even a header.
        if (!c.copied) {
            EXPECT_EQ("", copy);
            continue;
        }
        // The copy lists the question, its picture, the answer, the right index and the feedback
        // in list order. The picture line has the reserved height 90 in place of 50, and the hint
        // that is switched off is left out.
        EXPECT_EQ("*ELE 248 0 0 0 0\nPick one\n*IMAGE -1 90 0 0\np.png\n*ELE 254 -1 -1 -1 -1 0\nRed\n*ELE 251 0 0 1\n0\n"
                  "*ELE 252 1\nNice\n",
            copy);
        // The reserved height is for the copy only. The question must keep its 50, or later output
        // would use the wrong size.
        EXPECT_EQ(50, q.quest.iPicHeight);
    }
}

// The two outputs of one call use different encodings: the page is UTF-16 here while the server
// file is written in single bytes. The output encoding is global, so the writer has to put it back
// after the copy.
TEST_F(TstQuestHtmlTest, ServerCopyLeavesThePageEncoding)
{
    PageRun run(Layout::Class);
    Question q(TSTQ_TRUEFALSE);
    q.Right();
    SinkStream server;
    SinkStream pageFile;
    // WriteHtml is called directly here, so the test fills in the head, the question count and the
    // table state itself.
    TstQuestPage page;
    page.serverFile = server.get();
    page.iSst = 1;
    page.iQuestCount = 1;
    page.head = &q.head;
    page.pTableState = &q.tableState;
    EncodingScope utf16(ENC_UNICODE);
    // The writer starts from this position, so it has to point at the head of the list before the
    // call.
    q.position = q.list.GetHeadPosition();
    TstQuestHtml::WriteHtml(pageFile.get(), &q.position, q.list, 0, q.quest, run.ctx, page);
    EXPECT_EQ(ENC_UNICODE, iOutEncoding);
    // In UTF-16 a zero byte would follow the asterisk, so this prefix can match only if the copy
    // is in single bytes.
    EXPECT_THAT(server.bytes(), StartsWith("*ELE 248"));
    // The first character of the page takes two bytes, "<" and then zero, which is UTF-16 with the
    // low byte first.
    EXPECT_EQ('<', pageFile.bytes()[0]);
    EXPECT_EQ('\0', pageFile.bytes()[1]);
}

// Each kind opens different wrappers in the table layout, so each needs its own closing sequence
// before the shared end of cell and row. No answers are added, which leaves little but the frame
// to compare.
TEST_F(TstQuestHtmlTest, TableLayoutClosesWhatItOpened)
{
    struct Case {
        int kind;
        std::string end;
    };
    const Case cases[] = {
        {TSTQ_CHOICE, "</font></ul>\n</td></tr>\n"},
        {TSTQ_PICCLICK, "</div><!-- class=testansgrp -->\n</font></div>\n</td></tr>\n"},
        {TSTQ_RANKING, "</div></font></div>\n</div>\n</td></tr>\n"},
        {TSTQ_LISTONE, "<div class=\"testansgrp\">\n</div>\n</font></td></tr>\n"},
        {TSTQ_APPLET, "<label for=\"q1a1\">Pick one</label><br/>\n<div style=\"padding-inline-start:40px\">\n</font></font></div>\n</td></tr>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        PageRun run(Layout::Table);
        Question q(c.kind);
        // With no answers present, -1 points at none of them.
        q.Right().iRight = -1;
        EXPECT_THAT(q.Html(run), EndsWith(c.end));
    }
}

} // namespace
