// Feeds arbitrary bytes to the project reader, as a crafted or damaged
// project file or master course would reach it: once as a course opened into
// the document, whose records are then written back, and once as a master
// loaded into a scratch list while that course is open. The reader must
// neither crash nor touch memory it does not own, whatever the bytes.

#include "document/CTovrin1Doc.h"
#include "model/text/TextEncoding.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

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
int g_runs = 0;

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
    std::string pattern = (std::filesystem::temp_directory_path() / "lxr-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    const std::filesystem::path root = pattern;
    for (const char* name : {"data", "config", "documents"})
        std::filesystem::create_directories(root / name);
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (root / "documents").c_str(), 1);
}

void LoadIntoDocument(const std::uint8_t* data, std::size_t size)
{
    InputFile input(data, size);
    if (!input.get())
        return;
    g_doc->iFileEnc = DetectBom(input.get());
    iInEncoding = g_doc->iFileEnc;
    g_doc->LoadFile(input.get(), nullptr, nullptr);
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
    g_doc->LoadFile(input.get(), &scratch, &scratch);
    iInEncoding = iDefInEncoding;
    CTovrin1Doc::EmptyList(scratch);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    UseOwnFolders();
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ResourceModule::Current().LoadDefault();
    SetMessageBoxHandler([](const CString&, UINT, UINT) { return IDOK; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!g_doc || ++g_runs % kRunsPerDocument == 0)
        g_doc = std::make_unique<CTovrin1Doc>();
    if (!g_doc->HasWorkingFolder())
        std::abort();
    LoadIntoDocument(data, size);
    LoadForeign(data, size);
    g_doc->OnCloseDocument();
    return 0;
}
