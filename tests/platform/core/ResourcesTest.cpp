#include "platform/core/Resources.h"

#include "LxrTestPaths.h"
#include "platform/core/FileSystem.h"
#include "platform/core/WindowStyles.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

const std::string kProgramModule = LXR_BIN_DIR "/tovres.so";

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
    ASSERT_EQ(ScanFormat(module.GetString(127), u"%d.%d.%d", &major, &minor, &patch), 3);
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
    EXPECT_EQ(menu->items[0].children.at(0).id, 57600u);

    const std::optional<std::vector<ACCEL>> accelerators = module.GetAccelerators(95);
    ASSERT_TRUE(accelerators.has_value());
    EXPECT_FALSE(accelerators->empty());

    const std::span<const BYTE> icon = module.GetIcon(95);
    ASSERT_GT(icon.size(), 8u);
    EXPECT_EQ(std::string(icon.begin() + 1, icon.begin() + 4), "PNG");
}

using ResourceModuleLoad = WithTestFolder;

TEST_F(ResourceModuleLoad, FailuresGiveTheirErrorNumber)
{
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
        ASSERT_EQ(module.Load(NativePath(folder(u"copy.so"))), 0);
        EXPECT_EQ(module.Load(NativePath(folder(c.file))), c.error);
        // A failed load leaves nothing loaded, not the module before it.
        EXPECT_FALSE(module.IsLoaded());
        EXPECT_TRUE(module.GetString(57344).IsEmpty());
        EXPECT_FALSE(module.GetDialog(100).has_value());
        EXPECT_TRUE(module.GetIcon(95).empty());
    }
}

TEST(CurrentResourceModule, LoadStringReadsItRawAndFilterResStringKeepsEveryText)
{
    ResourceModule& current = ResourceModule::Current();
    ASSERT_EQ(current.Load(kProgramModule), 0);

    CString text;
    EXPECT_TRUE(text.LoadString(57344));
    EXPECT_EQ(text, u"Norvale LXR");
    EXPECT_TRUE(text.LoadString(14501));
    EXPECT_NE(text.Find(u"%s"), -1);
    EXPECT_FALSE(text.LoadString(65000));
    EXPECT_TRUE(text.IsEmpty());

    for (const char16_t* sample : {u"", u"Norvale LXR", u"line\nnext %s %ld", u"\u00e9\U0001F600"}) {
        EXPECT_EQ(FilterResString(CString(sample)), CString(sample));
    }
    current.Free();
    EXPECT_FALSE(text.LoadString(57344));
}

}  // namespace
