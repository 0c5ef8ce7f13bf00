// Feeds arbitrary bytes to the load of a project file whose records other
// threads read ahead, as a large course file is read: the bytes, cut into
// parts of a size their length gives, are loaded once with the records
// shared out and once by the loading thread alone, and both courses must
// save to the same bytes. Parts of a few dozen bytes put records, their
// header-like lines and their last lines at every place a part can end, as
// megabytes of a real course do. Nothing may crash, touch memory it does not
// own, race or take long.

#include "FuzzFolders.h"
#include "FuzzProgram.h"
#include "document/CTovrin1Doc.h"
#include "document/ParallelRecordReader.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace {

// The working folders collect the files that file records in the input
// create; fresh documents now and then keep them small.
constexpr int kRunsPerDocument = 256;

std::filesystem::path g_root;
std::unique_ptr<CTovrin1Doc> g_shared;
std::unique_ptr<CTovrin1Doc> g_alone;
int g_runs = 0;

void RemoveOwnFolders()
{
    g_shared.reset();
    g_alone.reset();
    if (!g_root.empty())
        DeleteTree(CString(g_root.u16string()));
}

// Loads the file into the document with the options in force and gives
// back what the document saves.
std::string LoadAndSave(CTovrin1Doc& doc, const std::filesystem::path& path, const ParallelReadOptions& options)
{
    const ParallelReadOptionsScope scope(options);
    FILE* input = std::fopen(path.c_str(), "rb");
    if (!input)
        std::abort();
    doc.iFileEnc = DetectBom(input);
    iInEncoding = doc.iFileEnc;
    doc.LoadFile(input, nullptr, nullptr, CString((g_root / "course").u16string()) + u"/");
    iInEncoding = iDefInEncoding;
    std::fclose(input);

    char* buffer = nullptr;
    std::size_t length = 0;
    FILE* output = open_memstream(&buffer, &length);
    if (!output)
        std::abort();
    iOutEncoding = doc.iFileEnc;
    doc.SaveFile(output, nullptr, nullptr);
    iOutEncoding = iDefOutEncoding;
    std::fclose(output);
    std::string saved(buffer, length);
    std::free(buffer);
    doc.OnCloseDocument();
    return saved;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_root = MakeOwnFolders();
    std::filesystem::create_directories(g_root / "course");
    std::atexit(RemoveOwnFolders);
    UseProgramHeadless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_shared || ++g_runs % kRunsPerDocument == 0) {
        g_shared = std::make_unique<CTovrin1Doc>();
        g_alone = std::make_unique<CTovrin1Doc>();
    }
    const std::filesystem::path path = g_root / "course.lxt";
    WriteFuzzFile(path, data, size);

    ParallelReadOptions shared;
    shared.leastFileBytes = 1;
    shared.partBytes = 8 + static_cast<std::int64_t>(size % 120);
    shared.threads = 3;
    ParallelReadOptions alone;
    alone.leastFileBytes = std::numeric_limits<std::int64_t>::max();
    const std::string sharedSaved = LoadAndSave(*g_shared, path, shared);
    const std::string aloneSaved = LoadAndSave(*g_alone, path, alone);
    if (sharedSaved != aloneSaved) {
        std::fprintf(stderr, "== read ahead:\n%s\n== read alone:\n%s\n", sharedSaved.c_str(), aloneSaved.c_str());
        std::abort();
    }
    return 0;
}
