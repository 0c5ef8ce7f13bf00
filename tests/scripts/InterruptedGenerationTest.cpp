// lxr_generate over the site an earlier run left, ended by a kill at
// moments of its writing or by a full disk, with a temporary folder or
// without one: every file the folder holds afterwards is the old one or the
// new one, whole, and no file that serves the run only is left among them.
// The run's own folders in the temporary folder go with the next run once
// their run is gone, and only then.

#include "FolderFiles.h"
#include "OwnMounts.h"
#include "SampleCourse.h"

#include "LxrTestPaths.h"
#include "support/FileBytes.h"
#include "support/KilledPart.h"
#include "support/StandInZip.h"
#include "support/TestFolder.h"

#include "platform/core/FileSystem.h"
#include "platform/core/PartFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <csignal>
#include <filesystem>
#include <functional>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <linux/securebits.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Records that give the sample course more of what a run writes.
const std::string kCourseParts = std::string(LXR_FIXTURES_DIR) + "/../browser/fixtures/course/";
// What an earlier version of a page looked like: its bytes and this line.
const std::string kOldMark = "<!-- an earlier run -->\n";

using Files = std::map<std::string, std::string>;

// What the zip program writes beside its archive: the archive under its
// temporary name, its own temporary files ("zi" and six letters).
bool IsArchiverFile(const std::string& name)
{
    return name == "~" + kArchive || (name.size() == 8 && name.starts_with("zi") && name.find('.') == std::string::npos);
}

// Counts the changes in a folder tree: files made, written, renamed into
// place or removed. The folders are those the tree holds when watching
// starts.
class FolderWatch {
public:
    explicit FolderWatch(const std::string& root) : m_fd(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK))
    {
        EXPECT_GE(m_fd, 0);
        Add(root, "");
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
            if (entry.is_directory())
                Add(entry.path().string(), fs::relative(entry.path(), root).string() + "/");
    }
    ~FolderWatch() { ::close(m_fd); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Waits up to `ms` for changes and counts them.
    void Take(int ms)
    {
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, ms) <= 0)
            return;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t got = ::read(m_fd, buffer, sizeof buffer); got > 0; got = ::read(m_fd, buffer, sizeof buffer)) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                ++m_changes;
                if ((event->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)) && event->len > 0) {
                    const std::string name = m_folders[event->wd] + event->name;
                    if (!IsPartFileName(event->name))
                        ++m_placed[name];
                }
                at += sizeof(inotify_event) + event->len;
            }
        }
    }
    int Changes() const { return m_changes; }
    // How often each file took its place, whole, by its path in the tree.
    const std::map<std::string, int>& Placed() const { return m_placed; }

private:
    void Add(const std::string& path, const std::string& relative)
    {
        constexpr auto kMask = IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE;
        const int watch = ::inotify_add_watch(m_fd, path.c_str(), kMask);
        EXPECT_GE(watch, 0) << path << ": " << std::strerror(errno);
        m_folders[watch] = relative;
    }

    int m_fd;
    int m_changes = 0;
    std::map<int, std::string> m_folders;
    std::map<std::string, int> m_placed;
};

// How a run is started: the printable version or the site, with its zip
// archive or without; the temporary folder it is given (TMPDIR), empty for
// the test's own; its files limited to `fileLimit` bytes when not 0, as
// `ulimit -f` in a shell does, the signal for a larger file left as the
// system sets it; what it tells goes to `messages` when not empty.
struct RunKind {
    bool print = false;
    bool zip = false;
    // The program folder the run starts from, when not the built one.
    std::string programFolder;
    std::string temp;
    rlim_t fileLimit = 0;
    std::string messages;
    // Done in the run's process before the program starts; false ends it.
    std::function<bool()> before;
};

class InterruptedGeneration : public WithTestFolder {
protected:
    void SetUp() override
    {
        for (const char* ext : {".lxt", ".lxg"})
            folder.WriteFile(CString(u"course") + CString::FromUtf8(ext), ReadBytes(kSample + ext));
    }

    // The course laid out without frames: its header record with the
    // frameless choices after its last number.
    void MakeFrameless() const
    {
        std::string course = ReadBytes(NativePath(folder(u"course.lxt")));
        const std::size_t header = course.find("\n*ELE 50 ");
        ASSERT_NE(std::string::npos, header);
        course.insert(course.find('\n', header + 1), " 1 0 0 0");
        folder.WriteFile(u"course.lxt", course);
    }

    // The sample course with a test server (its test list), generated
    // style sheets with the two orientation sheets, and its certificate
    // record twice.
    void MakeServed() const
    {
        std::string course = ReadBytes(kSample + ".lxt");
        const std::size_t certificate = course.find("\n*ELE 264 ");
        ASSERT_NE(std::string::npos, certificate);
        const std::size_t after = course.find("\n*ELE ", certificate + 1);
        course.insert(after, course.substr(certificate, after - certificate));
        std::string records;
        for (const char* part : {"registration.lxt", "style-parts.lxt"})
            records += ReadBytes(kCourseParts + part);
        course.insert(course.find("\n*ELE 102") + 1, records);
        folder.WriteFile(u"course.lxt", course);
    }

    pid_t Start(const std::string& site, const RunKind& kind) const
    {
        const std::string program =
            (kind.programFolder.empty() ? std::string(LXR_BIN_DIR) : kind.programFolder) + "/lxr_generate";
        const std::string course = NativePath(folder(u"course.lxt"));
        const pid_t child = ::fork();
        if (child == 0) {
            // A kill ends the run with the programs it started (its zip).
            ::setpgid(0, 0);
            if (kind.fileLimit) {
                const rlimit limit{kind.fileLimit, kind.fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (!kind.temp.empty())
                ::setenv("TMPDIR", kind.temp.c_str(), 1);
            if (kind.before && !kind.before())
                ::_exit(127);
            const std::string errors = kind.messages.empty() ? "/dev/null" : kind.messages;
            const int out = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            ::dup2(out, 2);
            std::vector<const char*> args{program.c_str(), course.c_str(), site.c_str()};
            if (kind.print)
                args.push_back("--print");
            if (kind.zip)
                args.push_back("--zip");
            args.push_back(nullptr);
            ::execv(program.c_str(), const_cast<char* const*>(args.data()));
            ::_exit(127);
        }
        return child;
    }

    static int Wait(pid_t child)
    {
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    // The site a whole run writes, into new/.
    Files Made(const RunKind& kind) const
    {
        const std::string fresh = NativePath(folder(u"new"));
        fs::remove_all(fresh);
        EXPECT_EQ(0, WEXITSTATUS(Wait(Start(fresh, kind))));
        return FilesBelow(fresh);
    }

    // An older site in site/: the same files, each with other bytes.
    void MakeOldSite(const Files& made) const
    {
        fs::remove_all(NativePath(folder(u"site")));
        for (const auto& [name, bytes] : made)
            folder.WriteFile(CString::FromUtf8("site/" + name), bytes + kOldMark);
    }

    // Starts a run over the old site and ends it with `signal` once it
    // made `point` changes there (never when it ends first). Whether it was
    // still running then; a run that is not waited for is stopped, its
    // process id in `stopped`.
    bool SignalAfter(const std::string& site, const RunKind& kind, int point, int signal = SIGKILL,
                     pid_t* stopped = nullptr) const
    {
        return SignalWhen(
            site, kind, [point](const FolderWatch& watch) { return watch.Changes() >= point; }, signal, stopped);
    }

    // Starts a run over the old site and kills it as soon as `name` took
    // its place there (never when the run ends first). Whether it was
    // still running then.
    bool KillWhenPlaced(const std::string& site, const RunKind& kind, const std::string& name) const
    {
        return SignalWhen(site, kind, [&name](const FolderWatch& watch) { return watch.Placed().contains(name); });
    }

    // Starts a run over the old site and sends it `signal` once what it
    // changed there is `due`, as SignalAfter.
    bool SignalWhen(const std::string& site, const RunKind& kind, const std::function<bool(const FolderWatch&)>& due,
                    int signal = SIGKILL, pid_t* stopped = nullptr) const
    {
        FolderWatch watch(site);
        const pid_t child = Start(site, kind);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        bool ended = false;
        while (!due(watch) && !ended && std::chrono::steady_clock::now() < deadline) {
            watch.Take(20);
            int status = 0;
            ended = ::waitpid(child, &status, WNOHANG) == child;
        }
        if (ended)
            return false;
        ::kill(-child, signal);
        if (stopped)
            *stopped = child;
        else
            Wait(child);
        return true;
    }

    // The changes a whole run makes over the old site, and how often it
    // put each file in place.
    std::map<std::string, int> WholeRun(const std::string& site, const RunKind& kind, int& changes) const
    {
        FolderWatch watch(site);
        const pid_t child = Start(site, kind);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        int status = 0;
        while (::waitpid(child, &status, WNOHANG) != child && std::chrono::steady_clock::now() < deadline)
            watch.Take(50);
        if (!WIFEXITED(status)) {
            ::kill(child, SIGKILL);
            Wait(child);
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        watch.Take(0);
        changes = watch.Changes();
        return watch.Placed();
    }

    // Every file of the site is the old one or the new one; the archive,
    // whose bytes carry the times of the files it packs, is the old one or
    // a whole archive.
    static void ExpectOldOrNew(const std::string& site, const Files& made)
    {
        for (const auto& [name, bytes] : FilesBelow(site)) {
            // A writer's part that a kill caught between its write and its
            // rename: not the site's, and replaced by the next run.
            if (IsPartFileName(fs::path(name).filename().string()))
                continue;
            if (name == kArchive && made.contains(name)) {
                const bool whole = bytes.starts_with("PK\x03\x04") && bytes.size() > 22 &&
                                   bytes.compare(bytes.size() - 22, 4, "PK\x05\x06") == 0;
                EXPECT_TRUE(whole || bytes == made.at(name) + kOldMark) << name << " is neither old nor whole";
                continue;
            }
            const auto fresh = made.find(name);
            if (fresh == made.end()) {
                ADD_FAILURE() << name << " is not the site's";
                continue;
            }
            if (bytes != fresh->second && bytes != fresh->second + kOldMark)
                ADD_FAILURE() << name << " is neither old nor new: " << bytes.size() << " bytes of "
                              << fresh->second.size();
        }
    }

    // The entries of the test's temporary folder whose names start so.
    std::vector<std::string> TempEntries(const std::string& start) const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(NativePath(folder.Temp()))) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with(start))
                names.push_back(name);
        }
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(InterruptedGeneration, AKilledRunLeavesEachFileOldOrNew)
{
    const std::string site = NativePath(folder(u"site"));
    // A temporary folder that does not exist: the run's own files still
    // never go among the pages.
    const std::string missing = NativePath(folder(u"no-such-folder"));
    for (const bool print : {false, true}) {
        const Files made = Made({.print = print});
        for (const std::string& temp : {std::string(), missing}) {
            const RunKind kind{.print = print, .temp = temp};
            MakeOldSite(made);
            int changes = 0;
            WholeRun(site, kind, changes);
            // Early moments, then through the whole run in steps of a
            // tenth, timed by what the run changed in the folder.
            std::vector<int> points{1, 6, 25};
            for (int step = 1; step < 10; ++step)
                points.push_back(changes * step / 10);
            int kills = 0;
            for (const int point : points) {
                SCOPED_TRACE(testing::Message() << (print ? "printable, " : "site, ")
                                                << (temp.empty() ? "" : "no temporary folder, ") << "killed after "
                                                << point << " of " << changes << " changes");
                MakeOldSite(made);
                kills += SignalAfter(site, kind, point);
                ExpectOldOrNew(site, made);
            }
            EXPECT_GT(kills, static_cast<int>(points.size()) / 2);
        }
    }
}

TEST_F(InterruptedGeneration, EachFileTakesItsPlaceOnceARun)
{
    const std::string site = NativePath(folder(u"site"));
    const struct {
        const char* what;
        bool print;
        bool frameless;
        bool served;
    } cases[] = {
        {"site", false, false, false},
        {"printable", true, false, false},
        // Its FAQ and help pages carry the side bar, known late in the run.
        {"frameless site", false, true, false},
        // The test list grows with each test page; the style sheets are
        // rewritten for their line ends; each certificate record asks for
        // the certificate's files; the archive is made last.
        {"served site with its archive", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.frameless)
            MakeFrameless();
        if (c.served)
            MakeServed();
        const RunKind kind{.print = c.print, .zip = c.served};
        MakeOldSite(Made(kind));
        int changes = 0;
        const std::map<std::string, int> placed = WholeRun(site, kind, changes);
        if (!c.print)
            for (const char* page : {"faqs.htm", "help.htm"})
                EXPECT_TRUE(placed.contains(page)) << page;
        if (c.served)
            for (const char* file : {"test/LIFT-01.lst", "norvale.css", "nv_landscape.css", "nv_portrait.css",
                                     "cert/cert.htm", "cert/cert.css", "safe_lifting_at_work.zip"})
                EXPECT_TRUE(placed.contains(file)) << file;
        for (const auto& [name, times] : placed) {
            EXPECT_EQ(1, times) << name;
            EXPECT_FALSE(IsArchiverFile(name)) << name << " is the zip program's";
        }
    }
}

// A file-size limit below a page's size stops the run as a full disk
// would: the program is not killed, every file is old or new, no part and
// no working folder is left, and its one message names the limit.
TEST_F(InterruptedGeneration, AFileSizeLimitLeavesEachFileOldOrNewAndIsNamed)
{
    struct Case {
        const char* what;
        bool print;
        rlim_t limit;
    } cases[] = {
        // Most pages of the course are larger than this.
        {"site", false, 4096},
        {"printable", true, 4096},
        // The pages fit; the printable document and its parts, assembled
        // in the temporary folder on the same disk, do not.
        {"printable, its parts too large", true, 65536},
    };
    const std::string messages = NativePath(folder(u"messages.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string site = NativePath(folder(u"site"));
        const Files made = Made({.print = c.print});
        MakeOldSite(made);

        const int status = Wait(Start(site, {.print = c.print, .fileLimit = c.limit, .messages = messages}));

        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(1, WEXITSTATUS(status));
        ExpectOldOrNew(site, made);
        for (const auto& [name, bytes] : FilesBelow(site))
            EXPECT_FALSE(IsPartFileName(fs::path(name).filename().string())) << name;
        EXPECT_EQ(std::vector<std::string>(), TempEntries("lxr-run"));
        const std::string told = ReadBytes(messages);
        EXPECT_TRUE(told.ends_with("failed, 1 warning\n")) << told;
        EXPECT_NE(std::string::npos, told.find("would pass the file-size limit")) << told;
        EXPECT_EQ(std::string::npos, told.find("The disk is full")) << told;
        EXPECT_EQ(std::string::npos, told.find("cannot be opened")) << told;
    }
}

TEST_F(InterruptedGeneration, AKillAtTheArchiveStageLeavesNothingOfTheArchiverAndTheNextRunsClearUp)
{
    const std::string site = NativePath(folder(u"site"));
    const RunKind kind{.zip = true};
    const Files made = Made(kind);
    MakeOldSite(made);
    int changes = 0;
    WholeRun(site, kind, changes);
    // The archive is made last: the run's last changes in the folder.
    int kills = 0;
    for (int before = 1; before <= 8; ++before) {
        SCOPED_TRACE(testing::Message() << "killed after " << changes - before << " of " << changes << " changes");
        MakeOldSite(made);
        kills += SignalAfter(site, kind, changes - before);
        ExpectOldOrNew(site, made);
        for (const auto& [name, bytes] : FilesBelow(site))
            EXPECT_FALSE(IsArchiverFile(name)) << name << " is the zip program's";
    }
    EXPECT_GT(kills, 4);

    // What a killed run left goes with the next run, whatever it writes:
    // a printable version, then the site with its archive. (zip writes
    // nothing in the site: what looks like its files there is the author's.)
    ASSERT_TRUE(LeaveKilledPart(site + "/graphics/left.png", "a killed writer's part"));
    EXPECT_EQ(0, WEXITSTATUS(Wait(Start(site, {.print = true}))));
    for (const auto& [name, bytes] : FilesBelow(site))
        EXPECT_FALSE(IsPartFileName(name) || IsArchiverFile(name)) << name << " stays after a printable run";
    ASSERT_TRUE(LeaveKilledPart(site + "/graphics/left.png", "a killed writer's part"));
    EXPECT_EQ(0, WEXITSTATUS(Wait(Start(site, kind))));
    const std::string archive = ReadBytes(site + "/" + kArchive);
    EXPECT_EQ(std::string::npos, archive.find(".lxr-part~")) << "a part is packed";
}

TEST_F(InterruptedGeneration, AKillRightAfterTheTestListIsPlacedLeavesItWhole)
{
    MakeServed();
    const std::string site = NativePath(folder(u"site"));
    const Files made = Made({});
    const std::string list = "test/LIFT-01.lst";
    ASSERT_TRUE(made.contains(list));
    int kills = 0;
    // A run can end before it is seen to place the list on a busy machine.
    for (int tries = 0; tries < 5 && kills < 2; ++tries) {
        MakeOldSite(made);
        kills += KillWhenPlaced(site, {}, list);
        ExpectOldOrNew(site, made);
    }
    EXPECT_EQ(2, kills);
}

// A file-size limit that the archive alone passes: zip ends by the
// system's signal, and the run names the limit once, not a full disk.
TEST_F(InterruptedGeneration, AFileSizeLimitAtTheArchiveStageFailsTheRunNamingTheLimitOnce)
{
    const std::string site = NativePath(folder(u"site"));
    const std::string messages = NativePath(folder(u"messages.txt"));
    const Files made = Made({.zip = true});
    // Every page fits; the archive, larger than any of them, does not.
    std::size_t largest = 0;
    for (const auto& [name, bytes] : made)
        if (name != kArchive)
            largest = std::max(largest, bytes.size() + kOldMark.size());
    const std::size_t archive = made.at(kArchive).size();
    ASSERT_LT(largest, archive);
    MakeOldSite(made);

    const int status =
        Wait(Start(site, {.zip = true, .fileLimit = (largest + archive) / 2, .messages = messages}));

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(1, WEXITSTATUS(status));
    ExpectOldOrNew(site, made);
    EXPECT_EQ(made.at(kArchive) + kOldMark, ReadBytes(site + "/" + kArchive));
    const std::string told = ReadBytes(messages);
    const std::size_t limit = told.find("the file-size limit");
    ASSERT_NE(std::string::npos, limit) << told;
    EXPECT_EQ(std::string::npos, told.find("the file-size limit", limit + 1)) << told;
    EXPECT_EQ(std::string::npos, told.find("The disk is full")) << told;
    EXPECT_NE(std::string::npos, told.find("archive of an earlier run")) << told;
}

TEST_F(InterruptedGeneration, TheRunFoldersOfKilledRunsGoWithTheNextRunOnly)
{
    const std::string site = NativePath(folder(u"site"));
    MakeOldSite(Made({}));
    const std::string temp = NativePath(folder.Temp());
    // Not the runs': a folder and a file whose names are not of a run's
    // folder, and one whose name is, without the lock a run marks.
    fs::create_directory(temp + "/lxr-run-mine");
    folder.WriteFile(u"tmp/lxr-run-notes.txt", "mine");
    folder.WriteFile(u"tmp/lxr-run1/notes.txt", "mine");
    const std::vector<std::string> others{"lxr-run-mine", "lxr-run-notes.txt", "lxr-run1"};

    // A run can end before it is seen to start on a busy machine: each
    // is tried again, a few times.
    int killed = 0;
    for (int tries = 0; tries < 10 && killed < 2; ++tries)
        killed += SignalAfter(site, {}, 1);
    ASSERT_EQ(2, killed);
    EXPECT_GT(TempEntries("lxr-run").size(), others.size());

    // A run that is alive, though not running, keeps its folder while
    // another run, into another folder (the paused one holds its own),
    // goes from start to end.
    pid_t paused = 0;
    for (int tries = 0; tries < 5 && !paused; ++tries)
        SignalAfter(site, {}, 1, SIGSTOP, &paused);
    ASSERT_NE(0, paused);
    int changes = 0;
    const std::string another = NativePath(folder(u"another"));
    fs::create_directory(another);
    WholeRun(another, {}, changes);
    const std::vector<std::string> kept = TempEntries("lxr-run");
    ::kill(paused, SIGKILL);
    Wait(paused);
    EXPECT_EQ(others.size() + 2, kept.size());
    EXPECT_TRUE(std::ranges::includes(kept, others));

    WholeRun(site, {}, changes);
    EXPECT_EQ(others, TempEntries("lxr-run"));
}

// Another process renames the output folder (or the folder above it) while
// the run writes and puts a link in its place, to another copy of the site.
// The run goes on writing where the folder now is, or stops; the copy the
// link names stays as it was, whenever the move comes.
TEST_F(InterruptedGeneration, AFolderMovedMidRunTakesNothingThroughTheLinkInItsPlace)
{
    const Files made = Made({});
    const std::string place = NativePath(folder(u"place"));
    const std::string other = NativePath(folder(u"other"));
    for (const bool parent : {false, true}) {
        for (const int point : {5, 40, 120}) {
            SCOPED_TRACE(testing::Message() << (parent ? "its parent" : "the folder") << " moved after " << point
                                            << " changes");
            const std::string site = place + "/site";
            Files before;
            pid_t paused = 0;
            // On a busy machine a run can end before the watch has counted
            // its changes; such a run is started again over a fresh old site.
            bool caught = false;
            for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
                fs::remove_all(place);
                fs::remove_all(place + "-moved");
                fs::remove_all(other);
                MakeOldSite(made);
                fs::create_directories(place);
                fs::rename(NativePath(folder(u"site")), site);
                // The other copy, where the link leads: the same old site.
                fs::create_directories(other + "/site");
                for (const auto& [name, bytes] : made)
                    folder.WriteFile(CString::FromUtf8("other/site/" + name), bytes + kOldMark);
                before = FilesBelow(other);
                caught = SignalAfter(site, {}, point, SIGSTOP, &paused);
            }
            ASSERT_TRUE(caught);
            if (parent) {
                fs::rename(place, place + "-moved");
                fs::create_directory_symlink(other, place);
            } else {
                fs::rename(site, place + "/site-moved");
                fs::create_directory_symlink(other + "/site", site);
            }
            ::kill(paused, SIGCONT);
            const int status = Wait(paused);

            EXPECT_TRUE(WIFEXITED(status));
            std::vector<std::string> changed;
            for (const auto& [name, bytes] : FilesBelow(other))
                if (!before.contains(name) || before.at(name) != bytes)
                    changed.push_back(name);
            EXPECT_EQ(std::vector<std::string>(), changed) << "changed in the other copy";
            const std::string moved = parent ? place + "-moved/site" : place + "/site-moved";
            ExpectOldOrNew(moved, made);
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                EXPECT_EQ(made, FilesBelow(moved));
        }
    }
}

// The run's private folder never lands in the site, whatever way the
// temporary folder names the output folder: a link to it, a link to the
// folder above it joined to its name, or the folder mounted a second time.
TEST_F(InterruptedGeneration, ATemporaryFolderThatIsTheSiteByAnotherNameIsNotUsed)
{
    const std::string site = NativePath(folder(u"site"));
    const std::string mounted = NativePath(folder(u"mounted"));
    MakeOldSite(Made({}));
    fs::create_directory_symlink(site, NativePath(folder(u"to-site")));
    fs::create_directory_symlink(NativePath(folder(u"")), NativePath(folder(u"to-parent")));
    fs::create_directory(mounted);
    const auto bind = [site, mounted] {
        // A mount of its own, seen by this process alone.
        return EnterOwnMounts() && ::mount(site.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) == 0;
    };
    const struct {
        const char* what;
        std::string temp;
        std::function<bool()> before;
    } cases[] = {
        {"a link to the site", NativePath(folder(u"to-site")), {}},
        {"a link to its parent and its name", NativePath(folder(u"to-parent/site")), {}},
        {"the site mounted again", mounted, bind},
    };
    const pid_t probe = ::fork();
    if (probe == 0)
        ::_exit(bind() ? 0 : 1);
    const int probed = Wait(probe);
    const bool canMount = WIFEXITED(probed) && WEXITSTATUS(probed) == 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before && !canMount) {
            std::cout << "[ SKIPPED  ] " << c.what << ": no mount of its own can be made here\n";
            continue;
        }
        // Looked at while the run is held, when its folder is made.
        pid_t paused = 0;
        ASSERT_TRUE(SignalAfter(site, {.temp = c.temp, .before = c.before}, 25, SIGSTOP, &paused));
        std::vector<std::string> entries;
        for (const fs::directory_entry& entry : fs::directory_iterator(site))
            if (entry.path().filename().string().starts_with("lxr-run"))
                entries.push_back(entry.path().filename().string());
        ::kill(paused, SIGKILL);
        Wait(paused);
        EXPECT_EQ(std::vector<std::string>(), entries);
        for (const std::string& entry : entries)
            fs::remove_all(site + "/" + entry);
    }
}

// A zip program that moves the output folder away while the archive is
// made and leaves a link to another copy of the site in its place, then
// writes the archive it was asked for. The archive and every later file of
// the run go to the folder where it now is, or the run fails; the copy the
// link names stays as it was.
TEST_F(InterruptedGeneration, AZipProgramThatMovesTheFolderTakesNothingThroughTheLink)
{
    const Files made = Made({});
    const std::string site = NativePath(folder(u"site"));
    const std::string other = NativePath(folder(u"other"));
    MakeOldSite(made);
    for (const auto& [name, bytes] : made)
        folder.WriteFile(CString::FromUtf8("other/" + name), bytes + kOldMark);
    const Files before = FilesBelow(other);
    const StandInZip programs(NativePath(folder(u"programs")),
                              "mv \"$SITE\" \"$SITE-moved\" && ln -s \"$OTHER\" \"$SITE\" || exit 9\n"
                              "for a; do case $a in *.zip) printf archive > \"$a\"; exit 0;; esac; done\n"
                              "exit 10\n");
    ::setenv("SITE", site.c_str(), 1);
    ::setenv("OTHER", other.c_str(), 1);

    const int status = Wait(Start(site, {.zip = true, .programFolder = programs.Folder()}));

    ::unsetenv("SITE");
    ::unsetenv("OTHER");
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_TRUE(fs::is_symlink(site)) << "the stand-in ran";
    std::vector<std::string> changed;
    for (const auto& [name, bytes] : FilesBelow(other))
        if (!before.contains(name) || before.at(name) != bytes)
            changed.push_back(name);
    EXPECT_EQ(std::vector<std::string>(), changed) << "changed in the other copy";
    if (WEXITSTATUS(status) == 0) {
        std::vector<std::string> archives;
        for (const fs::directory_entry& entry : fs::directory_iterator(site + "-moved"))
            if (entry.path().extension() == ".zip")
                archives.push_back(entry.path().filename().string());
        EXPECT_EQ(1u, archives.size());
    }
}

// Folders of the site swapped for links to another copy while the run
// writes: whatever it was writing then, the run names the first link it met,
// as a link, in its one message, and writes nothing through it.
TEST_F(InterruptedGeneration, ALinkPutInMidRunIsNamedOnceAsALink)
{
    const Files made = Made({});
    const std::string site = NativePath(folder(u"site"));
    const std::string other = NativePath(folder(u"other"));
    const std::string messages = NativePath(folder(u"messages.txt"));
    const char* swapped[] = {"glossary", "why01", "lif02", "che03", "quiz", "graphics"};
    int refused = 0;
    for (const int point : {5, 40, 80, 120}) {
        SCOPED_TRACE(testing::Message() << "links put in after " << point << " changes");
        MakeOldSite(made);
        fs::remove_all(other);
        fs::create_directories(other);
        pid_t paused = 0;
        ASSERT_TRUE(SignalAfter(site, {.messages = messages}, point, SIGSTOP, &paused));
        for (const char* name : swapped) {
            if (!fs::is_directory(site + "/" + name))
                continue;
            fs::rename(site + "/" + name, other + "/" + name);
            fs::create_directory_symlink(other + "/" + name, site + "/" + name);
        }
        const Files before = FilesBelow(other);
        ::kill(paused, SIGCONT);
        const int status = Wait(paused);

        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_TRUE(before == FilesBelow(other)) << "changed in the other copy";
        const std::string told = ReadBytes(messages);
        if (WEXITSTATUS(status) == 0)
            continue;
        ++refused;
        EXPECT_TRUE(told.ends_with("failed, 1 warning\n")) << told;
        EXPECT_EQ(0u, told.find(site + "/")) << told;
        EXPECT_NE(std::string::npos, told.find(" is a symbolic link.")) << told;
    }
    EXPECT_GT(refused, 0);
}

// An output folder nothing can be written in any more: one that went while
// the run wrote (removed, and made again under its name), one on a disk
// mounted read-only, one this user may not write. Each fails the run with
// one message that says why, in words, and the run stops there.
TEST_F(InterruptedGeneration, AFolderThatCannotBeWrittenIsToldOnceWithItsCause)
{
    const Files made = Made({.zip = true});
    const std::string site = NativePath(folder(u"site"));
    const std::string messages = NativePath(folder(u"messages.txt"));
    const auto readOnly = [&site] {
        return EnterOwnMounts() && ::mount(site.c_str(), site.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
               ::mount(nullptr, site.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    };
    const struct {
        const char* what;
        std::string cause;
        std::function<void()> before;  // in this process, before the run
        std::function<bool()> inRun;   // in the run's, before it starts
        int goneAfter;                 // changes after which the folder goes; 0: never
    } rows[] = {
        {"removed and made again", "was removed while the run wrote in it", nullptr, nullptr, 40},
        {"a read-only disk", "lies on a disk that may only be read", nullptr, readOnly, 0},
        {"read-only for its user", "You may not write in the folder " + site + "/ (permission denied)",
         [&site] {
             for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site))
                 fs::permissions(entry.path(), fs::perms::owner_write | fs::perms::group_write |
                                                   fs::perms::others_write, fs::perm_options::remove);
             fs::permissions(site, fs::perms::owner_read | fs::perms::owner_exec);
         },
         // The superuser runs it without the powers that pass over
         // permissions.
         [] { return ::geteuid() != 0 || ::prctl(PR_SET_SECUREBITS, SECBIT_NOROOT, 0, 0, 0) == 0; }, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        MakeOldSite(made);
        if (row.before)
            row.before();
        const RunKind kind{.zip = true, .messages = messages, .before = row.inRun};
        int status = 0;
        if (row.goneAfter) {
            pid_t paused = 0;
            ASSERT_TRUE(SignalAfter(site, kind, row.goneAfter, SIGSTOP, &paused));
            fs::remove_all(site);
            fs::create_directory(site);
            ::kill(paused, SIGCONT);
            status = Wait(paused);
        } else {
            status = Wait(Start(site, kind));
        }
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site))
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add);
        fs::permissions(site, fs::perms::owner_all);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 127)
            GTEST_SKIP() << "no mount namespace of its own here";
        const std::string told = ReadBytes(messages);
        EXPECT_EQ(1, WEXITSTATUS(status)) << told;
        EXPECT_NE(std::string::npos, told.find(row.cause)) << told;
        EXPECT_TRUE(told.ends_with("failed, 1 warning\n") || told.ends_with("failed, 2 warnings\n")) << told;
        EXPECT_EQ(std::string::npos, told.find("cannot be opened")) << told;
    }
}

// A run killed (it alone, not its process group) while its zip program
// packs takes the program with it: nothing of the run goes on writing.
TEST_F(InterruptedGeneration, AKilledRunsZipProgramEndsWithIt)
{
    const std::string site = NativePath(folder(u"site"));
    const std::string started = NativePath(folder(u"zip.pid"));
    const StandInZip program(NativePath(folder(u"prog")), "echo $$ > '" + started + ".new'\nmv '" + started +
                                                              ".new' '" + started + "'\nexec sleep 120\n");
    const pid_t run = Start(site, {.zip = true, .programFolder = NativePath(folder(u"prog"))});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!fs::exists(started) && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        ASSERT_NE(run, ::waitpid(run, &status, WNOHANG)) << "the run ended before its zip program started";
        ::usleep(10000);
    }
    ASSERT_TRUE(fs::exists(started));
    const pid_t zip = std::stoi(ReadBytes(started));
    ::kill(run, SIGKILL);
    Wait(run);

    // The program's end is awaited through its process descriptor.
    const int watch = static_cast<int>(::syscall(SYS_pidfd_open, zip, 0));
    bool ended = watch < 0 && errno == ESRCH;
    if (watch >= 0) {
        pollfd end{watch, POLLIN, 0};
        ended = ::poll(&end, 1, 20000) == 1;
        ::close(watch);
    }
    if (!ended)
        ::kill(zip, SIGKILL);
    EXPECT_TRUE(ended) << "the zip program outlived the run";
}

} // namespace
