// lxr_generate over the site an earlier run left, ended by a kill at
// moments of its writing or by a full disk: every file the folder holds
// afterwards is the old one or the new one, whole, and no file that serves
// the run only is left among them.

#include "LxrTestPaths.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include "platform/core/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string kSample = std::string(LXR_FIXTURES_DIR) + "/../../examples/safe-lifting/SafeLifting";
// What an earlier version of a page looked like: its bytes and this line.
const std::string kOldMark = "<!-- an earlier run -->\n";
// A writer's part that a kill caught between its write and its rename:
// not the site's, and replaced by the next run that writes that file.
const std::string kPartSuffix = ".part~";

using Files = std::map<std::string, std::string>;

Files FilesBelow(const fs::path& root)
{
    Files files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = ReadBytes(entry.path().string());
    }
    return files;
}

class InterruptedGeneration : public WithTestFolder {
protected:
    void SetUp() override
    {
        for (const char* ext : {".lxt", ".lxg"})
            folder.WriteFile(CString(u"course") + CString::FromUtf8(ext), ReadBytes(kSample + ext));
    }

    // Starts lxr_generate into `site`, its files limited to `fileLimit`
    // bytes when it is not 0 (a full disk).
    pid_t Start(const std::string& site, bool print, rlim_t fileLimit = 0) const
    {
        const std::string program = std::string(LXR_BIN_DIR) + "/lxr_generate";
        const std::string course = NativePath(folder(u"course.lxt"));
        const pid_t child = ::fork();
        if (child == 0) {
            if (fileLimit) {
                std::signal(SIGXFSZ, SIG_IGN);
                const rlimit limit{fileLimit, fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 2);
            std::vector<const char*> args{program.c_str(), course.c_str(), site.c_str()};
            if (print)
                args.push_back("--print");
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
    Files Made(bool print) const
    {
        const std::string fresh = NativePath(folder(u"new"));
        fs::remove_all(fresh);
        EXPECT_EQ(0, WEXITSTATUS(Wait(Start(fresh, print))));
        return FilesBelow(fresh);
    }

    // An older site in site/: the same files, each with other bytes.
    void MakeOldSite(const Files& made) const
    {
        fs::remove_all(NativePath(folder(u"site")));
        for (const auto& [name, bytes] : made)
            folder.WriteFile(CString::FromUtf8("site/" + name), bytes + kOldMark);
    }

    static void ExpectOldOrNew(const std::string& site, const Files& made)
    {
        for (const auto& [name, bytes] : FilesBelow(site)) {
            if (name.ends_with(kPartSuffix))
                continue;
            const auto fresh = made.find(name);
            if (fresh == made.end()) {
                ADD_FAILURE() << name << " is not the site's";
                continue;
            }
            if (bytes != fresh->second && bytes != fresh->second + kOldMark)
                ADD_FAILURE() << name << " is cut: " << bytes.size() << " bytes of " << fresh->second.size();
        }
    }
};

TEST_F(InterruptedGeneration, AKilledRunLeavesEachFileOldOrNew)
{
    // Kills after this many changes in the folder, from the first write
    // to near the end of the run.
    const int points[] = {1, 6, 25, 80, 200, 500};
    for (const bool print : {false, true}) {
        const std::string site = NativePath(folder(u"site"));
        const Files made = Made(print);
        for (const int point : points) {
            SCOPED_TRACE(testing::Message() << (print ? "printable, " : "site, ") << "killed after " << point);
            MakeOldSite(made);

            const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            ASSERT_GE(watch, 0);
            const auto mask = IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_DELETE | IN_CLOSE_WRITE;
            ::inotify_add_watch(watch, site.c_str(), mask);
            for (const fs::directory_entry& entry : fs::recursive_directory_iterator(site))
                if (entry.is_directory())
                    ::inotify_add_watch(watch, entry.path().c_str(), mask);

            const pid_t child = Start(site, print);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
            int seen = 0;
            bool ended = false;
            while (seen < point && !ended && std::chrono::steady_clock::now() < deadline) {
                pollfd ready{watch, POLLIN, 0};
                if (::poll(&ready, 1, 200) > 0) {
                    alignas(inotify_event) char buffer[16384];
                    for (ssize_t got = ::read(watch, buffer, sizeof buffer); got > 0;) {
                        for (char* at = buffer; at < buffer + got;) {
                            const auto* event = reinterpret_cast<const inotify_event*>(at);
                            ++seen;
                            at += sizeof(inotify_event) + event->len;
                        }
                        break;
                    }
                }
                int status = 0;
                ended = ::waitpid(child, &status, WNOHANG) == child;
            }
            if (!ended) {
                ::kill(child, SIGKILL);
                Wait(child);
            }
            ::close(watch);

            ExpectOldOrNew(site, made);
        }
    }
}

TEST_F(InterruptedGeneration, AFullDiskLeavesEachFileOldOrNew)
{
    for (const bool print : {false, true}) {
        SCOPED_TRACE(print ? "printable" : "site");
        const std::string site = NativePath(folder(u"site"));
        const Files made = Made(print);
        MakeOldSite(made);

        // Most pages of the course are larger than this.
        const int status = Wait(Start(site, print, 4096));

        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(1, WEXITSTATUS(status));
        ExpectOldOrNew(site, made);
    }
}

} // namespace
