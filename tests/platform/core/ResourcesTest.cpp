/*
 * Checks the loading of resources from a shared object, first with the program's real module and
 * then with files that are missing, of the wrong kind or damaged. The damaged ones are made by
 * changing table records inside a copy of the module's bytes, saving that copy and loading it like
 * any other module. Damage to the header must refuse the whole module, while damage to a single
 * record may cost only what that record describes. The last test goes through the shared current
 * module, which LoadString reads without being handed one.
 */
#include "platform/core/Resources.h"

#include "LxrTestPaths.h"
#include "platform/core/FileSystem.h"
#include "platform/core/ResourceModuleTables.h"
#include "platform/core/WindowStyles.h"
#include "support/FileBytes.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <string>

namespace {

const std::string kProgramModule = LXR_BIN_DIR "/tovres.so";

// Returns a pointer into the dialog passed in, so the dialog must outlive it. Null means that no
// control has the id.
const DialogItemTemplate* FindItem(const DialogTemplate& dialog, int id)
{
    for (const DialogItemTemplate& item : dialog.items) {
        if (item.id == id) {
            return &item;
        }
    }
    return nullptr;
}

TEST(ProgramResourceModule, HoldsWhatStartUpAndTheAboutBoxNeed)
{
    ResourceModule module;
    ASSERT_EQ(module.Load(kProgramModule), 0);

    EXPECT_EQ(module.GetString(57344), u"Norvale LXR");
    EXPECT_EQ(module.GetString(134), u"Norvale");
    // The version that project files record: at least 8.2.5 and below 50.
    int major = 0;
    int minor = 0;
    int patch = 0;
    // All three numbers must be read, or the comparison below would work with leftover zeros.
    ASSERT_EQ(ScanFormat(module.GetString(127), u"%d.%d.%d", &major, &minor, &patch), 3);
    // Folds the version into one number so that it compares in order: 8.2.5 gives 80205 and 8.10.0
    // gives 81000. This holds while minor and patch stay below 100.
    EXPECT_GE(major * 10000 + minor * 100 + patch, 80205);
    EXPECT_LT(major, 50);
    for (UINT id : {1u, 2u, 97u, 14501u, 14524u, 14813u, 15228u, 15229u, 15231u, 24418u}) {
        EXPECT_FALSE(module.GetString(id).IsEmpty()) << id;
    }
    EXPECT_NE(module.GetString(14501).Find(u"%s"), -1);
    EXPECT_NE(module.GetString(14524).Find(u"%s"), -1);

    const std::optional<DialogTemplate> about = module.GetDialog(100);
    ASSERT_TRUE(about.has_value());
    const DialogItemTemplate* copyright = FindItem(*about, 15229);
    ASSERT_NE(copyright, nullptr);
    ASSERT_NE(FindItem(*about, 15231), nullptr);
    ASSERT_NE(FindItem(*about, 1), nullptr);
    // The product line goes three text lines above the copyright line.
    EXPECT_GE(copyright->y, 3 * 8);

    const std::optional<MenuTemplate> menu = module.GetMenu(95);
    ASSERT_TRUE(menu.has_value());
    ASSERT_FALSE(menu->items.empty());
    EXPECT_EQ(menu->items[0].flags & MF_POPUP, MF_POPUP);
    // Uses at() so that an empty popup throws, which the test framework reports as a failure,
    // where an index would read past the end.
    EXPECT_EQ(menu->items[0].children.at(0).id, 57600u);

    const std::optional<std::vector<ACCEL>> accelerators = module.GetAccelerators(95);
    ASSERT_TRUE(accelerators.has_value());
    EXPECT_FALSE(accelerators->empty());

    const std::span<const BYTE> icon = module.GetIcon(95);
    // A PNG file opens with an 8-byte signature whose letters stand at positions 1 to 3, after a
    // byte that is not text. The size check keeps the range below inside the data.
    ASSERT_GT(icon.size(), 8u);
    EXPECT_EQ(std::string(icon.begin() + 1, icon.begin() + 4), "PNG");
}

using ResourceModuleLoad = WithTestFolder;

TEST_F(ResourceModuleLoad, FailuresGiveTheirErrorNumber)
{
    // One file that is no shared object, and one whose parent takes the name "folder.so", so that
    // loading it meets a folder.
    folder.WriteFile(u"text.so", "not a shared object");
    folder.WriteFile(u"folder.so/inside", "x");
    ASSERT_TRUE(CopyFile(CString(kProgramModule.c_str()), folder(u"copy.so"), FALSE));
    struct Case {
        const char16_t* file;
        int error;
    };
    const Case cases[] = {
        {u"missing.so", ENOENT},
        {u"nofolder/tovres.so", ENOENT},
        {u"folder.so", EISDIR},
        {u"text.so", ENOEXEC},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NativePath(c.file));
        ResourceModule module;
        // Each case starts from a module that loads, since only then do the checks below show that
        // the failed load dropped it.
        ASSERT_EQ(module.Load(NativePath(folder(u"copy.so"))), 0);
        EXPECT_EQ(module.Load(NativePath(folder(c.file))), c.error);
        // A failed load leaves nothing loaded, not the module before it.
        EXPECT_FALSE(module.IsLoaded());
        EXPECT_TRUE(module.GetString(57344).IsEmpty());
        EXPECT_FALSE(module.GetDialog(100).has_value());
        EXPECT_TRUE(module.GetIcon(95).empty());
    }
}

// A copy of the program's module whose tables can be damaged in place. The
// tables are found in the file by the bytes of their header, read from the
// module loaded as it is.
class DamagedModule {
public:
    // Loads the undamaged module just long enough to copy its header, then searches the file's
    // bytes for the same bytes. If the module does not load, has no entry function or its header
    // is not found, m_at keeps npos and Found() is false.
    DamagedModule() : m_bytes(ReadBytes(kProgramModule))
    {
        void* handle = ::dlopen(kProgramModule.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return;
        }
        const auto entry = reinterpret_cast<LxrResEntry>(::dlsym(handle, kResourceModuleEntry));
        if (entry != nullptr) {
            // The header lies in the module's own memory, so it is copied before dlclose can unmap
            // it.
            std::memcpy(&m_header, entry(), sizeof(m_header));
            m_at = m_bytes.find(std::string(reinterpret_cast<const char*>(&m_header), sizeof(m_header)));
        }
        ::dlclose(handle);
    }

    // Must be true before Header or At is used, because both add m_at to reach their record.
    bool Found() const { return m_at != std::string::npos; }
    // The reference points into m_bytes, so a change made through it is what Save later writes
    // out.
    LxrResTables& Header() { return Record<LxrResTables>(0); }

    // Record `index` of the section whose header entry is `section`.
    template <class Entry>
    Entry& At(const LxrResSection& section, std::uint32_t index)
    {
        // Section offsets count from the start of the header, not from the start of the file;
        // Record adds the header's own position.
        return Record<Entry>(section.offset + index * sizeof(Entry));
    }

    // Returns nothing because ASSERT needs that. A failed open therefore ends only this method,
    // and the caller's load then reports the trouble.
    void Save(const std::string& path)
    {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::fwrite(m_bytes.data(), 1, m_bytes.size(), file), m_bytes.size());
        std::fclose(file);
    }

private:
    template <class Entry>
    Entry& Record(std::size_t offset)
    {
        return *reinterpret_cast<Entry*>(m_bytes.data() + m_at + offset);
    }

    std::string m_bytes;
    LxrResTables m_header {};
    std::size_t m_at = std::string::npos;
};

TEST_F(ResourceModuleLoad, DamagedTablesAreRefusedOrReadAsMissing)
{
    // A case damages the copy, names the result expected from Load, and may look at what is left.
    // The check also gets the damaged copy, from which it reads the ids of the records it asks
    // for.
    struct Case {
        const char* damage;
        std::function<void(DamagedModule&)> apply;
        int error;
        std::function<void(const ResourceModule&, DamagedModule&)> check;
    };
    // The first four cases change the header and must be refused with ENOEXEC. The other three
    // change one record, so the module loads with result 0 and only that item reads as missing.
    const Case cases[] = {
        {"an older table version", [](DamagedModule& m) { m.Header().version = 1; }, ENOEXEC, nullptr},
        {"a section running past the module",
         [](DamagedModule& m) { m.Header().strings.count = 0x10000000; }, ENOEXEC, nullptr},
        {"a section starting past the module",
         [](DamagedModule& m) { m.Header().bytes.offset = 0xFFFFFFF0; }, ENOEXEC, nullptr},
        {"a misaligned section", [](DamagedModule& m) { m.Header().dialogs.offset += 1; }, ENOEXEC, nullptr},
        {"a text past the text section",
         [](DamagedModule& m) {
             // Moves the text's start to the last place of the text section, so that anything
             // longer than one place runs over the end.
             m.At<LxrResString>(m.Header().strings, 0).text.offset = m.Header().text.count - 1;
         },
         0,
         [](const ResourceModule& module, DamagedModule& m) {
             EXPECT_TRUE(module.GetString(m.At<LxrResString>(m.Header().strings, 0).id).IsEmpty());
             EXPECT_EQ(module.GetString(57344), u"Norvale LXR");
         }},
        {"a dialog's controls past the control section",
         [](DamagedModule& m) { m.At<LxrResDialog>(m.Header().dialogs, 0).itemCount = 0xFFFFFFFF; }, 0,
         [](const ResourceModule& module, DamagedModule& m) {
             // The dialog itself is still found, only without controls, and its neighbour keeps
             // its own.
             const std::optional<DialogTemplate> dialog =
                 module.GetDialog(m.At<LxrResDialog>(m.Header().dialogs, 0).id);
             ASSERT_TRUE(dialog.has_value());
             EXPECT_TRUE(dialog->items.empty());
             const std::optional<DialogTemplate> next =
                 module.GetDialog(m.At<LxrResDialog>(m.Header().dialogs, 1).id);
             ASSERT_TRUE(next.has_value());
             EXPECT_FALSE(next->items.empty());
         }},
        {"a picture past the byte section",
         [](DamagedModule& m) { m.At<LxrResPicture>(m.Header().icons, 0).size = m.Header().bytes.count; }, 0,
         [](const ResourceModule& module, DamagedModule& m) {
             EXPECT_TRUE(module.GetIcon(m.At<LxrResPicture>(m.Header().icons, 0).id).empty());
             // Only the first icon's size was changed, so pictures from the other table must still
             // come out.
             EXPECT_FALSE(module.GetBitmap(m.At<LxrResPicture>(m.Header().bitmaps, 0).id).empty());
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        // Made anew for each case, so that the damage of one does not carry over into the next.
        DamagedModule damaged;
        ASSERT_TRUE(damaged.Found());
        c.apply(damaged);
        // A file of its own per case: the loader knows a module it has seen
        // by its file.
        const std::string path = NativePath(folder(CString::FromUtf8("damaged" + std::to_string(++n) + ".so")));
        damaged.Save(path);
        ResourceModule module;
        EXPECT_EQ(module.Load(path), c.error);
        EXPECT_EQ(module.IsLoaded(), c.error == 0);
        if (c.check) {
            c.check(module, damaged);
        }
    }
}

TEST(CurrentResourceModule, LoadStringReadsItRawAndFilterResStringKeepsEveryText)
{
    // This module is shared by the whole process, so the test frees it at the end and does not
    // leave it loaded for others.
    ResourceModule& current = ResourceModule::Current();
    ASSERT_EQ(current.Load(kProgramModule), 0);

    CString text;
    EXPECT_TRUE(text.LoadString(57344));
    EXPECT_EQ(text, u"Norvale LXR");
    EXPECT_TRUE(text.LoadString(14501));
    EXPECT_NE(text.Find(u"%s"), -1);
    // An unknown id fails and also empties the text, which still held string 14501.
    EXPECT_FALSE(text.LoadString(65000));
    EXPECT_TRUE(text.IsEmpty());

    // Line ends, format marks, characters beyond 16 bits and the empty text must all come back
    // unchanged.
    for (const char16_t* sample : {u"", u"Norvale LXR", u"line\nnext %s %ld", u"\u00e9\U0001F600"}) {
        EXPECT_EQ(FilterResString(CString(sample)), CString(sample));
    }
    current.Free();
    EXPECT_FALSE(text.LoadString(57344));
}

}  // namespace
