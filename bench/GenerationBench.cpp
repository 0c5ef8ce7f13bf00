// Times generating the site of a large course (about a thousand pages) in
// this process, the document already open, against copying the generated
// tree with `cp -r`, so that the figure says how far the generation itself
// is from the cost of only putting the same files on the disk (the whole
// process, as a user waits for it, is GenerationProcessBench's).
//
// The rounds take turns (copy, generate, copy, generate, ...); every round
// generates into an empty folder or copies into one that does not exist
// yet, removed and the disks synced outside the clock. The goal is judged
// on the median of the pairs' ratios. The program folder is the
// executable's own, where the build puts the stock files. Message boxes
// shown during the run are answered with their default button and counted,
// so that the run never waits for anyone.
//
// Prints the generated tree's size, the times, the ratios, the message boxes
// and the `ratio` line; exits 3 when generation takes more than 1.5x the
// copy, 1 when the run itself fails (a folder cannot be made, the resource
// module is missing, the generation does not finish or the copy fails).

#include "BenchFiles.h"
#include "bench/BenchFolder.h"
#include "bench/BenchProcess.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "bench/CourseBuilder.h"
#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 1000;
constexpr int kRounds = 9;
// Generation is to stay within this factor of copying what it generated.
constexpr double kBudget = 1.5;
// The distinct message texts printed at most.
constexpr std::size_t kShownMessages = 5;

// An empty folder at `path`, whatever was there before.
void EmptyFolder(const fs::path& path)
{
    std::error_code error;
    fs::remove_all(path, error);
    if (!error)
        fs::create_directories(path, error);
    if (error)
        throw BenchError("cannot empty " + path.string());
    SyncDisks();
}

struct TreeSize {
    std::uintmax_t files = 0;
    std::uintmax_t bytes = 0;
};

TreeSize MeasureTree(const fs::path& root)
{
    TreeSize size;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            ++size.files;
            size.bytes += entry.file_size();
        }
    }
    return size;
}

int Run()
{
    const BenchFolder folder("lxr-generation-bench");
    const fs::path& root = folder.path();

    LoadBenchResources();
    const MessageBoxCollector boxes;

    auto doc = std::make_unique<CTovrin1Doc>();
    BuildCourse(*doc, kPages);

    const fs::path site = root / "site";
    const fs::path copy = root / "copy";
    const CString siteFolder = CString::FromUtf8(site.string() + "/");
    const auto generate = [&] {
        EmptyFolder(site);
        GenOutcome outcome;
        const double seconds = Seconds([&] { outcome = RunGeneration(*doc, siteFolder, GenMode::Site); });
        if (outcome.result != 1)
            throw BenchError("the generation did not finish (result " + std::to_string(outcome.result) + ")");
        return seconds;
    };
    // The first site is what the copies copy.
    generate();
    const TurnTimes times = TimeInTurns(
        kRounds,
        [&] {
            std::error_code error;
            fs::remove_all(copy, error);
            if (error)
                throw BenchError("cannot remove " + copy.string());
            SyncDisks();
            return Seconds([&] { RunQuietly({"cp", "-r", site.string(), copy.string()}); });
        },
        generate);
    const TreeSize tree = MeasureTree(site);
    if (MeasureTree(copy).bytes != tree.bytes)
        throw BenchError("the copy of the generated site differs in size");

    std::printf("course: %d pages, %d chapters\n", kPages, doc->iChapCnt);
    std::printf("generated site: %ju files, %.2f MB\n", tree.files, static_cast<double>(tree.bytes) / (1024.0 * 1024.0));
    std::printf("message boxes during the run: %d\n", boxes.count());
    std::size_t shown = 0;
    for (const auto& [text, count] : boxes.texts()) {
        if (shown++ == kShownMessages) {
            std::printf("  ... and %zu other texts\n", boxes.texts().size() - kShownMessages);
            break;
        }
        std::printf("  %dx \"%s\"\n", count, text.c_str());
    }
    return ReportTurns(times, "cp -r of the site:", "generation in the process:", "generation-in-process", kBudget);
}

} // namespace

int main()
{
    return BenchMain("GenerationBench", Run);
}
