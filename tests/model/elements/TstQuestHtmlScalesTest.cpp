// The test question writer's scales (alone and sharing a table), custom
// script questions and list questions.

#include "TstQuestHtmlKit.h"

#include <gmock/gmock.h>

using namespace elemtest;
using namespace contenttest;
using namespace questtest;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

namespace {

// The fixture adds nothing of its own. Each test builds its own PageRun and Question, so no page
// state passes from one test to the next.
class TstQuestScalesTest : public WithResources {};

// Writes one scale per case with no neighbour to share a table with, and pins the markup of both
// layouts. In the table layout only the end points carry a label in their accessible name: five
// points give "1 Low", "2", "3", "4", "5 High".
TEST_F(TstQuestScalesTest, ScaleOfItsOwn)
{
    // One case pairs a layout with a number of labels; markup is the fragment expected in the
    // output, not the whole page.
    struct Case {
        const char* name;
        Layout layout;
        int labels;
        std::string markup;
    };
    // The heading row has to be as wide as the row of points. With five points the two end labels
    // take one cell each and the filler spans the other three, 1 + 3 + 1 = 5. A third label gets
    // its own cell after those five.
    const Case cases[] = {
        {"two labels, table layout", Layout::Table, 2,
            "<div style=\"padding-inline-start:40px\">\n</font>  <table border=\"1\" width=\"80%\"><tr><td>\n    <table border=\"0\">\n    <tr><td "
            "width=\"50\"><font size=\"2\">Low</font></td>\n<td style=\"width:80%\" colspan=\"3\" "
            "class=\"testansfill\"></td>\n<td width=\"50\"><font size=\"2\">High</font></td>\n    </tr><tr>\n"
            // Each point is named by its number and the label above it.
            "<td width=\"50\"><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"1\" id=\"q1a1\" "
            "aria-label=\"1 Low\" /></td>\n"
            "<td width=\"50\"><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"2\" id=\"q1a2\" "
            "aria-label=\"2\" /></td>\n"
            "<td width=\"50\"><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"3\" id=\"q1a3\" "
            "aria-label=\"3\" /></td>\n"
            "<td width=\"50\"><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"4\" id=\"q1a4\" "
            "aria-label=\"4\" /></td>\n"
            "<td width=\"50\"><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"5\" id=\"q1a5\" "
            "aria-label=\"5 High\" /></td>\n"
            "</tr></table>\n</td></tr></table>\n<br/>\n</font></font></div>\n</td></tr>\n"},
        {"three labels, class layout", Layout::Class, 3,
            "<span class=\"testprefdiv\"><div class=\"testansgrp\">\n  <table class=\"testpref\"><tr><td "
            "class=\"testpref\">\n<span class=\"testans\"><span class=\"testpref0\">Low</span></span></td>\n"
            "<td style=\"width:80%\" colspan=\"3\" class=\"testansfill\"></td>\n<td class=\"testpref\"><span "
            "class=\"testans\"><span class=\"testpref1\">High</span></span>\n</td>\n<td class=\"testpref\"><span "
            "class=\"testans\"><span class=\"testpref2\">No view</span></span></td>\n    </tr><tr>\n"
            "<td class=\"testans\"><input type=\"radio\" class=\"radio\" name=\"ans1\" value=\"1\" id=\"q1a1\" "
            "aria-label=\"1 Low\" /></td>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(c.layout);
        Question q(TSTQ_SCALE);
        // The number of points on the scale, which is separate from the number of labels: 5 gives
        // radio values 1 to 5 whether two or three labels follow.
        q.quest.iCount = 5;
        q.Answer(u"Low");
        q.Answer(u"High");
        // The third label names an extra choice outside the scale and does not become a heading
        // for part of the points.
        if (c.labels == 3)
            q.Answer(u"No view");
        q.Right();
        const std::string html = q.Html(run);
        // The table case is matched at the end of the output, so its closing tags are pinned too.
        // The class fragment stops after the first point and can only be searched for.
        if (c.layout == Layout::Table)
            EXPECT_THAT(html, EndsWith(c.markup));
        else
            EXPECT_THAT(html, HasSubstr(c.markup));
        // The extra choice is recognised by value 0 together with the third label as its name.
        // Comparing the result with the label count checks both directions: present with three
        // labels, absent with two.
        const bool noOpinion = html.find("value=\"0\" id=\"q1a3\" aria-label=\"No view\"") != std::string::npos;
        EXPECT_EQ(c.labels == 3, noOpinion);
    }
}

// Writes three scales in a row as a page would, carrying one table state through the calls. The
// first opens the table and writes the headings, the second adds only its row, and the third adds
// its row and closes the table.
TEST_F(TstQuestScalesTest, ThreeScalesShareOneTable)
{
    for (Layout layout : {Layout::Class, Layout::Table}) {
        SCOPED_TRACE(LayoutName(layout));
        PageRun run(layout);
        int tableState = 7;  // whatever an earlier test left
        std::string html[3];
        for (int i = 0; i < 3; ++i) {
            Question q(TSTQ_SCALE);
            q.quest.iCount = 4;
            // The first scale has option 0 and the followers 1, matching their place in the shared
            // table.
            q.quest.iOption = i > 0 ? 1 : 0;
            q.Answer(u"Low");
            q.Answer(u"High");
            // The state is cleared only before the first scale. The later calls must find what the
            // earlier ones left, so resetting it on each pass would lose the running count.
            if (i == 0)
                tableState = 0;
            TstQuestPage page;
            page.iQuestCount = 3;
            // The first scale has no question before it, shown as -1; the others follow a scale.
            page.iPrevKind = i > 0 ? TSTQ_SCALE : -1;
            // Tells the writer whether another scale follows in the same table: 1, 1, 0 for the
            // three questions, so only the last one closes it.
            page.iTableContinues = i < 2 ? 1 : 0;
            page.pTableState = &tableState;
            html[i] = q.Html(run, page, i);
        }
        // The state counts the scales written into the table: from 0 it reaches 3 after three
        // calls.
        EXPECT_EQ(3, tableState);
        // Only the first scale begins with the group row. The others must start straight at their
        // own question row, or the table would be opened again.
        EXPECT_THAT(html[0], StartsWith("<tr id=\"testgroup1\">"));
        // Row classes alternate with the question's place: 1 odd, 2 even, 3 odd.
        EXPECT_THAT(html[1], StartsWith(" <tr id=\"test2\" class=\"likerteven\"><td class=\"testquest\" id=\"test2\">"));
        EXPECT_THAT(html[0], HasSubstr(" <tr id=\"test1\" class=\"likertodd\"><td class=\"testquest\" id=\"test1\">"));
        EXPECT_THAT(html[2], StartsWith(" <tr id=\"test3\" class=\"likertodd\">"));
        // The first two pieces have to leave the table open and end on a complete row, so that the
        // next scale's row can be appended directly.
        for (int i = 0; i < 2; ++i) {
            EXPECT_THAT(html[i], Not(HasSubstr("</table>")));
            EXPECT_THAT(html[i], EndsWith("</tr>\n"));
        }
        EXPECT_THAT(html[2], HasSubstr("</tr>\n</table>\n"));
        // Four points give four point columns after the question column, and each of the two
        // headings spans half of them, 4 / 2 = 2.
        if (layout == Layout::Class) {
            EXPECT_THAT(html[0], HasSubstr("<col class=\"testprefquest\"><col class=\"tpc1\"><col class=\"tpc2\"><col "
                                           "class=\"tpc3\"><col class=\"tpc4\"><thead><tr class=\"testprefhead\"><td>"
                                           "</td>\n<td class=\"testpref0\" colspan=\"2\"><span class=\"testans\"><span "
                                           "class=\"testpref\">Low</span></span></td><td class=\"testpref1\" "
                                           "colspan=\"2\">"));
            // The first heading spans the left half of the points.
            EXPECT_THAT(html[1], HasSubstr("</td><td class=\"tpc1\"><span class=\"testans\"><input type=\"radio\" "
                                           "class=\"radio\" name=\"ans2\" value=\"1\" id=\"q2a1\" aria-label=\"1 Low\" "
                                           "/></span></td>\n"));
            // In a shared table each point takes the name of the heading above it, so points 1 and
            // 2 are "Low" and point 3 is already "High". A scale of its own leaves the middle
            // points with just their number.
            EXPECT_THAT(html[1], HasSubstr("id=\"q2a2\" aria-label=\"2 Low\" "));
            EXPECT_THAT(html[1], HasSubstr("id=\"q2a3\" aria-label=\"3 High\" "));
            EXPECT_THAT(html[2], EndsWith("</tr>\n</table>\n</div></span>\n"));
        } else {
            // The table layout closes the same table but ends with its own enclosing cell, row and
            // font tags.
            EXPECT_THAT(html[2], EndsWith("</tr>\n</table>\n</td></tr>\n<br/>\n</font>"));
        }
    }
}

// An odd number of points cannot be halved evenly: with five, the first heading spans 3 columns
// and the second 2. The third label stays out of that split and gets a column of its own at the
// end.
TEST_F(TstQuestScalesTest, SharedTableHeaderWithANoOpinionLabel)
{
    PageRun run(Layout::Class);
    Question q(TSTQ_SCALE);
    q.quest.iCount = 5;
    q.Answer(u"Low");
    q.Answer(u"High");
    q.Answer(u"None");
    TstQuestPage page;
    // Announcing that the table goes on is enough to get the shared form with its heading row,
    // even though only one scale is written here.
    page.iTableContinues = 1;
    const std::string html = q.Html(run, page);
    // The extra column comes after the last point, before the head of the table begins.
    EXPECT_THAT(html, HasSubstr("<col class=\"tpc5\"><col class=\"tpc0\">\n<thead>"));
    EXPECT_THAT(html, HasSubstr("<td class=\"testpref0\" colspan=\"3\">"));
    EXPECT_THAT(html, HasSubstr("<td class=\"testpref1\" colspan=\"2\">"));
    EXPECT_THAT(html, HasSubstr("<td class=\"testprefno\"><span class=\"testans\"><span class=\"testpref\">None"));
    // The choice without an opinion submits 0, which no point uses since they start at 1, and its
    // cell is the last in the row.
    EXPECT_THAT(html, HasSubstr("<td class=\"tpc0\"><span class=\"testans\"><input type=\"radio\" class=\"radio\" "
                                "name=\"ans1\" value=\"0\" id=\"q1a3\" aria-label=\"None\" /></span></td>\n</tr>\n"));
}

// The answers of a script question are expressions taken by position: the value, the right answer,
// the test for right, the type and the feedback. Each becomes one assignment in the generated
// function.
TEST_F(TstQuestScalesTest, CustomScript)
{
    PageRun run(Layout::Class);
    Question q(TSTQ_SCRIPT);
    // The first expression has blanks around it and the second has tags. Both must come out bare,
    // as GetValue(1) and 'yes', because they are pasted into the script as code.
    for (const char16_t* expression : {u" GetValue(1) ", u"<b>'yes'</b>", u"ans == 'yes'", u"'fill-in'", u"'Well'"})
        q.Answer(expression);
    // The hidden inputs start with placeholder values, such as 0 for bRight1, and the function
    // named after the question number fills them in.
    EXPECT_THAT(q.Html(run),
        HasSubstr("<input type=\"hidden\" name=\"ans1\" value=\" \" id=\"q1a1\" /><input type=\"hidden\" name=\"feed1\" "
                  "value=\" \"/><input type=\"hidden\" name=\"bRight1\" value=\"0\"/><input type=\"hidden\" "
                  "name=\"scormtype1\" value=\"P\"/><input type=\"hidden\" name=\"corrans1\" value=\" \"/>"
                  "<div class=\"testansgrp\">\n\n<script type=\"text/javascript\">\nfunction Custom1() {\n"
                  "document.test.ans1.value = GetValue(1);\ndocument.test.corrans1.value = 'yes';\n"
                  "document.test.bRight1.value = ans == 'yes';\ndocument.test.scormtype1.value = 'fill-in';\n"
                  "document.test.feed1.value = 'Well';\n}\n</script>\n</div>\n</td></tr>\n"));
}

// Only two of the five expressions are given here. The key is built from the second one, placed
// after the text that stands for "*corrans".
TEST_F(TstQuestScalesTest, CustomScriptKeyAndMissingExpressions)
{
    // The replacement text holds a double quote and an apostrophe, because both need a backslash
    // inside the string passed to document.write.
    RegTexts texts({{u"*corrans", u"The \"right\" one's"}});
    PageRun run(Layout::Class);
    MakePrintable(run);
    Question q(TSTQ_SCRIPT);
    q.Answer(u"x");
    q.Answer(u" 'it''s'\r\n");
    const std::string html = q.Html(run);
    // Missing expressions become empty string literals; an assignment with nothing on its right
    // side would keep the whole script from parsing.
    EXPECT_THAT(html, HasSubstr("document.test.bRight1.value = '';\ndocument.test.scormtype1.value = '';\n"));
    // The expression loses its outer blanks and line break, then each apostrophe is escaped, so
    // 'it''s' is shown as text instead of ending the string.
    EXPECT_THAT(html, HasSubstr(Key("\n<script type=\"text/javascript\">\n\ndocument.write('1. The \\\"right\\\" "
                                    "one\\'s \\'it\\'\\'s\\'');</script>\n")));
}

// Checks what a list choice submits. With iSst 1 it is the position for a single choice (1, 2, 3)
// and a letter for several (A, B); with 0 it is the answer's own text.
TEST_F(TstQuestScalesTest, ListOptions)
{
    struct Case {
        const char* name;
        int kind;
        int sst;
        std::string options;
    };
    // The quote in the third answer becomes an entity inside the value attribute, where a plain
    // one would end the attribute, but stays as it is in the visible text.
    const Case cases[] = {
        {"one choice, own test server", TSTQ_LISTONE, 1,
            "<span class=\"testans\"><span class=\"select\">\n<select name=\"ans1\" id=\"ans1\">\n<option "
            "value=\"1\">One</option>\n<option value=\"2\">Two</option>\n<option value=\"3\">Say \"hi\"</option>\n"
            "</select>\n</span></span>\n"},
        {"one choice, graded in the page", TSTQ_LISTONE, 0,
            "<option value=\"One\">One</option>\n<option value=\"Two\">Two</option>\n<option value=\"Say "
            "&quot;hi&quot;\">Say \"hi\"</option>\n"},
        {"several choices, own test server", TSTQ_LISTMULTI, 1,
            "<span class=\"testans\"><span class=\"selmult\">\n<select name=\"ans1\" id=\"ans1\" size=\"4\" "
            "multiple=\"multiple\">\n<option value=\"A\">One</option>\n<option value=\"B\">Two</option>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun run(Layout::Class);
        Question q(c.kind, u"The best is");
        // Sets the visible rows of the multiple list, size="4", and is unrelated to the three
        // answers; the single list carries no size.
        q.quest.iCount = 4;
        q.quest.szText2 = u"of them.\r\n\r\nReally.";
        // Options hold plain text, so the tags here and the blanks around the next answer are
        // removed.
        q.Answer(u"<b>One</b>");
        q.Answer(u" Two ");
        q.Answer(u"Say \"hi\"");
        q.Right();
        TstQuestPage page;
        page.iSst = c.sst;
        const std::string html = q.Html(run, page);
        EXPECT_THAT(html, HasSubstr("<span class=\"testquest\">The best is<span class=\"testans\">"));
        EXPECT_THAT(html, HasSubstr(c.options));
        // The second text follows the list inside the question's label, with its blank line turned
        // into a paragraph. The answer group after it is empty because the list already stands in
        // the question text.
        EXPECT_THAT(html, HasSubstr("</select>\n</span></span>\nof them.\n<p>Really.\n</span></label></span>\n"
                                    "<div class=\"testansgrp\">\n</div>\n"));
    }
}

// Checks how the key names the right list entries by their text instead of by letter, and where
// per-answer feedback goes.
TEST_F(TstQuestScalesTest, ListKeysAndFeedback)
{
    const std::string label = Res(14546).ToUtf8();
    PageRun run(Layout::Class);
    MakePrintable(run);
    Question several(TSTQ_LISTMULTI);
    several.Answer(u"<b>One</b>");
    several.Answer(u"Two");
    several.Answer(u" Three ");
    // Each letter selects one answer, and characters that match none are passed over: A gives the
    // first, C the third, while "-" and "z" add nothing. The dash is not a range, so "Two" is left
    // out.
    several.Right().szRight = u"A-Cz";
    EXPECT_THAT(several.Html(run), HasSubstr(Key("1. " + label + " <b>One</b>, Three")));

    Question one(TSTQ_LISTONE);
    one.Answer(u"One");
    one.Answer(u"Two ");
    // The index counts from 0, so 1 means the second answer, "Two", printed without its trailing
    // blank.
    one.Right().iRight = 1;
    one.Feedback(u"First", 0);
    one.Feedback(u"Second", 0);
    one.head.iFeedback = 2;
    const std::string html = one.Html(run);
    EXPECT_THAT(html, HasSubstr(Key("1: Two")));
    // An option element can hold only text, so the feedback follows the question text as lines
    // lettered A and B.
    EXPECT_THAT(html, HasSubstr("</span></label></span>\n<br/><span class=\"tstfdb\">A " + Res(23902).ToUtf8()
                                + "  First\n</span>\n<br/><span class=\"tstfdb\">B "));

    // A right index beyond the last answer, 5 with one answer, must leave the key text empty and
    // not read past the answers.
    Question outside(TSTQ_LISTONE);
    outside.Answer(u"One");
    outside.Right().iRight = 5;
    EXPECT_THAT(outside.Html(run), HasSubstr(Key("1: ")));
}

} // namespace
