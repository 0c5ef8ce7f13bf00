// The application started in the test process: the course of its command
// line in the outline, a new course without one, the main window's chapter
// box and Chapter submenu, its status prompts and the tool bar's tint.

#include "LxrTestPaths.h"
#include "OutlineNodeDump.h"
#include "app/CChildFrame.h"
#include "app/CTov1View.h"
#include "app/CTovrin1App.h"
#include "app/MainFrm.h"
#include "document/CTovrin1Doc.h"
#include "document/DocCommandTable.h"
#include "document/DocLaunchers.h"
#include "document/project/ProjectSideFiles.h"
#include "editors/TitlePageDlg.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Registry.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/KeyState.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/StdCommands.h"
#include "platform/window/ToolTipCtrl.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/graphics.h"
#include "resources/menus/commands.h"
#include "support/FakePageEditor.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class Shell : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
    }

    void TearDown() override
    {
        app.CloseAllDocuments(FALSE);
        if (CWnd* main = app.m_pMainWnd)
            main->DestroyWindow();
    }

    CString CopySample()
    {
        namespace fs = std::filesystem;
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        for (const char* name : {"SafeLifting.lxt", "SafeLifting.lxg"})
            fs::copy_file(examples / name, fs::path(folder(u"").ToUtf8()) / name);
        return folder(u"SafeLifting.lxt");
    }

    bool Start(const std::vector<CString>& arguments)
    {
        app.SetCommandLine(arguments);
        return app.InitInstance() != FALSE;
    }

    // Starts on a project: its title page editor shows as it opens, and the
    // author leaves it with Esc.
    bool StartOn(const CString& project)
    {
        ModalScript script;
        script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
        const bool started = Start({project});
        EXPECT_EQ(script.Pending(), 0u) << "the title page showed";
        return started;
    }

    CMainFrame& Main() { return *app.GetMainFrame(); }

    CTov1View* ActiveOutline()
    {
        CMDIChildWnd* child = Main().MDIGetActive();
        return child ? dynamic_cast<CTov1View*>(child->GetActiveView()) : nullptr;
    }

    // A Chapter submenu as the course menu has it: an item before chapter
    // 1, then chapters 1 .. count, then "New Chapter".
    void InstallChapterMenu(int count)
    {
        menu.CreateMenu();
        auto* chapters = new CMenu;
        chapters->CreatePopupMenu();
        chapters->AppendMenu(MF_STRING, 14500, u"&Page Editor");
        for (int k = 1; k <= count; ++k)
            chapters->AppendMenu(MF_STRING, 24023 + static_cast<UINT>(k), CMainFrame::ChapterCaption(k).GetString());
        chapters->AppendMenu(MF_STRING, 551, LoadResString(14824).GetString());
        menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(chapters), LoadResString(14565).GetString());
        Main().SetMenu(&menu);
    }

    std::vector<CString> ChapterItems()
    {
        std::vector<CString> items;
        CMenu* chapters = Main().GetChapterMenu();
        for (int i = 0; chapters && i < chapters->GetMenuItemCount(); ++i) {
            CString text;
            chapters->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            items.push_back(text);
        }
        return items;
    }

    std::vector<CString> BoxEntries()
    {
        std::vector<CString> entries;
        for (int i = 0; i < Main().m_wndChapBox.GetCount(); ++i) {
            CString text;
            Main().m_wndChapBox.GetLBText(i, text);
            entries.push_back(text);
        }
        return entries;
    }

    static bool ChapterStringsPresent() { return !LoadResString(24024).IsEmpty() && !LoadResString(14565).IsEmpty(); }

    MessageBoxRecorder boxes;
    CTovrin1App app;
    CMenu menu;
};

TEST_F(Shell, OpensTheProjectOfItsCommandLineIntoTheOutline)
{
    const CString path = CopySample();
    ASSERT_TRUE(StartOn(path));

    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetDocument(), nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName(), path);
    std::string actual;
    DumpNodes(view->tree, view->tree.GetRootItem(), 0, actual);
    std::ifstream in(std::string(LXR_FIXTURES_DIR) + "/outline/safe-lifting.txt", std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(actual, golden.str());
    EXPECT_NE(Main().GetWindowText().Find(u"SafeLifting.lxt"), -1) << Main().GetWindowText().ToUtf8();
    EXPECT_EQ(GetProfileString(u"Recent File List", u"File1"), path);
    EXPECT_EQ(app.cmdInfo.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_FALSE(app.StartupDialogDue());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The title-page command runs the title page editor on the active course,
// which points to it while it runs.
TEST_F(Shell, TheTitlePageCommandRunsTheEditorOnTheActiveCourse)
{
    ASSERT_TRUE(StartOn(CopySample()));
    CTovrin1Doc* doc = ActiveOutline()->GetDocument();
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Do([doc](CWnd& dialog) {
        EXPECT_EQ(static_cast<CWnd*>(doc->p_titlePageDlg), &dialog);
        dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    Main().SendMessage(WM_COMMAND, 15773);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(doc->p_titlePageDlg, nullptr);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(Shell, WithoutAFileStartsANewCourse)
{
    ASSERT_TRUE(Start({}));
    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    CTovrin1Doc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetPathName().IsEmpty());
    EXPECT_EQ(doc->iChapCnt, 1);
    EXPECT_GT(view->tree.GetCount(), 0u);
    EXPECT_EQ(app.iNewCourse, 0) << "the new course took the request";
    EXPECT_EQ(app.cmdInfo.m_nShellCommand, CCommandLineInfo::FileNew);
    EXPECT_TRUE(app.StartupDialogDue());
    app.iStartShown = 1;
    EXPECT_FALSE(app.StartupDialogDue());
}

TEST_F(Shell, FileOpenTurnsBackslashesIntoSlashes)
{
    ASSERT_TRUE(Start({}));
    std::filesystem::create_directories(folder(u"a").ToUtf8());
    const CString sample = CopySample();
    std::filesystem::rename(sample.ToUtf8(), folder(u"a/SafeLifting.lxt").ToUtf8());
    std::filesystem::rename(folder(u"SafeLifting.lxg").ToUtf8(), folder(u"a/SafeLifting.lxg").ToUtf8());
    CString windows = folder(u"a/SafeLifting.lxt");
    windows.Replace(u'/', u'\\');
    windows = u"/" + windows.Mid(1);   // the root stays a path
    ModalScript script;
    script.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
    CDocument* doc = app.OpenProject(windows);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetPathName(), folder(u"a/SafeLifting.lxt"));
}

TEST_F(Shell, TheChapterBoxAndSubmenuFollowTheChapterCount)
{
    if (!ChapterStringsPresent())
        GTEST_SKIP() << "the chapter strings are not in the resource module";
    ASSERT_TRUE(Start({}));
    InstallChapterMenu(5);
    const CString page = u"&Page Editor";
    const CString add = LoadResString(14824);
    auto captions = [&](int count) {
        std::vector<CString> items{page};
        for (int k = 1; k <= count; ++k)
            items.push_back(CMainFrame::ChapterCaption(k));
        items.push_back(add);
        return items;
    };

    // Focus on a course of three chapters: the surplus items go; the box
    // lists the chapters and "+". The first refill of the run selects the
    // first chapter.
    CMainFrame::s_chapterListSynced = false;
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, 3);
    EXPECT_EQ(ChapterItems(), captions(3));
    EXPECT_EQ(BoxEntries(), (std::vector<CString>{u"1", u"2", u"3", u"+"}));
    EXPECT_EQ(Main().m_wndChapBox.GetCurSel(), 0);

    // As many chapters as items: nothing changes; a selection stays.
    Main().m_wndChapBox.SetCurSel(2);
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, 3);
    EXPECT_EQ(ChapterItems(), captions(3));
    EXPECT_EQ(Main().m_wndChapBox.GetCurSel(), 2);

    // A selection past the new last chapter becomes the last chapter: "+"
    // adds one and is never shown as the current chapter.
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, 2);
    EXPECT_EQ(ChapterItems(), captions(2));
    EXPECT_EQ(Main().m_wndChapBox.GetCurSel(), 1);
    EXPECT_EQ(BoxEntries(), (std::vector<CString>{u"1", u"2", u"+"}));

    // More chapters than items: the missing ones are inserted in order.
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, 4);
    EXPECT_EQ(ChapterItems(), captions(4));
    CMenu* chapters = Main().GetChapterMenu();
    ASSERT_NE(chapters, nullptr);
    EXPECT_EQ(chapters->GetMenuItemID(4), 24027u);

    // A chapter added after the last, and one removed.
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterAdded, 5);
    EXPECT_EQ(ChapterItems(), captions(5));
    EXPECT_EQ(BoxEntries().size(), 6u);
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterRemoved, 5);
    EXPECT_EQ(ChapterItems(), captions(4));

    // Command 24021 makes a chapter current in the box and the course.
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterBox, 1);
    EXPECT_EQ(Main().m_wndChapBox.GetCurSel(), 1);
    EXPECT_EQ(ActiveOutline()->GetDocument()->iCurChap, 1);
}

// Choosing a chapter in the chapter box opens the page editor on it; the
// "+" entry adds a chapter.
TEST_F(Shell, TheChapterBoxOpensItsChapterOrAddsOne)
{
    ASSERT_TRUE(StartOn(CopySample()));
    FakePageEditor page;
    DocLaunchers launchers;
    launchers.pageEditor = [&page](CTovrin1Doc&) { return &page; };
    DocLaunchersScope scope(std::move(launchers));
    CTovrin1Doc* doc = ActiveOutline()->GetDocument();
    const int count = doc->iChapCnt;
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, count);
    CComboBox& box = Main().m_wndChapBox;
    // As the box tells its parent of the author's choice.
    const auto choose = [&box](int index) {
        ASSERT_EQ(box.SetCurSel(index), index);
        box.GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(CMainFrame::kChapterBox, CBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(box.m_hWnd));
    };

    choose(1);
    EXPECT_EQ(doc->iCurChap, 1);
    EXPECT_EQ(page.chapter, 1);
    EXPECT_TRUE(page.visible);

    const int heads = static_cast<int>(doc->posChap.GetSize());
    choose(count);
    int chapters = 0;
    for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
        chapters += static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType() == CHAPHEAD ? 1 : 0;
    EXPECT_EQ(chapters, heads + 1);
}

// A button takes the state its command has in the course's table: the
// frame's idle update reaches the document through the active outline.
TEST_F(Shell, ToolButtonsTakeTheStatesOfTheCoursesCommands)
{
    ASSERT_TRUE(StartOn(CopySample()));
    app.OnIdle(0);
    CTovrin1Doc* doc = ActiveOutline()->GetDocument();
    struct Probe : CCmdUI {
        bool enabled = true;
        void Enable(BOOL on) override
        {
            enabled = on != FALSE;
            m_bEnableChanged = TRUE;
        }
        void SetCheck(int) override {}
        void SetText(const char16_t*) override {}
    };
    int compared = 0;
    for (int i = 0; i < Main().m_wndToolBar.GetCount(); ++i) {
        const UINT id = Main().m_wndToolBar.GetItemID(i);
        if (id == 0 || !FindDocCommand(id))
            continue;
        Probe probe;
        probe.m_nID = id;
        UpdateDocCommand(*doc, probe);
        EXPECT_EQ(Main().m_wndToolBar.IsButtonEnabled(id) != FALSE, probe.enabled) << "command " << id;
        ++compared;
    }
    EXPECT_GE(compared, 3);
}

// The course menu leaves the first chapter's caption and the new-chapter
// item to the program; a focused outline adds its chapters' items.
TEST_F(Shell, TheCourseMenuNamesItsChapters)
{
    if (!ChapterStringsPresent())
        GTEST_SKIP() << "the chapter strings are not in the resource module";
    ASSERT_TRUE(StartOn(CopySample()));
    CMenu* chapters = Main().GetChapterMenu();
    ASSERT_NE(chapters, nullptr) << "the course menu has no Chapter submenu";
    const int one = CMainFrame::FindMenuItem(chapters, CMainFrame::ChapterCaption(1));
    ASSERT_GT(one, 0);
    CString before;
    chapters->GetMenuString(static_cast<UINT>(one - 1), before, MF_BYPOSITION);
    const CString pageEditor = LoadResString(14500);
    EXPECT_EQ(before, pageEditor.Left(pageEditor.Find(u'\n') >= 0 ? pageEditor.Find(u'\n') : pageEditor.GetLength()));

    const int count = ActiveOutline()->GetDocument()->iChapCnt;
    ASSERT_GT(count, 1);
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, count);
    for (int k = 1; k <= count; ++k) {
        CString text;
        chapters->GetMenuString(static_cast<UINT>(one + k - 1), text, MF_BYPOSITION);
        EXPECT_EQ(text, CMainFrame::ChapterCaption(k));
        EXPECT_EQ(chapters->GetMenuItemID(one + k - 1), 24023u + static_cast<UINT>(k));
    }
    EXPECT_EQ(CMainFrame::FindMenuItem(chapters, CMainFrame::ChapterCaption(count + 1)), -1);
}

// A right click selects the node under the cursor and shows the outline's
// menu; the chosen command reaches the outline or the course through the
// main window.
TEST_F(Shell, TheOutlinesMenuActsOnTheRightClickedNode)
{
    ASSERT_TRUE(StartOn(CopySample()));
    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    CTovrin1Doc* doc = view->GetDocument();
    view->tree.Expand(view->tree.GetRootItem(), TVE_EXPAND);
    const HTREEITEM chapter = view->tree.GetChildItem(view->tree.GetRootItem());
    ASSERT_NE(chapter, nullptr);
    const bool wasOpen = (view->tree.GetItemState(chapter, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    const auto chapterHeads = [doc] {
        int count = 0;
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;)
            count += static_cast<cElem*>(doc->lstElem.GetNext(pos))->GetType() == CHAPHEAD ? 1 : 0;
        return count;
    };
    const int chapters = chapterHeads();
    const auto rightClick = [view, chapter] {
        CRect r;
        ASSERT_TRUE(view->tree.GetItemRect(chapter, &r, TRUE));
        const LPARAM at = MAKELPARAM(static_cast<WORD>(r.CenterPoint().x), static_cast<WORD>(r.CenterPoint().y));
        view->tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
        view->tree.SendMessage(WM_RBUTTONUP, 0, at);
    };

    ModalScript script;
    script.Expect(ModalKind::PopupMenu).Command(CTov1View::kOpenEditorCommand);
    script.Expect(ModalKind::PopupMenu).Command(550);
    rightClick();
    EXPECT_EQ(view->tree.GetSelectedItem(), chapter);
    EXPECT_EQ(view->GetSelElem(), doc->lstElem.GetAt(doc->posChap[0]));
    PumpMessages();
    // Opening a chapter's editor opens or closes its node.
    EXPECT_NE((view->tree.GetItemState(chapter, TVIS_EXPANDED) & TVIS_EXPANDED) != 0, wasOpen);
    rightClick();
    PumpMessages();
    EXPECT_EQ(chapterHeads(), chapters + 1);
    EXPECT_EQ(script.Pending(), 0u);
}

// A main window that keeps the commands reaching it.
class CommandRecorder : public CMainFrame {
public:
    std::vector<UINT> commands;

protected:
    BOOL OnCommand(WPARAM wp, LPARAM) override
    {
        commands.push_back(LOWORD(static_cast<DWORD>(wp)));
        return TRUE;
    }
};

// The main window's keys reach their commands through the frame, with
// exactly their modifiers; a course's keys typed in its outline reach the
// course through its own window.
TEST_F(Shell, KeysReachTheirCommandsThroughTheFrames)
{
    ASSERT_TRUE(StartOn(CopySample()));
    CommandRecorder frame;
    ASSERT_TRUE(frame.LoadFrame(95, WS_OVERLAPPEDWINDOW));
    const struct {
        UINT key;
        BYTE modifiers;
        UINT command;   // 0: none
    } cases[] = {
        {'N', FCONTROL, ID_FILE_NEW},
        {'O', FCONTROL, ID_FILE_OPEN},
        {'N', 0, 0},
        {'N', FCONTROL | FSHIFT, 0},
        {'O', FCONTROL | FALT, 0},
        {'S', FCONTROL, 0},
        {VK_F5, 0, 0},
    };
    for (const auto& c : cases) {
        frame.commands.clear();
        PressKey(&frame, c.key, c.modifiers);
        EXPECT_EQ(frame.commands, c.command ? std::vector<UINT>{c.command} : std::vector<UINT>{})
            << c.key << " " << static_cast<int>(c.modifiers);
    }

    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    CTovrin1Doc* doc = view->GetDocument();
    doc->SetModifiedFlag(TRUE);
    PressKey(&view->tree, 'S', FCONTROL);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Keys typed in a course window: one the course's menu grays does nothing,
// and the keys the course window shares with the main window reach the
// application.
TEST_F(Shell, KeysInACourseWindowRunTheirCommandsOnlyWhileEnabled)
{
    ASSERT_TRUE(StartOn(CopySample()));
    std::vector<CString> browsed;
    DocLaunchers launchers = GetDocLaunchers();
    launchers.openInBrowser = [&browsed](const CString& target) { browsed.push_back(target); };
    DocLaunchersScope scope(std::move(launchers));
    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);

    // View the Site is grayed until the site is generated.
    ASSERT_FALSE(IsCommandEnabled(&Main(), ID_DOC_VIEW_COURSE));
    PressKey(&view->tree, VK_F5);
    EXPECT_TRUE(browsed.empty());

    ModalScript script;
    script.Expect(ModalKind::FileDialog).Return(IDCANCEL);
    PressKey(&view->tree, 'O', FCONTROL);
    EXPECT_EQ(script.Pending(), 0u) << "Ctrl+O showed no file dialog";

    const std::size_t before = app.GetFirstDocTemplate()->GetDocuments().size();
    PressKey(&view->tree, 'N', FCONTROL);
    EXPECT_EQ(app.GetFirstDocTemplate()->GetDocuments().size(), before + 1) << "Ctrl+N made no course";
}

// The node chosen with the arrow keys is the one the commands act on and
// the menus' states come from, as a clicked one is.
TEST_F(Shell, TheArrowKeysChooseWhatTheCommandsActOn)
{
    ASSERT_TRUE(StartOn(CopySample()));
    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    COutlineTree& tree = view->tree;
    ASSERT_EQ(view->GetSelElem(), nullptr);
    ASSERT_FALSE(IsCommandEnabled(&Main(), ID_EDIT_COPY));
    for (int press = 1; press <= 2; ++press) {
        PressKey(&tree, VK_DOWN);
        const HTREEITEM chosen = tree.GetSelectedItem();
        ASSERT_NE(chosen, nullptr) << press;
        EXPECT_EQ(view->GetSelElem(), tree.GetElem(chosen)) << press;
        EXPECT_TRUE(IsCommandEnabled(&Main(), ID_EDIT_COPY)) << press;
    }
    EXPECT_EQ(view->GetSelElem()->GetType(), CHAPHEAD) << "the second node is the first chapter";
}

// A menu opened from the keyboard, by Alt and its letter or by the arrow
// keys along the bar, shows the states its commands' update rules give,
// as one opened by the mouse does: every item is grayed beforehand, so only
// the opening can have set them.
TEST_F(Shell, MenusOpenedByKeysShowTheStatesOfTheirCommands)
{
    ASSERT_TRUE(StartOn(CopySample()));
    Main().ShowWindow(SW_SHOW);
    PumpMessages();
    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    PressKey(&view->tree, VK_DOWN);
    PressKey(&view->tree, VK_DOWN);
    ASSERT_NE(view->GetSelElem(), nullptr);
    ASSERT_EQ(view->GetSelElem()->GetType(), CHAPHEAD);

    CMenu* bar = Main().GetMenu();
    ASSERT_NE(bar, nullptr);
    const auto commands = [](CMenu* popup) {
        std::vector<UINT> ids;
        for (int i = 0; i < popup->GetMenuItemCount(); ++i)
            if (!popup->GetSubMenu(i) && popup->GetMenuItemID(i) != 0)
                ids.push_back(popup->GetMenuItemID(i));
        return ids;
    };
    const auto grayAll = [&](CMenu* popup) {
        for (UINT id : commands(popup))
            popup->EnableMenuItem(id, MF_BYCOMMAND | MF_GRAYED);
    };
    for (int i = 0; i < bar->GetMenuItemCount(); ++i)
        if (CMenu* popup = bar->GetSubMenu(i))
            grayAll(popup);
    const auto expectUpdated = [&](int at, const char* how) {
        CMenu* popup = bar->GetSubMenu(at);
        ASSERT_NE(popup, nullptr) << how;
        int enabled = 0;
        for (UINT id : commands(popup)) {
            const bool shown = !(popup->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED);
            EXPECT_EQ(shown, IsCommandEnabled(&Main(), id)) << how << ": command " << id;
            enabled += shown ? 1 : 0;
        }
        EXPECT_GT(enabled, 0) << how << ": the menu was not updated as it opened";
    };

    const int edit = CMainFrame::FindMenuItem(bar, u"&Edit");
    ASSERT_GT(edit, 0);
    PressKey(&view->tree, 'E', FALT);
    expectUpdated(edit, "Alt+E");
    EXPECT_FALSE(bar->GetSubMenu(edit)->GetMenuState(ID_EDIT_COPY, MF_BYCOMMAND) & MF_GRAYED)
        << "Copy Course Parts with a chapter selected";
    PressKey(&view->tree, VK_RIGHT);
    expectUpdated(edit + 1, "Right");
    grayAll(bar->GetSubMenu(edit + 1));
    PressKey(&view->tree, VK_RIGHT);
    expectUpdated(edit + 2, "Right again");
    PressKey(&view->tree, VK_LEFT);
    expectUpdated(edit + 1, "Left");
    PressKey(&view->tree, VK_ESCAPE);
    PressKey(&view->tree, VK_ESCAPE);
}

// The Window menu lists the open courses with the active one checked;
// choosing one, Next Window (Ctrl+F6) and Tile bring the others back.
TEST_F(Shell, TheWindowMenuListsTheCoursesAndSwitchesBetweenThem)
{
    ASSERT_TRUE(StartOn(CopySample()));
    CMDIChildWnd* first = Main().MDIGetActive();
    Main().SendMessage(WM_COMMAND, ID_FILE_NEW);
    CMDIChildWnd* second = Main().MDIGetActive();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    CMenu* menu = Main().GetMenu();
    const int at = CMainFrame::FindMenuItem(menu, u"&Window");
    ASSERT_GE(at, 0);
    CMenu* window = menu->GetSubMenu(at);
    using Entries = std::vector<std::pair<CString, bool>>;
    const auto listed = [&] {
        Main().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(window), at);
        Entries entries;
        for (int i = 0; i < window->GetMenuItemCount(); ++i) {
            const UINT id = window->GetMenuItemID(i);
            if (id < 0xFF00 || id > 0xFFFF)
                continue;
            EXPECT_FALSE(window->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_GRAYED);
            CString text;
            window->GetMenuString(static_cast<UINT>(i), text, MF_BYPOSITION);
            entries.emplace_back(text, (window->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0);
        }
        return entries;
    };
    const CString one = u"&1 " + first->GetWindowText();
    const CString two = u"&2 " + second->GetWindowText();
    EXPECT_EQ(listed(), (Entries{{one, false}, {two, true}}));
    for (UINT id : {ID_WINDOW_CASCADE, ID_WINDOW_TILE_HORZ, ID_WINDOW_NEXT})
        EXPECT_FALSE(window->GetMenuState(id, MF_BYCOMMAND) & MF_GRAYED) << id;

    Main().SendMessage(WM_COMMAND, 0xFF00);
    EXPECT_EQ(Main().MDIGetActive(), first);
    EXPECT_EQ(listed(), (Entries{{one, true}, {two, false}}));
    EXPECT_FALSE(second->IsWindowVisible());

    PressKey(&ActiveOutline()->tree, VK_F6, FCONTROL);
    EXPECT_EQ(Main().MDIGetActive(), second);

    Main().SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_TRUE(second->IsWindowVisible());
    CRect top, bottom;
    first->GetWindowRect(&top);
    second->GetWindowRect(&bottom);
    EXPECT_LE(top.bottom, bottom.top);
}

// View > Toolbar and View > Status Bar hide and show their bars, checked
// while shown.
TEST_F(Shell, TheViewMenuTogglesTheBars)
{
    ASSERT_TRUE(Start({}));
    struct Probe : CCmdUI {
        bool enabled = false;
        int check = -1;
        void Enable(BOOL on) override { enabled = on != FALSE; m_bEnableChanged = TRUE; }
        void SetCheck(int c) override { check = c; }
        void SetText(const char16_t*) override {}
    };
    for (UINT id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
        CWnd* bar = Main().GetDlgItem(static_cast<int>(id));
        ASSERT_NE(bar, nullptr) << id;
        for (bool shown : {false, true}) {
            Main().SendMessage(WM_COMMAND, id);
            EXPECT_EQ((bar->GetStyle() & WS_VISIBLE) != 0, shown) << id;
            Probe probe;
            probe.m_nID = id;
            probe.DoUpdate(&Main(), TRUE);
            EXPECT_TRUE(probe.enabled) << id;
            EXPECT_EQ(probe.check, shown ? 1 : 0) << id;
        }
    }
}

// After each chapter change the outline, the chapter box, the Chapter
// submenu and the modified flag agree; closing the last course empties the
// box.
TEST_F(Shell, TheOutlineChapterBoxAndSubmenuFollowEveryChapterChange)
{
    if (!ChapterStringsPresent())
        GTEST_SKIP() << "the chapter strings are not in the resource module";
    ASSERT_TRUE(StartOn(CopySample()));
    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    CTovrin1Doc* doc = view->GetDocument();
    const auto outlineChapters = [&] {
        int count = 0;
        const HTREEITEM root = view->tree.GetRootItem();
        for (HTREEITEM item = root ? view->tree.GetChildItem(root) : nullptr; item;
             item = view->tree.GetNextSiblingItem(item)) {
            const cElem* elem = view->tree.GetElem(item);
            count += elem && elem->GetType() == CHAPHEAD ? 1 : 0;
        }
        return count;
    };
    const auto menuChapters = [&] {
        int count = 0;
        for (const CString& item : ChapterItems())
            for (int k = 1; k <= 64; ++k)
                count += item == CMainFrame::ChapterCaption(k) ? 1 : 0;
        return count;
    };
    const int start = outlineChapters();
    ASSERT_GT(start, 1);
    EXPECT_EQ(static_cast<int>(BoxEntries().size()), start + 1);
    EXPECT_EQ(menuChapters(), start);

    const struct {
        const char* name;
        UINT command;
        int chapters;
    } steps[] = {
        {"add a chapter at the end", ID_DOC_NEW_CHAPTER, start + 1},
        {"add another", ID_DOC_NEW_CHAPTER, start + 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        doc->SetModifiedFlag(FALSE);
        Main().SendMessage(WM_COMMAND, step.command);
        EXPECT_EQ(outlineChapters(), step.chapters);
        EXPECT_EQ(static_cast<int>(BoxEntries().size()), step.chapters + 1);
        EXPECT_EQ(menuChapters(), step.chapters);
        EXPECT_TRUE(doc->IsModified());
    }

    doc->SetModifiedFlag(FALSE);
    doc->CloseDocument();
    EXPECT_EQ(Main().MDIGetActive(), nullptr);
    EXPECT_TRUE(BoxEntries().empty());
}

// A course saved and closed leaves no autosave copy beside it; a new course
// closed without saving leaves no empty course folder.
TEST_F(Shell, ClosedCoursesLeaveOnlyWhatTheAuthorMade)
{
    const CString project = CopySample();
    ASSERT_TRUE(StartOn(project));
    CTovrin1Doc* doc = ActiveOutline()->GetDocument();
    doc->SetModifiedFlag(TRUE);
    ASSERT_TRUE(ActiveOutline()->Autosave());
    const CString copy = ProjectAutosaveName(project);
    ASSERT_TRUE(PathExists(copy));
    ASSERT_TRUE(doc->OnSaveDocument(project));
    doc->CloseDocument();
    EXPECT_FALSE(PathExists(copy));
    EXPECT_TRUE(PathExists(project));

    // A later new course, as after the start-up dialog: it gets its folder
    // among the courses.
    // It is offered a master course, which the author declines, then its
    // title page, which the author leaves.
    app.iStartShown = 1;
    ModalScript masters;
    masters.Expect(IDD_MASTER).Press(IDCANCEL);
    masters.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
    Main().SendMessage(WM_COMMAND, ID_FILE_NEW);
    ASSERT_NE(ActiveOutline(), nullptr);
    CTovrin1Doc* fresh = ActiveOutline()->GetDocument();
    const CString made = fresh->szCourseDir;
    ASSERT_FALSE(made.IsEmpty());
    ASSERT_TRUE(IsFolder(made));
    ASSERT_FALSE(PathExists(fresh->GetPathName()));
    fresh->CloseDocument();
    EXPECT_FALSE(PathExists(made));
}

// A tool button shows its command's tip (the line after the prompt) and,
// while the pointer is over it, the prompt in the status bar; the chapter
// box has its own tip.
TEST_F(Shell, ToolButtonsShowTheirTipsAndPrompts)
{
    ASSERT_TRUE(StartOn(CopySample()));
    // Generate is there (its prompt is its own).
    DocLaunchers launchers = GetDocLaunchers();
    launchers.outputFolder = [](CTovrin1Doc&, OutputFolderRequest&) { return false; };
    launchers.generate = [](CTovrin1Doc&, const CString&, GenMode) { return GenOutcome{0}; };
    DocLaunchersScope scope(std::move(launchers));
    CToolBar& bar = Main().m_wndToolBar;
    const auto lines = [](UINT id) {
        const CString text = LoadResString(id);
        const int lf = text.Find(u'\n');
        return std::pair<CString, CString>(text.Left(lf), text.Mid(lf + 1));
    };
    const auto at = [](CPoint p) { return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)); };
    CRect button, separator;
    bar.GetItemRect(bar.CommandToIndex(15774), &button);   // Generate
    bar.GetItemRect(3, &separator);
    ASSERT_FALSE(lines(15774).second.IsEmpty());

    EXPECT_EQ(ToolTipTextOf(&bar, button.CenterPoint()), lines(15774).second);
    EXPECT_EQ(ToolTipTextOf(&Main().m_wndChapBox), lines(24021).second);
    EXPECT_TRUE(ToolTipTextOf(&bar, separator.CenterPoint()).IsEmpty());

    bar.SendMessage(WM_MOUSEMOVE, 0, at(button.CenterPoint()));
    EXPECT_EQ(Main().m_wndStatusBar.GetPaneText(0), lines(15774).first);
    bar.SendMessage(WM_MOUSEMOVE, 0, at(separator.CenterPoint()));
    EXPECT_EQ(Main().m_wndStatusBar.GetPaneText(0), LoadResString(57345));
}

TEST_F(Shell, StatusPromptsShowTheFirstLineWithoutAmpersands)
{
    ASSERT_TRUE(Start({}));
    // Without a page editor its chapter commands say they are not there.
    const CString notThere = LoadResString(ID_DOC_RESERVED).Left(LoadResString(ID_DOC_RESERVED).Find(u'\n'));
    {
        DocLaunchersScope none{DocLaunchers{}};
        Main().SendMessage(WM_SETMESSAGESTRING, ID_DOC_CHAPTER1);
        EXPECT_EQ(Main().m_wndStatusBar.GetPaneText(0), notThere);
    }
    FakePageEditor page;
    DocLaunchers launchers;
    launchers.pageEditor = [&page](CTovrin1Doc&) { return &page; };
    DocLaunchersScope scope(std::move(launchers));
    // String 57344 is a plain title; the frame's own idle prompt has no
    // second line. Any string with "&" and a line feed shows the rule.
    const struct {
        UINT id;
    } ids[] = {{57344}, {14565}, {24024}};
    for (const auto& c : ids) {
        const CString raw = LoadResString(c.id);
        if (raw.IsEmpty())
            continue;
        CString expected = raw.Find(u'\n') >= 0 ? raw.Left(raw.Find(u'\n')) : raw;
        expected.Replace(u"&", u"");
        expected.Replace(u"%ld", u"");
        const UINT before = Main().m_nIDLastMessage;
        EXPECT_EQ(static_cast<UINT>(Main().SendMessage(WM_SETMESSAGESTRING, c.id)), before);
        EXPECT_EQ(Main().m_wndStatusBar.GetPaneText(0), expected) << c.id;
        EXPECT_EQ(Main().m_nIDTracking, c.id);
    }
    // Id 0 leaves the text as it is.
    Main().m_wndStatusBar.SetPaneText(0, u"kept");
    Main().SendMessage(WM_SETMESSAGESTRING, 0);
    EXPECT_EQ(Main().m_wndStatusBar.GetPaneText(0), u"kept");
}

TEST_F(Shell, RenderMainWindowWithTheSampleOutline)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    ASSERT_TRUE(StartOn(CopySample()));
    Main().MoveWindow(0, 0, 900, 640);
    CTov1View* view = ActiveOutline();
    ASSERT_NE(view, nullptr);
    view->tree.ToggleByUser(view->hItem[1]);
    view->tree.ToggleByUser(view->hItem[3]);
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, view->GetDocument()->iChapCnt);
    app.OnIdle(0);
    Main().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CBitmap picture;
    ASSERT_TRUE(Main().RenderToBitmap(picture));
    const std::string path = std::string(dir) + "/mainframe.png";
    ASSERT_TRUE(picture.SaveAsPng(CString(path)));
    std::printf("rendered %s\n", path.c_str());
}

// Two courses tiled, the Window menu's entries filled as when it opens.
TEST_F(Shell, RenderMainWindowWithTwoCoursesTiled)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    ASSERT_TRUE(StartOn(CopySample()));
    Main().SendMessage(WM_COMMAND, ID_FILE_NEW);
    Main().MoveWindow(0, 0, 900, 640);
    Main().SendMessage(WM_COMMAND, ID_WINDOW_TILE_HORZ);
    app.OnIdle(0);
    Main().RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    CBitmap picture;
    ASSERT_TRUE(Main().RenderToBitmap(picture));
    const std::string path = std::string(dir) + "/mainframe-two-courses.png";
    ASSERT_TRUE(picture.SaveAsPng(CString(path)));
    std::printf("rendered %s\n", path.c_str());

    // The Window menu, opened from the keyboard, lists both.
    Main().ShowWindow(SW_SHOW);
    PumpMessages();
    PressKey(&ActiveOutline()->tree, 'W', FALT);
    CBitmap open;
    ASSERT_TRUE(Main().RenderToBitmap(open));
    const std::string menuPath = std::string(dir) + "/mainframe-window-menu.png";
    ASSERT_TRUE(open.SaveAsPng(CString(menuPath)));
    std::printf("rendered %s\n", menuPath.c_str());
    PressKey(&ActiveOutline()->tree, VK_ESCAPE);
}

TEST(MainFrameTint, TheKeyColourBecomesAGradientOfTheDialogColour)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(2, 18, RGB(0, 0, 0)));
    std::vector<DWORD> bits(36, 0xC2C2C1);
    bits[1] = 0x102030;   // not the key: kept
    bitmap.SetBits(bits);
    CMainFrame::TintBitmap(bitmap);
    const std::vector<DWORD> tinted = bitmap.GetBits();

    const struct {
        int row;
        DWORD expected;
    } cases[] = {
        {0, 0xECF0FA},    // b = 0
        {4, 0xF4F8FF},    // b = 8, blue capped
        {8, 0xFCFFFF},    // b = 16, green and blue capped
        {12, 0xF4F8FF},
        {16, 0xECF0FA},
        {17, 0xEAEEF8},   // b = -2 below the strip's usual 15 rows
    };
    for (const auto& c : cases)
        EXPECT_EQ(tinted[static_cast<std::size_t>(c.row * 2)], c.expected) << "row " << c.row;
    EXPECT_EQ(tinted[1], 0x102030u);
}

} // namespace
