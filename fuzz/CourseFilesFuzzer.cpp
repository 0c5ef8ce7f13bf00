// Feeds arbitrary bytes to the small text files an author brings into a
// course or the program folder holds: the first byte picks the reader, the
// rest is the file. The readers, with the letter that picks each (any other
// byte picks by its remainder): the learner list (u), a web page imported as
// course content (h), a style sheet imported into style parts (s), a style
// part file (p), a graphics set's list (g), an LMS profile (l), a user
// lexicon (x), a word list imported into a lexicon (w), and a certificate
// page copied with its files (c).
// Each reads the file from its usual place in the run's own folder, beside a
// few files the page readers may link. Nothing may crash, touch memory it
// does not own, or take long.

#include "FuzzFolders.h"
#include "FuzzProgram.h"
#include "document/GraphicsSetList.h"
#include "document/HtmlImport.h"
#include "document/LmsProfileList.h"
#include "document/StyleSheetImport.h"
#include "document/project/UserListFile.h"
#include "platform/core/FileSystem.h"
#include "platform/spell/SpellEngine.h"
#include "platform/spell/SpellLexicon.h"
#include "resources/dialogs/spelling.h"
#include "settings/CertPageFiles.h"
#include "ui/LexEditDlg.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The engine's own lexicon, which word lists are imported into, is emptied
// now and then so that it stays small.
constexpr int kImportsPerLexicon = 64;

std::filesystem::path g_root;
std::unique_ptr<LexEditDlg> g_lexicons;
int g_imports = 0;

CString Path(const char* relative)
{
    return CString((g_root / relative).u16string());
}

void Write(const char* relative, std::string_view bytes)
{
    WriteFuzzFile(g_root / relative, bytes.data(), bytes.size());
}

// An empty folder at the relative path, ending with '/'.
CString EmptyFolder(const char* relative)
{
    const CString folder = Path(relative);
    DeleteTree(folder);
    std::filesystem::create_directories(g_root / relative);
    return folder + u"/";
}

// The files the pages link, one of them through a link that leaves the
// page's folder, and the program folder's files the readers take.
void MakeFiles()
{
    for (const char* page : {"page", "cert-source"}) {
        const std::string folder = page + std::string("/");
        Write((folder + "pic.gif").c_str(), "GIF89a");
        Write((folder + "sub/site.css").c_str(), "p { background: url(../pic.gif) }\n");
        Write((folder + "cert.js").c_str(), "var x;\n");
        std::filesystem::create_symlink(g_root / "outside.txt", g_root / folder / "linked.txt");
    }
    Write("outside.txt", "not the page's\n");
    Write("prog/css/new603a.css", "/* added */\n.new {}\n");
    for (const char16_t* letter = StylePartFile::kOrder; *letter; ++letter) {
        const std::string name = "prog/css/nv" + std::string(1, static_cast<char>(*letter)) + "_fuzz.cs1";
        Write(name.c_str(), "/* *vertical=0\n[en]\nThe program's copy\n*/\n\n.a { color: red }\n");
    }
    std::filesystem::create_directories(g_root / "course/css");
    std::filesystem::create_directories(g_root / "lexicons");
}

void RemoveOwnFolders()
{
    g_lexicons.reset();
    if (!g_root.empty())
        DeleteTree(CString(g_root.u16string()));
}

void ReadLearnerList(std::string_view bytes)
{
    Write("course/test/users.txt", bytes);
    UserList list;
    ReadUserList(Path("course/test/users.txt"), list);
}

void ImportWebPage(std::string_view bytes)
{
    HtmlImportFolders folders;
    folders.szPageFolder = Path("page") + u"/";
    folders.szWorkFolder = EmptyFolder("work");
    const HtmlPageParts parts = ScanHtmlPage(DecodeHtmlPage(bytes), folders);
    HtmlImportOmit omit;
    omit.bHead = bytes.size() % 3 == 0;
    MakeImportElems(static_cast<int>(bytes.size() % (kImportDrillDown + 1)), parts, omit);
}

void ImportSheet(std::string_view bytes)
{
    Write("sheets/fuzz.css", bytes);
    ImportStyleSheet(StylePartFile(Path("course") + u"/", Path("prog") + u"/"), Path("prog") + u"/",
                     Path("sheets/fuzz.css"));
}

void ReadStylePart(std::string_view bytes)
{
    const char16_t letter = StylePartFile::kOrder[bytes.size() % StylePartFile::kCategories];
    const std::string name = "course/css/nv" + std::string(1, static_cast<char>(letter)) + "_fuzz.cs1";
    Write(name.c_str(), bytes);
    const StylePartFile parts(Path("course") + u"/", Path("prog") + u"/");
    parts.ReadBody(letter, u"fuzz");
    bool differs = false;
    parts.ReadHeader(letter, u"fuzz", u"en", &differs);
}

void ReadSetList(std::string_view bytes)
{
    Write("images/set/graphics.lst", bytes);
    GraphicsSetList list;
    if (ReadGraphicsSetList(Path("images/set/graphics.lst"), list))
        WriteGraphicsSetList(Path("images/set/saved.lst"), list);
}

void ReadLmsProfile(std::string_view bytes)
{
    Write("prog/lms/target.des", bytes);
    ListLmsProfiles(Path("prog") + u"/");
}

void ReadLexicon(std::string_view bytes)
{
    Write("lexicons/user.tlx", bytes);
    SpellLexicon lexicon;
    if (!lexicon.Load(Path("lexicons/user.tlx")) || lexicon.Entries().empty())
        return;
    lexicon.Find(lexicon.Entries().back().word, false);
    lexicon.ListedSize();
}

void ImportWordList(std::string_view bytes)
{
    Write("lexicons/words.txt", bytes);
    if (++g_imports % kImportsPerLexicon == 0)
        ResetSpellEngine();
    g_lexicons->iSession = SSCE_GetSid();
    g_lexicons->iLexId = SSCE_GetLexId(nullptr);
    g_lexicons->ImportWords(Path("lexicons/words.txt"));
}

void CopyCertificatePage(std::string_view bytes)
{
    Write("cert-source/page.htm", bytes);
    CopyPageWithFiles(Path("cert-source/page.htm"), EmptyFolder("course/cert"));
}

using Reader = void (*)(std::string_view);
struct NamedReader {
    char letter;
    Reader read;
};
constexpr NamedReader kReaders[] = {
    {'u', ReadLearnerList}, {'h', ImportWebPage}, {'s', ImportSheet},  {'p', ReadStylePart},       {'g', ReadSetList},
    {'l', ReadLmsProfile},  {'x', ReadLexicon},   {'w', ImportWordList}, {'c', CopyCertificatePage},
};

Reader ReaderOf(std::uint8_t first)
{
    for (const NamedReader& reader : kReaders) {
        if (reader.letter == first)
            return reader.read;
    }
    return kReaders[first % std::size(kReaders)].read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_root = MakeOwnFolders();
    UseProgramHeadless();
    MakeFiles();
    SSCE_SetUserLexPath(Path("lexicons"));
    // The word lists go through the lexicon editor, open but not shown.
    g_lexicons = std::make_unique<LexEditDlg>();
    if (!g_lexicons->Create(IDD_LEXICON_EDITOR))
        std::abort();
    // Registered after the toolkit's own clean-up, so that it runs first.
    std::atexit(RemoveOwnFolders);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    ReaderOf(data[0])(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}
