// The FTP publishing dialog run headless through the modal script against a
// real server: named, anonymous and refused logins, the remote tree, the
// site upload with its history, the test-server mode from the document's
// command with its target, the results download and Cancel in the progress
// window.

#include "FtpTestServer.h"
#include "PackageKit.h"

#include "model/elements/cLastGen.h"
#include "platform/core/Resources.h"
#include "platform/ftp/InternetErrors.h"
#include "platform/window/FolderBrowser.h"
#include "model/elements/cClassHead.h"
#include "support/platform/InputEvents.h"
#include "support/platform/ShownPixels.h"
#include "platform/window/MessageLoop.h"
#include "platform/window/ModalDispatcher.h"
#include "platform/window/ProgressCtrl.h"
#include "platform/window/WinApp.h"
#include "platform/window/WaitCursor.h"
#include "resources/dialogs/ftp.h"
#include "resources/dialogs/ui.h"
#include "ui/FtpDlg.h"
#include "ui/MsgBoxDlg.h"

#include <algorithm>
#include <map>
#include <set>

namespace packagetest {
namespace {

// The program's main window, shown: the dialog named no parent is owned by
// it, as in the program, and so is no top-level window of its own that a
// transfer's busy span would take out of reach.
class ShownMainWindow {
public:
    ShownMainWindow()
    {
        DialogTemplate t;
        t.id = 9301;
        t.cx = 200;
        t.cy = 80;
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.caption = u"Course";
        m_window.CreateIndirect(t, nullptr);
        m_window.ShowWindow(SW_SHOW);
        m_app.m_pMainWnd = &m_window;
    }
    ~ShownMainWindow()
    {
        m_app.m_pMainWnd = nullptr;
        m_window.DestroyWindow();
    }
    ShownMainWindow(const ShownMainWindow&) = delete;
    ShownMainWindow& operator=(const ShownMainWindow&) = delete;

private:
    CWinApp m_app{u"FTP dialog test"};
    CDialog m_window;
};

class FtpDlgTest : public SampleSite {
protected:
    void SetUp() override
    {
        SampleSite::SetUp();
        CreateDirectory(remote);
        CreateDirectory(folder(u"remote/www"));
        folder.WriteFile(u"remote/readme.txt", "hello");
        auto* last = static_cast<cLastGen*>(CreateElem(LASTGEN));
        last->SetFolder(site);
        // Where the program keeps it: before the chapters, which a later
        // run walks.
        doc->lstElem.AddHead(last);
        doc->p_lastGen = last;
    }

    static FtpDlg& Dlg(CWnd& w) { return static_cast<FtpDlg&>(w); }

    // The course grades on its own test server: only such a course offers
    // the test-server files (the site reports to an LMS otherwise).
    void UseOwnTestServer() const
    {
        doc->p_testInfo->iReportKind = 0;
        doc->p_testInfo->iServer = 1;
    }

    // The dialog on the generated site, as the document's command runs it.
    INT_PTR RunDialog()
    {
        FtpDlg dialog;
        dialog.p_doc = doc.get();
        dialog.szLocalRoot = site;
        dialog.szDlgProgDir = kProgDir;
        return dialog.DoModal();
    }

    // Types the site and login and presses Connect.
    static std::function<void(CWnd&)> Login(const FtpTestServer& server, const CString& user, const CString& password)
    {
        const int port = server.Port();
        return [port, user, password](CWnd& w) {
            CString site;
            site.Format(u"127.0.0.1:%d", port);
            w.SetDlgItemText(IDC_FTP_SITE, site);
            w.SetDlgItemText(IDC_FTP_USER, user);
            w.SetDlgItemText(IDC_FTP_PASSWORD, password);
            Dlg(w).OnConnect();
        };
    }

    static void ClickRemote(CWnd& w, const CString& name)
    {
        FtpDlg& d = Dlg(w);
        CTreeCtrl* tree = d.RemoteTree();
        HTREEITEM item = name.IsEmpty() ? tree->GetRootItem() : FtpDlg::Child(tree, tree->GetRootItem(), name);
        ASSERT_TRUE(item) << name.ToUtf8();
        tree->ClickItem(item);
    }

    CString remote = folder(u"remote/");
};

TEST_F(FtpDlgTest, ANamedLoginListsTheServerAndTheSiteGoesUpIntoTheClickedFolder)
{
    FtpTestServer server({.root = remote});
    ModalScript script;
    bool listed = false;
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([&](CWnd& w) {
            FtpDlg& d = Dlg(w);
            ASSERT_EQ(d.iConnected, 1);
            CTreeCtrl* tree = d.RemoteTree();
            HTREEITEM root = tree->GetRootItem();
            EXPECT_EQ(tree->GetItemText(root), u"/");
            HTREEITEM file = FtpDlg::Child(tree, root, u"readme.txt");
            HTREEITEM www = FtpDlg::Child(tree, root, u"www");
            ASSERT_TRUE(file && www);
            int image = 0;
            int selected = 0;
            tree->GetItemImage(file, image, selected);
            EXPECT_EQ(image, 2);
            tree->GetItemImage(www, image, selected);
            EXPECT_EQ(image, 1);
            listed = true;
            EXPECT_FALSE(w.GetDlgItem(IDC_FTP_TRANSFER)->IsWindowEnabled());
        })
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([](CWnd& w) {
            EXPECT_EQ(Dlg(w).szRemoteDir, u"/www");
            EXPECT_TRUE(w.GetDlgItem(IDC_FTP_TRANSFER)->IsWindowEnabled());
        })
        .Press(IDC_FTP_TRANSFER)
        .Do([](CWnd& w) { EXPECT_TRUE(Dlg(w).lastSummary.Clean()) << Dlg(w).lastSummary.Text().ToUtf8(); })
        .Press(IDC_FTP_CLOSE);
    EXPECT_EQ(RunDialog(), 0);
    EXPECT_TRUE(listed);
    EXPECT_TRUE(PathExists(folder(u"remote/www/site/index.htm")));
    EXPECT_FALSE(PathExists(folder(u"remote/www/site/test")));
    // One box: the summary. The history holds the site and user, never the
    // password.
    ASSERT_EQ(boxes.Count(), 1);
    const std::string history = folder.ReadFile(u"data/norvale/ftphist.dat");
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ(history, "127.0.0.1:" + port + "\nauthor 0 " + port + "\n");
    EXPECT_EQ(history.find("pa55"), std::string::npos);
}

TEST_F(FtpDlgTest, AWrongPasswordShowsTheLoginErrorOnceAndAnAnonymousLoginConnects)
{
    FtpTestServer server({.root = remote});
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do([](CWnd& w) {
            w.SetDlgItemText(IDC_FTP_SITE, u"http://127.0.0.1");
            Dlg(w).OnConnect();
        })
        .Do(Login(server, u"author", u"Wr0ng-Secret"))
        .Do([](CWnd& w) { EXPECT_EQ(Dlg(w).iConnected, 0); })
        .Do(Login(server, u"", u""))
        .Do([](CWnd& w) { EXPECT_EQ(Dlg(w).iConnected, 1); })
        .Press(IDC_FTP_CLOSE);
    RunDialog();
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[1].text, InternetErrorText(ERROR_INTERNET_LOGIN_FAILURE));
    EXPECT_EQ(boxes[1].text.Find(u"Wr0ng"), -1);
    // Only the site that connected is remembered; newest first, the
    // anonymous site's second line begins with a blank.
    const std::string port = std::to_string(server.Port());
    EXPECT_EQ(folder.ReadFile(u"data/norvale/ftphist.dat"), "127.0.0.1:" + port + "\n 0 " + port + "\n");
}

TEST_F(FtpDlgTest, TheTestServerCommandTargetsTheCourseFolderAndCancelStopsTheTransfer)
{
    UseOwnTestServer();
    const CString id = FtpCourseId(*doc);
    folder.WriteFile(u"site/test/" + id + u".lst", "list");
    folder.WriteFile(u"remote/www/norvale/" + id + u"/ann.txt", "result");
    FtpTestServer server({.root = remote});
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do([](CWnd& w) { EXPECT_TRUE(w.IsDlgButtonChecked(IDC_FTP_SEND_TEST)); })
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([&](CWnd& w) { EXPECT_EQ(Dlg(w).szRemoteDir, u"www/norvale/" + id); })
        .Press(IDC_FTP_TRANSFER)
        .Press(IDC_FTP_DOWNLOAD)
        .Press(IDC_FTP_SEND_SITE)
        .Do([](CWnd& w) { ClickRemote(w, u""); })
        .Do([&](CWnd&) { script.ExpectPump(IDD_XFER_PROGRESS, 5).Press(IDC_XFER_CANCEL); })
        .Press(IDC_FTP_TRANSFER)
        .Do([](CWnd& w) { EXPECT_TRUE(Dlg(w).lastSummary.cancelled); })
        .Press(IDC_FTP_CLOSE);
    script.Expect(ModalKind::FolderDialog).Folder(folder(u"results")).Return(IDOK);
    CreateDirectory(folder(u"results"));
    doc->OnFtpTestServer();
    EXPECT_TRUE(PathExists(folder(u"remote/www/norvale/" + id + u"/" + id + u".lst")));
    EXPECT_EQ(folder.ReadFile(u"results/ann.txt"), "result");
    EXPECT_FALSE(PathExists(folder(u"remote/site/index.htm")) && PathExists(folder(u"remote/site/cert")));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(PathExists(folder(u"data/norvale/tsthist.dat")));
}

// The person clicks Transfer in the waiting dialog: the transfer window is
// the dialog's own, stays above it, and a click on its Cancel button
// reaches it and stops the upload (a window of no owner stood behind the
// dialog, which took its clicks away).
TEST_F(FtpDlgTest, TheTransferWindowIsTheDialogsAndAClickOnItsCancelStopsTheUpload)
{
    FtpTestServer server({.root = remote, .readLimit = 200000});
    ModalScript script;
    bool clicked = false;
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([&](CWnd& dialog) {
            script.ExpectPump(IDD_XFER_PROGRESS, 3).Do([&](CWnd& progress) {
                EXPECT_EQ(progress.GetParent(), &dialog);
                // Kept above: a click on the dialog's frame, which the
                // window system takes, must not bury it and its Cancel.
                EXPECT_TRUE(progress.GetExStyle() & WS_EX_TOPMOST);
                // The dialog under it takes no click meanwhile: a second
                // Transfer or a Close would run inside this transfer.
                {
                    InputEvents::CommandTap tap;
                    EXPECT_TRUE(InputEvents::Click(*dialog.GetDlgItem(IDC_FTP_CLOSE)));
                    EXPECT_TRUE(tap.arrivals.empty());
                }
                CWnd* cancel = progress.GetDlgItem(IDC_XFER_CANCEL);
                ASSERT_TRUE(cancel);
                clicked = InputEvents::Click(*cancel);
            });
        })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([](CWnd& w) { EXPECT_TRUE(Dlg(w).lastSummary.cancelled) << Dlg(w).lastSummary.Text().ToUtf8(); })
        .Press(IDC_FTP_CLOSE);
    EXPECT_EQ(RunDialog(), 0);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(script.Pending(), 0u);
}

// One large file to a slow server (the course zip): the transfer window's
// bar follows the bytes sent while the file goes, instead of standing
// empty until it has gone. Cancel ends the wait once the bar has moved
// twice.
TEST_F(FtpDlgTest, TheTransferBarFollowsTheBytesOfOneLargeFile)
{
    folder.WriteFile(u"site/" + FtpZipName(*doc), std::string(24 << 20, 'z'));
    FtpTestServer server({.root = remote, .readLimit = 400000});
    ModalScript script;
    std::vector<int> seen;
    int looks = 0;
    auto bar = [](CWnd& progress) { return dynamic_cast<CProgressCtrl&>(*progress.GetDlgItem(IDC_XFER_BAR)).GetPos(); };
    // Every few pumps the bar is read; once it has moved twice the person
    // presses Cancel.
    std::function<void(CWnd&)> look = [&](CWnd& progress) {
        const int pos = bar(progress);
        if (seen.empty() || seen.back() != pos)
            seen.push_back(pos);
        if (seen.size() >= 3 || ++looks > 40)
            EXPECT_TRUE(InputEvents::Click(*progress.GetDlgItem(IDC_XFER_CANCEL)));
        else
            script.ExpectPump(IDD_XFER_PROGRESS, 2).Do(look);
    };
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_SEND_ZIP))); })
        .Do([&](CWnd&) { script.ExpectPump(IDD_XFER_PROGRESS, 2).Do(look); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([](CWnd& w) { EXPECT_TRUE(Dlg(w).lastSummary.cancelled) << Dlg(w).lastSummary.Text().ToUtf8(); })
        .Press(IDC_FTP_CLOSE);
    RunDialog();
    // It started empty and rose within the file, never to the end of it.
    ASSERT_GE(seen.size(), 3u) << "the bar stood at " << (seen.empty() ? -1 : seen.back());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen.back(), 100);
    EXPECT_EQ(script.Pending(), 0u);
}

// The server confirms the archive's upload only after its next answer.
// Cancel, pressed once every byte has gone and the dialog waits for that
// word, removes the file; the connection stays in step, so that the next
// Transfer sends the archive whole instead of reading each answer one
// command late.
TEST_F(FtpDlgTest, ACancelWhileTheServerConfirmsAFileLeavesAConnectionThatWorks)
{
    const CString archive = FtpZipName(*doc);
    const std::string bytes(1500000, 'a');
    folder.WriteFile(u"site/" + archive, bytes);
    FtpTestServer server({.root = remote, .lateUploadReplies = 1});
    ModalScript script;
    int looks = 0;
    std::function<void(CWnd&)> look = [&](CWnd& progress) {
        if (dynamic_cast<CProgressCtrl&>(*progress.GetDlgItem(IDC_XFER_BAR)).GetPos() == 100 || ++looks > 200)
            EXPECT_TRUE(InputEvents::Click(*progress.GetDlgItem(IDC_XFER_CANCEL)));
        else
            script.ExpectPump(IDD_XFER_PROGRESS, 2).Do(look);
    };
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_SEND_ZIP))); })
        .Do([&](CWnd&) { script.ExpectPump(IDD_XFER_PROGRESS, 2).Do(look); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([&](CWnd& w) {
            const XferSummary& summary = Dlg(w).lastSummary;
            EXPECT_TRUE(summary.cancelled) << summary.Text().ToUtf8();
            EXPECT_EQ(summary.removedCut, std::vector<CString>{u"www/" + archive}) << summary.Text().ToUtf8();
            EXPECT_FALSE(PathExists(remote + u"www/" + archive));
        })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([&](CWnd& w) {
            const XferSummary& summary = Dlg(w).lastSummary;
            EXPECT_TRUE(summary.Clean()) << summary.Text().ToUtf8();
            EXPECT_EQ(summary.sent, 1);
            EXPECT_EQ(Dlg(w).iConnected, 1);
            EXPECT_TRUE(folder.ReadFile(u"remote/www/" + archive) == bytes);
        })
        .Press(IDC_FTP_CLOSE);
    RunDialog();
    EXPECT_LE(looks, 200) << "the bar never reached the end";
    EXPECT_EQ(script.Pending(), 0u);
}

// A server that keeps or sends files half. At the first box that asks
// whether to go on, No stops the run there on every route: no further file
// is asked about, and the summary says the run was stopped.
TEST_F(FtpDlgTest, NoToGoOnStopsTheRunOnEveryRoute)
{
    UseOwnTestServer();
    for (const char16_t* name : {u"short-1.htm", u"short-2.htm", u"short-3.htm"})
        folder.WriteFile(u"site/" + CString(name), std::string(4000, 's'));
    for (const char16_t* name : {u"short-1.lst", u"short-2.lst", u"short-3.lst"})
        folder.WriteFile(u"site/test/" + CString(name), std::string(4000, 'l'));
    for (const char16_t* name : {u"short-1.txt", u"short-2.txt", u"short-3.txt"})
        folder.WriteFile(u"remote/www/" + CString(name), std::string(4000, 'r'));
    CreateDirectory(folder(u"results"));
    struct Route {
        const char* what;
        std::string pattern;
        UINT option;    // pressed before the command
        UINT command;
    } routes[] = {
        {"the site", "short-*.htm", IDC_FTP_SEND_SITE, IDC_FTP_TRANSFER},
        {"the test files", "short-*.lst", IDC_FTP_SEND_TEST, IDC_FTP_TRANSFER},
        {"the results", "short-*.txt", IDC_FTP_SEND_TEST, IDC_FTP_DOWNLOAD},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        FtpTestServer server({.root = remote, .shortFiles = route.pattern});
        boxes.Clear();
        boxes.Answer(IDNO);
        ModalScript script;
        script.Expect(IDD_FTP)
            .Do(Login(server, u"author", u"pa55-word"))
            .Do([](CWnd& w) { ClickRemote(w, u"www"); })
            .Do([&](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(route.option))); })
            .Do([&](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(route.command))); })
            .Do([](CWnd& w) {
                const XferSummary& summary = Dlg(w).lastSummary;
                EXPECT_EQ(summary.failed, 1) << summary.Text().ToUtf8();
                EXPECT_TRUE(summary.cancelled) << summary.Text().ToUtf8();
            })
            .Press(IDC_FTP_CLOSE);
        if (route.command == IDC_FTP_DOWNLOAD)
            script.Expect(ModalKind::FolderDialog)
                .Do([&](CWnd& w) { static_cast<CFolderBrowser&>(w).SelectFolder(folder(u"results")); })
                .Return(IDOK);
        RunDialog();
        EXPECT_EQ(script.Pending(), 0u);
        // The question, answered No, then the summary.
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_NE(boxes[0].text.Find(LoadResString(IDS_FTP_ASK_GO_ON)), -1) << boxes[0].text.ToUtf8();
        EXPECT_NE(boxes[1].text.Find(LoadResString(IDS_FTP_CANCELLED)), -1) << boxes[1].text.ToUtf8();
    }
}

// A server whose disk fills during the archive's upload ends its store
// with 426, the part that fitted kept (or, with no room at all, an empty
// file). The summary names the file removed as cut, and the server no
// longer holds it.
TEST_F(FtpDlgTest, AStoreEndedByTheServerPartWayLeavesNoCutFile)
{
    const CString archive = FtpZipName(*doc);
    folder.WriteFile(u"site/" + archive, std::string(150000, 'z'));
    for (const long room : {60000L, 0L}) {
        SCOPED_TRACE(room);
        FtpTestServer server({.root = remote, .diskFullAfter = room});
        boxes.Clear();
        ModalScript script;
        script.Expect(IDD_FTP)
            .Do(Login(server, u"author", u"pa55-word"))
            .Do([](CWnd& w) { ClickRemote(w, u"www"); })
            .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_SEND_ZIP))); })
            .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
            .Do([&](CWnd& w) {
                const XferSummary& summary = Dlg(w).lastSummary;
                EXPECT_EQ(summary.failed, 1) << summary.Text().ToUtf8();
                EXPECT_EQ(summary.removedCut, std::vector<CString>{u"www/" + archive}) << summary.Text().ToUtf8();
                EXPECT_FALSE(PathExists(remote + u"www/" + archive));
            })
            .Press(IDC_FTP_CLOSE);
        RunDialog();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_GE(boxes.Count(), 1);
        EXPECT_NE(boxes[boxes.Count() - 1].text.Find(LoadResString(IDS_FTP_REMOVED_CUT_LIST)), -1)
            << boxes[boxes.Count() - 1].text.ToUtf8();
    }
}

// Names that are not UTF-8 (two that differ only in such a byte, and a
// folder) reach a server that keeps names as bytes under their own bytes:
// none takes another's place, none is judged cut, and a listing gives
// them back as they are.
TEST_F(FtpDlgTest, NamesThatAreNotUtf8GoUpAsTheirOwnBytes)
{
    const struct {
        const char* name;
        const char* content;
    } files[] = {{"caf\xe9.txt", "acute"}, {"caf\xe8.txt", "grave"}, {"dir \xff/inner.txt", "inner"}};
    for (const auto& file : files)
        folder.WriteFile(u"site/" + PathFromNative(file.name), file.content);
    FtpTestServer server({.root = remote, .byteNames = true});
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([&](CWnd& w) {
            const XferSummary& summary = Dlg(w).lastSummary;
            EXPECT_TRUE(summary.Clean()) << summary.Text().ToUtf8();
            for (const auto& file : files)
                EXPECT_EQ(folder.ReadFile(u"remote/www/site/" + PathFromNative(file.name)), file.content) << file.name;
            EXPECT_FALSE(PathExists(folder(u"remote/www/site/caf\uFFFD.txt")));
            // Listed back, each name is its bytes again.
            DWORD error = 0;
            CString reply;
            const auto connection = CFtpConnection::Open(server.Login(), error, reply);
            ASSERT_TRUE(connection) << error;
            CFtpFileFind finder(connection.get());
            EXPECT_TRUE(finder.FindFile(u"/www/site/" + PathFromNative("dir \xff") + u"/*"));
            finder.FindNextFile();
            EXPECT_EQ(finder.GetFileName(), u"inner.txt");
            EXPECT_TRUE(finder.FindFile(u"/www/site/caf*.txt"));
            std::set<std::string> listed;
            for (bool more = true; more;) {
                more = finder.FindNextFile();
                listed.insert(NativePath(finder.GetFileName()));
            }
            EXPECT_EQ(listed, (std::set<std::string>{"caf\xe8.txt", "caf\xe9.txt"}));
        })
        .Press(IDC_FTP_CLOSE);
    RunDialog();
    EXPECT_EQ(script.Pending(), 0u);
}

// The course's test settings name the learner list, which lies on the
// server above the course folder. Get results asks before it writes over
// the author's list with the server's; Yes, asked twice, keeps each of the
// author's earlier lists beside it, the second never in place of the first.
TEST_F(FtpDlgTest, GetResultsAsksBeforeReplacingTheNamedLearnerListAndKeepsEveryEarlierCopy)
{
    UseOwnTestServer();
    doc->p_testInfo->szScriptUrl2 = u"learners.txt";
    folder.WriteFile(u"remote/www/ann.txt", "ann;test1;80\r\n");
    CreateDirectory(folder(u"results"));
    FtpTestServer server({.root = remote});
    const auto getResults = [&] {
        ModalScript script;
        script.Expect(IDD_FTP)
            .Do(Login(server, u"author", u"pa55-word"))
            .Do([](CWnd& w) { ClickRemote(w, u"www"); })
            .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_SEND_TEST))); })
            .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_DOWNLOAD))); })
            .Press(IDC_FTP_CLOSE);
        script.Expect(ModalKind::FolderDialog)
            .Do([&](CWnd& w) { static_cast<CFolderBrowser&>(w).SelectFolder(folder(u"results")); })
            .Return(IDOK);
        boxes.Clear();
        boxes.Answer(IDYES);
        RunDialog();
        EXPECT_EQ(script.Pending(), 0u);
        ASSERT_EQ(boxes.Count(), 2) << "the question, then the summary";
        EXPECT_NE(boxes[0].text.Find(folder(u"results/learners.txt")), -1) << boxes[0].text.ToUtf8();
    };
    // The author's rows of each time, and the server's.
    const std::string local[] = {"ann\nmine\n", "ann\nmine, edited\n"};
    const std::string served[] = {"ann\ntheirs\n", "ann\ntheirs, later\n"};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        folder.WriteFile(u"results/learners.txt", local[round]);
        folder.WriteFile(u"remote/learners.txt", served[round]);
        getResults();
        EXPECT_EQ(folder.ReadFile(u"results/learners.txt"), served[round]);
    }
    // Every list the author had is in some file of the folder.
    std::multiset<std::string> kept;
    for (const std::string& name : Files(folder(u"results").ToUtf8()))
        if (name != "learners.txt")
            kept.insert(folder.ReadFile(u"results/" + CString::FromUtf8(name)));
    EXPECT_EQ(kept.count(local[0]), 1u);
    EXPECT_EQ(kept.count(local[1]), 1u);
}

// After Transfer the remote tree shows what went up, after Delete no
// longer what went; a folder that is gone cannot be deleted again, and a
// delete the server refuses is told as not deleted.
TEST_F(FtpDlgTest, TheRemoteTreeFollowsTransferAndDeleteAndARefusedDeleteIsToldAsOne)
{
    folder.WriteFile(u"remote/www/old/page.htm", "old");
    FtpTestServer server({.root = remote});
    ModalScript script;
    const auto www = [](CWnd& w) {
        CTreeCtrl* tree = Dlg(w).RemoteTree();
        return FtpDlg::Child(tree, tree->GetRootItem(), u"www");
    };
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([&](CWnd& w) {
            ASSERT_TRUE(Dlg(w).lastSummary.Clean()) << Dlg(w).lastSummary.Text().ToUtf8();
            HTREEITEM folderItem = www(w);
            ASSERT_TRUE(folderItem);
            EXPECT_TRUE(FtpDlg::Child(Dlg(w).RemoteTree(), folderItem, u"site")) << "the site just sent";
            // The old folder chosen and deleted (the question answered Yes).
            HTREEITEM old = FtpDlg::Child(Dlg(w).RemoteTree(), folderItem, u"old");
            ASSERT_TRUE(old);
            Dlg(w).RemoteTree()->ClickItem(old);
            EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_DELETE)));
        })
        .Do([&](CWnd& w) {
            EXPECT_TRUE(Dlg(w).lastSummary.Clean()) << Dlg(w).lastSummary.Text().ToUtf8();
            EXPECT_FALSE(IsFolder(remote + u"www/old"));
            HTREEITEM folderItem = www(w);
            ASSERT_TRUE(folderItem);
            EXPECT_FALSE(FtpDlg::Child(Dlg(w).RemoteTree(), folderItem, u"old")) << "a folder deleted still shows";
            EXPECT_FALSE(w.GetDlgItem(IDC_FTP_DELETE)->IsWindowEnabled()) << "the deleted folder is still chosen";
        })
        .Press(IDC_FTP_CLOSE);
    boxes.Answer(IDOK);    // the upload's summary
    boxes.Answer(IDYES);   // delete the folder?
    RunDialog();
    EXPECT_EQ(script.Pending(), 0u);

    // A login that may not write: what the delete leaves is not deleted.
    FtpTestServer readOnly({.root = remote, .readOnly = true});
    ModalScript refused;
    refused.Expect(IDD_FTP)
        .Do(Login(readOnly, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"readme.txt"); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_DELETE))); })
        .Press(IDC_FTP_CLOSE);
    boxes.Clear();
    boxes.Answer(IDYES);   // delete the file?
    RunDialog();
    EXPECT_EQ(refused.Pending(), 0u);
    EXPECT_TRUE(PathExists(remote + u"readme.txt"));
    ASSERT_GE(boxes.Count(), 2);
    const CString text = boxes[boxes.Count() - 1].text;
    EXPECT_NE(text.Find(LoadResString(IDS_FTP_NOT_DELETED_LIST) + u"\nreadme.txt"), -1) << text.ToUtf8();
    EXPECT_EQ(text.Find(LoadResString(IDS_FTP_FAILED_LIST)), -1) << text.ToUtf8();
}

TEST_F(FtpDlgTest, TheWaitCursorShowsWhileTheServerWorksAndTheResultsBrowserStartsAtTheTestFolder)
{
    UseOwnTestServer();
    folder.WriteFile(u"remote/www/norvale/" + FtpCourseId(*doc) + u"/ann.txt", "result");
    folder.WriteFile(u"site/test/" + FtpCourseId(*doc) + u".lst", "list");
    CreateDirectory(folder(u"results"));
    FtpTestServer server({.root = remote});
    ModalScript script;
    std::vector<bool> waitInProgress;
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd&) { EXPECT_FALSE(WaitCursorShown()); })
        .Do([](CWnd& w) { ClickRemote(w, u""); })
        .Do([&](CWnd&) {
            script.ExpectPump(IDD_XFER_PROGRESS, 1).Do([&](CWnd&) { waitInProgress.push_back(WaitCursorShown()); });
        })
        .Press(IDC_FTP_TRANSFER)
        .Do([](CWnd& w) {
            EXPECT_TRUE(Dlg(w).lastSummary.Clean());
            EXPECT_FALSE(WaitCursorShown());
        })
        .Press(IDC_FTP_SEND_TEST)
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Press(IDC_FTP_DOWNLOAD)
        .Do([](CWnd&) { EXPECT_FALSE(WaitCursorShown()); })
        .Press(IDC_FTP_CLOSE);
    // The browser opens on the output folder's test folder and shows the
    // selected folder as its status; OK takes the folder selected last.
    script.Expect(ModalKind::FolderDialog)
        .Do([&](CWnd& w) {
            auto& browser = static_cast<CFolderBrowser&>(w);
            EXPECT_EQ(browser.GetSelection(), site + u"test");
            EXPECT_EQ(browser.GetStatusText(), site + u"test");
            EXPECT_FALSE(WaitCursorShown()) << "the browser is not part of the download's wait";
            browser.SelectFolder(folder(u"results"));
            EXPECT_EQ(browser.GetStatusText(), folder(u"results"));
        })
        .Return(IDOK);
    RunDialog();
    EXPECT_EQ(waitInProgress, std::vector<bool>{true});
    EXPECT_EQ(folder.ReadFile(u"results/ann.txt"), "result");
    EXPECT_EQ(script.Pending(), 0u);
}

// The site made with its archive, then again without it: the archive in
// the folder is an earlier run's. The archive choice (and the archive
// chosen on the left) asks before it sends it; Return takes No, the
// default, and nothing goes; Yes sends it. The archive of the last run goes
// without a question.
TEST_F(FtpDlgTest, AnEarlierRunsArchiveIsSentOnlyAfterThePersonSaysYes)
{
    const CString archive = FtpZipName(*doc);
    const CString sent = folder(u"remote/www/" + archive);
    FtpTestServer server({.root = remote});
    CString question;
    // Transfer with the archive chosen; `answer` answers the question when
    // one is expected, and the summary of a transfer that `sends` is
    // closed by Return.
    const auto sendArchive = [&](bool local, const std::function<void(CWnd&)>& answer, bool sends) {
        ModalScript script;
        script.Expect(IDD_FTP)
            .Do(Login(server, u"author", u"pa55-word"))
            .Do([](CWnd& w) { ClickRemote(w, u"www"); })
            .Do([&](CWnd& w) {
                if (local) {
                    CTreeCtrl* tree = Dlg(w).LocalTree();
                    HTREEITEM item = tree->GetRootItem();
                    const CString path = site + archive;
                    for (int start = 1; item && start <= path.GetLength();) {
                        int end = path.Find(u'/', start);
                        if (end < 0)
                            end = path.GetLength();
                        item = FtpDlg::Child(tree, item, path.Mid(start, end - start));
                        start = end + 1;
                    }
                    ASSERT_TRUE(item);
                    tree->ClickItem(item);
                }
                EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(local ? IDC_FTP_SEND_LOCAL : IDC_FTP_SEND_ZIP)));
            })
            .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
            .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_CLOSE))); });
        question.Empty();
        if (answer)
            script.Expect(IDD_MSGBOX).Do([&](CWnd& box) {
                question = box.GetDlgItem(IDC_MSGBOX_TEXT)->GetWindowText();
                answer(box);
            });
        if (sends)
            script.Expect(IDD_MSGBOX).Do([](CWnd& box) { EXPECT_TRUE(InputEvents::Key(box, VK_RETURN)); });
        // The boxes of the dialog are the program's own, answered by input.
        const MessageBoxHandler recorder = SetMessageBoxHandler(ShowMessageBoxDialog);
        RunDialog();
        SetMessageBoxHandler(recorder);
        EXPECT_EQ(script.Pending(), 0u);
    };
    const auto no = [](CWnd& box) { EXPECT_TRUE(InputEvents::Key(box, VK_RETURN)); };
    const auto yes = [](CWnd& box) { EXPECT_TRUE(InputEvents::Click(*box.GetDlgItem(IDYES))); };

    doc->iZip = 1;
    ASSERT_EQ(1, RunGeneration(*doc, site, GenMode::Site).result);
    EXPECT_EQ(boxes.Count(), 0) << boxes[0].text.ToUtf8();
    ASSERT_TRUE(PathExists(site + archive));
    sendArchive(false, nullptr, true);
    ASSERT_TRUE(PathExists(sent));
    EXPECT_EQ(folder.ReadFile(u"remote/www/" + archive), folder.ReadFile(u"site/" + archive));
    ASSERT_TRUE(DeleteFile(sent));

    // The course edited and generated again without the archive: its pages
    // are no longer the archive's.
    doc->iZip = 0;
    doc->CourseHead()->szCourseName = u"Safe Lifting, second edition";
    ASSERT_EQ(1, RunGeneration(*doc, site, GenMode::Site).result);
    for (const bool local : {false, true}) {
        SCOPED_TRACE(local ? "the archive chosen on the left" : "the archive choice");
        sendArchive(local, no, false);
        EXPECT_NE(question.Find(archive), -1) << question.ToUtf8();
        EXPECT_NE(question.Find(u"earlier run"), -1) << question.ToUtf8();
        EXPECT_FALSE(PathExists(sent));
        sendArchive(local, yes, true);
        ASSERT_TRUE(PathExists(sent));
        EXPECT_EQ(folder.ReadFile(u"remote/www/" + archive), folder.ReadFile(u"site/" + archive));
        ASSERT_TRUE(DeleteFile(sent));
    }
}

// While an upload to a slow server runs, a person clicks what would drop
// the connection under it: Disconnect, another remembered site (Tab to the
// list, then the next one taken by the arrow key), Close answered No. None ends
// the connection; the upload goes on until Cancel in its window, and the
// dialog is still connected after. Close answered Yes stops the upload
// and closes the dialog once it has stopped.
TEST_F(FtpDlgTest, NothingClickedDuringAnUploadDropsItsConnection)
{
    const ShownMainWindow main;
    folder.WriteFile(u"data/norvale/ftphist.dat", "other.example.com\nauthor 0 21\n");
    FtpTestServer server({.root = remote, .readLimit = 100000});
    struct Route {
        const char* what;
        int answer;   // to the question Close asks; 0: none asked
        std::function<void(FtpDlg&)> act;
    } routes[] = {
        {"Disconnect", 0, [](FtpDlg& d) { InputEvents::Click(*d.GetDlgItem(IDC_FTP_DISCONNECT)); }},
        {"another site", 0,
         [](FtpDlg& d) {
             // Tab walks to the list (never, while it is disabled), then
             // the arrow key takes the next site.
             CWnd& sites = *d.GetDlgItem(IDC_FTP_SITE);
             for (int k = 0; k < 40 && d.GetFocus() != &sites; ++k)
                 InputEvents::Key(d, VK_TAB);
             InputEvents::Key(d, VK_DOWN);
         }},
        {"Close, then No", IDNO, [](FtpDlg& d) { InputEvents::Click(*d.GetDlgItem(IDC_FTP_CLOSE)); }},
        {"Close, then Yes", IDYES, [](FtpDlg& d) { InputEvents::Click(*d.GetDlgItem(IDC_FTP_CLOSE)); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.what);
        boxes.Clear();
        if (route.answer)
            boxes.Answer(route.answer);
        const bool closes = route.answer == IDYES;
        ModalScript script;
        bool acted = false;
        ModalScript::Answer& run = script.Expect(IDD_FTP);
        run.Do(Login(server, u"author", u"pa55-word"))
            .Do([](CWnd& w) { ClickRemote(w, u"www"); })
            .Do([&](CWnd& dialog) {
                script.ExpectPump(IDD_XFER_PROGRESS, 3).Do([&](CWnd& progress) {
                    route.act(Dlg(dialog));
                    acted = true;
                    if (!closes)
                        EXPECT_TRUE(InputEvents::Click(*progress.GetDlgItem(IDC_XFER_CANCEL)));
                });
            })
            .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); });
        if (!closes)
            run.Do([](CWnd& w) {
                    FtpDlg& d = Dlg(w);
                    EXPECT_TRUE(d.lastSummary.cancelled) << d.lastSummary.Text().ToUtf8();
                    EXPECT_EQ(d.iConnected, 1);
                    EXPECT_TRUE(d.GetDlgItem(IDC_FTP_TRANSFER)->IsWindowEnabled());
                    EXPECT_TRUE(d.GetDlgItem(IDC_FTP_DISCONNECT)->IsWindowEnabled());
                })
                .Press(IDC_FTP_CLOSE);
        EXPECT_EQ(RunDialog(), 0);
        EXPECT_TRUE(acted);
        EXPECT_EQ(script.Pending(), 0u);
        // Close asks, then the summary; the others show the summary alone.
        ASSERT_EQ(boxes.Count(), route.answer ? 2 : 1);
        if (route.answer) {
            EXPECT_EQ(boxes[0].text, LoadResString(IDS_FTP_ASK_STOP));
            EXPECT_EQ(boxes[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2)) << "No, going on, is the default";
        }
        EXPECT_NE(boxes[boxes.Count() - 1].text.Find(LoadResString(IDS_FTP_CANCELLED)), -1);
    }
}

// Every control of the dialog has its place in the table of what it does
// during a transfer. While an upload runs, those to disable are disabled
// and a click on any control of the dialog reaches none but Close; after
// it each control is as enabled as it was before.
TEST_F(FtpDlgTest, DuringAnUploadEveryControlIsDisabledButCloseAndComesBackAfter)
{
    const ShownMainWindow main;
    FtpTestServer server({.root = remote, .readLimit = 100000});
    std::map<UINT, bool> before;
    std::map<UINT, bool> after;
    auto enabled = [](CWnd& w) {
        std::map<UINT, bool> states;
        for (CWnd* control : w.Children())
            states[static_cast<UINT>(control->GetDlgCtrlID())] = control->IsWindowEnabled() != FALSE;
        return states;
    };
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([&](CWnd& dialog) {
            before = enabled(dialog);
            script.ExpectPump(IDD_XFER_PROGRESS, 3).Do([&](CWnd& progress) {
                const auto rules = FtpDlg::RulesWhileXfer();
                for (CWnd* control : dialog.Children()) {
                    const UINT id = static_cast<UINT>(control->GetDlgCtrlID());
                    SCOPED_TRACE(control->GetWindowText().ToUtf8() + " " + std::to_string(id));
                    const auto rule = std::find_if(rules.begin(), rules.end(), [id](const auto& r) { return r.id == id; });
                    ASSERT_NE(rule, rules.end()) << "a control missing from the table";
                    if (rule->rule == FtpDlg::WhileXfer::Disabled)
                        EXPECT_FALSE(control->IsWindowEnabled());
                    else if (rule->rule == FtpDlg::WhileXfer::AsksToStop)
                        EXPECT_EQ(id, static_cast<UINT>(IDC_FTP_CLOSE));
                    else
                        EXPECT_EQ(control->GetClassName().CompareNoCase(u"STATIC") == 0 || id == IDC_FTP_OPTIONS, true);
                    InputEvents::CommandTap tap;
                    InputEvents::Click(*control);
                    for (const auto& arrival : tap.arrivals)
                        if (arrival.window == &dialog)
                            EXPECT_EQ(arrival.id, static_cast<UINT>(IDC_FTP_CLOSE));
                }
                EXPECT_TRUE(InputEvents::Click(*progress.GetDlgItem(IDC_XFER_CANCEL)));
            });
        })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([&](CWnd& w) {
            EXPECT_TRUE(Dlg(w).lastSummary.cancelled);
            after = enabled(w);
        })
        .Press(IDC_FTP_CLOSE);
    RunDialog();
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(after, before);
}

// What the screen shows, not only the state: each button's caption, read
// from the dialog's painted pixels, is in the grey of a refused control
// exactly while the button is disabled. Checked before, during and after
// an upload, which disables the dialog's buttons while it drains the
// window's messages.
TEST_F(FtpDlgTest, EveryButtonIsDrawnAsItBehavesBeforeDuringAndAfterAnUpload)
{
    const ShownMainWindow main;
    FtpTestServer server({.root = remote, .readLimit = 100000});
    auto drawnAsTheyBehave = [](CWnd& dialog, const char* when) {
        SCOPED_TRACE(when);
        int checked = 0;
        for (CWnd* control : dialog.Children()) {
            const CString caption = control->GetWindowText();
            const DWORD style = control->GetStyle();
            const UINT type = style & BS_TYPEMASK;
            if (control->GetClassName().CompareNoCase(u"BUTTON") != 0 || (type & BS_GROUPBOX) == BS_GROUPBOX ||
                caption.IsEmpty() || !control->IsWindowVisible())
                continue;
            SCOPED_TRACE(caption.ToUtf8());
            CRect area;
            control->GetClientRect(&area);
            // The caption alone: inside a push button's frame, beside a
            // check or radio box.
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON)
                area.DeflateRect(10, area.Height() / 3);
            else if (style & BS_LEFTTEXT)
                area.right -= 17;
            else
                area.left += 17;
            // Within a few steps of grey: the caption's edges are smoothed.
            const int expected = GetRValue(GetSysColor(control->IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
            const COLORREF shown = ShownPixels::Darkest(*control, area);
            EXPECT_NEAR(GetRValue(shown), expected, 12) << std::hex << shown;
            ++checked;
        }
        EXPECT_GT(checked, 10);
    };
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([&](CWnd& dialog) {
            PumpMessages();
            drawnAsTheyBehave(dialog, "before");
            script.ExpectPump(IDD_XFER_PROGRESS, 3).Do([&](CWnd& progress) {
                drawnAsTheyBehave(dialog, "during");
                EXPECT_TRUE(InputEvents::Click(*progress.GetDlgItem(IDC_XFER_CANCEL)));
            });
        })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([&](CWnd& w) {
            EXPECT_TRUE(Dlg(w).lastSummary.cancelled);
            PumpMessages();
            drawnAsTheyBehave(w, "after");
        })
        .Press(IDC_FTP_CLOSE);
    RunDialog();
    EXPECT_EQ(script.Pending(), 0u);
}

// The server drops the connection in the middle of a file: the dialog no
// longer shows the server as connected, and offers Connect again.
TEST_F(FtpDlgTest, AfterALostConnectionTheDialogIsDisconnected)
{
    folder.WriteFile(u"site/aaa-big.htm", std::string(400000, 'z'));
    FtpTestServer server({.root = remote, .cutFile = "aaa-big.htm", .cutAfter = 65536});
    ModalScript script;
    script.Expect(IDD_FTP)
        .Do(Login(server, u"author", u"pa55-word"))
        .Do([](CWnd& w) { ClickRemote(w, u"www"); })
        .Do([](CWnd& w) { EXPECT_TRUE(InputEvents::Click(*w.GetDlgItem(IDC_FTP_TRANSFER))); })
        .Do([](CWnd& w) {
            FtpDlg& d = Dlg(w);
            EXPECT_TRUE(d.lastSummary.broken);
            EXPECT_EQ(d.iConnected, 0);
            CTreeCtrl* tree = d.RemoteTree();
            EXPECT_EQ(tree->GetItemText(tree->GetRootItem()), LoadResString(IDS_FTP_NOT_CONNECTED));
            EXPECT_TRUE(w.GetDlgItem(IDC_FTP_CONNECT)->IsWindowEnabled());
            for (UINT id : {IDC_FTP_DISCONNECT, IDC_FTP_TRANSFER, IDC_FTP_DELETE, IDC_FTP_DOWNLOAD})
                EXPECT_FALSE(w.GetDlgItem(id)->IsWindowEnabled()) << id;
        })
        .Press(IDC_FTP_CLOSE);
    RunDialog();
    EXPECT_EQ(script.Pending(), 0u);
}

} // namespace
} // namespace packagetest
