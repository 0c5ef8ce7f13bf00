// A course saved, saved under another name and autosaved over and over in a
// child process that is killed at random moments: every project, copy, file
// list and autosave copy left behind is one whole version that was written,
// never a torn file or a mix of two.

#include "LxrTestPaths.h"
#include "app/CTov1View.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cClassHead.h"
#include "support/FileBytes.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// About 650 KB of project: the sample's first three chapters (five pages)
// repeated, 600 pages and some 3,000 outline nodes; larger courses only
// make the sanitized run slower.
constexpr int kCopies = 120;
// The kill rounds stop after this much time (at least kMinRounds are run).
constexpr auto kBudget = std::chrono::seconds(3);
constexpr int kMinRounds = 8;
constexpr int kMaxRounds = 60;

// The sample course with the lines of its first three chapters repeated.
std::string ScaledSample(int copies)
{
    const std::string sample = ReadBytes(fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting/SafeLifting.lxt");
    std::vector<std::size_t> chapters;
    for (std::size_t at = sample.find("\n*ELE 102 "); at != std::string::npos; at = sample.find("\n*ELE 102 ", at + 1))
        chapters.push_back(at + 1);
    if (chapters.size() < 4)
        return std::string();
    const std::string repeated = sample.substr(chapters[0], chapters[3] - chapters[0]);
    std::string out = sample.substr(0, chapters[0]);
    for (int i = 0; i < copies; ++i)
        out += repeated;
    return out + sample.substr(chapters[3]);
}

class KillWhileSaving : public WithTestFolder {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadResources());
        const std::string scaled = ScaledSample(kCopies);
        ASSERT_FALSE(scaled.empty());
        folder.WriteFile(u"course.lxt", scaled);
        folder.WriteFile(u"course.lxg",
                         ReadBytes(fs::path(LXR_FIXTURES_DIR) / "../../examples/safe-lifting/SafeLifting.lxg"));
        project = folder(u"course.lxt");
        saveAs = folder(u"other.lxt");
        ASSERT_TRUE(doc.OnOpenDocument(project));
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos && !head;) {
            auto* elem = static_cast<cElem*>(doc.lstElem.GetNext(pos));
            if (elem->iType == CLASSHEAD)
                head = static_cast<cClassHead*>(elem);
        }
        ASSERT_NE(head, nullptr);
        title = head->szTitle;
        view.SetDocument(&doc);
    }

    // One of the author's writes of version 0 or 1 of the course: 0 saves,
    // 1 autosaves, 2 saves under another name, after which the course goes
    // on under its own name. False when the write failed.
    bool Write(int kind, int version)
    {
        head->szTitle = version ? title + u" (revised)" : title;
        // As an author's edit does: an autosave writes only a changed course.
        doc.SetModifiedFlag(TRUE);
        switch (kind) {
        case 0:
            return doc.OnSaveDocument(project) != FALSE;
        case 1:
            return view.Autosave();
        default:
            if (!doc.DoSave(saveAs))
                return false;
            doc.SetPathName(project, FALSE);
            doc.szProjPath = project;
            return true;
        }
    }

    // The files the writes make.
    std::vector<fs::path> Files() const
    {
        std::vector<fs::path> files;
        for (const char* name : {"course.lxt", "course.lx2", "course.lxg", "course.lx~", "other.lxt", "other.lx2",
                                 "other.lxg"})
            files.push_back(fs::path(folder(u"").ToUtf8()) / name);
        return files;
    }

    MessageBoxRecorder boxes;
    CTovrin1Doc doc;
    CTov1View view;
    cClassHead* head = nullptr;
    CString title;
    CString project;
    CString saveAs;
};

TEST_F(KillWhileSaving, EveryFileLeftIsAWholeVersion)
{
    // What each file holds after all three writes of either version.
    std::vector<std::string> versions[2];
    Clock::duration longest{};
    for (int v = 0; v < 2; ++v) {
        for (int kind = 0; kind < 3; ++kind) {
            const auto start = Clock::now();
            ASSERT_TRUE(Write(kind, v));
            longest = std::max(longest, Clock::now() - start);
        }
        for (const fs::path& file : Files())
            versions[v].push_back(ReadBytes(file));
    }
    ASSERT_NE(versions[0][0], versions[1][0]);
    ASSERT_GT(versions[0][0].size(), 512u * 1024);
    ASSERT_TRUE(boxes.Boxes().empty());
    const auto writeTime = std::chrono::duration_cast<std::chrono::microseconds>(longest);

    std::mt19937 random(std::random_device{}());
    int rounds = 0;
    int insideWrites = 0;
    const auto deadline = Clock::now() + kBudget;
    while (rounds < kMinRounds || (Clock::now() < deadline && rounds < kMaxRounds)) {
        ++rounds;
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t parent = getpid();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child writes until it is killed, starting with the round's
            // kind of write and changing the version after every three; it
            // tells each write before it starts and never returns into the
            // test.
            close(pipeFds[0]);
            // The files an earlier child left are another program's work
            // to this one: its first save over them asks, and the author
            // says yes.
            for (int i = 0; i < 3; ++i)
                boxes.Answer(IDYES);
            for (int n = 0;; ++n) {
                const char kind = static_cast<char>((rounds + n) % 3);
                if (write(pipeFds[1], &kind, 1) != 1 || getppid() != parent)
                    _exit(2);
                if (!Write(kind, (rounds / 3 + n / 3) % 2))
                    _exit(3);
            }
        }
        close(pipeFds[1]);
        // Killed at a random point of its first or second write, or just
        // after it.
        const int writes = std::uniform_int_distribution<int>(1, 2)(random);
        bool early = false;
        for (int seen = 0; seen < writes && !early;) {
            pollfd fd{pipeFds[0], POLLIN, 0};
            char byte = 0;
            early = poll(&fd, 1, 60000) <= 0 || read(pipeFds[0], &byte, 1) != 1;
            seen += early ? 0 : 1;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<long>(0, writeTime.count())(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        ASSERT_FALSE(early) << "the child stopped writing on its own, status " << status;
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended with status " << WEXITSTATUS(status);

        const std::vector<fs::path> files = Files();
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string bytes = ReadBytes(files[i]);
            EXPECT_TRUE(bytes == versions[0][i] || bytes == versions[1][i])
                << files[i].filename() << " after round " << rounds << ": " << bytes.size() << " bytes, not a version";
        }
        for (const auto& entry : fs::directory_iterator(folder(u"").ToUtf8()))
            insideWrites += entry.path().extension() == ".lxr-part~" ? 1 : 0;
        if (HasFailure())
            break;
    }
    // A kill between two writes would prove nothing.
    EXPECT_GT(insideWrites, 0);
    std::printf("%d kills, %d temporary files left by kills inside a write\n", rounds, insideWrites);
}

} // namespace
