// Times uploading a generated site through the FTP transfer engine against
// the `curl` command uploading the same files, in one process over one
// connection, to the same local server in the same run: the sample course's
// site and the site of a course of about a thousand pages with pictures.
//
// The server is the publishing tests' own (tests/publish/ftp_server.py under
// Debian's python3-pyftpdlib) on 127.0.0.1. The two take turns (curl,
// engine, curl, engine, ...); every round uploads into an empty remote
// folder, the engine with a fresh login, curl with one config file of
// upload-file and url pairs, --ftp-create-dirs and a NOOP before each file
// (see CurlUpload); a curl round is stopped after a minute. The goal is judged on the
// median of the pairs' ratios: the engine within 1.2x of curl. A site's
// rounds stop once they have taken a minute, so that the run stays short.
//
// Prints per site the file count, the times and the ratios, then one
// `ratio` line per site; exits 3 when a goal is missed, 1 when the run
// itself fails (no server, a failed upload, a missing file on the server).

#include "BenchFiles.h"
#include "FtpTestServer.h"

#include "bench/BenchFolder.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "bench/CourseBuilder.h"
#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Process.h"
#include "platform/core/UserFolders.h"
#include "publish/FtpXfer.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 1000;
constexpr int kRounds = 7;
constexpr double kBudgetSeconds = 60;
// A curl round that runs this long has stalled: the run fails rather than
// waiting on.
constexpr int kRoundLimitMs = 60 * 1000;
constexpr double kGoal = 1.2;

std::size_t CountFiles(const fs::path& root)
{
    std::size_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        files += entry.is_regular_file() ? 1 : 0;
    return files;
}

void Empty(const fs::path& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    fs::create_directories(path, error);
    if (error)
        throw BenchError("cannot empty " + path.string());
}

void Generate(CTovrin1Doc& doc, const fs::path& site)
{
    Empty(site);
    const GenOutcome outcome = RunGeneration(doc, CString::FromUtf8(site.string() + "/"), GenMode::Site);
    if (outcome.result != 1)
        throw BenchError("the generation did not finish");
}

double EngineUpload(const FtpTestServer& server, const fs::path& site, const fs::path& remote)
{
    Empty(remote / "engine");
    return Seconds([&] {
        DWORD error = 0;
        CString reply;
        FtpLogin login = server.Login();
        auto connection = CFtpConnection::Open(login, error, reply);
        if (!connection)
            throw BenchError("the engine cannot log in (" + std::to_string(error) + ")");
        FtpXfer xfer(*connection, nullptr);
        xfer.szLocalRoot = CString::FromUtf8(site.string() + "/");
        xfer.szCourseDir = xfer.szLocalRoot;
        xfer.szRemoteDir = u"/engine";
        xfer.iNoSubfolder = 1;
        xfer.what = XferWhat::Site;
        if (xfer.Upload() == -1 || !xfer.Summary().Clean())
            throw BenchError("the engine's upload failed: " + xfer.Summary().Text().ToUtf8());
    });
}

double CurlUpload(const FtpTestServer& server, const fs::path& site, const fs::path& remote, const fs::path& config)
{
    Empty(remote / "curl");
    {
        std::ofstream out(config);
        out << "user = \"author:pa55-word\"\n";
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site)) {
            if (!entry.is_regular_file())
                continue;
            const std::string relative = fs::relative(entry.path(), site).generic_string();
            // The engine keeps the site's test-server folder back.
            if (relative.rfind("test/", 0) == 0)
                continue;
            out << "upload-file = \"" << entry.path().string() << "\"\n";
            out << "url = \"ftp://127.0.0.1:" << server.Port() << "/curl/" << relative << "\"\n";
        }
    }
    return Seconds([&] {
        ProcessLaunch launch;
        // A NOOP before each transfer. Without it curl sends EPSV first when
        // a file goes to the folder of the one before, and when the server's
        // reply is already in as curl finishes sending, curl leaves the data
        // connection unopened until its one-second poll runs out: a second
        // lost on a third of the files at random, which held a round for
        // minutes. After a command's reply the EPSV goes out as a next step
        // and its reply is acted on at once. The engine runs its requests in
        // a loop of its own that never sleeps with nothing to wait on.
        launch.arguments = {u"curl", u"-s", u"-S", u"--ftp-create-dirs", u"-Q", u"NOOP",
                            u"-K", CString::FromUtf8(config.string())};
        launch.wait = true;
        launch.timeLimitMs = kRoundLimitMs;
        int exitCode = -1;
        if (!StartProcess(launch, &exitCode) || exitCode != 0)
            throw BenchError("curl failed or ran past its limit (exit status " + std::to_string(exitCode) + ")");
    });
}

void Compare(const char* name, const char* measure, const FtpTestServer& server, const fs::path& site,
             const fs::path& remote, const fs::path& config, RatioGoals& goals)
{
    const TurnTimes times = TimeInTurns(
        kRounds, [&] { return CurlUpload(server, site, remote, config); },
        [&] { return EngineUpload(server, site, remote); }, kBudgetSeconds);
    const std::size_t sent = CountFiles(remote / "engine");
    if (sent != CountFiles(remote / "curl"))
        throw BenchError(std::string(name) + ": the engine and curl sent different files");
    std::printf("%s: %zu files\n", name, sent);
    PrintTurns(times, "curl:", "engine:");
    goals.Add(measure, times.Ratio(), kGoal);
}

int Run()
{
    const BenchFolder folder("lxr-ftp-bench");
    const fs::path& root = folder.path();
    LoadBenchResources();
    SetMessageBoxHandler([](const CString& text, UINT type, UINT) {
        std::fprintf(stderr, "message: %s\n", text.ToUtf8().c_str());
        return DefaultMessageBoxResult(type);
    });

    const fs::path remote = root / "remote";
    fs::create_directories(remote);
    FtpTestServer server({.root = CString::FromUtf8(remote.string())});
    if (server.Port() == 0)
        throw BenchError("the FTP server did not start (python3-pyftpdlib)");

    auto sample = std::make_unique<CTovrin1Doc>();
    sample->szProgDir = GetProgramFolder();
    if (!sample->OnOpenDocument(CString::FromUtf8(LXR_SOURCE_DIR "/examples/safe-lifting/SafeLifting.lxt")))
        throw BenchError("the sample course cannot be opened");
    sample->szProgDir = GetProgramFolder();
    Generate(*sample, root / "sample");
    RatioGoals goals;
    Compare("sample site", "ftp-upload-sample", server, root / "sample", remote, root / "curl-sample.cfg", goals);

    auto large = std::make_unique<CTovrin1Doc>();
    BuildCourse(*large, kPages);
    Generate(*large, root / "large");
    Compare("course of 1,000 pages", "ftp-upload-1000", server, root / "large", remote, root / "curl-large.cfg",
            goals);
    return goals.Report();
}

} // namespace

int main()
{
    return BenchMain("FtpUploadBench", Run);
}
