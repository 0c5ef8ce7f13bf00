// The page editor as the author meets it: opened from the sample course's
// outline by a double click, edited through its controls, closed with its
// storing command or with Esc, and the course saved. The saved project is
// compared with a save of the untouched course.

#include "SampleOutline.h"
#include "document/DocLaunchers.h"
#include "model/elements/cLastGen.h"
#include "platform/core/Process.h"
#include "platform/core/Resources.h"
#include "platform/window/DC.h"
#include "support/platform/InputEvents.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/ToolTipCtrl.h"
#include "platform/window/ButtonBitmap.h"
#include "platform/window/WindowIcon.h"
#include "resources/dialogs/editorbase.h"
#include "resources/dialogs/mediadialog.h"
#include "support/RenderForReview.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string ReplacedIfFound(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

using PageDlgTest = SampleOutlineTest;

TEST_F(PageDlgTest, APageOpenedFromTheOutlineIsStoredByTheCloseCommand)
{
    PageDlg& dlg = OpenFromOutline("1.2 How injuries happen");
    EXPECT_EQ(dlg.ctl.iChap, 0);
    EXPECT_EQ(dlg.ctl.iCurTab, 2);
    EXPECT_EQ(dlg.ctl.iTabKind, 1);
    Type(dlg, PageIds::kPageTitle, u"How injuries start");
    dlg.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
    EXPECT_FALSE(dlg.WindowCreated());
    EXPECT_EQ(SaveAfter(), ReplacedIfFound(Before(), "How injuries happen", "How injuries start"));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PageDlgTest, EscAnsweredDiscardLeavesTheSavedCourseByteIdentical)
{
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    Type(dlg, PageIds::kPageTitle, u"typed and dropped");
    Type(dlg, PageIds::kRowText, u"typed and dropped");
    boxes.Answer(IDNO);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(dlg.WindowCreated());
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(SaveAfter(), Before());
}

TEST_F(PageDlgTest, ATabSwitchStoresWhatWasTypedBeforeEsc)
{
    PageDlg& dlg = OpenFromOutline("1.2 How injuries happen");
    Type(dlg, PageIds::kPageTitle, u"Switched away");
    dlg.tabCtrl.ClickTab(1);
    EXPECT_EQ(dlg.ctl.iCurTab, 1);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(SaveAfter(), ReplacedIfFound(Before(), "How injuries happen", "Switched away"));
}

TEST_F(PageDlgTest, RowButtonsChangeThePagesRows)
{
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    const int rows = dlg.ctl.iRowCnt;
    ASSERT_GT(rows, 0);
    dlg.SendMessage(WM_COMMAND, 24700, 0);  // insert below row 0
    EXPECT_EQ(dlg.ctl.iRowCnt, rows + 1);
    CWnd* inserted = dlg.GetDlgItem(PageIds::kRowText + static_cast<UINT>(rows));
    ASSERT_NE(inserted, nullptr);
    EXPECT_TRUE(inserted->IsWindowVisible());
    dlg.SendMessage(WM_COMMAND, 24651, 0);  // delete the new, empty row 1
    EXPECT_EQ(dlg.ctl.iRowCnt, rows);
    EXPECT_EQ(boxes.Count(), 0);
    dlg.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
    EXPECT_EQ(SaveAfter(), Before());
}

// A page without a tip shows its tip box greyed: a click there leaves the
// keyboard with no control, so the spaces typed for the tip press no row
// button the author clicked before.
TEST_F(PageDlgTest, KeysTypedIntoTheGreyedTipBoxReachNoRowButton)
{
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    ASSERT_FALSE(dlg.ctl.iHasTip);
    CWnd* tip = dlg.GetDlgItem(PageIds::kTipText);
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->IsWindowEnabled());
    const int level = dlg.ctl.iLevel[0];
    ASSERT_TRUE(InputEvents::Click(*dlg.GetDlgItem(24500)));  // row 1 one level in
    ASSERT_EQ(dlg.ctl.iLevel[0], level + 1);
    InputEvents::Click(*tip);
    for (int i = 0; i < 3; ++i)
        InputEvents::Key(dlg, VK_SPACE);
    EXPECT_EQ(dlg.ctl.iLevel[0], level + 1);
    dlg.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
}

// The row buttons tell what they do; the test-chapter box stands on yellow
// exactly while it is checked.
TEST_F(PageDlgTest, RowButtonsHaveTipsAndATestChapterBoxIsYellow)
{
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    const struct {
        UINT control;
        UINT tip;
    } tips[] = {{24500, 17087}, {24550, 17088}, {24600, 17085}, {24900, 17086},
                {24650, 17090}, {24700, 17089}, {24950, 25000}, {24450, 17092}};
    for (const auto& t : tips) {
        CWnd* control = dlg.GetDlgItem(static_cast<int>(t.control));
        ASSERT_NE(control, nullptr) << t.control;
        EXPECT_EQ(ToolTipTextOf(control), LoadResString(t.tip)) << t.control;
    }
    dlg.tabCtrl.ClickTab(0);
    CWnd* box = dlg.GetDlgItem(25011);
    ASSERT_NE(box, nullptr);
    CClientDC dc(box);
    for (int check : {1, 0}) {
        static_cast<CButton*>(box)->SetCheck(check);
        dlg.SendMessage(WM_COMMAND, 25011, 0);
        const HBRUSH brush = dlg.OnCtlColor(&dc, box, CTLCOLOR_BTN);
        ASSERT_NE(brush, nullptr);
        EXPECT_EQ(brush->Color() == RGB(255, 255, 0), check == 1) << check;
    }
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// The row and item buttons show pictures; an item's picture tells whether
// the page has the item; the editor shows the editors' icon.
TEST_F(PageDlgTest, ButtonsShowPicturesAndTheItemsPictureFollowsThePage)
{
    PageDlg& dlg = OpenFromOutline("1.1 How your back carries a load");
    EXPECT_EQ(GetWindowIcon(dlg), LoadIconResource(IDI_DIALOG));
    auto picture = [&dlg](UINT id) {
        auto* button = static_cast<CButton*>(dlg.GetDlgItem(static_cast<int>(id)));
        EXPECT_NE(button, nullptr) << id;
        return button ? GetButtonBitmap(*button) : nullptr;
    };
    for (UINT id : {24500u, 24550u, 24600u, 24900u, 116u, 115u, 14473u})
        EXPECT_NE(picture(id), nullptr) << id;
    const CBitmap* withTest = picture(14473);
    dlg.tabCtrl.ClickTab(2);
    ASSERT_EQ(dlg.ctl.iCurTab, 2);
    EXPECT_NE(picture(14473), withTest);
    EXPECT_NE(picture(14473), nullptr);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// A picture beside its row covers the rows its span takes: their picture
// buttons hide as soon as the span grows, and show again when it shrinks.
TEST_F(PageDlgTest, ASpanHidesThePictureButtonsOfTheRowsItCovers)
{
    PageDlg& dlg = OpenFromOutline("1.2 How injuries happen");
    ASSERT_EQ(dlg.ctl.iRowCnt, 3);
    {
        ModalScript script;
        script.Expect(IDD_MEDIA).SetText(IDC_MEDIA_FILE, u"box.png").Press(IDC_MEDIA_DONE);
        dlg.SendMessage(WM_COMMAND, 24450, 0);
        ASSERT_EQ(script.Pending(), 0u);
    }
    ASSERT_NE(dlg.ctl.p_rowFig[0], nullptr);
    auto* span = static_cast<CSpinButtonCtrl*>(dlg.GetDlgItem(24800));
    ASSERT_NE(span, nullptr);
    const auto shown = [&dlg](UINT id) { return dlg.GetDlgItem(static_cast<int>(id))->IsWindowVisible() != FALSE; };
    const struct {
        int arrow;
        int span;
        bool second, third;
    } steps[] = {{1, 2, false, true}, {1, 3, false, false}, {-1, 2, false, true}, {-1, 1, true, true}};
    for (const auto& step : steps) {
        span->ClickArrow(step.arrow);
        SCOPED_TRACE(step.span);
        EXPECT_EQ(dlg.ctl.iSpan[0], step.span);
        EXPECT_EQ(shown(24451), step.second);
        EXPECT_EQ(shown(24452), step.third);
    }
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

// A page taller than the window scrolls until its lowest control shows, a
// notch of the wheel at a time (60 pixels), and no further.
TEST_F(PageDlgTest, ATallPageScrollsToItsLowestControl)
{
    PageDlg& dlg = OpenFromOutline("2.1 Before you lift");
    dlg.MoveWindow(0, 0, 900, 600);
    for (int i = 0; i < 5; ++i)
        dlg.SendMessage(WM_COMMAND, 24700, 0);  // insert below row 0
    ASSERT_EQ(dlg.ctl.iRowCnt, 8);
    CRect client;
    dlg.GetClientRect(&client);
    const auto bottom = [&dlg](CWnd& control) {
        CRect r;
        control.GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return static_cast<int>(r.bottom);
    };
    CWnd* lowest = dlg.GetDlgItem(15264);  // the first drill-down's label
    ASSERT_NE(lowest, nullptr);
    const int unscrolled = bottom(*lowest);
    ASSERT_GT(unscrolled, client.bottom);

    dlg.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(dlg.iScrollY, 60);
    EXPECT_EQ(bottom(*lowest), unscrolled - 60);
    for (int notch = 0; notch < 30; ++notch)
        dlg.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_LE(bottom(*lowest), client.bottom);
    EXPECT_LE(bottom(dlg.tabCtrl), client.bottom);
    EXPECT_GE(bottom(dlg.tabCtrl), client.bottom - 30) << "scrolled past the page";

    // Another tab starts at the top; the wheel goes on from there.
    dlg.tabCtrl.ClickTab(2);
    ASSERT_EQ(dlg.ctl.iCurTab, 2);
    CWnd* row = dlg.GetDlgItem(PageIds::kRowText);
    ASSERT_NE(row, nullptr);
    const int top = bottom(*row);
    dlg.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(dlg.iScrollY, 60);
    EXPECT_EQ(bottom(*row), top - 60);
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace

namespace {

// The link dialog, opened from the outline's link node, stores with its
// close command and drops what was typed with Esc.
// Esc with a typed address asks whether to keep it; No drops it.
TEST_F(PageDlgTest, TheLinkDialogStoresWithCloseAndNotWithEscAnsweredNo)
{
    const std::string before = Before();
    const size_t linkRecord = before.find("https://");
    ASSERT_NE(linkRecord, std::string::npos);
    const std::string oldUrl = before.substr(linkRecord, before.find_first_of("\r\n\"", linkRecord) - linkRecord);
    {
        ModalScript script;
        script.Expect(200).SetText(2720, u"typed and dropped").Key(VK_ESCAPE);
        boxes.Answer(IDNO);
        OpenFromOutline("Web Link");
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes[0].text, LoadResString(IDS_EDITOR_KEEP_ASK));
    }
    doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(SaveAfter(), before);

    {
        ModalScript script;
        // The tool bar's close: the dialog's own close button is hidden.
        script.Expect(200).SetText(2720, u"https://example.org/safety").Do([](CWnd& dialog) {
            dialog.SendMessage(WM_COMMAND, ID_EDITOR_CLOSE, 0);
        });
        OpenFromOutline("Web Link");
        ASSERT_EQ(script.Runs().size(), 1u);
        EXPECT_EQ(script.Runs()[0].result, IDOK);
    }
    doc->p_pageDlg->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(SaveAfter(), ReplacedIfFound(before, oldUrl, "https://example.org/safety"));
}

} // namespace

namespace {

// With LXR_RENDER_DIR set (make render), the page editor on the sample's
// page with a link, a quiz and a tell-me-more, given both boxes
// (page-editor-page.png), its chapter tab (page-editor-chapter.png) and the
// link dialog (link-dialog.png).
TEST_F(PageDlgTest, RenderForReview)
{
    if (RenderFolder().empty())
        GTEST_SKIP() << kNoRenderFolder;
    PageDlg& dlg = OpenFromOutline("1.2 How injuries happen");
    dlg.MoveWindow(0, 0, 900, 1100);
    dlg.SendMessage(WM_COMMAND, PageIds::kTip, 0);
    dlg.SendMessage(WM_COMMAND, PageIds::kItsTrue, 0);
    Type(dlg, PageIds::kTipText, u"Lift with your legs.");
    SaveRender(dlg, "page-editor-page.png");
    {
        ModalScript script;
        script.Expect(200).Do([&](CWnd& w) { SaveRender(w, "link-dialog.png"); }).Close();
        dlg.SendMessage(WM_COMMAND, PageIds::kLink, 0);
    }
    dlg.tabCtrl.ClickTab(0);
    SaveRender(dlg, "page-editor-chapter.png");
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
}

} // namespace

namespace {

// The page editor's preview stores the tab, hands the generator the
// chapter, the page and its head, and opens the preview page.
TEST_F(PageDlgTest, PreviewGeneratesTheShownPageAndOpensIt)
{
    const CString site = folder(u"site");
    std::filesystem::create_directories(site.ToUtf8());
    // The page a preview run writes, which the view then opens.
    folder.WriteFile(u"site/prvw.htm", "<html></html>");
    if (!doc->p_lastGen)
        doc->FindOrMakeLastGen();
    ASSERT_NE(doc->p_lastGen, nullptr);
    doc->p_lastGen->szFolder = site;
    struct Run {
        int preview, chapter, page;
        POSITION item;
    };
    std::vector<Run> runs;
    std::vector<CString> opened;
    DocLaunchers launchers = GetDocLaunchers();
    launchers.generate = [&runs](CTovrin1Doc& d, const CString&, GenMode) {
        runs.push_back({d.iPreview, d.iGenChap, d.iGenPage, d.posPreview});
        return GenOutcome{1};
    };
    DocLaunchersScope previewing(std::move(launchers));
    // The browser is started as a program: its last argument is the page.
    const ProcessLaunchHook previous = SetProcessLaunchHook([&opened](const ProcessLaunch& launch, int*) {
        opened.push_back(launch.arguments.back());
        return TRUE;
    });

    PageDlg& dlg = OpenFromOutline("1.2 How injuries happen");
    Type(dlg, PageIds::kPageTitle, u"Previewed title");
    boxes.Answer(IDYES);  // the folder this session did not generate into
    boxes.Answer(IDYES);  // view it now
    dlg.OnPagePreview();
    SetProcessLaunchHook(previous);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].preview, 1);
    EXPECT_EQ(runs[0].chapter, 1);
    EXPECT_EQ(runs[0].page, 2);
    EXPECT_EQ(runs[0].item, dlg.ctl.posTab[2]);
    EXPECT_EQ(doc->iPreview, 0);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].ToUtf8().find("/site/prvw.htm"), std::string::npos) << opened[0].ToUtf8();
    dlg.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_NE(SaveAfter().find("Previewed title"), std::string::npos) << "the preview stored the tab";
}

} // namespace
