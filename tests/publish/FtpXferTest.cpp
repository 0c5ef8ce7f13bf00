// The transfer engine against a real server, on the generated sample
// course: what each option sends and where, the test-server files, the
// results download (with a hostile listing), remote deletes, a server gone
// mid-transfer and a cancelled transfer.

#include "FtpTestServer.h"
#include "PackageKit.h"

#include "model/elements/cRegInfo.h"
#include "platform/core/Resources.h"
#include "platform/ftp/InternetErrors.h"
#include "resources/dialogs/ftp.h"
#include "publish/FtpXfer.h"
#include "publish/XferProgress.h"

#include <sstream>

namespace packagetest {
namespace {

// A progress window that remembers what it was shown and presses Cancel
// at a chosen step.
class RecordingProgress : public XferProgress {
public:
    void Open() override { ++opened; }
    void Show(const CString& text, std::int64_t done, std::int64_t total) override
    {
        texts.push_back(text);
        lastDone = done;
        lastTotal = total;
        if ((cancelAt > 0 && static_cast<int>(texts.size()) >= cancelAt) || (!cancelOn.IsEmpty() && text == cancelOn))
            cancel = true;
    }
    void Advance(std::int64_t, std::int64_t) override {}
    bool CancelRequested() const override { return cancel; }
    void Close() override { ++closed; }

    int opened = 0;
    int closed = 0;
    int cancelAt = 0;
    CString cancelOn;   // Cancel is pressed as this step is shown
    bool cancel = false;
    std::int64_t lastDone = 0;
    std::int64_t lastTotal = 0;
    std::vector<CString> texts;
};

bool IsPicture(const std::string& name)
{
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0;
}

class FtpXferTest : public SampleSite {
protected:
    void SetUp() override
    {
        SampleSite::SetUp();
        CreateDirectory(remote);
        // The site's own extras that the folder upload keeps back or sends.
        folder.WriteFile(u"site/autorun.inf", "x");
        folder.WriteFile(u"site/latest/news.htm", "latest");
        folder.WriteFile(u"site/contest/rules.htm", "contest");
        folder.WriteFile(u"site/exactly.htm", std::string(100000, 'a'));
        folder.WriteFile(u"site/over.htm", std::string(100001, 'b'));
        zipName = FtpZipName(*doc).ToUtf8();
        folder.WriteFile(u"site/" + CString::FromUtf8(zipName), "zip");
    }

    std::unique_ptr<CFtpConnection> Connect(const FtpTestServer& server)
    {
        DWORD error = 0;
        CString reply;
        auto c = CFtpConnection::Open(server.Login(), error, reply);
        EXPECT_TRUE(c) << error;
        return c;
    }

    void Prepare(FtpXfer& xfer)
    {
        xfer.szLocalRoot = site;
        xfer.szCourseDir = site;
        xfer.szCourseTitle = doc->szCourseTitle;
        xfer.szZipName = FtpZipName(*doc);
        xfer.szProjPath = doc->szProjPath;
        xfer.szCourseId = FtpCourseId(*doc);
        xfer.szRemoteDir = u"/www";
    }

    // A connection of its own and a transfer of the sample site on it, set
    // as the dialog sets one before its command. Without a connection
    // (Connect has failed the test) the transfer is null.
    struct Session {
        std::unique_ptr<CFtpConnection> connection;
        std::unique_ptr<FtpXfer> xfer;
        int result = 0;  // of the upload, where one was made
    };

    Session Open(const FtpTestServer& server, XferProgress* progress = nullptr)
    {
        Session s{.connection = Connect(server)};
        if (s.connection) {
            s.xfer = std::make_unique<FtpXfer>(*s.connection, progress);
            Prepare(*s.xfer);
        }
        return s;
    }

    // The whole site sent into the target folder itself.
    Session UploadSite(const FtpTestServer& server, XferProgress* progress = nullptr)
    {
        Session s = Open(server, progress);
        if (s.xfer) {
            s.xfer->iNoSubfolder = 1;
            s.result = s.xfer->Upload();
        }
        return s;
    }

    std::set<std::string> Remote(const std::string& below = "") const
    {
        return Files(fs::path(remote.ToUtf8()) / below);
    }

    CString remote = folder(u"remote/");
    std::string zipName;
};

TEST_F(FtpXferTest, EachOptionSendsItsPartOfTheSiteToItsPlace)
{
    FtpTestServer server({.root = remote});
    ASSERT_GT(server.Port(), 0);
    auto c = Connect(server);
    ASSERT_TRUE(c);
    const std::set<std::string> local = Files(site.ToUtf8());
    const std::string siteName = "site";

    struct Case {
        XferWhat what;
        int noSubfolder;
    };
    for (const Case& cs : {Case{XferWhat::Site, 0}, Case{XferWhat::Site, 1}, Case{XferWhat::SiteText, 0},
                           Case{XferWhat::Graphics, 0}}) {
        SCOPED_TRACE(static_cast<int>(cs.what) * 10 + cs.noSubfolder);
        fs::remove_all(remote.ToUtf8());
        CreateDirectory(remote);
        RecordingProgress progress;
        FtpXfer xfer(*c, &progress);
        Prepare(xfer);
        xfer.what = cs.what;
        xfer.iNoSubfolder = cs.noSubfolder;
        ASSERT_NE(xfer.Upload(), -1);
        EXPECT_TRUE(xfer.Summary().Clean()) << xfer.Summary().Text().ToUtf8();
        EXPECT_EQ(progress.opened, 1);
        EXPECT_EQ(progress.closed, 1);
        EXPECT_EQ(xfer.szRemoteDir, u"/www");

        std::set<std::string> expected;
        for (const std::string& name : local) {
            const bool media = name.rfind("graphics/", 0) == 0 || name.rfind("images/", 0) == 0 ||
                               name.find("/graphics/") != std::string::npos ||
                               name.find("/images/") != std::string::npos;
            if (name.rfind("test/", 0) == 0 || name == "autorun.inf" || name == zipName)
                continue;
            if (cs.what == XferWhat::SiteText &&
                (media || fs::file_size(fs::path(site.ToUtf8()) / name) > 100000))
                continue;
            if (cs.what == XferWhat::Graphics && name.rfind("graphics/", 0) != 0 && name.rfind("images/", 0) != 0)
                continue;
            expected.insert(name);
        }
        const std::set<std::string> sent = Remote(cs.noSubfolder ? "www" : "www/" + siteName);
        EXPECT_EQ(sent, expected);
        EXPECT_TRUE(sent.count("latest/news.htm") || cs.what == XferWhat::Graphics);
        EXPECT_EQ(sent.count("exactly.htm"), cs.what == XferWhat::Graphics ? 0u : 1u);
        for (const std::string& name : sent)
            EXPECT_EQ(folder.ReadFile(u"remote/www/" + CString(cs.noSubfolder ? "" : "site/") + CString(name.c_str())),
                      folder.ReadFile(u"site/" + CString(name.c_str())))
                << name;
    }
}

TEST_F(FtpXferTest, ProjectFilesAndTheZipGoOnlyThroughTheirOwnOptions)
{
    FtpTestServer server({.root = remote});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    // A dot in a folder name does not hide the file list beside the project.
    const CString project = folder(u"my.course/proj.lxt");
    folder.WriteFile(u"my.course/proj.lxt", "project");
    folder.WriteFile(u"my.course/proj.lxg", "list");
    for (XferWhat what : {XferWhat::ProjectAndList, XferWhat::Project, XferWhat::Zip}) {
        fs::remove_all(remote.ToUtf8());
        CreateDirectory(remote);
        FtpXfer xfer(*c, nullptr);
        Prepare(xfer);
        xfer.szProjPath = project;
        xfer.szRemoteDir = u"/";
        xfer.what = what;
        ASSERT_NE(xfer.Upload(), -1);
        const std::set<std::string> expected = what == XferWhat::ProjectAndList ? std::set<std::string>{"proj.lxg", "proj.lxt"}
                                               : what == XferWhat::Project     ? std::set<std::string>{"proj.lxt"}
                                                                               : std::set<std::string>{zipName};
        EXPECT_EQ(Remote(), expected);
    }
}

TEST_F(FtpXferTest, TestServerFilesGoToTheCourseFolderAndTheInformationFileAboveIt)
{
    FtpTestServer server({.root = remote});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    const CString id = FtpCourseId(*doc);
    for (const CString& name : {id + u".lst", id + u".tin", CString(u"quiz1.tst"), CString(u"side.htm"),
                                CString(u"menu.htm"), CString(u"errors.txt"), CString(u"register.txt")})
        folder.WriteFile(u"site/test/" + name, "server file");
    folder.WriteFile(u"site/test/userlist.txt", "ann");
    folder.WriteFile(u"site/test/info.dat", "server info");
    folder.WriteFile(u"site/test/notes.doc", "stays");
    folder.WriteFile(u"site/test/results/keep.txt", "sub");
    // A user list named in the test-server settings is that file, sent
    // above the course folder; without a name it is userlist.txt.
    for (const bool named : {true, false})
    for (int withList : {0, 1}) {
        SCOPED_TRACE(testing::Message() << named << withList);
        fs::remove_all(remote.ToUtf8());
        CreateDirectory(remote);
        FtpXfer xfer(*c, nullptr);
        Prepare(xfer);
        xfer.what = XferWhat::TestFiles;
        xfer.szTestInfoFile = named ? u"info.dat" : u"";
        xfer.iSendUserList = withList;
        xfer.szRemoteDir = u"/www/norvale/" + id;
        ASSERT_NE(xfer.Upload(), -1) << xfer.Summary().Text().ToUtf8();
        const std::set<std::string> sent = Remote("www/norvale");
        const std::string course = id.ToUtf8() + "/";
        for (const std::string name : {".lst", ".tin"})
            EXPECT_TRUE(sent.count(course + id.ToUtf8() + name)) << name;
        for (const std::string name : {"quiz1.tst", "side.htm", "menu.htm", "errors.txt", "register.txt"})
            EXPECT_TRUE(sent.count(course + name)) << name;
        EXPECT_TRUE(sent.count(course + "results/keep.txt"));
        EXPECT_FALSE(sent.count(course + "notes.doc"));
        EXPECT_EQ(sent.count(course + "userlist.txt"), static_cast<std::size_t>(named ? 0 : withList));
        EXPECT_EQ(sent.count("info.dat"), static_cast<std::size_t>(named ? withList : 0));
        EXPECT_FALSE(sent.count(course + "info.dat"));
    }
}

TEST_F(FtpXferTest, ResultsComeDownIntoTheChosenFolderAndAHostileNameWritesNothingOutside)
{
    const std::string course = FtpCourseId(*doc).ToUtf8();
    const CString dir = CString::FromUtf8("remote/www/norvale/" + course + "/");
    folder.WriteFile(dir + u"ann.txt", "ann's results");
    folder.WriteFile(dir + u"errors.txt", "server errors");
    folder.WriteFile(dir + u"register.txt", "registrations");
    folder.WriteFile(dir + CString::FromUtf8(course) + u".tin", "settings");
    folder.WriteFile(u"remote/www/norvale/escape.txt", "outside");
    FtpTestServer server({.root = remote, .hostile = true});
    CreateDirectory(folder(u"results"));
    CreateDirectory(folder(u"results/in"));
    folder.WriteFile(u"results/in/ann.txt", "old");
    RecordingProgress progress;
    const Session s = Open(server, &progress);
    ASSERT_TRUE(s.xfer);
    FtpXfer& xfer = *s.xfer;
    xfer.szRemoteDir = CString::FromUtf8("/www/norvale/" + course);
    EXPECT_EQ(xfer.DownloadResults(folder(u"results/in")), 1);
    const std::set<std::string> got = Files(folder(u"results").ToUtf8());
    EXPECT_EQ(got, (std::set<std::string>{"in/ann.txt", "in/" + course + ".tin"}));
    EXPECT_EQ(folder.ReadFile(u"results/in/ann.txt"), "ann's results");
    EXPECT_FALSE(PathExists(folder(u"escape.txt")));
    ASSERT_EQ(xfer.Summary().skippedNames.size(), 1u);
    EXPECT_EQ(xfer.Summary().skippedNames[0], u"../escape.txt");
    EXPECT_NE(xfer.Summary().Text().Find(u"../escape.txt"), -1);
}

// Results and uploads that the server cuts to half while it answers 226:
// each such file is reported failed, no short download is kept (an earlier
// download of the same name stays), a short upload is removed from the
// server, and the other files go on.
TEST_F(FtpXferTest, FilesCutShortBehindACompleteReplyAreReportedFailed)
{
    const std::string course = FtpCourseId(*doc).ToUtf8();
    const CString dir = CString::FromUtf8("remote/www/norvale/" + course + "/");
    const std::string results = "ann;test1;80\r\nann;test2;90\r\n";
    for (const char16_t* name : {u"ann.txt", u"bob.txt", u"cy.txt", u"di.txt"})
        folder.WriteFile(dir + name, results);
    folder.WriteFile(dir + CString::FromUtf8(course) + u".tin", "settings\r\n");
    FtpTestServer server({.root = remote, .shortFiles = "*.txt"});
    CreateDirectory(folder(u"results"));
    folder.WriteFile(u"results/ann.txt", "old");
    const Session s = Open(server);
    ASSERT_TRUE(s.xfer);
    FtpXfer& xfer = *s.xfer;
    xfer.szRemoteDir = CString::FromUtf8("/www/norvale/" + course);
    EXPECT_EQ(xfer.DownloadResults(folder(u"results")), 1);
    EXPECT_EQ(Files(folder(u"results").ToUtf8()), (std::set<std::string>{"ann.txt", course + ".tin"}));
    EXPECT_EQ(folder.ReadFile(u"results/ann.txt"), "old");
    EXPECT_EQ(folder.ReadFile(u"results/" + CString::FromUtf8(course) + u".tin"), "settings\n");
    EXPECT_EQ(xfer.Summary().failed, 4);
    EXPECT_EQ(xfer.Summary().sent, 1);
    EXPECT_FALSE(xfer.Summary().Clean());
    EXPECT_NE(xfer.Summary().Text().Find(u"bob.txt"), -1);
    ASSERT_EQ(boxes.Count(), 4);
    EXPECT_NE(boxes[0].text.Find(InternetErrorText(ERROR_FTP_DROPPED)), -1);

    boxes.Clear();
    FtpTestServer keepsHalf({.root = remote, .shortFiles = "*.png"});
    const Session u = UploadSite(keepsHalf);
    ASSERT_TRUE(u.xfer);
    EXPECT_NE(u.result, -1);
    const FtpXfer& upload = *u.xfer;
    const std::set<std::string> sent = Remote("www");
    const std::set<std::string> local = Files(site.ToUtf8());
    const auto pictures = std::count_if(local.begin(), local.end(), IsPicture);
    ASSERT_GT(pictures, 0);
    EXPECT_EQ(upload.Summary().failed, pictures);
    EXPECT_FALSE(upload.Summary().broken);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(), IsPicture), 0);
    EXPECT_TRUE(sent.count("index.htm"));
    EXPECT_EQ(boxes.Count(), pictures);
    EXPECT_EQ(static_cast<long>(upload.Summary().removedShort.size()), pictures);
    // Each box names its file and asks whether to go on.
    ASSERT_FALSE(upload.Summary().removedShort.empty());
    const CString first = upload.Summary().removedShort[0];
    EXPECT_EQ(boxes[0].text, first + u":\n" + InternetErrorText(ERROR_FTP_DROPPED) + u"\n\n" + LoadResString(IDS_FTP_ASK_GO_ON));
    EXPECT_EQ(boxes[0].type & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
}

// A folder's uploads are measured by one machine-readable listing of the
// folder after them; a file the listing leaves out or gives no size of, or
// every file on a server without MLSD, is measured by SIZE; a server that
// gives neither is taken at its word. Pictures are kept half by the server
// throughout.
TEST_F(FtpXferTest, UploadSizesComeFromOneListingPerFolderOrFromSize)
{
    enum class Asked { None, Pictures, Every };
    struct Case {
        const char* name;
        bool noMlsd;
        bool noSize;
        std::string unlisted;
        bool unsized;
        bool picturesFail;
        Asked sizeAsked;
    };
    const Case cases[] = {
        {"listing", false, false, "", false, true, Asked::None},
        {"pictures left out of the listing", false, false, "*.png", false, true, Asked::Pictures},
        {"a listing without sizes", false, false, "", true, true, Asked::Every},
        {"no MLSD", true, false, "", false, true, Asked::Every},
        {"pictures left out, no SIZE", false, true, "*.png", false, false, Asked::Pictures},
        {"no MLSD, no SIZE", true, true, "", false, false, Asked::Every},
    };
    const auto count = [](const std::string& text, const std::string& start) {
        std::size_t lines = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines += line.rfind(start, 0) == 0 ? 1 : 0;
        return lines;
    };
    const std::set<std::string> local = Files(site.ToUtf8());
    const auto pictures = static_cast<std::size_t>(std::count_if(local.begin(), local.end(), IsPicture));
    ASSERT_GT(pictures, 0u);
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.name);
        fs::remove_all(remote.ToUtf8());
        CreateDirectory(remote);
        const CString log = folder(u"commands.log");
        DeleteFile(log);
        boxes.Clear();
        FtpTestServer server({.root = remote,
                              .shortFiles = "*.png",
                              .noSize = cs.noSize,
                              .noMlsd = cs.noMlsd,
                              .unlisted = cs.unlisted,
                              .unsizedListings = cs.unsized,
                              .commandLog = log});
        const Session s = UploadSite(server);
        ASSERT_TRUE(s.xfer);
        EXPECT_NE(s.result, -1);
        s.connection->Close();
        const std::string commands = folder.ReadFile(u"commands.log");
        const std::size_t stored = count(commands, "STOR ");
        const std::size_t failed = cs.picturesFail ? pictures : 0;
        const XferSummary& summary = s.xfer->Summary();
        EXPECT_EQ(static_cast<std::size_t>(summary.failed), failed);
        EXPECT_EQ(static_cast<std::size_t>(summary.sent), stored - failed);
        EXPECT_FALSE(summary.broken);
        EXPECT_EQ(static_cast<std::size_t>(boxes.Count()), failed);
        const std::set<std::string> sent = Remote("www");
        EXPECT_EQ(static_cast<std::size_t>(std::count_if(sent.begin(), sent.end(), IsPicture)), pictures - failed);
        EXPECT_TRUE(sent.count("index.htm"));
        const std::size_t expectedSizes = cs.sizeAsked == Asked::None ? 0 : cs.sizeAsked == Asked::Pictures ? pictures : stored;
        EXPECT_EQ(count(commands, "SIZE "), expectedSizes);
        // A refused command costs no new login.
        EXPECT_EQ(count(commands, "USER "), 1u);
    }
}

TEST_F(FtpXferTest, ARemoteFileAndARemoteFolderTreeAreDeleted)
{
    folder.WriteFile(u"remote/www/one.htm", "1");
    folder.WriteFile(u"remote/www/tree/a.htm", "a");
    folder.WriteFile(u"remote/www/tree/sub/deeper/b.htm", "b");
    folder.WriteFile(u"remote/www/tree/sub/c.htm", "c");
    FtpTestServer server({.root = remote});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    MessageBoxRecorder quiet;
    FtpXfer xfer(*c, nullptr);
    xfer.szRemoteItem = u"/www/one.htm";
    xfer.iRemoteIsFile = 1;
    EXPECT_EQ(xfer.DeleteRemoteItem(), 1);
    EXPECT_EQ(xfer.szRemoteDir, u"/www");
    // The count is of names removed, not sent.
    EXPECT_EQ(xfer.Summary().Text(), u"Deleted: 1. Failed: 0. Skipped: 0.");
    xfer.szRemoteItem = u"/www/tree";
    xfer.iRemoteIsFile = 0;
    EXPECT_EQ(xfer.DeleteRemoteItem(), 1);
    EXPECT_TRUE(xfer.Summary().Clean());
    EXPECT_TRUE(IsFolder(folder(u"remote/www")));
    EXPECT_TRUE(Remote().empty());
    EXPECT_FALSE(PathExists(folder(u"remote/www/tree")));
    EXPECT_EQ(quiet.Count(), 0);
}

TEST_F(FtpXferTest, ADeleteIntoFoldersWithoutEndStopsAtItsDepthAndSaysSo)
{
    folder.WriteFile(u"remote/www/tree/a.htm", "a");
    FtpTestServer server({.root = remote, .deepFolders = true});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    MessageBoxRecorder quiet;
    FtpXfer xfer(*c, nullptr);
    xfer.szRemoteItem = u"/www/tree";
    xfer.iRemoteIsFile = 0;
    EXPECT_EQ(xfer.DeleteRemoteItem(), -1);
    const CString deepest = xfer.Summary().tooDeep;
    EXPECT_EQ(0, deepest.Find(u"www/tree/again/"));
    int levels = 0;
    for (int i = 0; i < deepest.GetLength(); ++i)
        levels += deepest[i] == u'/' ? 1 : 0;
    EXPECT_GT(levels, FtpXfer::kMaxDeleteDepth);
    EXPECT_NE(-1, xfer.Summary().Text().Find(deepest));
    EXPECT_FALSE(xfer.Summary().Clean());
}

TEST_F(FtpXferTest, AServerGoneMidTransferIsAFailureAndItsPartialFileIsRemoved)
{
    folder.WriteFile(u"site/aaa-big.htm", std::string(400000, 'z'));
    FtpTestServer server({.root = remote, .cutFile = "aaa-big.htm", .cutAfter = 65536});
    const Session s = UploadSite(server);
    ASSERT_TRUE(s.xfer);
    EXPECT_EQ(s.result, -1);
    const XferSummary& summary = s.xfer->Summary();
    EXPECT_FALSE(summary.Clean());
    EXPECT_TRUE(summary.broken);
    EXPECT_EQ(summary.failed, 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, u"www/aaa-big.htm:\n" + InternetErrorText(ERROR_INTERNET_CONNECTION_ABORTED));
    EXPECT_FALSE(PathExists(folder(u"remote/www/aaa-big.htm")));
    EXPECT_EQ(summary.removedCut, std::vector<CString>{u"www/aaa-big.htm"});
    EXPECT_NE(summary.Text().Find(LoadResString(IDS_FTP_REMOVED_CUT_LIST) + u"\nwww/aaa-big.htm"), -1)
        << summary.Text().ToUtf8();
}

// The server holds the whole site; a second upload fails before a file's
// store goes out, by Cancel or by a server that stops answering before the
// data connection opens. Nothing of that file was replaced, so its server
// copy stays: no DELE, every file still there whole.
TEST_F(FtpXferTest, AFileWhoseStoreNeverBeganKeepsItsServerCopy)
{
    {
        FtpTestServer first({.root = remote});
        const Session s = UploadSite(first);
        ASSERT_TRUE(s.xfer);
        ASSERT_TRUE(s.xfer->Summary().Clean()) << s.xfer->Summary().Text().ToUtf8();
    }
    const std::set<std::string> live = Remote("www");
    ASSERT_GT(live.size(), 5u);
    struct Case {
        const char* what;
        int silentAfterStores;
        const char16_t* cancelOn;
        bool broken;
    } cases[] = {
        {"Cancel as the file's step shows", 0, u"File index.htm", false},
        {"the server silent before the fourth file's data connection", 3, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.Clear();
        const CString log = folder(u"commands.log");
        DeleteFile(log);
        FtpTestServer server({.root = remote, .commandLog = log, .silentAfterStores = c.silentAfterStores});
        DWORD error = 0;
        CString reply;
        FtpLogin login = server.Login();
        login.stallTimeoutMs = 1000;
        auto connection = CFtpConnection::Open(login, error, reply);
        ASSERT_TRUE(connection) << error;
        RecordingProgress progress;
        progress.cancelOn = c.cancelOn ? c.cancelOn : u"";
        FtpXfer xfer(*connection, &progress);
        Prepare(xfer);
        xfer.iNoSubfolder = 1;
        EXPECT_EQ(xfer.Upload(), -1);
        const XferSummary& summary = xfer.Summary();
        EXPECT_EQ(summary.broken, c.broken);
        EXPECT_EQ(summary.cancelled, !c.broken);
        const std::string commands = folder.ReadFile(u"commands.log");
        EXPECT_EQ(commands.find("DELE"), std::string::npos) << commands;
        EXPECT_EQ(Remote("www"), live);
        for (const std::string& name : live)
            EXPECT_EQ(Bytes(fs::path(remote.ToUtf8()) / "www" / name), Bytes(fs::path(site.ToUtf8()) / name)) << name;
        EXPECT_TRUE(summary.removedCut.empty());
        EXPECT_TRUE(summary.leftCut.empty());
        if (c.broken) {
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_NE(boxes[0].text.Find(InternetErrorText(ERROR_INTERNET_TIMEOUT)), -1);
            EXPECT_EQ(boxes[0].text.Find(u"www/"), 0) << "the box names the file: " << boxes[0].text.ToUtf8();
        }
    }
}

// A login that may not write: every file is refused with 550, quietly, and
// the summary gives the server's reason beside each.
TEST_F(FtpXferTest, ARefusedUploadIsListedWithTheServersReason)
{
    CreateDirectory(folder(u"remote/www"));
    FtpTestServer server({.root = remote, .readOnly = true});
    const Session s = UploadSite(server);
    ASSERT_TRUE(s.xfer);
    const XferSummary& summary = s.xfer->Summary();
    EXPECT_GT(summary.failed, 5);
    EXPECT_EQ(boxes.Count(), 0);
    const auto index = std::find_if(summary.failedNames.begin(), summary.failedNames.end(),
                                    [](const CString& name) { return name.Find(u"www/index.htm") == 0; });
    ASSERT_NE(index, summary.failedNames.end());
    EXPECT_EQ(*index, u"www/index.htm (550 Not enough privileges.)");
    EXPECT_NE(summary.Text().Find(u" (550 "), -1) << summary.Text().ToUtf8();
}

// The learner list in the download folder is the author's own: the
// server's, when it differs, is put in its place only after a Yes, and
// the one not in use stays beside it under a name that says whose it is.
TEST_F(FtpXferTest, GetResultsAsksBeforeReplacingALearnerListThatDiffers)
{
    const std::string course = FtpCourseId(*doc).ToUtf8();
    const CString dir = CString::FromUtf8("remote/www/norvale/" + course + "/");
    folder.WriteFile(dir + u"userlist.txt", "server;list\r\n");
    folder.WriteFile(dir + u"ann.txt", "ann;test1;80\r\n");
    FtpTestServer server({.root = remote});
    struct Case {
        const char* what;
        const char* local;   // null: none in the folder
        int answer;          // 0: no question expected
        const char* inUse;
        const char* fromServer;   // null: none kept
        const char* keptLocal;
    } cases[] = {
        {"no list here", nullptr, 0, "server;list\n", nullptr, nullptr},
        {"the same list", "server;list\n", 0, "server;list\n", nullptr, nullptr},
        {"a different list, the default No", "mine;edited\n", IDNO, "mine;edited\n", "server;list\n", nullptr},
        {"a different list, Yes", "mine;edited\n", IDYES, "server;list\n", nullptr, "mine;edited\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString relative = u"results" + CString::FromUtf8(std::to_string(++n)) + u"/";
        const CString results = folder(relative);
        CreateDirectory(results);
        if (c.local)
            folder.WriteFile(relative + u"userlist.txt", c.local);
        boxes.Clear();
        if (c.answer)
            boxes.Answer(c.answer);
        const Session s = Open(server);
        ASSERT_TRUE(s.xfer);
        s.xfer->szRemoteDir = CString::FromUtf8("/www/norvale/" + course);
        s.xfer->DownloadResults(results);
        ASSERT_EQ(boxes.Count(), c.answer ? 1 : 0);
        if (c.answer) {
            EXPECT_EQ(boxes[0].type & (MB_TYPEMASK | MB_DEFMASK), static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
            EXPECT_NE(boxes[0].text.Find(results + u"userlist.txt"), -1) << boxes[0].text.ToUtf8();
        }
        const fs::path at(results.ToUtf8());
        EXPECT_EQ(Bytes(at / "userlist.txt"), c.inUse);
        EXPECT_EQ(fs::exists(at / "from-server-userlist.txt"), c.fromServer != nullptr);
        if (c.fromServer)
            EXPECT_EQ(Bytes(at / "from-server-userlist.txt"), c.fromServer);
        EXPECT_EQ(fs::exists(at / "local-userlist.txt"), c.keptLocal != nullptr);
        if (c.keptLocal)
            EXPECT_EQ(Bytes(at / "local-userlist.txt"), c.keptLocal);
        EXPECT_EQ(Bytes(at / "ann.txt"), "ann;test1;80\n");
    }
}

TEST_F(FtpXferTest, CancelStopsTheUploadBeforeTheNextFileAndIsReported)
{
    FtpTestServer server({.root = remote});
    RecordingProgress progress;
    progress.cancelAt = 6;
    const Session s = Open(server, &progress);
    ASSERT_TRUE(s.xfer);
    FtpXfer& xfer = *s.xfer;
    EXPECT_EQ(xfer.Upload(), -1);
    EXPECT_TRUE(xfer.Summary().cancelled);
    EXPECT_FALSE(xfer.Summary().broken);
    EXPECT_FALSE(xfer.Summary().Clean());
    EXPECT_LT(Remote().size(), 5u);
    EXPECT_LT(xfer.Summary().sent, 5);
    EXPECT_EQ(progress.closed, 1);
    EXPECT_EQ(xfer.iCancel, 0);
}

// The dialog keeps one connection for many transfers, each a local of its
// command: a listing after one has gone must call nothing of it.
TEST_F(FtpXferTest, AListingAfterATransferHasGoneCallsNothingOfIt)
{
    FtpTestServer server({.root = remote});
    std::unique_ptr<CFtpConnection> c;
    {
        RecordingProgress progress;
        Session s = UploadSite(server, &progress);
        ASSERT_TRUE(s.xfer);
        ASSERT_NE(s.result, -1);
        ASSERT_TRUE(s.xfer->Summary().Clean());
        c = std::move(s.connection);
    }
    CFtpFileFind finder(c.get());
    BOOL more = finder.FindFile(u"/www/*");
    EXPECT_TRUE(more);
    std::set<std::string> names;
    while (more) {
        more = finder.FindNextFile();
        names.insert(finder.GetFileName().ToUtf8());
    }
    EXPECT_EQ(names.count("index.htm"), 1u);
}

TEST_F(FtpXferTest, ARefusedFolderAsksOnceAndAQuietRefusalAsksNothing)
{
    FtpTestServer server({.root = remote});
    const Session s = Open(server);
    ASSERT_TRUE(s.xfer);
    FtpXfer& xfer = *s.xfer;
    folder.WriteFile(u"remote/www", "a file where the target folder should be");
    xfer.what = XferWhat::Project;
    xfer.szProjPath = folder(u"site/exactly.htm");
    // The upload into a file is refused with 550: quiet, but counted.
    xfer.iNoSubfolder = 1;
    EXPECT_EQ(xfer.Upload(), 0);
    EXPECT_EQ(xfer.Summary().failed, 1);
    EXPECT_EQ(boxes.Count(), 0);
}

} // namespace
} // namespace packagetest
