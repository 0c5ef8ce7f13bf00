// The other modal runs answered by scripts: colour, font and folder
// dialogs, popup menus and property sheets; and timers and posted messages
// through the loop.

#include "platform/window/CommonDialogs.h"
#include "platform/window/Edit.h"
#include "platform/window/FileDialog.h"
#include "platform/window/Menu.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/PropertySheet.h"
#include "support/platform/UserInput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// Dialogs, popup menus, property sheets and the message loop are run here with no person present.
// Each test first tells a ModalScript which runs to expect and how to answer them, then opens the
// window, and the script answers while the modal call is still running. Answers of the same kind
// are used up in the order they were added, and Pending counts those left. Small window, dialog
// and page classes record what they are told, so a test can check the calls and their order after
// the run.
TEST(CommonDialogsTest, ScriptedAnswersComeBackAndCancelKeepsTheOldValues)
{
    ModalScript script;
    script.Expect(ModalKind::ColorDialog).Color(RGB(1, 2, 3)).Return(IDOK);
    script.Expect(ModalKind::ColorDialog).Color(RGB(9, 9, 9)).Return(IDCANCEL);
    // One object serves both runs: the cancelled run is offered 9, 9, 9, yet GetColor must still
    // give the 1, 2, 3 accepted before it.
    CColorDialog colour(RGB(200, 200, 200));
    EXPECT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));
    EXPECT_EQ(colour.DoModal(), IDCANCEL);
    EXPECT_EQ(colour.GetColor(), RGB(1, 2, 3));

    LOGFONT chosen;
    // A negative height means the height of the characters, in pixels. At 96 pixels to the inch,
    // 16 pixels are 16 * 72 / 96 = 12 points, which GetSize gives in tenths as 120.
    chosen.lfHeight = -16;
    chosen.lfWeight = FW_BOLD;
    const std::u16string face = u"DejaVu Serif";
    std::copy(face.begin(), face.end(), chosen.lfFaceName);
    script.Expect(ModalKind::FontDialog).Font(chosen).Return(IDOK);
    CFontDialog font;
    EXPECT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetFaceName(), CString(u"DejaVu Serif"));
    EXPECT_EQ(font.GetSize(), 120) << "16 pixels are 12 points";
    EXPECT_TRUE(font.IsBold());

    script.Expect(ModalKind::FolderDialog).Folder(u"/tmp/results").Return(IDOK);
    script.Expect(ModalKind::FolderDialog).Return(IDCANCEL);
    // Holds a value that neither run supplies, so the accepted run must be what replaces it, and
    // the cancelled one must leave the accepted path alone.
    CString folder = u"unchanged";
    EXPECT_TRUE(BrowseForFolder(nullptr, u"Results", u"", folder));
    EXPECT_EQ(folder, CString(u"/tmp/results"));
    EXPECT_FALSE(BrowseForFolder(nullptr, u"Results", u"", folder));
    EXPECT_EQ(folder, CString(u"/tmp/results"));
    EXPECT_EQ(script.Pending(), 0u);
}

// Keeps apart the two things a popup does to its owner: asking it to prepare the menu, which is
// counted, and sending it a command, whose id is listed.
class MenuOwner : public CWnd {
public:
    int popups = 0;
    std::vector<UINT> commands;
    LRESULT OnInitMenuPopup(WPARAM wp, LPARAM)
    {
        ++popups;
        // The message carries the menu in wp, here as a CMenu pointer. Item 11 is grayed as the
        // popup opens, which leaves a mark the test can look for afterwards.
        reinterpret_cast<CMenu*>(wp)->EnableMenuItem(11, MF_BYCOMMAND | MF_GRAYED);
        return 0;
    }

protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override
    {
        // The id is the low word of wp; the high word is the notification code. It is noted before
        // the base class looks for a handler, as this class's map has no command entries.
        commands.push_back(LOWORD(static_cast<DWORD>(wp)));
        return CWnd::OnCommand(wp, lp);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MenuOwner, CWnd)
    ON_MESSAGE(WM_INITMENUPOPUP, OnInitMenuPopup)
END_MESSAGE_MAP()

// A start folder written with '\' separators is the same folder to the
// toolkit, which reads only '/'.
TEST(CommonDialogsTest, AFileDialogStartsInItsFolderWrittenEitherWay)
{
    for (const char16_t* start : {u"/srv/courses/fire/", u"\\srv\\courses\\fire\\"}) {
        SCOPED_TRACE(CString(start).ToUtf8());
        CFileDialog dialog(TRUE);
        dialog.SetFolderMode(true);
        dialog.m_ofn.lpstrInitialDir = start;
        CString shown;
        ModalScript script;
        // The folder is read while the dialog is up, since the run ends in a cancel. The window
        // handed to the callback is the dialog being run, which is what the downcast relies on.
        script.Expect(ModalKind::FileDialog).Do([&shown](CWnd& w) { shown = static_cast<CFileDialog&>(w).GetFolderPath(); }).Return(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(shown, CString(u"/srv/courses/fire/"));
    }
}

// What a file dialog is told, in order, with whether its window was shown.
class ShownFileDialog : public CFileDialog {
public:
    ShownFileDialog() : CFileDialog(TRUE) { SetFolderMode(true); }
    std::vector<std::string> events;

protected:
    void OnInitDone() override { events.push_back("init done"); }
    // Telling the dialog too early leaves a different line, so the test catches wrong timing as
    // well as a missing or repeated call.
    void OnShown() override { events.push_back(IsWindowVisible() ? "shown" : "shown while hidden"); }
};

// A box about the dialog belongs over the dialog on screen: the dialog is
// told once per run that it is up, after it was shown and before the
// person acts, however often the loop idles.
TEST(CommonDialogsTest, AFileDialogIsToldOnceThatItIsUpBeforeThePersonActs)
{
    ShownFileDialog dialog;
    // The same object is run twice, so a dialog that remembered having been told would miss the
    // call in the second run.
    for (const int run : {1, 2}) {
        SCOPED_TRACE(run);
        dialog.events.clear();
        ModalScript script;
        // The two idle turns after the act give the loop further chances to tell the dialog again;
        // a repeat would show as a fourth event.
        script.Expect(ModalKind::FileDialog)
            .Do([&dialog](CWnd&) { dialog.events.push_back("acts"); })
            .Idle()
            .Idle()
            .Return(IDCANCEL);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.events, (std::vector<std::string>{"init done", "shown", "acts"}));
    }
}

TEST(MenuTest, PopupAsksItsOwnerThenGivesTheChosenCommand)
{
    MenuOwner owner;
    ASSERT_TRUE(owner.Create(u"Owner", u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 10, u"&Copy");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 11, u"&Paste");
    auto* sub = new CMenu;
    sub->CreatePopupMenu();
    sub->AppendMenu(MF_STRING, 20, u"Chapter 1");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Chapters");
    // Goes in before the item with id 11, so the order becomes 10, separator, 12, 11, submenu.
    // That makes five items, with 12 at position 2 and the submenu at position 4.
    menu.InsertMenu(11, MF_BYCOMMAND, 12, u"Cut");
    EXPECT_EQ(menu.GetMenuItemCount(), 5);
    EXPECT_EQ(menu.GetMenuItemID(2), 12u);
    // A submenu has no command id of its own, so the answer is -1, which is 0xFFFFFFFF as a UINT.
    EXPECT_EQ(menu.GetMenuItemID(4), 0xFFFFFFFFu);
    CString text;
    // Id 20 exists only in the submenu, so a lookup by command has to search below the top level.
    menu.GetMenuString(20, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(u"Chapter 1"));

    ModalScript script;
    script.Expect(ModalKind::PopupMenu).Command(20);
    script.Expect(ModalKind::PopupMenu).Command(10);
    // With TPM_RETURNCMD the chosen id is the return value and the owner gets no command, which is
    // why its list is still empty below.
    EXPECT_EQ(menu.TrackPopupMenuEx(TPM_RETURNCMD, 0, 0, &owner), 20u);
    EXPECT_EQ(owner.popups, 1);
    EXPECT_EQ(menu.GetMenuState(11, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
    EXPECT_TRUE(owner.commands.empty());
    menu.TrackPopupMenu(0, 0, 0, &owner);
    // Without TPM_RETURNCMD the choice goes to the owner as a command. It may still be waiting in
    // the queue, so the queue is emptied before the list is checked.
    PumpMessages();
    EXPECT_EQ(owner.commands, std::vector<UINT>{10});
    EXPECT_TRUE(menu.RemoveMenu(12, MF_BYCOMMAND));
    EXPECT_EQ(menu.GetMenuItemCount(), 4);
}

// Its map gives the update pass different cases to tell apart: 10 has a command handler and an
// update handler, 20 has a command handler alone, and the menu's 11 and 21 have neither.
class UpdatingOwner : public CWnd {
public:
    void OnCopy() {}
    void OnUpdateCopy(CCmdUI* ui)
    {
        ui->Enable(TRUE);
        ui->SetCheck(1);
        ui->SetText(u"&Copy Page");
    }
    void OnChapter() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(UpdatingOwner, CWnd)
    ON_COMMAND(10, OnCopy)
    ON_UPDATE_COMMAND_UI(10, OnUpdateCopy)
    ON_COMMAND(20, OnChapter)
END_MESSAGE_MAP()

TEST(MenuTest, CommandUpdatesReachEveryItemOfThePopup)
{
    UpdatingOwner owner;
    ASSERT_TRUE(owner.Create(u"Owner", u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, 10, u"&Copy");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 11, u"&Paste");
    auto* sub = new CMenu;
    sub->CreatePopupMenu();
    // Starts grayed and must end enabled, while 21 starts enabled and must end grayed, so neither
    // can pass by being left as it was.
    sub->AppendMenu(MF_STRING | MF_GRAYED, 20, u"Chapter 1");
    sub->AppendMenu(MF_STRING, 21, u"Chapter 2");
    menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"Chapters");
    // TRUE asks for items that nothing handles to be disabled. It has to hold for the submenu's
    // items too.
    UpdateMenuCommands(menu, &owner, TRUE);
    CString text;
    menu.GetMenuString(10, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString(u"&Copy Page"));
    // Both bits are compared at once: the result equals MF_CHECKED only if the item is checked and
    // not grayed.
    EXPECT_EQ(menu.GetMenuState(10, MF_BYCOMMAND) & (MF_CHECKED | MF_GRAYED), static_cast<UINT>(MF_CHECKED));
    EXPECT_EQ(menu.GetMenuState(11, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED)) << "nobody handles it";
    EXPECT_EQ(menu.GetMenuState(20, MF_BYCOMMAND) & MF_GRAYED, 0u) << "handled: enabled again";
    EXPECT_EQ(menu.GetMenuState(21, MF_BYCOMMAND) & MF_GRAYED, static_cast<UINT>(MF_GRAYED));
}

DialogTemplate PageOf(const char16_t* caption, UINT editId)
{
    DialogTemplate t;
    t.caption = caption;
    t.cx = 160;
    t.cy = 80;
    // A child style, because the sheet hosts the page inside its own window; DS_CONTROL lets the
    // keyboard move between the page's controls and the sheet's.
    t.style = WS_CHILD | DS_CONTROL;
    DialogItemTemplate e;
    e.className = u"EDIT";
    e.id = static_cast<int>(editId);
    e.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    e.x = 10;
    e.y = 10;
    e.cx = 100;
    e.cy = 12;
    t.items = {e};
    return t;
}

class CountingPage : public CPropertyPage {
public:
    explicit CountingPage(const char16_t* caption, UINT editId) : CPropertyPage(PageOf(caption, editId)), m_edit(editId) {}
    bool refuseToLeave = false;
    int activations = 0;
    int oks = 0;
    int cancels = 0;
    CString value;
    BOOL OnSetActive() override
    {
        ++activations;
        return TRUE;
    }
    // Asked before the page is left. The field is read on each call, even one that is refused, and
    // FALSE keeps the page active.
    BOOL OnKillActive() override
    {
        GetDlgItemText(static_cast<int>(m_edit), value);
        return refuseToLeave ? FALSE : TRUE;
    }
    void OnOK() override { ++oks; }
    void OnCancel() override { ++cancels; }

private:
    UINT m_edit;
};

TEST(PropertySheetTest, PagesComeOnDemandAndARefusingPageKeepsItsTab)
{
    CountingPage first(u"General", 101), second(u"Colours", 102);
    CPropertySheet sheet(u"Graphics");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    ModalScript script;
    // The checks run inside DoModal, while the sheet's window and its tab control exist; OK is
    // pressed only after them.
    script.Expect(ModalKind::PropertySheet).Do([&](CWnd&) {
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        EXPECT_EQ(second.m_hWnd, nullptr) << "made when first shown";
        EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
        first.refuseToLeave = true;
        EXPECT_FALSE(sheet.GetTabControl()->ClickTab(1));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        first.refuseToLeave = false;
        first.SetDlgItemText(101, u"kept");
        EXPECT_TRUE(sheet.GetTabControl()->ClickTab(1));
        EXPECT_EQ(sheet.GetActiveIndex(), 1);
        EXPECT_TRUE(second.IsWindowVisible());
        EXPECT_FALSE(first.IsWindowVisible());
        CRect tab;
        sheet.GetTabControl()->GetWindowRect(&tab);
        CRect page;
        second.GetWindowRect(&page);
        EXPECT_TRUE(tab.PtInRect(page.TopLeft())) << "the page sits in the tab strip's area";
    }).Press(IDOK);
    EXPECT_EQ(sheet.DoModal(), IDOK);
    // The text was typed into the first page and saved by its OnKillActive when the tab changed,
    // well before OK was pressed on the second page.
    EXPECT_EQ(first.value, CString(u"kept"));
    EXPECT_EQ(first.oks, 1);
    EXPECT_EQ(second.oks, 1);
    // The first page is activated once, as the sheet opens: the refused click does not activate it
    // again. It does not activate the second page either, whose count of one comes from the
    // accepted click.
    EXPECT_EQ(first.activations, 1);
    EXPECT_EQ(second.activations, 1);
}

TEST(PropertySheetTest, EscapeInsideAPageCancelsTheSheet)
{
    CountingPage page(u"General", 101);
    CPropertySheet sheet(u"Settings");
    sheet.AddPage(&page);
    ModalScript script;
    // The focus is put in the edit field first, so Escape is pressed inside the page and has to
    // find its way up to the sheet.
    script.Expect(ModalKind::PropertySheet).Do([&](CWnd&) { page.GetDlgItem(101)->SetFocus(); }).Key(VK_ESCAPE);
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_EQ(page.cancels, 1);
}

class LoopWnd : public CWnd {
public:
    std::vector<UINT_PTR> ticks;
    std::vector<UINT> posted;
    void OnTimer(UINT_PTR id)
    {
        ticks.push_back(id);
        // A timer repeats until it is killed, so stopping it at its first tick leaves one entry
        // however often the loop is pumped. It is also why the test's own KillTimer(7) finds
        // nothing to stop.
        KillTimer(id);
    }
    LRESULT OnPosted(WPARAM wp, LPARAM)
    {
        posted.push_back(static_cast<UINT>(wp));
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoopWnd, CWnd)
    ON_WM_TIMER()
    ON_MESSAGE(WM_USER + 5, OnPosted)
END_MESSAGE_MAP()

TEST(LoopTest, TimersAndPostedMessagesArriveThroughTheLoop)
{
    LoopWnd wnd;
    ASSERT_TRUE(wnd.Create(u"Ticker", u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.SetTimer(7, 5);
    wnd.PostMessage(WM_USER + 5, 1);
    wnd.PostMessage(WM_USER + 5, 2);
    EXPECT_TRUE(wnd.posted.empty()) << "posted, not sent";
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // PumpMessages returns once it has handled what is waiting, so the test polls with short
    // sleeps until the 5 ms timer fires. The five-second limit turns a timer that never fires into
    // a failed check instead of a hang.
    while (wnd.ticks.empty() && std::chrono::steady_clock::now() < until) {
        PumpMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(wnd.ticks, std::vector<UINT_PTR>{7});
    EXPECT_EQ(wnd.posted, (std::vector<UINT>{1, 2}));
    EXPECT_FALSE(wnd.KillTimer(7));
}

// A quit posted while no loop runs (a main window destroyed before the
// loop started, or after it ended) is the next RunMessageLoop's: a window
// the person uses meanwhile still takes the mouse and ends as they choose.
TEST(LoopTest, AQuitPostedWithNoLoopRunningWaitsForTheMessageLoop)
{
    PostQuitMessage(3);
    ModalScript script;
    // No answer is set with Return: the run ends because the Cancel button itself is clicked, with
    // the quit still waiting.
    script.Expect(ModalKind::FileDialog).Live([] { EXPECT_TRUE(UserInput::ClickButton(u"Cancel")); });
    CFileDialog dialog(TRUE);
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(script.Pending(), 0u);
    // Gives back the 3 posted at the start, so the dialog's own run has neither used up the quit
    // nor changed its exit code.
    EXPECT_EQ(RunMessageLoop(), 3);
}

} // namespace
