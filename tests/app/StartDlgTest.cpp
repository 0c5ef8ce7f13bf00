// The start-up dialog of a run without a project: shown once on the loop's
// first turn, the recent projects that still exist (the list
// pruned in the registry too), its four ways out, the flags it leaves for
// later new courses, and the splash window beside it.

#include "LxrTestPaths.h"
#include "app/CSplashWnd.h"
#include "app/CTov1View.h"
#include "app/CTovrin1App.h"
#include "app/AppCourseShell.h"
#include "app/MainFrm.h"
#include "app/StartDlg.h"
#include "document/CTovrin1Doc.h"
#include "platform/core/Registry.h"
#include "platform/window/DC.h"
#include "platform/window/DocTemplate.h"
#include "platform/window/ListBox.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/SimulatedClock.h"
#include "platform/window/StdCommands.h"
#include "platform/window/WinApp.h"
#include "resources/dialogs/backmatter.h"
#include "resources/dialogs/startup.h"
#include "support/MessageBoxRecorder.h"
#include "support/AppRun.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The application's shell with the title page editor recorded.
class TitlePageRecorder : public AppCourseShell {
public:
    void RunTitlePage(CTovrin1Doc& doc) override { titles.push_back(&doc); }
    std::vector<CTovrin1Doc*> titles;
};

class StartDialog : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
    }

    void TearDown() override { Stop(); }

    void Stop() { StopApp(app); }

    // A copy of the sample course under `name` (without ending).
    CString Project(const char* name)
    {
        namespace fs = std::filesystem;
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        const fs::path target = fs::path(folder(u"").ToUtf8());
        fs::copy_file(examples / "SafeLifting.lxt", target / (std::string(name) + ".lxt"));
        fs::copy_file(examples / "SafeLifting.lxg", target / (std::string(name) + ".lxg"));
        return folder(CString::FromUtf8(std::string(name) + ".lxt"));
    }

    // Starts the program with `arguments` and the recent projects `recent`
    // (newest first) in the registry. The title page editor of a project
    // opened at the start is left with Esc; later ones are recorded.
    void Start(const std::vector<CString>& arguments, const std::vector<CString>& recent = {})
    {
        Stop();
        app = std::make_unique<CTovrin1App>();
        app->SetCommandLine(arguments);
        {
            ModalScript titlePage;
            if (!arguments.empty())
                titlePage.Expect(IDD_TITLE_PAGE).Key(VK_ESCAPE);
            ASSERT_TRUE(app->InitInstance());
            EXPECT_EQ(titlePage.Pending(), 0u) << "the title page showed";
        }
        CRecentFileList* list = app->GetRecentFileList();
        ASSERT_NE(list, nullptr);
        while (list->GetCount() > 0)
            list->Remove(0);
        for (auto it = recent.rbegin(); it != recent.rend(); ++it)
            list->Add(*it);
        list->WriteList();
        SetCourseShell(&shell);
    }

    // The loop's first turn after start-up, once the outline was painted.
    void FirstTurn()
    {
        app->GetMainFrame()->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        PumpMessages();
    }

    std::vector<CString> RegistryList()
    {
        std::vector<CString> paths;
        for (int i = 1; i <= CTovrin1App::kRecentFiles; ++i) {
            CString entry;
            entry.Format(u"File%d", i);
            const CString path = GetProfileString(u"Recent File List", entry);
            if (!path.IsEmpty())
                paths.push_back(path);
        }
        return paths;
    }

    std::vector<CString> OpenPaths()
    {
        std::vector<CString> paths;
        for (CDocument* doc : app->GetFirstDocTemplate()->GetDocuments())
            paths.push_back(doc->GetPathName());
        return paths;
    }

    CTovrin1Doc* FirstDoc() { return dynamic_cast<CTovrin1Doc*>(app->GetFirstDocTemplate()->GetDocuments().front()); }

    static std::vector<CString> Lines(CWnd& dialog)
    {
        auto* list = static_cast<CListBox*>(dialog.GetDlgItem(IDC_STARTUP_RECENT));
        std::vector<CString> lines;
        for (int i = 0; list && i < list->GetCount(); ++i) {
            CString text;
            list->GetText(i, text);
            lines.push_back(text);
        }
        return lines;
    }

    MessageBoxRecorder boxes;
    TitlePageRecorder shell;
    std::unique_ptr<CTovrin1App> app;
};

// Three recent projects of which the second is gone: the list, the
// registry and the application's list lose it for good, and the second
// line opens the third project.
TEST_F(StartDialog, DropsRecentProjectsThatAreGoneAndOpensByLine)
{
    const CString first = Project("First");
    const CString third = Project("Third");
    const CString gone = folder(u"Gone.lxt");
    Start({}, {first, gone, third, folder(u"")});

    ModalScript script;
    script.Expect(StartDlg::kTemplate)
        .Do([&](CWnd& dialog) {
            // A line too long for the list shows the path's end after an
            // ellipsis, however deep the test's folder lies.
            const std::vector<CString> lines = Lines(dialog);
            ASSERT_EQ(lines.size(), 2u);
            for (const auto& [line, path] : {std::pair{lines[0], first}, std::pair{lines[1], third}}) {
                const bool cut = line.GetLength() > 1 && line[0] == u'\u2026';
                EXPECT_TRUE(line == path || (cut && path.Right(line.GetLength() - 1) == line.Mid(1)))
                    << line.ToUtf8() << " for " << path.ToUtf8();
            }
            EXPECT_EQ(RegistryList(), (std::vector<CString>{first, third}));
            EXPECT_FALSE(dialog.GetDlgItem(IDC_STARTUP_OPEN_RECENT)->IsWindowEnabled());
            EXPECT_EQ(FirstDoc()->iMakeDir, 0);
        })
        .Select(IDC_STARTUP_RECENT, 1)
        .Press(IDC_STARTUP_OPEN_RECENT);
    FirstTurn();
    ASSERT_EQ(script.Runs().size(), 1u);
    EXPECT_EQ(script.Runs()[0].result, StartDlg::kOpenedRecent);
    EXPECT_EQ(OpenPaths().back(), third);
    EXPECT_EQ(app->iStartShown, 1);

    // The list written at exit keeps the pruning.
    app->ExitInstance();
    EXPECT_EQ(RegistryList(), (std::vector<CString>{third, first}));
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Two courses in long folders that differ only near their ends: each line
// fits the list, the lines differ, and each shows its path's end after an
// ellipsis; the second line still opens the second course.
TEST_F(StartDialog, LongPathsKeepTheirEndsSoTwoCoursesLookApart)
{
    namespace fs = std::filesystem;
    const std::string deep = "Documents/LXR Courses/Warehouse induction programme 2026/Safe lifting at work/";
    std::vector<CString> paths;
    for (const char* who : {"Day shift", "Night shift"}) {
        const fs::path dir = fs::path(folder(u"").ToUtf8()) / (deep + who);
        fs::create_directories(dir);
        const fs::path examples = fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting";
        fs::copy_file(examples / "SafeLifting.lxt", dir / "SafeLifting.lxt");
        fs::copy_file(examples / "SafeLifting.lxg", dir / "SafeLifting.lxg");
        paths.push_back(CString::FromUtf8((dir / "SafeLifting.lxt").string()));
    }
    Start({}, paths);

    ModalScript script;
    script.Expect(StartDlg::kTemplate)
        .Do([&](CWnd& dialog) {
            auto& list = static_cast<CListBox&>(*dialog.GetDlgItem(IDC_STARTUP_RECENT));
            CRect room;
            list.GetClientRect(&room);
            CClientDC dc(&list);
            dc.SelectObject(list.GetFont());
            const std::vector<CString> lines = Lines(dialog);
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_NE(lines[0], lines[1]);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                SCOPED_TRACE(lines[i].ToUtf8());
                EXPECT_LE(dc.GetTextExtent(lines[i]).cx, room.Width());
                ASSERT_EQ(lines[i][0], u'\u2026');
                const CString end = lines[i].Mid(1);
                EXPECT_EQ(paths[i].Right(end.GetLength()), end);
                EXPECT_GE(end.Find(i == 0 ? u"/Day shift/" : u"/Night shift/"), 0);
            }
        })
        .Select(IDC_STARTUP_RECENT, 1)
        .Press(IDC_STARTUP_OPEN_RECENT);
    FirstTurn();
    ASSERT_EQ(script.Runs().size(), 1u);
    EXPECT_EQ(OpenPaths().back(), paths[1]);
}

// Each way out of the dialog: its result, what is open afterwards, and the
// new-course request it leaves.
TEST_F(StartDialog, EachButtonEndsTheDialogItsWay)
{
    struct Case {
        const char* name;
        std::function<void(ModalScript&, const CString& recent, const CString& other)> answer;
        INT_PTR result;
        int newCourse;
        bool titlePage;
        int openAfter;   // documents open after the dialog
    };
    const Case cases[] = {
        {"new course",
         [](ModalScript& s, const CString&, const CString&) { s.Expect(StartDlg::kTemplate).Press(IDC_STARTUP_NEW); },
         IDCANCEL, 1, true, 1},
        {"open another",
         [](ModalScript& s, const CString&, const CString& other) {
             s.Expect(StartDlg::kTemplate).Press(IDC_STARTUP_OPEN);
             s.Expect(ModalKind::FileDialog).File(other).Return(IDOK);
         },
         StartDlg::kOpened, 0, false, 2},
        {"enter on the button that has the focus at the start",
         [](ModalScript& s, const CString&, const CString& other) {
             s.Expect(StartDlg::kTemplate).Key(VK_RETURN);
             s.Expect(ModalKind::FileDialog).File(other).Return(IDOK);
         },
         StartDlg::kOpened, 0, false, 2},
        {"open another, cancelled",
         [](ModalScript& s, const CString&, const CString&) {
             s.Expect(StartDlg::kTemplate).Press(IDC_STARTUP_OPEN);
             s.Expect(ModalKind::FileDialog).Return(IDCANCEL);
         },
         StartDlg::kOpened, 0, false, 1},
        {"recent by double-click",
         [](ModalScript& s, const CString&, const CString&) {
             s.Expect(StartDlg::kTemplate).Select(IDC_STARTUP_RECENT, 0).Do([](CWnd& dialog) {
                 dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STARTUP_RECENT, LBN_DBLCLK),
                                    reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_STARTUP_RECENT)));
             });
         },
         StartDlg::kOpenedRecent, 0, false, 2},
        {"double-click without a selection, then close",
         [](ModalScript& s, const CString&, const CString&) {
             s.Expect(StartDlg::kTemplate)
                 .Do([](CWnd& dialog) {
                     dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_STARTUP_RECENT, LBN_DBLCLK),
                                        reinterpret_cast<LPARAM>(dialog.GetDlgItem(IDC_STARTUP_RECENT)));
                 })
                 .Press(IDC_STARTUP_CLOSE);
         },
         0, 0, false, 1},
        {"close", [](ModalScript& s, const CString&, const CString&) { s.Expect(StartDlg::kTemplate).Press(IDC_STARTUP_CLOSE); },
         0, 0, false, 1},
    };
    const CString recent = Project("Recent");
    const CString other = Project("Other");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.titles.clear();
        Start({}, {recent});
        CTovrin1Doc* untitled = FirstDoc();
        ModalScript script;
        c.answer(script, recent, other);
        FirstTurn();
        const auto dialog = std::find_if(script.Runs().begin(), script.Runs().end(),
                                         [](const ModalScript::Record& r) { return r.id == StartDlg::kTemplate; });
        ASSERT_NE(dialog, script.Runs().end());
        EXPECT_EQ(dialog->result, c.result);
        EXPECT_EQ(script.Pending(), 0u);
        EXPECT_EQ(app->iNewCourse, c.newCourse);
        EXPECT_EQ(app->iStartShown, 1);
        EXPECT_EQ(static_cast<int>(OpenPaths().size()), c.openAfter);
        EXPECT_EQ(FirstDoc(), untitled) << "the untitled course stays open";
        // (Opening a project edits its title page too.)
        EXPECT_EQ(std::count(shell.titles.begin(), shell.titles.end(), untitled), c.titlePage ? 1 : 0);
        EXPECT_FALSE(app->StartupDialogDue());
    }
}

// Without recent projects the course folder is made on the next open; a run
// with a project on its command line never shows the dialog.
TEST_F(StartDialog, WithoutRecentProjectsTheListIsEmptyAndTheFolderIsDue)
{
    Start({});
    ModalScript script;
    script.Expect(StartDlg::kTemplate)
        .Do([&](CWnd& dialog) {
            EXPECT_TRUE(Lines(dialog).empty());
            EXPECT_FALSE(dialog.GetDlgItem(IDC_STARTUP_OPEN_RECENT)->IsWindowEnabled());
            EXPECT_EQ(FirstDoc()->iMakeDir, 1);
            EXPECT_EQ(dialog.GetWindowText(), LoadResString(IDS_STARTUP_CAPTION));
            // A larger dialog: the list keeps its top left corner and grows
            // to 25 pixels inside the right and bottom edges.
            CWnd* list = dialog.GetDlgItem(IDC_STARTUP_RECENT);
            CRect before, frame, client, after;
            list->GetWindowRect(&before);
            dialog.ScreenToClient(&before);
            dialog.GetWindowRect(&frame);
            dialog.MoveWindow(frame.left, frame.top, frame.Width() + 120, frame.Height() + 80);
            dialog.GetClientRect(&client);
            list->GetWindowRect(&after);
            dialog.ScreenToClient(&after);
            EXPECT_EQ(after.TopLeft(), before.TopLeft());
            EXPECT_EQ(after.right, client.right - StartDlg::kListMargin);
            EXPECT_EQ(after.bottom, client.bottom - StartDlg::kListMargin);
        })
        .Press(IDC_STARTUP_CLOSE);
    FirstTurn();
    EXPECT_EQ(script.Runs().size(), 1u);

    // Later turns show nothing more.
    ModalScript later;
    later.Expect(StartDlg::kTemplate).Press(IDC_STARTUP_CLOSE);
    FirstTurn();
    EXPECT_TRUE(later.Runs().empty());
}

TEST_F(StartDialog, IsNeverShownInARunStartedWithAProject)
{
    const CString project = Project("Course");
    Start({project});
    ModalScript script;
    script.Expect(StartDlg::kTemplate).Press(IDC_STARTUP_CLOSE);
    FirstTurn();
    EXPECT_TRUE(script.Runs().empty());
    EXPECT_EQ(app->iStartShown, 0);
    EXPECT_EQ(OpenPaths(), std::vector<CString>{project});
}

// Once the dialog has run, every new course of the run goes through the
// master-course dialog and the title page editor; before, none does.
TEST_F(StartDialog, LaterNewCoursesRunTheMasterDialogAndTitlePage)
{
    struct Recorder : TitlePageRecorder {
        void RunApplyMaster(CTovrin1Doc& doc) override { masters.push_back(&doc); }
        std::vector<CTovrin1Doc*> masters;
    };
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "after the dialog" : "without the dialog");
        Start(shown ? std::vector<CString>{} : std::vector<CString>{Project(shown ? "A" : "B")});
        Recorder recorder;
        SetCourseShell(&recorder);
        ModalScript script;
        script.Expect(StartDlg::kTemplate).Press(IDC_STARTUP_CLOSE);
        FirstTurn();
        EXPECT_EQ(script.Runs().size(), shown ? 1u : 0u);
        app->GetMainFrame()->SendMessage(WM_COMMAND, ID_FILE_NEW);
        const std::vector<CDocument*>& docs = app->GetFirstDocTemplate()->GetDocuments();
        ASSERT_EQ(docs.size(), 2u);
        auto* added = dynamic_cast<CTovrin1Doc*>(docs.back());
        EXPECT_EQ(recorder.masters, shown ? std::vector<CTovrin1Doc*>{added} : std::vector<CTovrin1Doc*>{});
        EXPECT_EQ(recorder.titles, shown ? std::vector<CTovrin1Doc*>{added} : std::vector<CTovrin1Doc*>{});
        EXPECT_EQ(app->iNewCourse, 0) << "the new course took the request";
        Stop();
        SetCourseShell(&shell);
    }
}

// The splash shows the product picture over the dialog for 1750 ms of the
// layer's clock while the dialog already takes input, or until the dialog
// goes.
TEST_F(StartDialog, TheSplashStaysItsTimeWithoutHoldingTheDialog)
{
    for (const bool waited : {true, false}) {
        SCOPED_TRACE(waited ? "the splash times out" : "the dialog closes first");
        Start({});
        SimulatedClock clock;
        ModalScript script;
        script.Expect(StartDlg::kTemplate)
            .Do([&](CWnd& dialog) {
                CSplashWnd* splash = CSplashWnd::Current();
                ASSERT_NE(splash, nullptr);
                EXPECT_EQ(splash->GetOwner(), &dialog);
                EXPECT_TRUE(splash->IsWindowVisible());
                CBitmap picture;
                ASSERT_TRUE(picture.LoadBitmap(CSplashWnd::kBitmapId));
                CRect own, over;
                splash->GetWindowRect(&own);
                dialog.GetWindowRect(&over);
                EXPECT_EQ(own.Size(), picture.GetBitmapDimension());
                EXPECT_LE(std::abs(own.CenterPoint().x - over.CenterPoint().x), 1);
                EXPECT_LE(std::abs(own.CenterPoint().y - over.CenterPoint().y), 1);
                if (!waited)
                    return;
                clock.Advance(CSplashWnd::kShowMs - 1);
                EXPECT_NE(CSplashWnd::Current(), nullptr);
                clock.Advance(1);
                EXPECT_EQ(CSplashWnd::Current(), nullptr);
            })
            .Press(IDC_STARTUP_CLOSE);
        FirstTurn();
        EXPECT_EQ(script.Runs().size(), 1u);
        EXPECT_EQ(CSplashWnd::Current(), nullptr);
        // No timer of a splash that went with its dialog is left to fire.
        clock.Advance(CSplashWnd::kShowMs);
        EXPECT_EQ(clock.TimerCount(), 0);
    }
}

// With LXR_RENDER_DIR set: the dialog with three recent projects, the second
// selected, as startup.png.
TEST_F(StartDialog, RenderForReview)
{
    const char* dir = std::getenv("LXR_RENDER_DIR");
    if (!dir || !*dir)
        GTEST_SKIP() << "LXR_RENDER_DIR names no folder for the pictures";
    Start({}, {Project("SafeLifting"), Project("ForkliftBasics"), Project("FireSafetyRefresher")});
    ModalScript script;
    script.Expect(StartDlg::kTemplate)
        .Select(IDC_STARTUP_RECENT, 1)
        .Do([&](CWnd& dialog) {
            dialog.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            CBitmap picture;
            ASSERT_TRUE(dialog.RenderToBitmap(picture));
            const std::string path = std::string(dir) + "/startup.png";
            ASSERT_TRUE(picture.SaveAsPng(CString::FromUtf8(path)));
            std::printf("rendered %s\n", path.c_str());
        })
        .Press(IDC_STARTUP_CLOSE);
    FirstTurn();
    EXPECT_EQ(script.Runs().size(), 1u);
}

} // namespace
