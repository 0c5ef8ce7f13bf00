// The application started in the test process: the course of its command
// line in the outline, a new course without one, the main window's chapter
// box and Chapter submenu, its status prompts and the tool bar's tint.

#include "app/CChildFrame.h"
#include "app/CTov1View.h"
#include "app/CTovrin1App.h"
#include "app/MainFrm.h"
#include "document/CTovrin1Doc.h"
#include "document/DocCommandTable.h"
#include "document/DocLaunchers.h"
#include "platform/core/Registry.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/KeyState.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/StdCommands.h"
#include "platform/window/ToolTipCtrl.h"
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

void DumpNodes(const CTreeCtrl& tree, HTREEITEM item, int depth, std::string& out)
{
    for (; item; item = tree.GetNextSiblingItem(item)) {
        int image = 0, selected = 0;
        tree.GetItemImage(item, image, selected);
        const bool expanded = (tree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        out += std::string(2 * depth, ' ') + std::to_string(image) + " " + tree.GetItemText(item).ToUtf8() +
               (expanded ? " +" : "") + "\n";
        DumpNodes(tree, tree.GetChildItem(item), depth + 1, out);
    }
}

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
    ASSERT_TRUE(Start({path}));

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

    // A selection past the new last chapter becomes the "+" entry.
    Main().SendMessage(WM_COMMAND, CMainFrame::kChapterCount, 2);
    EXPECT_EQ(ChapterItems(), captions(2));
    EXPECT_EQ(Main().m_wndChapBox.GetCurSel(), 2);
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
    ASSERT_TRUE(Start({CopySample()}));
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
    ASSERT_TRUE(Start({CopySample()}));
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
    ASSERT_TRUE(Start({CopySample()}));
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
    ASSERT_TRUE(Start({CopySample()}));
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
    ASSERT_TRUE(Start({CopySample()}));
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

// A tool button shows its command's tip (the line after the prompt) and,
// while the pointer is over it, the prompt in the status bar; the chapter
// box has its own tip.
TEST_F(Shell, ToolButtonsShowTheirTipsAndPrompts)
{
    ASSERT_TRUE(Start({CopySample()}));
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
    ASSERT_TRUE(Start({CopySample()}));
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
