// Times generating a course's site as a user waits for it, `lxr_generate`
// as a whole process (its start, the resource module, the open of the
// course and the generation), against `cp -r` of the very site it
// generates, for courses of 1,000 and 20,000 pages.
//
// Both are fresh processes. The rounds take turns (copy, generate, copy,
// generate, ...); before each round its target is removed and the disks
// synced, outside the clock, so that no round pays for another's writes.
// The goal is judged on the median of the pairs' ratios: generation within
// 1.5x of copying its output.
//
// Prints per course the site's size, the times (median, best, worst), the
// ratios and the generator's peak memory (the greatest of its rounds), then
// one `ratio` line per course;
// exits 3 when a ratio misses its goal, 1 when the run itself fails (the
// course cannot be saved, the generator or the copy fails, the copy differs
// in size).
//
// `lxr_bench_GenerationProcessBench --course PAGES FILE` only saves the
// course of that many pages that the benchmark times, for profiling the
// generator by hand.

#include "BenchFiles.h"
#include "bench/BenchFolder.h"
#include "bench/BenchProcess.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "bench/CourseBuilder.h"
#include "document/CTovrin1Doc.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr double kGoal = 1.5;

struct Size {
    int pages;
    int rounds;
};
constexpr Size kSizes[] = {{1000, 9}, {20000, 5}};

std::uintmax_t TreeBytes(const fs::path& root)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        bytes += entry.is_regular_file() ? entry.file_size() : 0;
    return bytes;
}

std::uintmax_t TreeFiles(const fs::path& root)
{
    std::uintmax_t files = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        files += entry.is_regular_file() ? 1 : 0;
    return files;
}

void Remove(const fs::path& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (error)
        throw BenchError("cannot remove " + path.string());
    SyncDisks();
}

void SaveCourse(const fs::path& project, int pages)
{
    auto doc = std::make_unique<CTovrin1Doc>();
    BuildCourse(*doc, pages);
    if (!doc->OnSaveDocument(CString::FromUtf8(project.string())))
        throw BenchError("the course cannot be saved");
}

void Measure(const fs::path& root, const Size& size, RatioGoals& goals)
{
    const fs::path project = root / ("course" + std::to_string(size.pages) + ".lxt");
    SaveCourse(project, size.pages);
    const std::string generator = (OwnExecutable().parent_path() / "lxr_generate").string();
    const fs::path site = root / "site";
    const fs::path copy = root / "copy";
    long peakKb = 0;
    const auto generate = [&] {
        Remove(site);
        return Seconds([&] { peakKb = std::max(peakKb, RunQuietly({generator, project.string(), site.string()})); });
    };
    // The first site is what the copies copy.
    generate();
    const TurnTimes times = TimeInTurns(
        size.rounds,
        [&] {
            Remove(copy);
            return Seconds([&] { RunQuietly({"cp", "-r", site.string(), copy.string()}); });
        },
        generate);
    const std::uintmax_t bytes = TreeBytes(site);
    if (TreeBytes(copy) != bytes)
        throw BenchError("the copy of the generated site differs in size");

    std::printf("course of %d pages: site of %ju files, %ju bytes (%.1f MB); generator's peak memory %.1f MB\n",
                size.pages, TreeFiles(site), bytes, static_cast<double>(bytes) / (1024.0 * 1024.0),
                static_cast<double>(peakKb) / 1024.0);
    PrintTurns(times, "cp -r of the site:", "lxr_generate:");
    goals.Add("generation-process-" + std::to_string(size.pages), times.Ratio(), kGoal);
    Remove(site);
    Remove(copy);
    fs::remove(project);
}

int Run()
{
    const BenchFolder folder("lxr-generation-process-bench");
    LoadBenchResources();
    const MessageBoxCollector boxes;
    RatioGoals goals;
    for (const Size& size : kSizes)
        Measure(folder.path(), size, goals);
    return goals.Report();
}

} // namespace

int main(int argc, char** argv)
{
    try {
        if (argc == 4 && std::string(argv[1]) == "--course") {
            LoadBenchResources();
            const MessageBoxCollector boxes;
            SaveCourse(fs::absolute(argv[3]), std::stoi(argv[2]));
            return 0;
        }
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "GenerationProcessBench: %s\n", error.what());
        return 1;
    }
}
