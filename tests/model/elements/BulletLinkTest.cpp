// Bullets, links and net links: records, plain text, fields, text passes and
// the cells and rows they write into a bullet page.

#include "ContentTestKit.h"
#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include "model/elements/ElemType.h"
#include "model/elements/cBullet.h"
#include "model/elements/cLink.h"
#include "platform/core/CObList.h"

using namespace elemtest;
using namespace contenttest;

namespace {

// A level out of range is not moved to the nearest limit: 12 is saved as 0, not as 10. The limit
// 10 itself is kept.
TEST(cBullet, LevelOutsideTheRangeIsSavedAsZero)
{
    struct Case {
        int level;
        const char* record;
    };
    const Case cases[] = {
        {12, "*ELE 143 0 1\nText\n"},
        {-1, "*ELE 143 0 1\nText\n"},
        {10, "*ELE 143 10 1\nText\n"},
        {0, "*ELE 143 0 1\nText\n"},
    };
    for (const Case& c : cases) {
        cBullet bullet(u"Text");
        bullet.iLevel = c.level;
        bullet.iKeepLines = 1;
        EXPECT_EQ(c.record, Record(bullet)) << c.level;
        // Saving corrects the number in the record alone, so writing a bullet has no side effect
        // on the element.
        EXPECT_EQ(c.level, bullet.iLevel) << "the element keeps its own";
    }
}

// The two header numbers are the level and the keep-lines flag, and they behave differently when
// absent, as the cases show.
TEST(cBullet, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool eof;
        int level;
        int keepLines;
        const char16_t* text;
    };
    // A missing keep-lines number sets the flag to 0, but a missing level leaves the preset 5.
    // Markup in the text is taken over as it is, and a last line without a break, as in "Text",
    // does not gain one.
    const Case cases[] = {
        {"full", "*ELE 143 3 1\n<b>a</b>\nb\n*ELE 143 1 0\n", false, 3, 1, u"<b>a</b>\r\nb\r\n"},
        // An older record without the keep-lines number.
        {"two numbers", "*ELE 143 2\nText\n", true, 2, 0, u"Text\r\n"},
        {"no numbers keeps the level", "*ELE 143\nText", true, 5, 0, u"Text"},
        {"no text", "*ELE 143 1 0\n*ELE 105\n", false, 1, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cBullet bullet(u"old");
        // The presets 5 and 7 occur in none of the records, so a kept value cannot be mistaken for
        // one that was read.
        bullet.iLevel = 5;
        bullet.iKeepLines = 7;
        EXPECT_EQ(c.eof, bullet.ReadText(in.get(), in.line) == RECORD_EOF);
        EXPECT_EQ(c.level, bullet.iLevel);
        EXPECT_EQ(c.keepLines, bullet.iKeepLines);
        EXPECT_EQ(CString(c.text), bullet.szText);
    }
}

// Each bullet starts on a new line with a plus sign and ends with one line break, whether or not
// its text had a final one. Breaks inside the text become LF.
TEST(cBullet, PlainText)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"First\r\nsecond", u"\n+ First\nsecond\n"},
        {u"Line\r\n", u"\n+ Line\n"},
        // Only blanks and line breaks: nothing at all.
        {u"  \r\n \r\n", u""},
        {u"", u""},
    };
    for (const auto& [text, plain] : cases) {
        cBullet bullet(text);
        // For a blank bullet the output must be emptied, not just left alone, and the stale text
        // would give that away.
        CString out = u"stale";
        bullet.GetPlainText(0, &out, nullptr);
        EXPECT_EQ(CString(plain), out);
    }
}

// Adds no members to WithResources. The resource strings are needed because the captions are
// compared with them.
class ContentPasses : public WithResources {};

// The prefix goes in front of the label, so with "1.2 " the caption is "1.2 " followed by string
// 14510.
TEST_F(ContentPasses, BulletShowsItsTextUnderThePrefixedLabel)
{
    cBullet bullet(u"Helo");
    ScriptedPassDlg dlg({ScriptedPassDlg::Answer{1, CString(u"Hello")}});
    EXPECT_EQ(TEXTPASS_DONE, bullet.SpellCheck(&dlg, nullptr, u"1.2 "));
    ASSERT_EQ(1u, dlg.shown.size());
    EXPECT_EQ(CString(u"1.2 ") + Res(14510), dlg.shown[0].caption);
    EXPECT_EQ(CString(u"Hello"), bullet.szText);

    // A cancelled dialog may still hold an edited text. It must be dropped, so the bullet keeps
    // "Hello" from the pass before.
    ScriptedPassDlg cancel({ScriptedPassDlg::Answer{2, CString(u"dropped")}});
    EXPECT_EQ(TEXTPASS_CANCELLED, bullet.EditText(&cancel, nullptr, u""));
    EXPECT_EQ(CString(u"Hello"), bullet.szText);

    cTextFieldArray fields;
    EXPECT_TRUE(bullet.GetTextFields(fields));
    ASSERT_EQ(1u, fields.size());
    EXPECT_EQ(14510u, fields[0].labelId);
}

// Both kinds of link pass one text, the display text, and leave the address out. The prefix "3. "
// is handed in but must not appear in the caption.
TEST_F(ContentPasses, LinksShowTheDisplayTextWithoutThePrefix)
{
    cLink link;
    link.szUrl = u"http://example.org/";
    link.szText = u"Exmaple";
    cNetLink net;
    net.szText = u"Other";
    // The cast gives both entries the type cLink*. A braced list in a range for needs one common
    // type and does not convert the derived pointer by itself.
    for (cLink* l : {&link, static_cast<cLink*>(&net)}) {
        ScriptedPassDlg dlg({ScriptedPassDlg::Answer{1, CString(u"Example")}});
        EXPECT_EQ(TEXTPASS_DONE, l->EditText(&dlg, nullptr, u"3. "));
        ASSERT_EQ(1u, dlg.shown.size());
        EXPECT_EQ(Res(14783), dlg.shown[0].caption);
        EXPECT_EQ(CString(u"Example"), l->szText);
    }
    // Answer 0 ends the pass as cancelled, just as answer 2 does for the bullet, so more than one
    // dialog result means cancel.
    ScriptedPassDlg cancel({ScriptedPassDlg::Answer{0, {}}});
    EXPECT_EQ(TEXTPASS_CANCELLED, link.SpellCheck(&cancel, nullptr, u""));
}

// A record holds the target number in its header, then the address, then the text. The net link
// has no text, so its record stops after the address.
TEST(cLink, RecordsAndFields)
{
    cLink link;
    link.szUrl = u"http://example.org/a";
    link.szText = u"Two\r\nlines";
    EXPECT_EQ("*ELE 120 0\nhttp://example.org/a\nTwo\nlines\n", Record(link));

    cNetLink net;
    net.iTarget = 1;
    net.szUrl = u"http://example.org/";
    EXPECT_EQ("*ELE 137 1\nhttp://example.org/\n", Record(net));
    // A net link has no class record of its own: the clipboard stores a cLink.
    EXPECT_EQ(RUNTIME_CLASS(cLink), net.GetRuntimeClass());

    cTextFieldArray fields;
    EXPECT_TRUE(link.GetTextFields(fields));
    ASSERT_EQ(2u, fields.size());
    // The address label depends on the kind of link, 14782 here and 14784 for a net link. The
    // display text has 14783 in the plain link's list.
    EXPECT_EQ(14782u, fields[0].labelId);
    EXPECT_EQ(14783u, fields[1].labelId);
    EXPECT_EQ(CString(u"Two\r\nlines"), fields[1].text);
    cTextFieldArray netFields;
    EXPECT_TRUE(net.GetTextFields(netFields));
    ASSERT_EQ(2u, netFields.size());
    EXPECT_EQ(14784u, netFields[0].labelId);
    EXPECT_EQ(CString(u"http://example.org/"), netFields[0].text);

    CString plain;
    link.GetPlainText(0, &plain, nullptr);
    // Plain text drops the break inside the display text without putting in a space, so "Two" and
    // "lines" run together. The field above keeps the break.
    EXPECT_EQ(CString(u"Twolines -> http://example.org/a\n"), plain);
}

// The address is stored without its line break, and the text keeps CR LF after each line, whether
// the input used CR LF or LF.
TEST(cLink, ReaderCases)
{
    struct Case {
        const char* name;
        const char* bytes;
        bool eof;
        int target;
        const char16_t* url;
        const char16_t* text;
    };
    // With nothing but a header, the text is cleared while the address keeps its old value. The
    // last two records carry the number 120 and are still read by a cNetLink, so the reader does
    // not insist on 137.
    const Case cases[] = {
        {"full", "*ELE 137 1\r\nhttp://a/\r\nA\r\nB\r\n*ELE 143 1 0\n", false, 1, u"http://a/", u"A\r\nB\r\n"},
        {"address only", "*ELE 120 0\nhttp://a/\n", true, 0, u"http://a/", u""},
        {"header only", "*ELE 120 1\n*ELE 120 0\n", false, 1, u"old", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordStream in(c.bytes);
        cNetLink link;
        // The target 9 is in none of the records, which shows that each case really reads the
        // number from its header.
        link.iTarget = 9;
        link.szUrl = u"old";
        link.szText = u"old";
        EXPECT_EQ(c.eof, link.ReadText(in.get(), in.line) == RECORD_EOF);
        EXPECT_EQ(c.target, link.iTarget);
        EXPECT_EQ(CString(c.url), link.szUrl);
        EXPECT_EQ(CString(c.text), link.szText);
    }
}

// In the table layouts a bullet of level n takes n - 1 empty cells and a picture cell, and its
// text spans the rest. The division layout writes spans and no cells.
TEST(cBulletHtml, CellsOfEachLevelAndLayout)
{
    struct Case {
        Layout layout;
        int level;
        const char* html;
    };
    // With 8 columns, level 3 gives 2 empty cells, 1 picture and a span of 5, and level 6 gives 5,
    // 1 and 2. Each row adds up to 8, so a change to one part must be balanced in another. Level 1
    // uses bullet.png without a number.
    const Case cases[] = {
        {Layout::Table, 3,
            "<td></td><td></td><td valign=\"TOP\"><img src=\"../images/bullet3.png\" style=\"vertical-align:top;\" "
            "alt=\"\" /></td><td valign=\"top\" width=\"100%\" colspan=\"5\"><font size=\"2\">Hello</font></td>"},
        {Layout::Class, 3,
            "<td></td><td></td><td valign=\"TOP\"><span class=\"bulletimg3\"><img src=\"../images/bullet3.png\" "
            "alt=\"\" /></span></td><td valign=\"top\" width=\"100%\" colspan=\"5\"><span "
            "class=\"bullet3\">Hello</span></td>"},
        {Layout::Division, 3,
            "<span class=\"bulletimg3\"><img src=\"../images/bullet3.png\" alt=\"\" /></span><span "
            "class=\"bullet3\">Hello</span>"},
        {Layout::Table, 1,
            "<td valign=\"TOP\"><img src=\"../images/bullet.png\" style=\"vertical-align:top;\" alt=\"\" /></td><td "
            "valign=\"top\" width=\"100%\" colspan=\"7\"><font size=\"2\">Hello</font></td>"},
        {Layout::Table, 6,
            "<td></td><td></td><td></td><td></td><td></td><td valign=\"TOP\"><img src=\"../images/bullet6.png\" "
            "style=\"vertical-align:top;\" alt=\"\" /></td><td valign=\"top\" width=\"100%\" colspan=\"2\"><font "
            "size=\"2\">Hello</font></td>"},
        // Level 0 is a paragraph: no picture, but its text cell.
        {Layout::Table, 0, "<td valign=\"top\" width=\"100%\" colspan=\"8\"><font size=\"2\">Hello</font></td>"},
        {Layout::Class, 0, "<td valign=\"top\" width=\"100%\" colspan=\"8\"><span class=\"bullet0\">Hello</span></td>"},
        {Layout::Division, 0, "<span class=\"bullet0\">Hello</span>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LayoutName(c.layout)) + " level " + std::to_string(c.level));
        PageRun run(c.layout);
        cBullet bullet(u"Hello");
        bullet.iLevel = c.level;
        // The last argument is the number of columns in the row, from which the span of the text
        // cell follows.
        EXPECT_EQ(c.html, run.Html([&](FILE* f) { bullet.WriteHtml(f, run.ctx, 8); }));
    }
}

// With kept lines, each break inside the text becomes a br tag and a final break is dropped.
// Otherwise a single break stays a plain line end, and a blank line becomes two br tags.
TEST(cBulletHtml, LineBreaksOfTheText)
{
    struct Case {
        const char* name;
        const char16_t* text;
        int keepLines;
        const char* html;
    };
    // In the script case the blank line between the two calls vanishes without a br tag, since a
    // tag there would break the script. The blank line after the closing tag counts as a paragraph
    // break again.
    const Case cases[] = {
        {"kept lines", u"first\r\nsecond\r\n", 1, "first<br/>\nsecond"},
        {"kept lines without final break", u"first\r\nsecond", 1, "first<br/>\nsecond"},
        {"paragraphs", u"first\r\nsame\r\n\r\nnext", 0, "first\nsame<br/><br/>\nnext"},
        // A blank line in a script is code, not a paragraph break.
        {"script", u"<script>\r\na();\r\n\r\nb();\r\n</script>\r\n\r\nafter", 0,
            "<script>\na();\nb();\n</script><br/><br/>\nafter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // At level 0 the division layout puts a single span around the text, so the expected
        // strings can concentrate on the line breaks.
        PageRun run(Layout::Division);
        cBullet bullet(c.text);
        bullet.iLevel = 0;
        bullet.iKeepLines = c.keepLines;
        EXPECT_EQ(std::string("<span class=\"bullet0\">") + c.html + "</span>",
            run.Html([&](FILE* f) { bullet.WriteHtml(f, run.ctx, 1); }));
    }
}

// Three net links in a row followed by a bullet; the rows' access keys
// count up and only the last row closes the table.
class LinkTable : public WithResources {
protected:
    LinkTable()
    {
        // The second address contains an ampersand and quotation marks, which must come out as
        // entities inside the href attribute.
        const char16_t* urls[] = {u"http://a.org/", u"http://b.org/?x=1&y=\"2\"", u"http://c.org/"};
        for (int i = 0; i < 3; ++i) {
            links[i].szUrl = urls[i];
            links[i].szText = CString(char16_t(u'A' + i));
            list.AddTail(&links[i]);
        }
        // A target of 1 drops the target attribute from this row, while the other two rows open in
        // "new_win".
        links[1].iTarget = 1;
        // The bullet makes the run of net links end before the list does, so the last row has to
        // be found by looking at the element that follows.
        list.AddTail(&bullet);
    }
    // The list holds addresses of the fixture's own members. It is emptied here, before those
    // members are destroyed.
    ~LinkTable() override { list.RemoveAll(); }

    // Writes the rows as one run. The counter is shared between the calls and starts at 0, and the
    // access keys come out as 1, 2 and 3.
    std::string Rows(PageRun& run)
    {
        int counter = 0;
        return run.Html([&](FILE* f) {
            POSITION pos = list.GetHeadPosition();
            while (pos) {
                cElem* elem = static_cast<cElem*>(list.GetNext(pos));
                // GetNext has already moved pos on, so the row receives the position of the
                // element after it. That is how it can tell whether another net link follows or
                // the table must be closed.
                if (elem->GetType() == NETLINK)
                    static_cast<cNetLink*>(elem)->WriteHtmlRow(f, &counter, pos, &list, run.ctx);
            }
        });
    }

    cNetLink links[3];
    cBullet bullet{u"after"};
    CObList list;
};

TEST_F(LinkTable, RowsInEachLayout)
{
    TestFolder folder;
    // The script has one CR LF and one LF ending on purpose. Both come out in the page as LF
    // followed by a space.
    folder.WriteFile(u"css/bulvert2.js", "var folded = 1;\r\nfold();\n");
    struct Case {
        Layout layout;
        int print;
        const char* html;
    };
    // The closing markup appears once, after the third row. The table and class layouts end the
    // table and its cell, while the division layout closes its nested elements and then adds the
    // script from the program folder.
    const Case cases[] = {
        {Layout::Table, 0,
            "  <tr><td valign=\"center\" width=\"199\">\n<font size=\"-1\"><font size=\"2\"><a accesskey=\"1\" "
            "href=\"http://a.org/\" target=\"new_win\">A</a>\n</font></font></td></tr>\n"
            "  <tr><td valign=\"center\" width=\"199\">\n<font size=\"-1\"><font size=\"2\"><a accesskey=\"2\" "
            "href=\"http://b.org/?x=1&amp;y=&quot;2&quot;\" >B</a>\n</font></font></td></tr>\n"
            "  <tr><td valign=\"center\" width=\"199\">\n<font size=\"-1\"><font size=\"2\"><a accesskey=\"3\" "
            "href=\"http://c.org/\" target=\"new_win\">C</a>\n</font></font></td></tr>\n"
            "</table>\n</td>\n"},
        {Layout::Class, 0,
            "  <tr><td valign=\"center\" width=\"199\">\n<span class=\"netlink\"><span id=\"netlink1\"><a "
            "accesskey=\"1\" href=\"http://a.org/\" target=\"new_win\">A</a>\n</span></span></td></tr>\n"
            "  <tr><td valign=\"center\" width=\"199\">\n<span class=\"netlink\"><span id=\"netlink2\"><a "
            "accesskey=\"2\" href=\"http://b.org/?x=1&amp;y=&quot;2&quot;\" >B</a>\n</span></span></td></tr>\n"
            "  <tr><td valign=\"center\" width=\"199\">\n<span class=\"netlink\"><span id=\"netlink3\"><a "
            "accesskey=\"3\" href=\"http://c.org/\" target=\"new_win\">C</a>\n</span></span></td></tr>\n"
            "</table>\n</td>\n"},
        // The printable version repeats pages in one file: classes, not ids.
        {Layout::Class, 1,
            "  <tr><td valign=\"center\" width=\"199\">\n<span class=\"netlink\"><span class=\"netlink1\"><a "
            "accesskey=\"1\" href=\"http://a.org/\" target=\"new_win\">A</a>\n</span></span></td></tr>\n"
            "  <tr><td valign=\"center\" width=\"199\">\n<span class=\"netlink\"><span class=\"netlink2\"><a "
            "accesskey=\"2\" href=\"http://b.org/?x=1&amp;y=&quot;2&quot;\" >B</a>\n</span></span></td></tr>\n"
            "  <tr><td valign=\"center\" width=\"199\">\n<span class=\"netlink\"><span class=\"netlink3\"><a "
            "accesskey=\"3\" href=\"http://c.org/\" target=\"new_win\">C</a>\n</span></span></td></tr>\n"
            "</table>\n</td>\n"},
        {Layout::Division, 0,
            "<tr><td><span class=\"netlink\"><span id=\"netlink1\"><a accesskey=\"1\" href=\"http://a.org/\" "
            "target=\"new_win\">A</a>\n</span></span></td></tr>\n"
            "<tr><td><span class=\"netlink\"><span id=\"netlink2\"><a accesskey=\"2\" "
            "href=\"http://b.org/?x=1&amp;y=&quot;2&quot;\" >B</a>\n</span></span></td></tr>\n"
            "<tr><td><span class=\"netlink\"><span id=\"netlink3\"><a accesskey=\"3\" href=\"http://c.org/\" "
            "target=\"new_win\">C</a>\n</span></span></td></tr>\n"
            "</table></span></td></tr></table></div></span>\n"
            "\n<script type=\"text/javascript\">\nvar folded = 1;\n fold();\n </script>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(LayoutName(c.layout)) + (c.print ? ", printable" : ""));
        PageRun run(c.layout);
        run.ctx.iPrint = c.print;
        run.ctx.szProgDir = folder.Path();
        EXPECT_EQ(c.html, Rows(run));
    }
}

// The folder is left empty, so the script cannot be found. The page must still get its closing
// tags, and the user is told which file is absent.
TEST_F(LinkTable, DivisionLayoutWithoutItsScriptWarnsAndClosesTheTable)
{
    TestFolder folder;
    // The recorder has to exist before the rows are written, because the warning comes up during
    // that call.
    MessageBoxRecorder boxes;
    PageRun run(Layout::Division);
    run.ctx.szProgDir = folder.Path();
    const std::string html = Rows(run);
    // Comparing the very end of the page also proves that no script element was started after the
    // closing tags.
    EXPECT_EQ("</table></span></td></tr></table></div></span>\n",
        html.substr(html.size() - std::string("</table></span></td></tr></table></div></span>\n").size()));
    // This has to be an ASSERT, since the checks below read the first box.
    ASSERT_EQ(1, boxes.Count());
    // The mask takes the icon bits out of the type, so the choice of buttons does not matter to
    // the test.
    EXPECT_EQ(UINT(MB_ICONWARNING), boxes[0].type & MB_ICONMASK);
    EXPECT_NE(-1, boxes[0].text.Find(folder(u"css/bulvert2.js")));
}

// Uses the script that comes with the program. Its content may change, so just the start and end
// of the script element are compared, along with the absence of a warning.
TEST_F(LinkTable, StockScriptOfTheProgramFolder)
{
    MessageBoxRecorder boxes;
    PageRun run(Layout::Division);
    run.ctx.szProgDir = CString(LXR_BIN_DIR) + u"/";
    const std::string html = Rows(run);
    EXPECT_EQ(0, boxes.Count());
    EXPECT_NE(std::string::npos, html.find("</div></span>\n\n<script type=\"text/javascript\">\n"));
    // The closing tag and its line end are 10 characters long, hence the 10.
    EXPECT_EQ("</script>\n", html.substr(html.size() - 10));
}

// A plain link needs no page context and opens in the frame "hub". Its display text may contain
// markup, which goes into the page unescaped.
TEST(cLinkHtml, PlainLinkOfASubPage)
{
    PageRun run;
    cLink link;
    link.szUrl = u"page2.htm";
    link.szText = u"Next <b>page</b>";
    EXPECT_EQ("<a href=\"page2.htm\" target=\"hub\">Next <b>page</b></a>\n",
        run.Html([&](FILE* f) { link.WriteHtml(f); }));
}

} // namespace
