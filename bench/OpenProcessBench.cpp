// Times the first open of a course of 20,000 pages as a user waits for it:
// a fresh process that starts, loads the resource module and opens the
// course, against the floor of such an open: a fresh process that only maps
// the project file and keeps its records (lxr_open_floor, beside this
// benchmark). `cat` of the project file into /dev/null is timed too, for
// the record: it keeps nothing, so no open can come near it.
//
// The fresh process is this benchmark started again with `--open <project>`;
// it ends as soon as the course is open, since what comes after the open is
// not waited for; the working folder it leaves is removed between rounds.
// The rounds take turns (floor, open, floor, open, ...; cat runs before each
// floor, off its clock) and the goal is judged on the median of the pairs'
// ratios: the open within 1.5x of the floor.
//
// Prints the project's size, the times (median, best, worst), the ratios and
// the opening process's peak memory (the greatest of its rounds), the open's
// ratio to `cat`, then the `ratio` line; exits 3 when the ratio misses its
// goal, 1 when the run itself fails.

#include "BenchFiles.h"
#include "bench/BenchFolder.h"
#include "bench/BenchProcess.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "bench/CourseBuilder.h"
#include "document/CTovrin1Doc.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 20000;
constexpr int kRounds = 11;
constexpr double kGoal = 1.5;

// The fresh process's work: 0 when the course opened.
int OpenOnly(const char* project)
{
    LoadBenchResources();
    const MessageBoxCollector boxes;
    auto* doc = new CTovrin1Doc;
    const bool opened = doc->OnOpenDocument(CString::FromUtf8(project)) != FALSE;
    std::fflush(nullptr);
    // The course stays open, as in the program; nothing is torn down.
    std::_Exit(opened && boxes.count() == 0 ? 0 : 1);
}

// The opening process ends without closing the course, so its working folder
// stays behind, and the next start would sweep it as a killed run's leftover.
// A user's program removes it when the course closes, not while one opens:
// the sweep goes here, between the timed rounds.
void RemoveLeftWorkingFolders(const fs::path& runFolder)
{
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(runFolder / "data" / "norvale", error)) {
        if (entry.path().filename().string().rfind("tmp", 0) == 0)
            fs::remove_all(entry.path(), error);
    }
}

int Run()
{
    const BenchFolder folder("lxr-open-process-bench");
    LoadBenchResources();
    const MessageBoxCollector boxes;
    const fs::path project = folder.path() / "course.lxt";
    {
        auto doc = std::make_unique<CTovrin1Doc>();
        BuildCourse(*doc, kPages);
        if (!doc->OnSaveDocument(CString::FromUtf8(project.string())))
            throw BenchError("the course cannot be saved");
    }
    const std::string self = OwnExecutable().string();
    const std::string floor = (OwnExecutable().parent_path() / "lxr_open_floor").string();
    long peakKb = 0;
    std::vector<double> catTimes;
    const TurnTimes times = TimeInTurns(
        kRounds,
        [&] {
            catTimes.push_back(Seconds([&] { RunQuietly({"cat", project.string()}); }));
            return Seconds([&] { RunQuietly({floor, project.string()}); });
        },
        [&] {
            RemoveLeftWorkingFolders(folder.path());
            return Seconds([&] { peakKb = std::max(peakKb, RunQuietly({self, "--open", project.string()})); });
        });

    std::printf("course of %d pages: project file %.1f MB; opening process's peak memory %.1f MB\n", kPages,
                static_cast<double>(fs::file_size(project)) / (1024.0 * 1024.0), static_cast<double>(peakKb) / 1024.0);
    PrintTurns(times, "floor (map and keep the records):", "open in a fresh process:");
    const RoundTimes cat = Summarize(catTimes);
    std::printf("cat of the project file: median %.4f s; the open's median is %.2fx of it (no goal)\n", cat.median,
                times.measured.median / std::max(cat.median, 1e-9));
    RatioGoals goals;
    goals.Add("open-process", times.Ratio(), kGoal);
    return goals.Report();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 3 && std::strcmp(argv[1], "--open") == 0)
            return OpenOnly(argv[2]);
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "OpenProcessBench: %s\n", error.what());
        return 1;
    }
}
