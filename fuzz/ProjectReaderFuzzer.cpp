// Feeds arbitrary bytes to every reader of a course, as a crafted or damaged
// project file, file list or master course would reach it: as a course
// opened into the document, whose records are then written back; as a
// master loaded into a scratch list while that course is open; as the
// course's file list; and as a master course applied to a second document.
// The readers must neither crash nor touch memory they do not own, whatever
// the bytes. The folders the run uses are removed when it ends.

#include "FuzzFolders.h"
#include "FuzzProgram.h"
#include "document/CTovrin1Doc.h"
#include "model/text/TextEncoding.h"
#include "platform/core/FileSystem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The working folder collects the files that file-list records in the input
// create; a fresh document now and then keeps it small.
constexpr int kRunsPerDocument = 256;

std::unique_ptr<CTovrin1Doc> g_doc;
// The document a master course is applied to.
std::unique_ptr<CTovrin1Doc> g_target;
int g_runs = 0;
// The run's own folder: the user folders, the folder the course is read
// from (with pictures its old logos record may name) and the master file.
std::filesystem::path g_root;

// An in-memory file over the input; fmemopen refuses an empty buffer.
class InputFile {
public:
    InputFile(const std::uint8_t* data, std::size_t size) : m_bytes(reinterpret_cast<const char*>(data), size)
    {
        if (m_bytes.empty())
            m_bytes.push_back('\0');
        m_file = fmemopen(m_bytes.data(), m_bytes.size(), "rb");
        if (m_file && size == 0)
            std::fgetc(m_file);
    }
    ~InputFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    FILE* get() const { return m_file; }

private:
    std::string m_bytes;
    FILE* m_file = nullptr;
};

void UseOwnFolders()
{
    g_root = MakeOwnFolders();
    std::filesystem::create_directories(g_root / "course/images");
    for (const char* name : {"course/images/logo.gif", "course/images/logo2.png"}) {
        if (FILE* picture = std::fopen((g_root / name).c_str(), "wb")) {
            std::fputs("GIF89a", picture);
            std::fclose(picture);
        }
    }
}

void RemoveOwnFolders()
{
    g_doc.reset();
    g_target.reset();
    if (!g_root.empty())
        DeleteTree(CString(g_root.u16string()));
}

CString CourseFolder()
{
    return CString((g_root / "course").u16string()) + u"/";
}

void LoadIntoDocument(const std::uint8_t* data, std::size_t size)
{
    InputFile input(data, size);
    if (!input.get())
        return;
    g_doc->iFileEnc = DetectBom(input.get());
    iInEncoding = g_doc->iFileEnc;
    g_doc->LoadFile(input.get(), nullptr, nullptr, CourseFolder());
    iInEncoding = iDefInEncoding;

    char* buffer = nullptr;
    std::size_t length = 0;
    FILE* output = open_memstream(&buffer, &length);
    if (output) {
        iOutEncoding = g_doc->iFileEnc;
        WriteBom(output, g_doc->iFileEnc);
        g_doc->SaveFile(output, nullptr, nullptr);
        iOutEncoding = iDefOutEncoding;
        std::fclose(output);
    }
    std::free(buffer);
}

void LoadForeign(const std::uint8_t* data, std::size_t size)
{
    InputFile input(data, size);
    if (!input.get())
        return;
    iInEncoding = DetectBom(input.get());
    CObList scratch;
    g_doc->LoadFile(input.get(), &scratch, &scratch, CourseFolder());
    iInEncoding = iDefInEncoding;
    CTovrin1Doc::EmptyList(scratch);
}

void LoadAsFileList(const std::uint8_t* data, std::size_t size)
{
    InputFile input(data, size);
    if (!input.get())
        return;
    iInEncoding = DetectBom(input.get());
    g_doc->LoadFileList(input.get());
    iInEncoding = iDefInEncoding;
}

void ApplyAsMaster(const std::uint8_t* data, std::size_t size)
{
    const std::filesystem::path master = g_root / "course" / "master.lxf";
    FILE* file = std::fopen(master.c_str(), "wb");
    if (!file)
        return;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written)
        return;
    // As the master-course dialog applies a master, every part chosen.
    const CString scratch = g_target->MakeImportFolder();
    if (scratch.IsEmpty())
        return;
    CTovrin1Doc::ClearScratchFolder(scratch, 0);
    CObList list;
    if (g_target->LoadMasterFile(CString(master.u16string()), list, scratch)) {
        for (int& option : g_target->iMasterOpt)
            option = 1;
        g_target->ReplaceAssetFolders(scratch, g_target->iMasterOpt);
        g_target->LoadMaster(list, scratch);
    }
    CTovrin1Doc::EmptyList(list);
    // The master's other/ files stay below the scratch folder otherwise.
    DeleteTree(scratch);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseOwnFolders();
    std::atexit(RemoveOwnFolders);
    UseProgramHeadless();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_doc || ++g_runs % kRunsPerDocument == 0) {
        g_doc = std::make_unique<CTovrin1Doc>();
        g_target = std::make_unique<CTovrin1Doc>();
    }
    if (!g_doc->HasWorkingFolder() || !g_target->HasWorkingFolder())
        std::abort();
    LoadIntoDocument(data, size);
    LoadForeign(data, size);
    LoadAsFileList(data, size);
    g_doc->OnCloseDocument();
    g_target->NewCourse();
    ApplyAsMaster(data, size);
    g_target->OnCloseDocument();
    return 0;
}
