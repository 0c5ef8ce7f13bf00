// Times the generator's zip stage on the site of a large course (a thousand
// pages, each with a picture of its own) against zipping the same folder
// with plain `zip -r` in the same run, so that the figure says what the
// stage adds to the archive program's own work.
//
// The site is generated once, with a SCORM 1.2 manifest as a package has
// it. Then the rounds alternate: `zip -r -q` of the folder into an archive
// beside it, and the zip stage in the folder (its archive removed after
// each round, so that the next plain round zips the same files). The goal
// is judged on the median of the pairs' ratios, so that a slow spell of the
// shared machine, which meets both rounds of a pair, cancels out. Both
// archives must list the same entries.
//
// Prints the site's size, the times, the ratios and the `ratio` line; exits
// 3 when the stage takes more than 1.1x plain zip, 1 when the run itself
// fails (a folder or picture cannot be made, the generation or
// the zip stage fails, the archives differ).

#include "BenchFiles.h"
#include "bench/BenchFolder.h"
#include "bench/BenchSetUp.h"
#include "bench/BenchTiming.h"
#include "bench/CourseBuilder.h"
#include "document/CTovrin1Doc.h"
#include "generator/GenerateCommand.h"
#include "generator/RunFolder.h"
#include "imaging/PngEncoder.h"
#include "model/elements/cFigure.h"
#include "platform/core/FileSystem.h"
#include "platform/core/Process.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr int kPages = 1000;
constexpr int kRounds = 7;
constexpr double kBudget = 1.1;
// Pictures of a page's size; a few distinct ones are written under every
// page's own name.
constexpr int kPictureWidth = 240;
constexpr int kPictureHeight = 160;
constexpr int kDistinctPictures = 8;

// A photograph-like picture: gradients with grain, so that deflate gains
// little on it, as on a real one.
std::vector<BYTE> MakePicture(unsigned seed)
{
    PictureSurface s;
    if (!s.Create(kPictureWidth, kPictureHeight, 0))
        throw BenchError("cannot make a picture");
    std::uint32_t noise = 1 + seed;
    for (int y = 0; y < kPictureHeight; ++y) {
        BYTE* p = s.Row(y);
        for (int x = 0; x < kPictureWidth; ++x, p += 3) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>(noise >> 26);
            p[0] = static_cast<BYTE>((x + seed * 31 + grain) & 0xFF);
            p[1] = static_cast<BYTE>((y * 2 + grain) & 0xFF);
            p[2] = static_cast<BYTE>(((x ^ y) + grain) & 0xFF);
        }
    }
    std::vector<BYTE> bytes;
    if (!EncodePng(s, bytes))
        throw BenchError("cannot encode a picture");
    return bytes;
}

// Gives every figure of the course a picture of its own in the course's
// working folder, from which the generator copies them into graphics/.
void AddPictures(CTovrin1Doc& doc)
{
    std::vector<std::vector<BYTE>> pictures;
    for (int i = 0; i < kDistinctPictures; ++i)
        pictures.push_back(MakePicture(static_cast<unsigned>(i)));
    const fs::path folder = doc.szTempDir.ToUtf8();
    int number = 0;
    for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;) {
        auto* figure = dynamic_cast<cFigure*>(doc.lstElem.GetNext(pos));
        if (!figure)
            continue;
        char name[32];
        std::snprintf(name, sizeof name, "pic%04d.png", ++number);
        figure->szFile = CString::FromUtf8(name);
        const std::vector<BYTE>& bytes = pictures[static_cast<std::size_t>(number % kDistinctPictures)];
        std::FILE* f = std::fopen((folder / name).c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f) != 0)
            throw BenchError("cannot write " + (folder / name).string());
    }
}

struct TreeSize {
    std::uintmax_t files = 0;
    std::uintmax_t bytes = 0;
    std::uintmax_t pictures = 0;
};

TreeSize MeasureTree(const fs::path& root)
{
    TreeSize size;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            ++size.files;
            size.bytes += entry.file_size();
            size.pictures += entry.path().extension() == ".png";
        }
    }
    return size;
}

void Run(const std::vector<std::string>& arguments, const fs::path& folder, const std::string& what)
{
    ProcessLaunch launch;
    for (const std::string& argument : arguments)
        launch.arguments.push_back(CString::FromUtf8(argument));
    launch.folder = CString::FromUtf8(folder.string());
    launch.wait = true;
    int exitCode = -1;
    if (!StartProcess(launch, &exitCode) || exitCode != 0)
        throw BenchError(what + " failed (exit status " + std::to_string(exitCode) + ")");
}

// The entry names of an archive, through unzip's listing.
std::set<std::string> Entries(const fs::path& archive, const fs::path& scratch)
{
    const fs::path listing = scratch / "entries.txt";
    ProcessLaunch launch;
    launch.arguments = {u"sh", u"-c", u"unzip -Z1 \"$1\" > \"$2\"", u"sh", CString::FromUtf8(archive.string()),
                        CString::FromUtf8(listing.string())};
    launch.wait = true;
    int exitCode = -1;
    if (!StartProcess(launch, &exitCode) || exitCode != 0)
        throw BenchError("cannot list " + archive.string());
    std::set<std::string> entries;
    std::FILE* f = std::fopen(listing.c_str(), "rb");
    if (!f)
        throw BenchError("cannot read " + listing.string());
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string entry = line;
        while (!entry.empty() && (entry.back() == '\n' || entry.back() == '\r'))
            entry.pop_back();
        entries.insert(entry);
    }
    std::fclose(f);
    return entries;
}

// The stage makes its archive in a run's private folder, as inside a
// generation, and copies it into the site from there: the folder lives
// as long as this scope.
class PrivateFolder {
public:
    explicit PrivateFolder(CTovrin1Doc& doc) : m_doc(doc)
    {
        m_doc.gen.szScratch = MakeRunFolder();
        if (m_doc.gen.szScratch.IsEmpty())
            throw BenchError("cannot make the run's private folder");
    }
    ~PrivateFolder()
    {
        RemoveRunFolder(m_doc.gen.szScratch);
        m_doc.gen.szScratch.Empty();
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;

private:
    CTovrin1Doc& m_doc;
};

int RunBench()
{
    const BenchFolder folder("lxr-package-bench");
    const fs::path& root = folder.path();
    LoadBenchResources();
    const MessageBoxCollector boxes;

    auto doc = std::make_unique<CTovrin1Doc>();
    BuildCourse(*doc, kPages);
    AddPictures(*doc);
    doc->iManifest = 1;
    doc->iManifestKind = 2;
    const fs::path site = root / "site";
    fs::create_directories(site);
    const GenOutcome outcome = RunGeneration(*doc, CString::FromUtf8(site.string() + "/"), GenMode::Site);
    if (outcome.result != 1)
        throw BenchError("the generation did not finish (result " + std::to_string(outcome.result) + ")");
    const TreeSize tree = MeasureTree(site);
    const int generationBoxes = boxes.count();

    const fs::path plain = root / "plain.zip";
    const CString start = GetCurrentDirectory();
    const PrivateFolder scratch(*doc);
    fs::path staged;
    std::set<std::string> plainEntries;
    std::set<std::string> stageEntries;
    int round = 0;
    const TurnTimes times = TimeInTurns(
        kRounds,
        [&] {
            fs::remove(plain);
            const double seconds = Seconds([&] { Run({"zip", "-r", "-q", plain.string(), "."}, site, "zip -r"); });
            if (round == 0)
                plainEntries = Entries(plain, root);
            return seconds;
        },
        [&] {
            int result = -1;
            if (!SetCurrentDirectory(CString::FromUtf8(site.string())))
                throw BenchError("cannot enter " + site.string());
            const double seconds = Seconds([&] { result = doc->GenZip(); });
            SetCurrentDirectory(start);
            if (result != 0)
                throw BenchError("the zip stage failed: " + boxes.last());
            for (const fs::directory_entry& entry : fs::directory_iterator(site))
                if (entry.path().extension() == ".zip")
                    staged = entry.path();
            if (staged.empty())
                throw BenchError("the zip stage left no archive");
            if (round++ == 0) {
                fs::rename(staged, root / "staged.zip");
                stageEntries = Entries(root / "staged.zip", root);
                fs::remove(root / "staged.zip");
            } else {
                fs::remove(staged);
            }
            return seconds;
        });
    // The stage leaves out the SCORM 1.2 frame page, which a package does
    // not launch; everything else is the same.
    plainEntries.erase("scrmfrm.htm");
    if (plainEntries != stageEntries)
        throw BenchError("the archives list different entries (" + std::to_string(plainEntries.size()) + " and " +
                         std::to_string(stageEntries.size()) + ")");

    std::printf("course: %d pages, %d chapters\n", kPages, doc->iChapCnt);
    std::printf("site: %ju files, %ju pictures, %.2f MB; archive entries: %zu\n", tree.files, tree.pictures,
                static_cast<double>(tree.bytes) / (1024.0 * 1024.0), stageEntries.size());
    std::printf("message boxes: %d during generation, %d while zipping\n", generationBoxes, boxes.count() - generationBoxes);
    return ReportTurns(times, "zip -r:", "zip stage:", "package-zip", kBudget);
}

} // namespace

int main()
{
    return BenchMain("PackageBench", RunBench);
}
