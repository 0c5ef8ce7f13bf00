// The element text control in a host dialog: line ends of a new text, set-up
// done once, blank lines of script blocks, the size while focused, the font
// markup reader and the default colours and background of the rich form.

#include "document/CTovrin1Doc.h"
#include "model/elements/cFont.h"
#include "model/elements/cGraphSet.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/TabCtrl.h"
#include "resources/menus/richedit.h"
#include "ui/Cedit2.h"

#include "UiTestSupport.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>

// Runs Cedit2 controls as real child windows and checks them through their public fields, their
// window text and what they do to their host. The fixture first builds an EditHost, which is both
// the parent window and the object the control calls back, with four tabs. A test then creates a
// control, usually hands it a text with SetHTML, calls Setup, and only then sends focus, keys or
// clicks. Several tests loop over a table of cases, often on one reused control, so state left by
// one case meets the next. The printer here makes a failed CString comparison show quoted UTF-8.
void PrintTo(const CString& text, std::ostream* os) { *os << '"' << text.ToUtf8() << '"'; }

namespace {

// Parent window and callback interface in one object, so the control finds both through the same
// host. The scroll extent is a fixed, unusual number that a test can recognise again in the scroll
// range.
class EditHost : public CWnd, public Cedit2Host {
public:
    CWnd* GetFormTabs() override { return &tabs; }
    int GetScrollExtent() override { return 1234; }
    BOOL WheelFromEdit(UINT, short delta, CPoint) override
    {
        wheel += delta;
        return TRUE;
    }
    CTabCtrl tabs;
    int wheel = 0;
};

class Cedit2Test : public ResourceModuleTest {
protected:
    void SetUp() override
    {
        // Visible, because a child counts as visible only while its parents are. The height of
        // 1200 leaves room for a control at y 40 to grow to 800.
        ASSERT_TRUE(host.Create(u"Host", u"", WS_OVERLAPPED | WS_VISIBLE, CRect(0, 0, 900, 1200), nullptr, 0));
        // Created without WS_VISIBLE, so if the tabs are seen later, the control must have shown
        // them.
        ASSERT_TRUE(host.tabs.Create(WS_CHILD, CRect(0, 0, 10, 10), &host, 5));
        // Indices 0 to 3: set-up selects 1, and a test can move to 3 to see whether it is moved
        // back.
        for (int i = 0; i < 4; ++i)
            host.tabs.InsertItem(i, u"tab");
    }
    void Make(const CRect& rect)
    {
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rect, &host, 30));
    }
    CRect Rect() const
    {
        CRect r;
        edit.GetWindowRect(&r);
        host.ScreenToClient(&r);
        return r;
    }

    TestFolder folder;
    EditHost host;
    // Declared after the host and therefore destroyed before it, while the parent object still
    // exists.
    Cedit2 edit;
};

// The last line end of a text, the one its record in the project ends
// with, is not shown and comes back with the text.
TEST_F(Cedit2Test, NewTextsEndTheirLinesWithCrLf)
{
    Make(CRect(10, 40, 410, 140));
    // "one\ntwo\n" is shown as "one\r\ntwo", and GetHTML puts the final pair back. A text given
    // without a last line end gets none added. Where the shown text is empty or itself still ends
    // in a line end, nothing is added either: two ends given at the close come back as one.
    const struct Case {
        const char16_t* given;
        const char16_t* shown;
        const char16_t* back;
    } cases[] = {
        {u"one\ntwo\n", u"one\r\ntwo", u"one\r\ntwo\r\n"},
        {u"one\r\ntwo\r\n", u"one\r\ntwo", u"one\r\ntwo\r\n"},
        {u"one\r\ntwo", u"one\r\ntwo", u"one\r\ntwo"},
        {u"a\r\nb\nc\r\n\nd", u"a\r\nb\r\nc\r\n\r\nd", u"a\r\nb\r\nc\r\n\r\nd"},
        {u"an empty line typed last\n\n", u"an empty line typed last\r\n", u"an empty line typed last\r\n"},
        {u"\n", u"", u""},
        {u"", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.given).ToUtf8());
        // The control is reused, so each call must forget the line end remembered from the text
        // before. Otherwise the third case would come back with the end of the second.
        edit.SetHTML(c.given);
        EXPECT_EQ(edit.szHtml, CString(c.shown));
        // Both copies hold the converted text, so the change of line ends alone does not make them
        // differ.
        EXPECT_EQ(edit.szOrig, edit.szHtml);
        EXPECT_EQ(edit.iForm, 1);
        EXPECT_EQ(edit.GetTextRange(0, -1), CString(c.shown)) << "no empty last line shown";
        EXPECT_EQ(edit.GetHTML(), CString(c.back));
    }
}

TEST_F(Cedit2Test, SetupRunsOnceAndLaterOnlyTakesTheDocumentAndPaths)
{
    Make(CRect(10, 40, 410, 140));
    edit.SetHTML(u"<b>x</b>");
    host.iFormatOn = 1;
    // Two documents, so that the owner pointer tells which call set it last.
    CTovrin1Doc first, second;
    edit.Setup(&first, 1);
    EXPECT_EQ(edit.iFirstSetup, 0);
    EXPECT_EQ(edit.iForm, 1) << "starts in the source form it shows";
    EXPECT_EQ(edit.iFixSource, 1);
    // The home rectangle is in the host's client coordinates, the same ones Make was given, not in
    // screen coordinates.
    EXPECT_EQ(edit.rcHome, CRect(10, 40, 410, 140));
    EXPECT_EQ(host.tabs.GetCurSel(), 1);
    // The whole mask is compared, so a missing bit and an extra one both fail.
    EXPECT_EQ(edit.GetEventMask(), ENM_CHANGE | ENM_SCROLL | ENM_SELCHANGE | 0x40703u);
    EXPECT_EQ(edit.p_tabs, &host.tabs);

    // These three values differ from what the first call left. If the once-only part ran again, it
    // would put back the fix flag, the event mask and tab 1.
    edit.iFixSource = 0;
    edit.SetEventMask(0);
    host.tabs.SetCurSel(3);
    edit.Setup(&second, 0);
    EXPECT_EQ(edit.p_ownerDoc, &second);
    EXPECT_EQ(edit.iRootPaths, 0);
    EXPECT_EQ(edit.iFixSource, 0);
    EXPECT_EQ(edit.GetEventMask(), 0u);
    EXPECT_EQ(host.tabs.GetCurSel(), 3);
}

TEST_F(Cedit2Test, ScriptBlocksLoseTheirBlankLines)
{
    Make(CRect(10, 40, 410, 140));
    // In the first case "a=1;\n\n\nb=2;" shrinks to "a=1;\nb=2;". Line ends inside a block stay
    // bare LF, while those outside become CR LF and keep their blank lines, also between two
    // blocks. The tag is matched in either case, and a block that is never closed runs to the end
    // of the text.
    const struct Case {
        const char16_t* html;
        const char16_t* result;
    } cases[] = {
        {u"<p>\n\nbefore</p>\n<SCRIPT>\na=1;\n\n\nb=2;\n</SCRIPT>\n\nafter",
         u"<p>\r\n\r\nbefore</p>\r\n<SCRIPT>\na=1;\nb=2;\n</SCRIPT>\r\n\r\nafter"},
        {u"<script>x\n\ny</script>\n\n<script>\n\nz</script>", u"<script>x\ny</script>\r\n\r\n<script>\nz</script>"},
        {u"text\n\n<script>open\n\n\nend", u"text\r\n\r\n<script>open\nend"},
        {u"no scripts\n\nhere", u"no scripts\r\n\r\nhere"},
    };
    for (const Case& c : cases) {
        edit.SetHTML(c.html);
        EXPECT_EQ(edit.GetHTML(), CString(c.result));
        EXPECT_EQ(edit.iForm, 1);
    }
}

TEST_F(Cedit2Test, FocusedControlGrowsWithinItsLimits)
{
    // Equal limits ask for an exact height: homes 50 and 100 high grow to 310, one 300 high to
    // 800. An empty text grows like a short one.
    const struct Case {
        CRect home;
        const char16_t* text;
        int minHeight, maxHeight;
    } cases[] = {
        {CRect(10, 40, 410, 90), u"short", 310, 310},
        {CRect(10, 40, 410, 340), u"short", 800, 800},
        {CRect(10, 40, 410, 140), u"", 310, 310},
    };
    for (const Case& c : cases) {
        // A new control for each case, since the home rectangle is recorded by the first set-up.
        Cedit2 control;
        ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, c.home, &host, 31));
        CWnd other;
        // Somewhere for the focus to go later. It lies at y 1000, below the 840 that the tallest
        // control reaches.
        ASSERT_TRUE(other.Create(u"EDIT", u"", WS_CHILD | WS_VISIBLE, CRect(0, 1000, 50, 1020), &host, 32));
        control.SetHTML(c.text);
        // Comes before the focus, because set-up records the home size and the host's tabs. A null
        // document is accepted here.
        control.Setup(nullptr, 1);
        control.SetFocus();
        CRect r;
        control.GetWindowRect(&r);
        host.ScreenToClient(&r);
        EXPECT_GE(r.Height(), c.minHeight);
        EXPECT_LE(r.Height(), c.maxHeight);
        EXPECT_EQ(r.Width(), c.home.Width());
        EXPECT_EQ(host.p_edit, &control);
        EXPECT_TRUE(host.tabs.IsWindowVisible());
        int lo = 0, hi = 0;
        host.GetScrollRange(SB_VERT, &lo, &hi);
        // The upper end of the range is what the host's GetScrollExtent returned.
        EXPECT_EQ(hi, 1234);

        // A long text asks for more room, never beyond the limit.
        CString many;
        for (int i = 0; i < 200; ++i)
            many += u"line\r\n";
        // The control already has the focus, so the text itself has to trigger the new size.
        control.ShowText(many);
        control.GetWindowRect(&r);
        host.ScreenToClient(&r);
        EXPECT_EQ(r.Height(), 800);

        // The size, the host's pointer and the tabs are checked straight after this call, with no
        // messages pumped between.
        other.SetFocus();
        control.GetWindowRect(&r);
        host.ScreenToClient(&r);
        EXPECT_EQ(r.Height(), c.home.Height()) << "back to its home size";
        EXPECT_EQ(host.p_edit, nullptr);
        EXPECT_FALSE(host.tabs.IsWindowVisible());
        other.DestroyWindow();
        control.DestroyWindow();
    }
}

// The tip and it's-true boxes keep their size: focus and a long text
// change nothing, though the control still becomes the one the tool bar
// acts on.
TEST_F(Cedit2Test, ANoGrowControlKeepsItsSizeWhenFocused)
{
    const CRect home(10, 40, 410, 90);
    Cedit2 control;
    ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, home, &host, 31));
    // Set before the focus arrives, as that is when a control would grow.
    control.iNoGrow = 1;
    control.SetHTML(u"short");
    control.Setup(nullptr, 1);
    control.SetFocus();
    CString many;
    for (int i = 0; i < 200; ++i)
        many += u"line\r\n";
    control.ShowText(many);
    CRect r;
    control.GetWindowRect(&r);
    // The rectangle is compared whole, so the position must be in host coordinates too.
    host.ScreenToClient(&r);
    EXPECT_EQ(r, home);
    EXPECT_EQ(host.p_edit, &control);
    EXPECT_FALSE(host.tabs.IsWindowVisible());
    control.DestroyWindow();
}

TEST_F(Cedit2Test, FontTagsGiveFaceSizeColourAndTheOtherTags)
{
    // A COLORREF keeps red in its low byte, so "#ff0000" reads as 0x0000FF, and "#3" counts as
    // 000003, blue 3, giving 0x030000. Of a list of faces the first is taken, in lower case. An
    // unknown colour name sets the found flag but leaves the colour alone. Several font tags add
    // up, and the tags that are not font tags are copied out in order.
    const struct Case {
        const char16_t* markup;
        const char16_t* face;
        long size;
        COLORREF colour;
        const char16_t* other;
        int colourFound, faceFound, sizeFound;
    } cases[] = {
        {u"<font face=\"Verdana, Arial\" size=\"+1\" color=\"#ff0000\"><b>", u"verdana", 1, 0x0000FF, u"<b>", 1, 1, 1},
        {u"<font color=\"dark blue\">", u"", 0, 0xA00000, u"", 1, 0, 0},
        {u"<font face=\"Verdana\" size=\"+1\">", u"verdana", 1, 0x123456, u"", 0, 1, 1},
        {u"<font face=Tahoma size=-1 color='red'>", u"tahoma", -1, 0x0000FF, u"", 1, 1, 1},
        {u"<font color=\"blue\" size=-2>", u"", -2, 0xFF0000, u"", 1, 0, 1},
        {u"<font color=\"#3\">", u"", 0, 0x030000, u"", 1, 0, 0},
        {u"<font color=\"mauve\">", u"", 0, 0x123456, u"", 1, 0, 0},
        {u" <i><font face=\"Times\">", u"times", 0, 0x123456, u"<i>", 0, 1, 0},
        {u"<b><u>", u"", 0, 0x123456, u"<b><u>", 0, 0, 0},
        {u"<font size=\"2\"><font color=\"grey\"><strike>", u"", 2, 0x808080, u"<strike>", 1, 0, 1},
    };
    for (const Case& c : cases) {
        CString face, other;
        long size = 0;
        // A value that none of the markups produces, so finding it afterwards means the colour was
        // not written.
        COLORREF colour = 0x123456;
        int colourFound = 0, faceFound = 0, sizeFound = 0;
        Cedit2::ParseFontTags(c.markup, face, size, other, colour, colourFound, faceFound, sizeFound);
        SCOPED_TRACE(CString(c.markup).ToUtf8());
        EXPECT_EQ(face, CString(c.face));
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(colour, c.colour);
        EXPECT_EQ(other, CString(c.other));
        EXPECT_EQ(colourFound, c.colourFound);
        EXPECT_EQ(faceFound, c.faceFound);
        EXPECT_EQ(sizeFound, c.sizeFound);
    }
}

TEST_F(Cedit2Test, DefaultFormatTakesTheCourseFontAndBackground)
{
    Make(CRect(10, 40, 410, 140));
    CTovrin1Doc doc;
    cFont font;
    cGraphSet graphics;
    edit.SetHTML(u"text");
    edit.Setup(&doc, 1);
    // A colour in the markup wins over the font's own: red beats 0x00FF00 in the second case. The
    // background is the page colour if there is a graphics set, otherwise white, or 0x444444
    // behind the light text 0xEEEEEE. Heights are in twips: 240 is 12 points, and size "+2" makes
    // it 290.
    const struct Case {
        bool hasFont;
        const char16_t* markup;
        COLORREF fontColour;
        bool hasGraphics;
        COLORREF page;
        COLORREF text, back;
        bool automatic;
        long height;
        const char16_t* face;
    } cases[] = {
        {false, u"", 0, false, 0, 0, 0xFFFFFF, true, 240, u"Arial"},
        {true, u"<font color=\"#ff0000\" size=\"+2\">", 0x00FF00, false, 0, 0x0000FF, 0xFFFFFF, false, 290, u"Arial"},
        {true, u"<font color=\"dark blue\" face=\"Georgia\">", 0, false, 0, 0xA00000, 0xFFFFFF, false, 240, u"georgia"},
        {true, u"<font face=\"Verdana\">", 0xEEEEEE, false, 0, 0xEEEEEE, 0x444444, false, 240, u"verdana"},
        {true, u"<font face=\"Verdana\">", 0xEEEEEE, true, 0x00FFFF, 0xEEEEEE, 0x00FFFF, false, 240, u"verdana"},
        {true, u"<b>", 0, true, 0x123456, 0, 0x123456, false, 240, u"Arial"},
    };
    for (const Case& c : cases) {
        font.szOpen = c.markup;
        font.clrText = c.fontColour;
        graphics.clrBack = c.page;
        // A null pointer stands for a course without a font; the next line does the same for
        // graphics.
        doc.p_font = c.hasFont ? &font : nullptr;
        doc.p_graphSet = c.hasGraphics ? &graphics : nullptr;
        edit.ApplyDefaultFormat(FALSE);
        SCOPED_TRACE(CString(c.markup).ToUtf8());
        EXPECT_EQ(edit.crText, c.text);
        EXPECT_EQ(edit.crBack, c.back);
        CHARFORMAT cf;
        edit.GetDefaultCharFormat(cf);
        EXPECT_EQ((cf.dwEffects & CFE_AUTOCOLOR) != 0, c.automatic);
        // With the automatic colour effect set, crTextColor carries no meaning and is not
        // compared.
        if (!c.automatic) {
            EXPECT_EQ(cf.crTextColor, c.text);
        }
        EXPECT_EQ(cf.yHeight, c.height);
        EXPECT_EQ(CString(cf.szFaceName), CString(c.face));
        EXPECT_EQ((cf.dwEffects & CFE_BOLD) != 0, CString(c.markup) == u"<b>");
        // The text shown takes it too.
        edit.SetSel(0, -1);
        CHARFORMAT shown;
        edit.GetSelectionCharFormat(shown);
        EXPECT_EQ(shown.yHeight, c.height);
    }
    // The font and graphics are locals declared after the document and go first, so its pointers
    // to them are cleared.
    doc.p_font = nullptr;
    doc.p_graphSet = nullptr;
}

TEST_F(Cedit2Test, GetHtmlOfTheRichFormLeavesTheRichTextShowing)
{
    Make(CRect(10, 40, 410, 140));
    CTovrin1Doc doc;
    const CString html = u"<b>bold</b> words\r\n<i>more</i>";
    edit.SetHTML(html);
    edit.Setup(&doc, 1);
    edit.HtmlToRtf();
    // The conversion is called directly, so the test itself marks the rich form, 0, as the one
    // showing.
    edit.iForm = 0;
    EXPECT_EQ(edit.GetTextRange(0, -1).Find(u"<b>"), -1) << "tags became formatting";
    const CString back = edit.GetHTML();
    // Only the tags are looked for, since the markup written back may hold more around them.
    EXPECT_GE(back.Find(u"<b>bold</b>"), 0) << back.ToUtf8();
    EXPECT_GE(back.Find(u"<i>more</i>"), 0) << back.ToUtf8();
    EXPECT_EQ(edit.iForm, 0);
    EXPECT_EQ(edit.GetTextRange(0, -1).Find(u"<b>"), -1) << "the formatting still shown";
    // An equal second result shows that the first call left the formatting as it was.
    EXPECT_EQ(edit.GetHTML(), back) << "taken again, the same";
}

TEST_F(Cedit2Test, FirstDeletionAfterAPasteMakesTheSourcePlain)
{
    Make(CRect(10, 40, 410, 140));
    edit.SetHTML(u"<p>ab</p>");
    edit.Setup(nullptr, 1);
    // A paste of formatted text into the source form.
    edit.SetSel(3, 3);
    // Replaces only the empty selection behind "<p>", giving "<p>Xab</p>" with a bold X.
    edit.StreamInBytes(SF_RTF | SFF_SELECTION, "{\\rtf1 {\\b X}}");
    // Zero means the clean-up is still due; the test sets it by hand after the paste.
    edit.iFixSource = 0;
    // The bold X must form a run of its own, or the single run expected below would prove nothing.
    ASSERT_TRUE(edit.GetDocument(FALSE).paragraphs[0].runs.size() > 1);
    edit.SetSel(4, 4);
    // Only the key release is sent, so no character is deleted and the X stays in the text.
    edit.SendMessage(WM_KEYUP, VK_BACK, 0);
    const RtfDocument d = edit.GetDocument(FALSE);
    ASSERT_EQ(d.paragraphs[0].runs.size(), 1u);
    EXPECT_FALSE(d.paragraphs[0].runs[0].format.bold);
    EXPECT_EQ(edit.szHtml, CString(u"<p>Xab</p>"));
    EXPECT_EQ(edit.iFixSource, 1);
    long start = 0, end = 0;
    edit.GetSel(start, end);
    // The caret stays behind the X although the text was put in anew.
    EXPECT_EQ(start, 4);
    // Later deletions leave the text alone.
    edit.szHtml = u"unchanged";
    // The flag is 1 again, so the marker in szHtml must survive this key.
    edit.SendMessage(WM_KEYUP, VK_DELETE, 0);
    EXPECT_EQ(edit.szHtml, CString(u"unchanged"));
}

TEST_F(Cedit2Test, ContextMenuCommandsReachTheControl)
{
    Make(CRect(10, 40, 410, 140));
    edit.SetHTML(u"some text");
    edit.Setup(nullptr, 1);
    ModalScript script;
    // Queued before the click, because the menu is modal and needs its answer ready when it opens.
    script.Expect(ModalKind::PopupMenu).Command(ID_EDIT_SELECT_ALL);
    edit.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 10));
    // Empties the queue, so a command that was posted has arrived before the selection is read.
    PumpMessages();
    EXPECT_EQ(script.Pending(), 0u);
    long start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    // "some text" has nine characters, so everything is selected.
    EXPECT_EQ(end, 9);
    EXPECT_EQ(CWnd::GetFocus(), &edit);
}

} // namespace
