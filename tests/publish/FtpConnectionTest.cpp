// The FTP layer against a real server on 127.0.0.1: logins, folders, files,
// listings with a hostile name, a server that drops the connection
// mid-file, TLS with a trusted and an unknown certificate; and the reading
// of site addresses.

#include "FtpTestServer.h"

#include "support/KilledPart.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/ftp/FtpUrl.h"
#include "platform/ftp/InternetErrors.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace {

class FtpConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        CreateDirectory(remote);
        folder.WriteFile(u"local.txt", "twelve bytes");
    }

    std::unique_ptr<CFtpConnection> Connect(const FtpTestServer& server, bool named = true)
    {
        DWORD error = 0;
        CString reply;
        auto connection = CFtpConnection::Open(server.Login(named), error, reply);
        EXPECT_TRUE(connection) << error << " " << reply.ToUtf8();
        return connection;
    }

    TestFolder folder;
    CString remote = folder(u"remote/");
};

TEST_F(FtpConnectionTest, NamedAndAnonymousLoginsWorkAndAWrongPasswordIsRefusedWithoutEchoingIt)
{
    FtpTestServer server({.root = remote});
    ASSERT_GT(server.Port(), 0);
    for (bool named : {true, false}) {
        auto connection = Connect(server, named);
        ASSERT_TRUE(connection);
        CString cwd;
        connection->GetCurrentDirectory(cwd);
        EXPECT_EQ(cwd, u"/");
        EXPECT_TRUE(connection->PutFile(folder(u"local.txt"), named ? u"named.txt" : u"anonymous.txt"));
    }
    EXPECT_EQ(folder.ReadFile(u"remote/named.txt"), "twelve bytes");
    EXPECT_EQ(folder.ReadFile(u"remote/anonymous.txt"), "twelve bytes");

    FtpLogin wrong = server.Login();
    wrong.password = u"not-the-Secret";
    DWORD error = 0;
    CString reply;
    EXPECT_FALSE(CFtpConnection::Open(wrong, error, reply));
    EXPECT_EQ(error, ERROR_INTERNET_LOGIN_FAILURE);
    EXPECT_EQ(reply.Find(u"not-the-Secret"), -1);
    EXPECT_FALSE(InternetErrorText(error).IsEmpty());
}

TEST_F(FtpConnectionTest, FoldersFilesAndListingsRelativeToTheLoginFolder)
{
    FtpTestServer server({.root = remote});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    EXPECT_TRUE(c->CreateDirectory(u"a"));
    EXPECT_TRUE(c->CreateDirectory(u"a/b c"));
    EXPECT_TRUE(c->SetCurrentDirectory(u"a"));
    EXPECT_TRUE(c->PutFile(folder(u"local.txt"), u"b c/f%#?.txt"));
    CString cwd;
    c->GetCurrentDirectory(cwd);
    EXPECT_EQ(cwd, u"/a");
    EXPECT_EQ(folder.ReadFile(u"remote/a/b c/f%#?.txt"), "twelve bytes");

    // A missing folder is refused by the server's reply, and the current
    // folder stays.
    EXPECT_FALSE(c->SetCurrentDirectory(u"missing"));
    EXPECT_EQ(c->GetLastError(), ERROR_INTERNET_EXTENDED_ERROR);
    EXPECT_EQ(c->LastReplyCode(), 550);
    c->GetCurrentDirectory(cwd);
    EXPECT_EQ(cwd, u"/a");

    CFtpFileFind finder(c.get());
    ASSERT_TRUE(finder.FindFile(u"/a/*"));
    finder.FindNextFile();
    EXPECT_EQ(finder.GetFileName(), u"b c");
    EXPECT_TRUE(finder.IsDirectory());
    ASSERT_TRUE(finder.FindFile(u"b c/*.TXT"));
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), u"f%#?.txt");
    EXPECT_EQ(finder.GetLength(), 12);
    EXPECT_FALSE(finder.IsDirectory());

    EXPECT_TRUE(c->GetFile(u"/a/b c/f%#?.txt", folder(u"back.txt"), FALSE, false));
    EXPECT_EQ(folder.ReadFile(u"back.txt"), "twelve bytes");
    EXPECT_FALSE(c->GetFile(u"/a/none.txt", folder(u"back.txt"), FALSE, false));
    EXPECT_EQ(folder.ReadFile(u"back.txt"), "twelve bytes");   // not replaced by a failed download

    // What stands where the partial download goes and is not a partial
    // file a stopped download left (a link, an author's file of that name)
    // stays as it is, never written through; a stopped download's goes.
    folder.WriteFile(u"elsewhere.txt", "not ours");
    ASSERT_EQ(0, ::symlink(NativePath(folder(u"elsewhere.txt")).c_str(), NativePath(folder(u"linked.txt.lxr-part~")).c_str()));
    folder.WriteFile(u"mine.txt.lxr-part~", "the author's");
    ASSERT_TRUE(LeaveKilledPart(NativePath(folder(u"stopped.txt")), "half a download"));
    for (const char16_t* local : {u"linked.txt", u"mine.txt", u"stopped.txt"}) {
        SCOPED_TRACE(CString(local).ToUtf8());
        EXPECT_TRUE(c->GetFile(u"/a/b c/f%#?.txt", folder(local), FALSE, false));
        EXPECT_EQ(folder.ReadFile(local), "twelve bytes");
        EXPECT_FALSE(PathExists(folder(local) + u".1.lxr-part~"));
    }
    EXPECT_EQ(folder.ReadFile(u"elsewhere.txt"), "not ours");
    EXPECT_TRUE(IsSymbolicLink(folder(u"linked.txt.lxr-part~")));
    EXPECT_EQ(folder.ReadFile(u"mine.txt.lxr-part~"), "the author's");
    EXPECT_FALSE(PathExists(folder(u"stopped.txt.lxr-part~")));

    EXPECT_TRUE(c->SetCurrentDirectory(u".."));
    EXPECT_TRUE(c->Remove(u"a/b c/f%#?.txt"));
    EXPECT_TRUE(c->RemoveDirectory(u"/a/b c"));
    EXPECT_FALSE(PathExists(folder(u"remote/a/b c")));
}

TEST_F(FtpConnectionTest, AListedNameThatIsNotOnePlainNameIsSkippedAndReported)
{
    folder.WriteFile(u"remote/ok.txt", "ok");
    FtpTestServer server({.root = remote, .hostile = true});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    CFtpFileFind finder(c.get());
    ASSERT_TRUE(finder.FindFile());
    EXPECT_FALSE(finder.FindNextFile());
    EXPECT_EQ(finder.GetFileName(), u"ok.txt");
    ASSERT_EQ(finder.SkippedNames().size(), 1u);
    EXPECT_EQ(finder.SkippedNames()[0], u"../escape.txt");
}

TEST_F(FtpConnectionTest, AServerGoneMidFileFailsTheUploadAsALostConnection)
{
    std::string big(300000, 'x');
    folder.WriteFile(u"big.bin", big);
    FtpTestServer server({.root = remote, .cutFile = "big.bin", .cutAfter = 65536});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    EXPECT_FALSE(c->PutFile(folder(u"big.bin"), u"big.bin"));
    EXPECT_TRUE(IsConnectionError(c->GetLastError())) << c->GetLastError();
    // The next operation logs in again.
    EXPECT_TRUE(c->PutFile(folder(u"local.txt"), u"after.txt"));
    EXPECT_TRUE(c->Remove(u"big.bin"));
}

// Uploads under a stall time of one second: a slow server takes 1 MB at
// 400 KB a second, most of it from what its system and ours buffered long
// after the last byte left the client, and the upload still succeeds; a
// server that stops reading for good ends it as soon as nothing has moved
// for the stall time.
TEST_F(FtpConnectionTest, OnlyAStallEndsAnUpload)
{
    folder.WriteFile(u"big.bin", std::string(1000000, 'z'));
    struct Case {
        const char* name;
        FtpServerOptions options;
        bool sent;
        double longest;  // seconds
    } cases[] = {
        {"slow", {.root = remote, .readLimit = 400000}, true, 10},
        {"stopped", {.root = remote, .stallAfter = 200000}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FtpTestServer server(c.options);
        FtpLogin login = server.Login();
        login.stallTimeoutMs = 1000;
        DWORD error = 0;
        CString reply;
        auto connection = CFtpConnection::Open(login, error, reply);
        ASSERT_TRUE(connection) << error;
        const auto start = std::chrono::steady_clock::now();
        const BOOL sent = connection->PutFile(folder(u"big.bin"), u"big.bin");
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EXPECT_EQ(sent != FALSE, c.sent) << connection->GetLastError();
        if (c.sent)
            EXPECT_GT(took.count(), 2.0) << "the server took the file faster than its limit";
        else
            EXPECT_EQ(connection->GetLastError(), ERROR_INTERNET_TIMEOUT);
        EXPECT_LT(took.count(), c.longest);
    }
}

// A server that sends or keeps only half of some files and still answers
// 226. Downloads are measured against the listing's size or the server's
// SIZE in binary and in text mode (where the line ends change on the way
// in), uploads against SIZE afterwards; a whole file is never taken for a
// short one, and a short one replaces nothing.
TEST_F(FtpConnectionTest, AFileSentOrKeptShortWithACompleteReplyFails)
{
    const std::string lf = "line one\nline two\n";
    // CR LF pairs that fall across the blocks of the transfer, a lone CR
    // inside and one at the very end.
    std::string crlf;
    for (int i = 0; i < 100000; ++i)
        crlf += "a\r\n";
    crlf += "lone\rcr\r";
    std::string crlfLocal;
    for (int i = 0; i < 100000; ++i)
        crlfLocal += "a\n";
    crlfLocal += "lone\rcr\r";
    std::string binary;
    for (int i = 0; i < 70000; ++i)
        binary += static_cast<char>(i % 251);
    for (const char16_t* name : {u"lf.txt", u"half-lf.txt"})
        folder.WriteFile(u"remote/" + CString(name), lf);
    for (const char16_t* name : {u"crlf.txt", u"half-crlf.txt"})
        folder.WriteFile(u"remote/" + CString(name), crlf);
    folder.WriteFile(u"remote/half.bin", binary);
    folder.WriteFile(u"up.bin", binary);
    FtpTestServer server({.root = remote, .shortFiles = "half*"});
    auto c = Connect(server);
    ASSERT_TRUE(c);

    struct Download {
        const char16_t* name;
        bool ascii;
        std::int64_t listed;   // -1: measured by SIZE
        const std::string* whole;   // null: short
    } downloads[] = {
        {u"lf.txt", false, -1, &lf},
        {u"lf.txt", true, -1, &lf},
        {u"lf.txt", true, static_cast<std::int64_t>(lf.size()), &lf},
        {u"crlf.txt", true, -1, &crlfLocal},
        {u"crlf.txt", true, static_cast<std::int64_t>(crlf.size()), &crlfLocal},
        {u"crlf.txt", false, -1, &crlf},
        {u"half-lf.txt", true, -1, nullptr},
        {u"half-lf.txt", true, static_cast<std::int64_t>(lf.size()), nullptr},
        {u"half-crlf.txt", true, -1, nullptr},
        {u"half-crlf.txt", true, static_cast<std::int64_t>(crlf.size()), nullptr},
        {u"half.bin", false, -1, nullptr},
        {u"half.bin", false, static_cast<std::int64_t>(binary.size()), nullptr},
    };
    for (const Download& d : downloads) {
        SCOPED_TRACE(CString(d.name).ToUtf8() + (d.ascii ? " text " : " binary ") + std::to_string(d.listed));
        folder.WriteFile(u"got", "old");
        const BOOL ok = c->GetFile(CString(u"/") + d.name, folder(u"got"), FALSE, d.ascii, d.listed);
        EXPECT_EQ(ok != FALSE, d.whole != nullptr) << c->GetLastError();
        EXPECT_TRUE(folder.ReadFile(u"got") == (d.whole ? *d.whole : std::string("old")));
        EXPECT_FALSE(PathExists(folder(u"got.lxr-part~")));
        if (!d.whole)
            EXPECT_EQ(c->GetLastError(), ERROR_FTP_DROPPED);
    }

    EXPECT_TRUE(c->PutFile(folder(u"up.bin"), u"up.bin"));
    EXPECT_EQ(folder.ReadFile(u"remote/up.bin"), binary);
    EXPECT_FALSE(c->PutFile(folder(u"up.bin"), u"half-up.bin"));
    EXPECT_EQ(c->GetLastError(), ERROR_FTP_DROPPED);
    EXPECT_FALSE(InternetErrorText(ERROR_FTP_DROPPED).IsEmpty());

    // A server that gives no size leaves only the listing to measure by; a
    // whole file passes either way.
    FtpTestServer sizeless({.root = remote, .shortFiles = "half*", .noSize = true});
    auto d = Connect(sizeless);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->PutFile(folder(u"up.bin"), u"up2.bin"));
    EXPECT_TRUE(d->GetFile(u"/crlf.txt", folder(u"got"), FALSE, true));
    EXPECT_TRUE(folder.ReadFile(u"got") == crlfLocal);
    EXPECT_FALSE(d->GetFile(u"/half-lf.txt", folder(u"got"), FALSE, true, static_cast<std::int64_t>(lf.size())));
}

TEST_F(FtpConnectionTest, CancellingFromTheProgressCallbackStopsTheTransfer)
{
    folder.WriteFile(u"big.bin", std::string(4000000, 'y'));
    FtpTestServer server({.root = remote});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    c->SetProgressCallback([](std::int64_t done) { return done < 100000; });
    EXPECT_FALSE(c->PutFile(folder(u"big.bin"), u"big.bin"));
    EXPECT_EQ(c->GetLastError(), ERROR_INTERNET_OPERATION_CANCELLED);
}

// The server confirms an upload only once it has answered the next
// command. An upload cancelled, or given up as stalled, while its
// confirmation is still to come leaves that reply on its way; every later
// command still gets its own answer, not the one before it.
TEST_F(FtpConnectionTest, AfterAnUploadEndedBeforeItsReplyEveryCommandGetsItsOwnAnswer)
{
    constexpr std::int64_t kLength = 100000;
    folder.WriteFile(u"big.bin", std::string(kLength, 'y'));
    folder.WriteFile(u"remote/other.txt", "five!");
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "stalled");
        FtpTestServer server({.root = remote, .lateUploadReplies = 1});
        FtpLogin login = server.Login();
        login.stallTimeoutMs = 1000;
        DWORD error = 0;
        CString reply;
        auto c = CFtpConnection::Open(login, error, reply);
        ASSERT_TRUE(c) << error;
        // Cancel once every byte has gone: the client is waiting for the
        // server's word.
        if (cancel)
            c->SetProgressCallback([](std::int64_t done) { return done < kLength; });
        EXPECT_FALSE(c->PutFile(folder(u"big.bin"), u"big.bin"));
        EXPECT_EQ(c->GetLastError(), cancel ? ERROR_INTERNET_OPERATION_CANCELLED : ERROR_INTERNET_TIMEOUT);
        EXPECT_TRUE(c->StoreBegan());
        c->SetProgressCallback(nullptr);

        EXPECT_TRUE(c->Remove(u"big.bin")) << c->LastReply().ToUtf8();
        EXPECT_FALSE(PathExists(remote + u"big.bin"));
        EXPECT_FALSE(c->SetCurrentDirectory(u"missing"));
        EXPECT_EQ(c->LastReplyCode(), 550) << c->LastReply().ToUtf8();
        EXPECT_TRUE(c->CreateDirectory(u"made")) << c->LastReply().ToUtf8();
        EXPECT_TRUE(IsFolder(remote + u"made"));
        EXPECT_FALSE(c->CheckRemoteSize(u"other.txt", 4));
        EXPECT_EQ(c->GetLastError(), ERROR_FTP_DROPPED);
        EXPECT_TRUE(c->CheckRemoteSize(u"other.txt", 5)) << c->LastReply().ToUtf8();
        EXPECT_TRUE(c->PutFile(folder(u"local.txt"), u"made/after.txt")) << c->LastReply().ToUtf8();
        EXPECT_EQ(folder.ReadFile(u"remote/made/after.txt"), "twelve bytes");
        CFtpFileFind finder(c.get());
        EXPECT_TRUE(finder.FindFile(u"made/*"));
        finder.FindNextFile();
        EXPECT_EQ(finder.GetFileName(), u"after.txt");
        ASSERT_TRUE(DeleteFile(remote + u"made/after.txt"));
        ASSERT_TRUE(RemoveDirectory(remote + u"made"));
    }
}

// Files of one folder fetched one after another with their listed sizes
// send EPSV as each request's first command; when the reply was already in,
// the data connection used to wait a whole second before it opened, at
// random on about a file in four. No file waits that long now.
TEST_F(FtpConnectionTest, FilesOfOneFolderComeDownWithoutASecondsWaitBetweenThem)
{
    constexpr int kFiles = 20;
    CreateDirectory(remote + u"many/");
    for (int i = 0; i < kFiles; ++i)
        folder.WriteFile(u"remote/many/f" + CString::FromUtf8(std::to_string(i)) + u".txt", "twelve bytes");
    FtpTestServer server({.root = remote});
    auto c = Connect(server);
    ASSERT_TRUE(c);
    double slowest = 0;
    for (int i = 0; i < kFiles; ++i) {
        const CString name = u"f" + CString::FromUtf8(std::to_string(i)) + u".txt";
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(c->GetFile(u"/many/" + name, folder(name), FALSE, false, 12)) << c->GetLastError();
        slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        EXPECT_EQ(folder.ReadFile(name), "twelve bytes");
    }
    EXPECT_LT(slowest, 0.9);
}

TEST_F(FtpConnectionTest, TlsCarriesControlAndDataAndRefusesAnUnknownCertificate)
{
    ASSERT_TRUE(MakeTestCertificate(folder.Path()));
    FtpTestServer server({.root = remote, .tlsCertificate = folder(u"cert.pem"), .tlsKey = folder(u"key.pem")});
    ASSERT_GT(server.Port(), 0);

    FtpLogin login = server.Login();
    login.security = FtpSecurity::ExplicitTls;
    login.trustedCertificates = folder(u"cert.pem");
    DWORD error = 0;
    CString reply;
    auto c = CFtpConnection::Open(login, error, reply);
    ASSERT_TRUE(c) << error;
    EXPECT_TRUE(c->PutFile(folder(u"local.txt"), u"secure.txt"));
    CFtpFileFind finder(c.get());
    EXPECT_TRUE(finder.FindFile(u"*.txt"));
    EXPECT_TRUE(c->GetFile(u"secure.txt", folder(u"secure-back.txt"), FALSE, false));
    EXPECT_EQ(folder.ReadFile(u"secure-back.txt"), "twelve bytes");

    login.trustedCertificates.Empty();   // the system's certificates do not know it
    EXPECT_FALSE(CFtpConnection::Open(login, error, reply));
    EXPECT_EQ(error, ERROR_INTERNET_INVALID_CA);

    // A plain login to a server that requires TLS is refused, never
    // silently protected.
    DWORD plainError = 0;
    EXPECT_FALSE(CFtpConnection::Open(server.Login(), plainError, reply));
}

TEST(FtpUrlTest, SiteTextsAreReadAsAddresses)
{
    struct Case {
        const char16_t* text;
        bool ok;
        const char16_t* scheme;
        const char16_t* server;
        int port;
        const char16_t* path;
        const char16_t* user;
    } cases[] = {
        {u"ftp.example.com", true, u"ftp", u"ftp.example.com", 0, u"/", u""},
        {u"ftp://ftp.example.com:2121/www/site", true, u"ftp", u"ftp.example.com", 2121, u"/www/site", u""},
        {u"FTP://host/", true, u"ftp", u"host", 0, u"/", u""},
        {u"ftp://ann:pw@host:21/x", true, u"ftp", u"host", 21, u"/x", u"ann"},
        {u"host/folder", true, u"ftp", u"host", 0, u"/folder", u""},
        {u"http://www.example.com/", true, u"http", u"www.example.com", 0, u"/", u""},
        {u"", false, u"", u"", 0, u"", u""},
        {u"ftp://", false, u"", u"", 0, u"", u""},
        {u"host:0", false, u"", u"", 0, u"", u""},
        {u"host:70000", false, u"", u"", 0, u"", u""},
        {u"host:2x", false, u"", u"", 0, u"", u""},
        {u"bad host", false, u"", u"", 0, u"", u""},
    };
    for (const Case& c : cases) {
        FtpUrl url;
        SCOPED_TRACE(CString(c.text).ToUtf8());
        ASSERT_EQ(ParseFtpUrl(c.text, url) != FALSE, c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(url.scheme, c.scheme);
        EXPECT_EQ(url.server, c.server);
        EXPECT_EQ(url.port, c.port);
        EXPECT_EQ(url.path, c.path);
        EXPECT_EQ(url.user, c.user);
    }
    EXPECT_EQ(SiteWithoutCredentials(u"ftp://ann:pw@host/x"), u"ftp://host/x");
    EXPECT_EQ(SiteWithoutCredentials(u"ann@host"), u"host");
    EXPECT_EQ(SiteWithoutCredentials(u"host/a@b"), u"host/a@b");
}

} // namespace

namespace {

// A server whose reply to PWD runs over several lines, shaped so that a
// folder read across them would carry further commands: the connection is
// refused or keeps a folder without them, and no such command ever reaches
// the server.
TEST_F(FtpConnectionTest, AReplyOfSeveralLinesNeverBecomesCommands)
{
    const std::string replies[] = {
        "257-\"/home\\nDELE important.txt\" is the folder\\n257 done",
        "257-\"/home\\nDELE important.txt\\n257 \"/home\" is the folder",
    };
    for (const std::string& pwd : replies) {
        SCOPED_TRACE(pwd);
        const CString log = folder(u"commands.log");
        DeleteFile(log);
        FtpTestServer server({.root = remote, .pwdReply = pwd, .commandLog = log});
        DWORD error = 0;
        CString reply;
        auto c = CFtpConnection::Open(server.Login(), error, reply);
        if (c) {
            EXPECT_EQ(-1, c->LoginFolder().FindOneOf(u"\r\n"));
            c->SetCurrentDirectory(u"sub");
            c->Remove(u"x.txt");
            c->Close();
        } else {
            EXPECT_EQ(ERROR_INTERNET_INVALID_URL, error);
        }
        EXPECT_EQ(std::string::npos, folder.ReadFile(u"commands.log").find("DELE important")) << folder.ReadFile(u"commands.log");
    }
}

} // namespace

