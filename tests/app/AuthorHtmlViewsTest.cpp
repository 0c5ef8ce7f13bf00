// The author's HTML keeps its meaning through the page editor's views:
// typed into page 1.1's Page Text in the HTML view, shown as Rich Text,
// stored by a switch to another tab of the editor and back, taken back to
// HTML and saved by Ctrl+S. Comments and declarations stay markup, text
// that shows markup stays text, font sizes stay absolute or relative as
// written, a face stays unless the page shows it anyway, and a no-break
// space stays one. The site made of the saved course shows it so in a
// browser.

#include "SampleEditorInput.h"
#include "SampleWindowSite.h"
#include "platform/core/FileSystem.h"
#include "platform/window/TabCtrl.h"
#include "support/TestFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ViewsRow {
    const char* name;
    const char16_t* typed;   // in the HTML view
    const char16_t* shown;   // what the Rich Text view shows, when it matters
    const char* stored;      // in the saved course
};

// The sample's texts are in the browser's own face: a face named is kept.
const ViewsRow kRows[] = {
    {"a comment stays a comment", u"<p>Visible<!-- author note: check this --> text</p>", nullptr,
     "<p>Visible<!-- author note: check this --> text</p>"},
    {"a comment holding a tag", u"a <!-- <b>not bold</b> --> b", nullptr, "a <!-- <b>not bold</b> --> b"},
    {"a declaration stays markup", u"<!DOCTYPE html>text", nullptr, "<!DOCTYPE html>text"},
    {"an escaped tag stays text", u"write &lt;b&gt; for bold.", u"write <b> for bold.", "write &lt;b&gt; for bold."},
    {"escaped tags and a line break stay text beside a real tag",
     u"&lt;i&gt;not italic&lt;/i&gt; and &lt;br&gt; as <i>text</i>.", nullptr,
     "&lt;i&gt;not italic&lt;/i&gt; and &lt;br&gt; as <i>text</i>."},
    {"an escaped ampersand before a name stays text", u"&amp;lt; and &amp;", u"&lt; and &", "&amp;lt; and &amp;"},
    {"absolute sizes stay absolute, a relative one relative",
     u"<font size=\"2\">two</font> <font size=\"7\">seven</font> <font size=\"+1\">plus</font>", nullptr,
     "<font size=\"2\">two</font> <font size=\"7\">seven</font> <font size=\"+1\">plus</font>"},
    {"a face the page does not show stays, as written", u"<font face=\"Arial\">arial words</font>", nullptr,
     "<font face=\"Arial\">arial words</font>"},
    {"a list of faces stays whole", u"<font face=\"Verdana, sans-serif\">verdana</font>", nullptr,
     "<font face=\"Verdana, sans-serif\">verdana</font>"},
    {"a no-break space stays one", u"Lift 10&nbsp;kg", u"Lift 10\u00a0kg", "Lift 10&nbsp;kg"},
    {"references show as their characters", u"caf&eacute; &#8364;5", u"caf\u00e9 \u20ac5", nullptr},
};

// lxr_generate, as the window-site tests run it.
struct CommandLineSite : SampleWindowSite {
    using SampleWindowSite::GenerateByCommandLine;
};

class AuthorHtmlViews : public SampleEditorInput {
protected:
    // Page Text of the open page editor, clicked.
    Cedit2& PageText(PageDlg& pages)
    {
        auto* field = dynamic_cast<Cedit2*>(pages.GetDlgItem(static_cast<int>(FieldId(Field::PageText))));
        EXPECT_NE(field, nullptr);
        UserInput::ClickShown(pages, *field);
        return *field;
    }

    // A click on a tab of the page editor's own strip.
    static void ClickPageTab(PageDlg& pages, int tab)
    {
        auto* tabs = static_cast<CTabCtrl*>(pages.GetDlgItem(IDC_PAGE_TABS));
        CRect r;
        ASSERT_TRUE(tabs->GetItemRect(tab, &r));
        UserInput::Click(tabs, r.CenterPoint());
        ASSERT_EQ(pages.ctl.iCurTab, tab);
    }

    // `typed` in Page Text's HTML view; Rich Text chosen; the chapter's tab
    // and the page's again, which store the field and show it anew; the
    // HTML view chosen; Ctrl+S. What the Rich Text view showed.
    CString Trip(PageDlg& pages, const CString& typed)
    {
        Cedit2* field = &PageText(pages);
        if (field->iForm != 1)
            ClickFormTab(pages, 1);
        UserInput::Key('A', FCONTROL);
        UserInput::Type(typed);
        ClickFormTab(pages, 0);
        EXPECT_EQ(field->iForm, 0);
        const CString shown = field->GetTextRange(0, -1);
        ClickPageTab(pages, 0);
        ClickPageTab(pages, 1);
        field = &PageText(pages);
        EXPECT_EQ(field->iForm, 0) << "the field keeps the Rich Text view";
        ClickFormTab(pages, 1);
        UserInput::Key('S', FCONTROL);
        EXPECT_FALSE(Course().IsModified());
        return shown;
    }
};

TEST_F(AuthorHtmlViews, TheAuthorsHtmlKeepsItsMeaningThroughTheViews)
{
    OpenSample();
    PageDlg* pages = OpenPage();
    ASSERT_NE(pages, nullptr);
    for (const ViewsRow& row : kRows) {
        SCOPED_TRACE(row.name);
        CString shown = Trip(*pages, row.typed);
        shown.TrimRight();
        if (row.shown)
            EXPECT_EQ(shown.ToUtf8(), CString(row.shown).ToUtf8()) << "the Rich Text view";
        const std::string saved = Saved();
        if (row.stored) {
            EXPECT_NE(saved.find(row.stored), std::string::npos) << "saved as written";
            // A second trip leaves it as the first did.
            Trip(*pages, CString::FromUtf8(row.stored));
            EXPECT_NE(Saved().find(row.stored), std::string::npos) << "saved again as written";
        }
    }
}

// The chromium binary, or "" when there is none.
std::string Chromium()
{
    for (const char* path : {"/usr/bin/chromium", "/usr/bin/chromium-browser"})
        if (std::ifstream(path).good())
            return path;
    return {};
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One row of each kind typed, switched through the views and saved; the
// site made of the saved course read in headless Chromium, whose own
// reading of the page (text, comments, computed sizes and faces) a probe
// added to a copy of the page writes into the document it dumps.
TEST_F(AuthorHtmlViews, TheSiteShowsWhatTheAuthorWrote)
{
    const std::string chromium = Chromium();
    if (chromium.empty())
        GTEST_SKIP() << "chromium is not installed";
    OpenSample();
    PageDlg* pages = OpenPage();
    ASSERT_NE(pages, nullptr);
    Trip(*pages,
         u"<p id=\"comment\">Visible<!-- author note --> text</p>"
         u"<p id=\"escaped\">write &lt;b&gt; for bold.</p>"
         u"<p id=\"sizes\"><font size=\"2\">two</font> <font size=\"+1\">plus</font></p>"
         u"<p id=\"face\"><font face=\"Verdana, sans-serif\">verdana</font></p>"
         u"<p id=\"space\">Lift 10&nbsp;kg</p>");

    const CString site = folder(u"site");
    CreateDirectory(site);
    ASSERT_EQ(0, CommandLineSite::GenerateByCommandLine(project, site));
    const std::string page = NativePath(site) + "/why01/01why01.htm";
    std::string html = ReadAll(page);
    ASSERT_NE(html.find("id=\"comment\""), std::string::npos) << "page 1.1 holds the text";
    const std::string probe =
        "<script>addEventListener('load', function () {"
        "var out = [];"
        "function size(id, i) { return getComputedStyle(document.getElementById(id).getElementsByTagName('font')[i]).fontSize; }"
        "var c = document.getElementById('comment');"
        "out.push('comment=' + c.textContent + '|' + (c.childNodes[1].nodeType === 8));"
        "var e = document.getElementById('escaped');"
        "out.push('escaped=' + e.textContent + '|' + e.getElementsByTagName('b').length);"
        "out.push('sizes=' + size('sizes', 0) + '|' + size('sizes', 1));"
        "out.push('face=' + getComputedStyle(document.getElementById('face').firstChild).fontFamily);"
        "out.push('space=' + document.getElementById('space').textContent.indexOf('10\\u00a0kg'));"
        "var p = document.createElement('pre'); p.id = 'probe'; p.textContent = out.join('\\n');"
        "document.body.appendChild(p); });</script>";
    html.insert(html.rfind("</body>"), probe);
    const std::string probed = NativePath(site) + "/why01/probe.htm";
    std::ofstream(probed, std::ios::binary) << html;

    const std::string dump = NativePath(folder(u"dump.html"));
    const std::string command = "timeout 60 '" + chromium +
                                "' --headless --no-sandbox --disable-gpu --virtual-time-budget=5000 --dump-dom "
                                "'file://" + probed + "' > '" + dump + "' 2>/dev/null";
    ASSERT_EQ(0, std::system(command.c_str()));
    const std::string dom = ReadAll(dump);
    const std::size_t at = dom.find("id=\"probe\">");
    ASSERT_NE(at, std::string::npos) << dom.substr(0, 400);
    const std::string read = dom.substr(at, dom.find("</pre>", at) - at);
    EXPECT_NE(read.find("comment=Visible text|true"), std::string::npos) << read;
    EXPECT_NE(read.find("escaped=write &lt;b&gt; for bold.|0"), std::string::npos) << read;
    // Size 2 is the browser's small, 13 pixels; "+1" its size 4, 18.
    EXPECT_NE(read.find("sizes=13px|18px"), std::string::npos) << read;
    EXPECT_NE(read.find("face=Verdana, sans-serif"), std::string::npos) << read;
    EXPECT_NE(read.find("space=5"), std::string::npos) << read;
}

} // namespace
