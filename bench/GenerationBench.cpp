// Times generating the site of a large course (about a thousand pages)
// against copying the generated tree with `cp -r` in the same run, so that
// the figure says how far generation is from the cost of only putting the
// same files on the disk.
//
// Each figure is the best of a few rounds; every round generates into an
// empty folder and copies into one that does not exist yet. The program
// folder is the executable's own, where the build puts the stock files.
// Message boxes shown during the run are answered with their default
// button and counted, so that the run never waits for anyone.
//
// Prints the generated tree's size, both times and their ratio, the message
// boxes, and a last line saying whether generation stays within 1.5x of the
// copy; exits non-zero when the run itself fails (a folder cannot be made,
// the resource module is missing, the generation does not finish or the
// copy fails).

#include "BenchFiles.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "bench/CourseBuilder.h"
#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "platform/core/Process.h"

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
constexpr int kRounds = 5;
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

// Copies the tree with the system's copy program, started from an argument
// vector and waited for.
void CopyTree(const fs::path& source, const fs::path& target)
{
    ProcessLaunch launch;
    launch.arguments = {u"cp", u"-r", CString::FromUtf8(source.string()), CString::FromUtf8(target.string())};
    launch.wait = true;
    int exitCode = -1;
    if (!StartProcess(launch, &exitCode) || exitCode != 0)
        throw BenchError("cp -r of the generated site failed (exit status " + std::to_string(exitCode) + ")");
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
    const CString siteFolder = CString::FromUtf8(site.string() + "/");
    std::size_t notBuilt = 0;
    const double generation = Best(kRounds, [&] {
        EmptyFolder(site);
        GenOutcome outcome;
        const double seconds = Seconds([&] { outcome = RunGeneration(*doc, siteFolder, GenMode::Site); });
        if (outcome.result != 1)
            throw BenchError("the generation did not finish (result " + std::to_string(outcome.result) + ")");
        notBuilt = static_cast<std::size_t>(outcome.notBuilt.GetSize());
        return seconds;
    });
    const TreeSize tree = MeasureTree(site);

    const fs::path copy = root / "copy";
    const double copying = Best(kRounds, [&] {
        std::error_code error;
        fs::remove_all(copy, error);
        if (error)
            throw BenchError("cannot remove " + copy.string());
        return Seconds([&] { CopyTree(site, copy); });
    });
    if (MeasureTree(copy).bytes != tree.bytes)
        throw BenchError("the copy of the generated site differs in size");

    std::printf("course: %d pages, %d chapters\n", kPages, doc->iChapCnt);
    std::printf("generated site: %ju files, %.2f MB; stages not built yet: %zu\n", tree.files,
                static_cast<double>(tree.bytes) / (1024.0 * 1024.0), notBuilt);
    std::printf("message boxes during the run: %d\n", boxes.count());
    std::size_t shown = 0;
    for (const auto& [text, count] : boxes.texts()) {
        if (shown++ == kShownMessages) {
            std::printf("  ... and %zu other texts\n", boxes.texts().size() - kShownMessages);
            break;
        }
        std::printf("  %dx \"%s\"\n", count, text.c_str());
    }
    std::printf("generation:  %8.3f s\n", generation);
    std::printf("cp -r:       %8.3f s\n", copying);
    std::printf("ratio:       %8.2f\n", generation / copying);
    std::printf("%s\n", generation / copying <= kBudget ? "generation stays within 1.5x of copying the generated site"
                                                        : "generation takes more than 1.5x copying the generated site");
    return 0;
}

} // namespace

int main()
{
    try {
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "GenerationBench: %s\n", error.what());
        return 1;
    }
}
