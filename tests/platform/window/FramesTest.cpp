// Frames, documents and the application object: where a command goes, the
// states the bars take at idle time, the splitter's rows, status prompts,
// closing a changed document, the recent-file list and the command line.

#include "platform/core/Registry.h"
#include "platform/window/ControlBar.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/FileDialog.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/Document.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/SplitterWnd.h"
#include "platform/window/StdCommands.h"
#include "platform/window/View.h"
#include "platform/window/WinApp.h"
#include "platform/window/WndImpl.h"
#include "resources/resource.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QWidget>

#include <string>
#include <vector>

namespace {

// Drives a small MDI application, built afresh for each test, by messages and direct calls, and
// compares the state it ends up in with the expected one. The classes on the command route write
// their level's name into the shared g_log, so one list tells who took a command and whether a
// save was asked for. The fixture loads the main frame; a test then adds a template and opens a
// document, and only from then on do a child frame, a view and a document stand on the route.
// Message boxes and file dialogs are modal, so their answers are set up before the call that
// raises them.
constexpr UINT kFirstCommand = 100;

// Global because the handlers are run by the message maps and have no other way back to the test.
// It outlives a single test, so SetUp clears it, and tests clear it again just before the action
// they measure.
std::vector<std::string> g_log;

// Each level takes commands kFirstCommand .. kFirstCommand + its depth, so a
// command is taken by the first level of the route that has it.
#define LEVEL_MAP(cls, base, depth)                                          \
    BEGIN_MESSAGE_MAP(cls, base)                                             \
        ON_COMMAND_RANGE(kFirstCommand, kFirstCommand + (depth), OnAny)      \
    END_MESSAGE_MAP()

// Takes 100 and 101, but with a view in front of it only 101 gets here. The map is written out
// instead of made by LEVEL_MAP because it also needs an update handler.
class RouteDoc : public CDocument {
public:
    void OnAny(UINT) { g_log.push_back("document"); }
    // Runs for command 120. The document comes before the application on the route, so this answer
    // wins although the application has a handler for the command.
    void OnDisable(CCmdUI* ui) { ui->Enable(FALSE); }
    // The path is logged before the base class writes anything, so the entry shows that a save was
    // asked for there, whatever the write returns.
    BOOL OnSaveDocument(const CString& path) override
    {
        g_log.push_back("save " + path.ToUtf8());
        return CDocument::OnSaveDocument(path);
    }
    DECLARE_MESSAGE_MAP()
};
// The document also disables command kFirstCommand + 20, which the application has.
BEGIN_MESSAGE_MAP(RouteDoc, CDocument)
    ON_COMMAND_RANGE(kFirstCommand, kFirstCommand + 1, OnAny)
    ON_UPDATE_COMMAND_UI(kFirstCommand + 20, OnDisable)
END_MESSAGE_MAP()

class RouteView : public CView {
public:
    void OnAny(UINT) { g_log.push_back("view"); }
    // Reads the frame's visibility at the moment of the call, before the base class does its part.
    // The view must already sit inside a frame, as the result of GetParentFrame is used without a
    // check.
    void OnInitialUpdate() override
    {
        ++initialUpdates;
        frameShownAtInitialUpdate = GetParentFrame()->IsWindowVisible() != FALSE;
        CView::OnInitialUpdate();
    }
    // A count and not a flag, so that a second first update of the same view fails a test too.
    int initialUpdates = 0;
    bool frameShownAtInitialUpdate = false;

protected:
    void OnDraw(CDC*) override {}
    DECLARE_MESSAGE_MAP()
};
// Depth 0 makes the range 100 to 100: the view takes one command and leaves 101 and up to the
// levels behind it.
LEVEL_MAP(RouteView, CView, 0)

class RouteChild : public CMDIChildWnd {
public:
    void OnAny(UINT) { g_log.push_back("child frame"); }
    DECLARE_MESSAGE_MAP()
};
// The range is 100 to 102. The view takes 100 and the document 101 first, so 102 is the one that
// ends here.
LEVEL_MAP(RouteChild, CMDIChildWnd, 2)

class SplitChild : public CMDIChildWnd {
public:
    // Fills the client area with a splitter in place of a single view. 2 and 1 are the most rows
    // and columns it may have, so it starts with one pane; no pane may be smaller than 10 by 10.
    // The context tells it which view to make.
    BOOL OnCreateClient(CCreateContext* context) override
    {
        return splitter.CreateDynamic(this, 2, 1, CSize(10, 10), context);
    }
    CSplitterWnd splitter;
};

class RouteMain : public CMDIFrameWnd {
public:
    void OnAny(UINT) { g_log.push_back("main frame"); }
    DECLARE_MESSAGE_MAP()
};
// Depth 3 adds 103, which no level before the main frame has. With no document open the main frame
// comes first and takes 100 as well.
LEVEL_MAP(RouteMain, CMDIFrameWnd, 3)

class RouteApp : public CWinApp {
public:
    RouteApp() : CWinApp(u"Frames Test") {}
    void OnAny(UINT) { g_log.push_back("application"); }
    // ON_COMMAND calls a handler without an argument, so the single id 120 can't share OnAny,
    // which is given the id.
    void OnAny20() { g_log.push_back("application"); }
    DECLARE_MESSAGE_MAP()
};
// Covers 100 to 104 and 120. No class here has 105, which gives the tests a command that nobody
// takes.
BEGIN_MESSAGE_MAP(RouteApp, CWinApp)
    ON_COMMAND_RANGE(kFirstCommand, kFirstCommand + 4, OnAny)
    ON_COMMAND(kFirstCommand + 20, OnAny20)
END_MESSAGE_MAP()

class Frames : public WithTestFolder {
protected:
    // The order matters: the frame is built from the resources, and the registry key decides where
    // the profile settings are read from. The 4 is the length of the recent-file list that a later
    // test fills past its end. If an ASSERT fails here, gtest skips the test body but still runs
    // TearDown.
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        g_log.clear();
        app.SetRegistryKey(u"Norvale");
        app.LoadStdProfileSettings(4);
        ASSERT_TRUE(main.LoadFrame(IDR_MAINFRAME));
        app.m_pMainWnd = &main;
    }

    // Documents are closed while the main frame is still in place. The pointer is then cleared
    // because main is declared after app and so is destroyed before it; app would otherwise hold
    // the address of a dead frame.
    void TearDown() override
    {
        app.CloseAllDocuments(FALSE);
        app.m_pMainWnd = nullptr;
    }

    // A template whose child frames are made by `frame`; the main frame's
    // menu is all the frames need.
    template <class Frame>
    CDocTemplate* AddTemplate()
    {
        // The three functions make a new document, child frame and view for each opening. The
        // tests never delete the template once AddDocTemplate has it.
        auto* t = new CDocTemplate(
            IDR_MAINFRAME, [] { return new RouteDoc; }, [] { return new Frame; },
            [](CDocument*) { return static_cast<CView*>(new RouteView); });
        app.AddDocTemplate(t);
        return t;
    }

    // Declared first and so destroyed last: it is still there while main and app are taken down.
    MessageBoxRecorder boxes;
    RouteApp app;
    RouteMain main;
};

TEST_F(Frames, ACommandGoesFromTheViewOutToTheApplication)
{
    AddTemplate<RouteChild>();
    // Sent straight to the application, not through the frame, to open the document that puts a
    // view and a child frame on the route.
    app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr);
    ASSERT_NE(main.MDIGetActive(), nullptr);

    // Each id lies one past the reach of the level before. 102, for example, passes the view (100)
    // and the document (100 to 101) and stops at the child frame (100 to 102). A null takenBy
    // stands for an empty log.
    const struct {
        UINT id;
        const char* takenBy;
    } cases[] = {
        {kFirstCommand, "view"},          {kFirstCommand + 1, "document"},    {kFirstCommand + 2, "child frame"},
        {kFirstCommand + 3, "main frame"}, {kFirstCommand + 4, "application"}, {kFirstCommand + 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        g_log.clear();
        // The command is given to the main frame, as a menu choice would be, yet the view gets the
        // first look at it. SendMessage returns after the handler has run, so the log can be read
        // at once.
        main.SendMessage(WM_COMMAND, c.id);
        const std::vector<std::string> expected = c.takenBy ? std::vector<std::string>{c.takenBy}
                                                            : std::vector<std::string>{};
        EXPECT_EQ(g_log, expected);
    }
}

// A half-made window is never painted: the frame shows once its views
// have had their first update.
TEST_F(Frames, AFrameShowsOnceItsViewsHaveTheirFirstUpdate)
{
    AddTemplate<RouteChild>();
    // The main frame has to be visible first. A window under a hidden parent doesn't count as
    // visible, so the false reading taken during the first update would otherwise say nothing
    // about the child frame.
    main.ShowWindow(SW_SHOW);
    app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr);
    CMDIChildWnd* child = main.MDIGetActive();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<RouteView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->initialUpdates, 1);
    EXPECT_FALSE(view->frameShownAtInitialUpdate);
    EXPECT_TRUE(child->IsWindowVisible());
}

// No template is added, so view, document and child frame are missing from the route. 100 now
// falls to the main frame, whose range ends at 103, and 104 goes on to the application.
TEST_F(Frames, WithoutACourseCommandsGoToTheMainFrameAndTheApplication)
{
    g_log.clear();
    main.SendMessage(WM_COMMAND, kFirstCommand);
    main.SendMessage(WM_COMMAND, kFirstCommand + 4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"main frame", "application"}));
}

TEST_F(Frames, IdleTimeGivesToolButtonsTheStatesOfTheRoute)
{
    AddTemplate<RouteChild>();
    app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr);
    CToolBar bar;
    ASSERT_TRUE(bar.CreateEx(&main));
    // One id for each outcome: taken at the start of the route, taken only at its end, taken by
    // nobody, and taken by the application but disabled by the document. The count given to
    // SetButtons must follow this array.
    const UINT ids[] = {kFirstCommand, kFirstCommand + 4, kFirstCommand + 5, kFirstCommand + 20};
    bar.SetButtons(ids, 4);
    main.ShowWindow(SW_SHOW);

    // Called directly, so the update pass runs without a message loop.
    app.OnIdle(0);

    EXPECT_TRUE(bar.IsButtonEnabled(kFirstCommand));        // the view has it
    EXPECT_TRUE(bar.IsButtonEnabled(kFirstCommand + 4));    // only the application has it
    EXPECT_FALSE(bar.IsButtonEnabled(kFirstCommand + 5));   // nobody has it
    EXPECT_FALSE(bar.IsButtonEnabled(kFirstCommand + 20));  // the document's update handler disables it
    EXPECT_TRUE(g_log.empty()) << "an update ran a command";
}

TEST_F(Frames, TheSplitterMakesAndRemovesItsSecondRow)
{
    AddTemplate<SplitChild>();
    CDocument* doc = app.OpenDocumentFile(CString());
    ASSERT_NE(doc, nullptr);
    auto* child = dynamic_cast<SplitChild*>(main.MDIGetActive());
    ASSERT_NE(child, nullptr);
    CSplitterWnd& splitter = child->splitter;
    // Frame and splitter are both sized by hand, so the height is known: 400 leaves room for a
    // split at 200.
    child->MoveWindow(0, 0, 300, 400);
    splitter.MoveWindow(0, 0, 300, 400);
    ASSERT_EQ(splitter.GetRowCount(), 1);
    ASSERT_EQ(doc->GetViews().size(), 1u);

    EXPECT_FALSE(splitter.SplitRow(5)) << "the upper pane would be under the minimum";
    ASSERT_TRUE(splitter.SplitRow(200));
    EXPECT_EQ(splitter.GetRowCount(), 2);
    ASSERT_EQ(doc->GetViews().size(), 2u);
    auto* second = dynamic_cast<RouteView*>(splitter.GetPane(1, 0));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->initialUpdates, 1);
    // Pane ids go up by 16 for each row and by 1 for each column, so row 1, column 0 is the first
    // id + 1 * 16 + 0.
    EXPECT_EQ(second->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST + 16));
    EXPECT_FALSE(splitter.SplitRow(300)) << "two rows at most";

    // Dragging the bar to the top removes the upper pane; the lower one
    // takes the first pane's place.
    int height = 0, minimum = 0;
    splitter.GetRowInfo(0, height, minimum);
    // The bar lies just under row 0, so height + 2 presses on it. Releasing at y = 3 would leave
    // the upper pane 3 high, below the minimum of 10, and that removes it.
    splitter.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, height + 2));
    splitter.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(50, 3));
    EXPECT_EQ(splitter.GetRowCount(), 1);
    // Compared by address: the surviving view is the same object moved up, not a new one made for
    // row 0. The document's list and the frame's active view must both have let go of the removed
    // view.
    EXPECT_EQ(splitter.GetPane(0, 0), second);
    EXPECT_EQ(second->GetDlgCtrlID(), static_cast<int>(AFX_IDW_PANE_FIRST));
    EXPECT_EQ(doc->GetViews(), std::vector<CView*>{second});
    EXPECT_EQ(child->GetActiveView(), second);
}

TEST_F(Frames, MenuPromptsShowInTheStatusBar)
{
    CStatusBar status;
    ASSERT_TRUE(status.Create(&main));
    // ID_SEPARATOR makes pane 0 a plain text pane, and that is where the prompts are written.
    const UINT panes[] = {ID_SEPARATOR, ID_INDICATOR_CAPS};
    status.SetIndicators(panes, 2);
    const CString ready = LoadResString(AFX_IDS_IDLEMESSAGE);
    ASSERT_FALSE(ready.IsEmpty());

    // System commands lie 16 apart from 0xF000, so 0xF020 gives 0x20 / 16 = 2 and tracks the third
    // prompt after AFX_IDS_SCFIRST. 0xF1F0 would give 31 and is tracked as it stands. Popups and
    // separators track 0 even when an id comes with them.
    const struct {
        UINT id;
        UINT flags;
        UINT tracked;
    } cases[] = {
        {ID_APP_EXIT, 0, ID_APP_EXIT},
        {0xF020, 0, AFX_IDS_SCFIRST + 2},   // a system command
        {0xF1F0, 0, 0xF1F0},                // past the system commands' prompts
        {ID_APP_EXIT, MF_POPUP, 0},
        {ID_APP_EXIT, MF_SEPARATOR, 0},
        {0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // The item's id travels in the low word and its flags in the high word.
        main.SendMessage(WM_MENUSELECT, MAKEWPARAM(c.id, c.flags), 0);
        EXPECT_EQ(main.m_nIDTracking, c.tracked);
    }

    // The prompt shows once the loop idles in the menu, and only when the
    // tracked item changed.
    main.SendMessage(WM_MENUSELECT, MAKEWPARAM(AFX_IDS_IDLEMESSAGE, 0), 0);
    main.SendMessage(WM_ENTERIDLE, MSGF_MENU);
    EXPECT_EQ(status.GetPaneText(0), ready);
    // Text put in by hand shows whether the next idle message writes again. It must stay, because
    // the tracked item is still the one whose prompt was shown last.
    status.SetPaneText(0, u"elsewhere");
    main.SendMessage(WM_ENTERIDLE, MSGF_MENU);
    EXPECT_EQ(status.GetPaneText(0), u"elsewhere");
    // The value 0 means a dialog is idle, not a menu, so the pane is left alone.
    main.SendMessage(WM_ENTERIDLE, 0);
    EXPECT_EQ(status.GetPaneText(0), u"elsewhere");

    // A closed menu brings back the idle prompt at once.
    main.SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // No WM_ENTERIDLE is sent in between. The idle prompt was also the last one shown, so closing
    // the menu has to write it even though the id is the same as before.
    EXPECT_EQ(status.GetPaneText(0), ready);
    EXPECT_EQ(main.m_nIDLastMessage, static_cast<UINT>(AFX_IDS_IDLEMESSAGE));
}

TEST_F(Frames, AChangedDocumentAsksBeforeItsFrameCloses)
{
    AddTemplate<RouteChild>();
    const struct {
        int answer;
        bool closed;
        bool saved;
    } cases[] = {
        {IDCANCEL, false, false},
        {IDNO, true, false},
        {IDYES, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        CDocument* doc = app.OpenDocumentFile(CString());
        ASSERT_NE(doc, nullptr);
        // The path lets Yes save without asking for a name, and it supplies the file name the
        // prompt must mention. FALSE keeps it out of the recent-file list.
        doc->SetPathName(folder(u"course.lxt"), FALSE);
        doc->SetModifiedFlag();
        g_log.clear();
        // The answer must be waiting before WM_CLOSE is sent, as the prompt is raised and answered
        // inside that call.
        boxes.Answer(c.answer);
        // The recorder keeps the boxes of earlier passes, so the new one is found at index before.
        const int before = boxes.Count();
        main.MDIGetActive()->SendMessage(WM_CLOSE);
        ASSERT_EQ(boxes.Count(), before + 1);
        EXPECT_NE(boxes[before].text.Find(u"course.lxt"), -1) << boxes[before].text.ToUtf8();
        EXPECT_EQ(app.GetFirstDocTemplate()->GetDocuments().empty(), c.closed);
        EXPECT_EQ(main.MDIGetActive() == nullptr, c.closed);
        // The test for an empty log comes first: after Cancel and No there is no entry 0 to read.
        EXPECT_EQ(!g_log.empty() && g_log[0] == "save " + folder(u"course.lxt").ToUtf8(), c.saved);
        // After Cancel the document is still open. The next pass expects to start with an empty
        // template and no active child frame.
        app.CloseAllDocuments(FALSE);
    }
}

// Save As names its action and starts in the document's folder; the
// template's file type comes first and its extension joins a name typed
// without one.
TEST_F(Frames, SaveAsOffersTheDocumentsTypeAndAddsItsExtension)
{
    constexpr UINT kCourseTemplate = 129;   // the course's document string
    auto* courses = new CDocTemplate(
        kCourseTemplate, [] { return new RouteDoc; }, [] { return new RouteChild; },
        [](CDocument*) { return static_cast<CView*>(new RouteView); });
    app.AddDocTemplate(courses);
    CString typeName, extension, missing;
    EXPECT_TRUE(courses->GetDocString(typeName, CDocTemplate::filterName));
    EXPECT_TRUE(courses->GetDocString(extension, CDocTemplate::filterExt));
    EXPECT_EQ(typeName, u"Norvale Course (*.lxt)");
    EXPECT_EQ(extension, u".lxt");
    // This template has no window title, and GetDocString must say so by its result.
    EXPECT_FALSE(courses->GetDocString(missing, CDocTemplate::windowTitle));

    CDocument* doc = courses->OpenDocumentFile(CString());
    ASSERT_NE(doc, nullptr);
    // The second case builds on the first. Nothing has a path at the start, hence null; the first
    // save puts the document in "first", so the next dialog must start there. "first/course" gains
    // .lxt, while "second/copy.lxt" has it and must not get it twice.
    const struct {
        const char16_t* typed;
        const char16_t* startsIn;   // null: the dialog's own choice
        const char16_t* saved;
    } cases[] = {
        {u"first/course", nullptr, u"first/course.lxt"},
        {u"second/copy.lxt", u"first", u"second/copy.lxt"},
    };
    for (const auto& c : cases) {
        // Writes a small file so that the target folder exists. For "first/course" Find gives 5,
        // Left(6) gives "first/", and the file is first/keep.
        folder.WriteFile(CString(c.typed).Left(CString(c.typed).Find(u'/') + 1) + u"keep", "");
        ModalScript script;
        // The dialog runs inside DoSave, so the script is set up first. The start folder is
        // checked while the dialog is open, where m_ofn can be read.
        script.Expect(ModalKind::FileDialog)
            .Do([&](CWnd& w) {
                const char16_t* start = static_cast<CFileDialog&>(w).m_ofn.lpstrInitialDir;
                EXPECT_EQ(start ? CString(start) : CString(), c.startsIn ? folder(c.startsIn) : CString());
            })
            .File(folder(c.typed))
            .Return(IDOK);
        g_log.clear();
        // An empty path makes DoSave ask for one, even in the second pass, when the document
        // already has a name.
        ASSERT_TRUE(doc->DoSave(CString()));
        EXPECT_EQ(script.Runs().front().caption, u"Save As");
        EXPECT_EQ(doc->GetPathName(), folder(c.saved));
        EXPECT_EQ(g_log, std::vector<std::string>{"save " + folder(c.saved).ToUtf8()});
    }
}

// A top-level window made with an owner stays above the owner's window;
// one without an owner is nobody's.
TEST_F(Frames, AnOwnedWindowStaysAboveItsOwnersWindow)
{
    CWnd inner;
    // A child inside main and not a top-level window itself. A window owned by it therefore has to
    // be tied to main's window, which is what the check on transientParent compares.
    ASSERT_TRUE(inner.CreateEx(0, DIALOG_CLASS, u"", WS_CHILD, CRect(0, 0, 50, 50), &main, 1));
    CWnd owned;
    ASSERT_TRUE(owned.CreateEx(0, DIALOG_CLASS, u"", WS_POPUP, CRect(0, 0, 100, 50), &inner, 0));
    CWnd alone;
    ASSERT_TRUE(alone.CreateEx(0, DIALOG_CLASS, u"", WS_POPUP, CRect(0, 0, 100, 50), nullptr, 0));
    const QWindow* handle = owned.GetImpl()->backend->Widget()->windowHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->transientParent(), main.GetImpl()->backend->Widget()->windowHandle());
    // A window that has not been shown may have no native handle yet; that also counts as having
    // no owner.
    const QWindow* free = alone.GetImpl()->backend->Widget()->windowHandle();
    EXPECT_TRUE(!free || !free->transientParent());
}

TEST_F(Frames, AnUnchangedDocumentClosesWithoutAsking)
{
    AddTemplate<RouteChild>();
    ASSERT_NE(app.OpenDocumentFile(CString()), nullptr);
    main.MDIGetActive()->SendMessage(WM_CLOSE);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_TRUE(app.GetFirstDocTemplate()->GetDocuments().empty());
}

TEST_F(Frames, TheRecentFileListLivesInTheRegistry)
{
    CRecentFileList* recent = app.GetRecentFileList();
    ASSERT_NE(recent, nullptr);
    // Six additions of five paths into a list of four. The second a.lxt moves the entry to the
    // front instead of doubling it, giving a, c, b; then d and e come in before them and b drops
    // off the end, leaving e, d, a, c.
    for (const char16_t* path : {u"/c/a.lxt", u"/c/b.lxt", u"/c/c.lxt", u"/c/a.lxt", u"/c/d.lxt", u"/c/e.lxt"})
        app.AddToRecentFileList(path);
    ASSERT_EQ(recent->GetCount(), 4);
    const char16_t* expected[] = {u"/c/e.lxt", u"/c/d.lxt", u"/c/a.lxt", u"/c/c.lxt"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ((*recent)[i], expected[i]);
        CString entry;
        entry.Format(u"File%d", i + 1);
        // Registry entries count from 1 and the list from 0, so index 0 is File1. No WriteList is
        // called before this, so adding a path must already have stored the list.
        EXPECT_EQ(GetProfileString(u"Recent File List", entry), expected[i]);
    }

    // A shorter list leaves no old entry behind.
    recent->Remove(0);
    // Three entries are left, File1 to File3, so writing them must also clear the File4 of the
    // longer list.
    recent->WriteList();
    EXPECT_TRUE(GetProfileString(u"Recent File List", u"File4").IsEmpty());

    // This list shares only the section and the entry format with the first, so what it reads can
    // have come only from the registry.
    CRecentFileList again(ID_FILE_MRU_FILE1, u"Recent File List", u"File%d", 4);
    again.ReadList();
    ASSERT_EQ(again.GetCount(), 3);
    EXPECT_EQ(again[0], u"/c/d.lxt");
}

TEST_F(Frames, TheFileMenuShowsTheRecentFiles)
{
    CMenu popup;
    popup.CreatePopupMenu();
    popup.AppendMenu(MF_STRING, ID_FILE_OPEN, u"&Open");
    popup.AppendMenu(MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, u"Recent File");
    popup.AppendMenu(MF_SEPARATOR);
    popup.AppendMenu(MF_STRING, ID_APP_EXIT, u"E&xit");

    CRecentFileList recent(ID_FILE_MRU_FILE1, u"Recent File List", u"File%d", 4);
    // With an empty list the greyed item stays as the placeholder, and the menu keeps its four
    // items.
    recent.UpdateMenu(popup);
    EXPECT_EQ(popup.GetMenuItemCount(), 4);
    EXPECT_TRUE(popup.GetMenuState(1, MF_BYPOSITION) & MF_GRAYED);

    recent.Add(u"/c/a.lxt");
    recent.Add(u"/c/R&D.lxt");
    // Two files take the place of one placeholder: 4 - 1 + 2 = 5 items, and Exit moves from
    // position 3 to 4. The file added last comes first.
    recent.UpdateMenu(popup);
    ASSERT_EQ(popup.GetMenuItemCount(), 5);
    CString text;
    popup.GetMenuString(1, text, MF_BYPOSITION);
    // The "&" in the file name is doubled so that the menu shows it; the single one before the
    // number marks the access key.
    EXPECT_EQ(text, u"&1 /c/R&&D.lxt");
    popup.GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, u"&2 /c/a.lxt");
    EXPECT_EQ(popup.GetMenuItemID(2), static_cast<UINT>(ID_FILE_MRU_FILE1 + 1));
    EXPECT_EQ(popup.GetMenuItemID(4), static_cast<UINT>(ID_APP_EXIT));
}

TEST_F(Frames, TheCommandLineAsksForANewOrAnOpenedDocument)
{
    // The first argument that isn't a switch is the file. "-x" is passed over, and a second path
    // changes nothing.
    const struct {
        std::vector<CString> args;
        CCommandLineInfo::ShellCommand command;
        const char16_t* file;
    } cases[] = {
        {{}, CCommandLineInfo::FileNew, u""},
        {{u"/c/a b.lxt"}, CCommandLineInfo::FileOpen, u"/c/a b.lxt"},
        {{u"-x", u"/c/a.lxt"}, CCommandLineInfo::FileOpen, u"/c/a.lxt"},
        {{u"/c/a.lxt", u"/c/b.lxt"}, CCommandLineInfo::FileOpen, u"/c/a.lxt"},
        {{u"-x"}, CCommandLineInfo::FileNew, u""},
    };
    for (const auto& c : cases) {
        // Made anew in each pass, so that no file name is left over from the case before.
        CCommandLineInfo info;
        app.SetCommandLine(c.args);
        app.ParseCommandLine(info);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
    }

    AddTemplate<RouteChild>();
    CCommandLineInfo none;
    EXPECT_TRUE(app.ProcessShellCommand(none));
    EXPECT_EQ(app.GetFirstDocTemplate()->GetDocuments().size(), 1u);
}

TEST_F(Frames, FilesDroppedOnTheMainWindowAreOpened)
{
    AddTemplate<RouteChild>();
    main.DragAcceptFiles(TRUE);
    // Two local files, one with a space in its name, and a web address that has no local path.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdU16String(folder(u"a.lxt").str())),
                  QUrl::fromLocalFile(QString::fromStdU16String(folder(u"b c.lxt").str())),
                  QUrl(QStringLiteral("https://example.com/remote.lxt"))});
    QWidget* widget = main.GetImpl()->backend->Widget();
    main.ShowWindow(SW_SHOW);
    // The drag has to enter before it can drop, as with a real one. Both events only point to
    // data, which must outlive them.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);

    const std::vector<CDocument*>& docs = app.GetFirstDocTemplate()->GetDocuments();
    ASSERT_EQ(docs.size(), 2u) << "only local files are opened";
    EXPECT_EQ(docs[0]->GetPathName(), folder(u"a.lxt"));
    EXPECT_EQ(docs[1]->GetPathName(), folder(u"b c.lxt"));
    // The files are opened in the order of the list, so the last one is left active.
    EXPECT_EQ(main.GetActiveDocument(), docs[1]);
}

TEST_F(Frames, TheTitleNamesTheActiveDocument)
{
    AddTemplate<RouteChild>();
    CDocument* doc = app.OpenDocumentFile(CString());
    ASSERT_NE(doc, nullptr);
    doc->SetPathName(u"/c/Lifting.lxt", FALSE);
    // The title is compared after an idle pass each time. Only the file name of the path appears
    // in it, not the folder.
    app.OnIdle(0);
    // The program, the document, and "*" while it has unsaved changes.
    const CString program = LoadResString(57344);
    ASSERT_FALSE(program.IsEmpty());
    EXPECT_EQ(main.GetWindowText(), program + u" - Lifting.lxt");
    doc->SetModifiedFlag(TRUE);
    app.OnIdle(0);
    EXPECT_EQ(main.GetWindowText(), program + u" - Lifting.lxt*");
    doc->SetModifiedFlag(FALSE);
    app.CloseAllDocuments(FALSE);
    app.OnIdle(0);
    EXPECT_EQ(main.GetWindowText().Find(u"Lifting.lxt"), -1);
}

} // namespace
