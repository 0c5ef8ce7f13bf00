// Times opening and saving a large generated course (about 20 MB of project
// file, thousands of pages) through the document, against reading and
// writing the same bytes with a plain buffered copy in the same run.
//
// Opening is compared with three plain reads of the project's bytes (from
// the page cache, as the open that follows the save reads them too): in
// 64 KB blocks that are only looked at, into one buffer, and line by line
// into strings.
// Saving puts the project, its ".lx2" copy and its file list on the disk,
// each flushed to the disk and renamed into place; it is compared with
// writing the same bytes the same way with plain blocks. The open and the
// save each take turns with their plain counterpart (the buffered copy, the
// plain write) and are judged on the median of the pairs' ratios: each
// within 2x. The other plain reads are the best of a few rounds, for
// comparison.
//
// Prints the sizes, the times, the ratios and the `ratio` lines; exits 3
// when a goal is missed, 1 when the run itself fails (a folder cannot be made, the resource module is missing, a
// message box was shown, or the saved project differs from the opened one).

#include "BenchFiles.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "bench/CourseBuilder.h"
#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kTargetBytes = 20u * 1024 * 1024;
// The pages that bring the built course's project file to a little more
// than the target size.
constexpr int kPages = 16858;
constexpr std::size_t kBlock = 64 * 1024;
constexpr int kRounds = 5;
constexpr int kTurns = 9;
// Opening and saving are each to stay within this factor of the plain
// buffered copy and write of the same bytes.
constexpr double kBudget = 2.0;

// The plain counterpart of opening: the file's bytes in blocks, each looked
// at once so that the read cannot be left out. Returns the count of bytes.
std::size_t ReadPlain(const fs::path& path, unsigned& sum)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw BenchError("cannot read " + path.string());
    std::vector<char> block(kBlock);
    std::size_t total = 0;
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), file)) > 0) {
        for (std::size_t i = 0; i < got; i += 64)
            sum += static_cast<unsigned char>(block[i]);
        total += got;
    }
    std::fclose(file);
    return total;
}

// A plain buffered copy of the file: blocks read and written to another
// file, as a copy program does. Returns the count of bytes.
std::size_t CopyPlain(const fs::path& source, const fs::path& target)
{
    std::FILE* in = std::fopen(source.c_str(), "rb");
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (!in || !out) {
        if (in)
            std::fclose(in);
        if (out)
            std::fclose(out);
        throw BenchError("cannot copy " + source.string());
    }
    std::vector<char> block(kBlock);
    std::size_t total = 0;
    std::size_t got = 0;
    bool ok = true;
    while (ok && (got = std::fread(block.data(), 1, block.size(), in)) > 0) {
        ok = std::fwrite(block.data(), 1, got, out) == got;
        total += got;
    }
    std::fclose(in);
    if (std::fclose(out) != 0 || !ok)
        throw BenchError("cannot copy " + source.string());
    return total;
}

// Reading the bytes line by line into strings with the C library, as a
// plain reader of a line-based text would. Returns the count of bytes.
std::size_t ReadLines(const fs::path& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        throw BenchError("cannot read " + path.string());
    std::vector<std::string> lines;
    char* line = nullptr;
    std::size_t capacity = 0;
    std::size_t total = 0;
    ssize_t got = 0;
    while ((got = getline(&line, &capacity, file)) > 0) {
        lines.emplace_back(line, static_cast<std::size_t>(got));
        total += static_cast<std::size_t>(got);
    }
    std::free(line);
    std::fclose(file);
    return total;
}

// The plain counterpart of one file of a save: blocks into a file beside the
// target, flushed to the disk, renamed into place.
void WritePlain(const fs::path& target, const std::string& bytes)
{
    const fs::path temp = target.string() + ".part";
    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        throw BenchError("cannot write " + temp.string());
    bool ok = true;
    for (std::size_t at = 0; at < bytes.size() && ok; at += kBlock) {
        const std::size_t size = std::min(kBlock, bytes.size() - at);
        ok = std::fwrite(bytes.data() + at, 1, size, file) == size;
    }
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(fileno(file)) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (!ok || std::rename(temp.c_str(), target.c_str()) != 0)
        throw BenchError("cannot write " + target.string());
}

int Run()
{
    const BenchFolder folder("lxr-project-bench");
    const fs::path& root = folder.path();

    LoadBenchResources();
    const MessageBoxCollector boxes;

    const fs::path project = root / "course.lxt";
    {
        auto doc = std::make_unique<CTovrin1Doc>();
        BuildCourse(*doc, kPages);
        if (!doc->OnSaveDocument(CString::FromUtf8(project.string())))
            throw BenchError("the generated course cannot be saved");
    }
    const std::string bytes = ReadAll(project);
    const std::string list = ReadAll(root / "course.lxg");
    if (bytes.size() < kTargetBytes)
        throw BenchError("the generated project is smaller than intended: " + std::to_string(bytes.size()) + " bytes");

    auto timedRead = [&](const std::function<std::size_t()>& read) {
        return Best(kRounds, [&] {
            std::size_t size = 0;
            const double seconds = Seconds([&] { size = read(); });
            if (size != bytes.size())
                throw BenchError("a plain read came short");
            return seconds;
        });
    };
    unsigned sum = 0;
    const double blockRead = timedRead([&] { return ReadPlain(project, sum); });
    const double memoryRead = timedRead([&] { return ReadAll(project).size(); });
    const double lineRead = timedRead([&] { return ReadLines(project); });

    std::unique_ptr<CTovrin1Doc> opened;
    const TurnTimes open = TimeInTurns(
        kTurns,
        [&] {
            return Seconds([&] {
                if (CopyPlain(project, root / "copy.lxt") != bytes.size())
                    throw BenchError("a plain read came short");
            });
        },
        [&] {
            opened.reset();
            opened = std::make_unique<CTovrin1Doc>();
            return Seconds([&] {
                if (!opened->OnOpenDocument(CString::FromUtf8(project.string())))
                    throw BenchError("the course cannot be opened");
            });
        });
    const int pages = [&] {
        int count = 0;
        for (POSITION pos = opened->lstElem.GetHeadPosition(); pos;)
            count += static_cast<cElem*>(opened->lstElem.GetNext(pos))->iType == PAGEHEAD;
        return count;
    }();

    const fs::path plainTarget = root / "plain.lxt";
    const fs::path saved = root / "saved.lxt";
    const TurnTimes save = TimeInTurns(
        kTurns,
        [&] {
            return Seconds([&] {
                WritePlain(plainTarget, bytes);
                WritePlain(root / "plain.lx2", bytes);
                WritePlain(root / "plain.lxg", list);
            });
        },
        [&] {
            return Seconds([&] {
                if (!opened->OnSaveDocument(CString::FromUtf8(saved.string())))
                    throw BenchError("the course cannot be saved");
            });
        });
    if (ReadAll(saved) != bytes)
        throw BenchError("the saved project differs from the opened one");
    if (boxes.count() != 0)
        throw BenchError("a message box was shown during the run: " + boxes.last());

    std::printf("project: %.1f MB, %d pages, %d chapters\n", static_cast<double>(bytes.size()) / (1024.0 * 1024.0),
                pages, opened->iChapCnt);
    std::printf("plain reads (best of %d):\n", kRounds);
    std::printf("  in blocks:          %8.4f s\n", blockRead);
    std::printf("  into one buffer:    %8.4f s\n", memoryRead);
    std::printf("  into line strings:  %8.4f s\n", lineRead);
    PrintTurns(open, "plain buffered copy:", "open:");
    PrintTurns(save, "plain write, same files:", "save:");
    RatioGoals goals;
    goals.Add("project-open", open.Ratio(), kBudget);
    goals.Add("project-save", save.Ratio(), kBudget);
    return goals.Report();
}

} // namespace

int main()
{
    return BenchMain("ProjectFileBench", Run);
}
