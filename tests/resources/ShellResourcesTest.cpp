// The program's own resource module as the main window and the document's
// commands use it: every command of the document's table reachable from a
// menu or the tool bar, with a prompt; the chapter and help menus found by
// the captions the frame looks for; the tool bar's places and its picture
// strip; and the pictures and templates the shell loads by number.

#include "LxrTestPaths.h"
#include "document/DocCommandTable.h"
#include "platform/core/Resources.h"
#include "resources/dialogs/pictures.h"
#include "resources/dialogs/startup.h"
#include "resources/dialogs/viewnow.h"
#include "resources/menus/commands.h"
#include "resources/menus/richedit.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
#include <set>
#include <string>

namespace {

class ShellResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(ResourceModule::Current().Load(LXR_BIN_DIR "/tovres.so"), 0); }
    static ResourceModule& Module() { return ResourceModule::Current(); }
};

void CollectCommands(const std::vector<MenuTemplateItem>& items, std::set<UINT>& into)
{
    for (const MenuTemplateItem& item : items) {
        if (item.children.empty())
            into.insert(item.id);
        CollectCommands(item.children, into);
    }
}

const MenuTemplateItem* FindByText(const std::vector<MenuTemplateItem>& items, const CString& text)
{
    for (const MenuTemplateItem& item : items)
        if (item.text == text)
            return &item;
    return nullptr;
}

CString FirstLine(const CString& text)
{
    const int end = text.Find(u'\n');
    return end < 0 ? text : text.Left(end);
}

// Width and height of a PNG file.
std::pair<int, int> PngSize(std::span<const BYTE> png)
{
    if (png.size() < 24)
        return {0, 0};
    auto word = [&](std::size_t at) { return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]; };
    return {word(16), word(20)};
}

TEST_F(ShellResources, EveryDocumentCommandIsOnAMenuOrTheToolBarWithAPrompt)
{
    std::set<UINT> reachable;
    for (UINT menu : {IDR_COURSE, IDR_OUTLINE_MENU}) {
        const auto t = Module().GetMenu(menu);
        ASSERT_TRUE(t.has_value()) << menu;
        CollectCommands(t->items, reachable);
    }
    const auto bar = Module().GetToolBar(IDR_MAINFRAME);
    ASSERT_TRUE(bar.has_value());
    reachable.insert(bar->commands.begin(), bar->commands.end());
    for (const DocCommand& c : DocCommands()) {
        EXPECT_TRUE(reachable.count(c.idFirst)) << c.idFirst;
        CString prompt;
        EXPECT_TRUE(Module().FindString(c.idFirst, prompt)) << c.idFirst;
    }
    // The accelerators of both menus lead to commands that are on them.
    for (UINT table : {IDR_MAINFRAME, IDR_COURSE}) {
        const auto keys = Module().GetAccelerators(table);
        ASSERT_TRUE(keys.has_value()) << table;
        std::set<UINT> onMenu;
        CollectCommands(Module().GetMenu(table)->items, onMenu);
        for (const ACCEL& key : *keys)
            EXPECT_TRUE(onMenu.count(key.cmd)) << table << " " << key.cmd;
    }
}

TEST_F(ShellResources, ChapterAndHelpMenusCarryTheCaptionsTheFrameLooksFor)
{
    const auto course = Module().GetMenu(IDR_COURSE);
    ASSERT_TRUE(course.has_value());
    const MenuTemplateItem* chapters = FindByText(course->items, LoadResString(14565));
    ASSERT_NE(chapters, nullptr);
    CString first;
    first.Format(LoadResString(14823).GetString(), 1L);
    const auto& items = chapters->children;
    std::size_t at = 0;
    while (at < items.size() && items[at].text != first)
        ++at;
    ASSERT_LT(at, items.size());
    ASSERT_GT(at, 0u);
    EXPECT_EQ(items[at].id, static_cast<UINT>(ID_DOC_CHAPTER1));
    EXPECT_EQ(items[at - 1].text, FirstLine(LoadResString(14500)));
    const MenuTemplateItem* add = FindByText(items, LoadResString(14824));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->id, static_cast<UINT>(ID_DOC_NEW_CHAPTER));

    const MenuTemplateItem* help = FindByText(course->items, LoadResString(16027));
    ASSERT_NE(help, nullptr);
    EXPECT_NE(FindByText(help->children, FirstLine(LoadResString(14585))), nullptr);

    const auto context = Module().GetMenu(IDR_OUTLINE_MENU);
    ASSERT_TRUE(context.has_value());
    ASSERT_FALSE(context->items.empty());
    EXPECT_FALSE(context->items[0].children.empty());
}

// The access key of a caption: the character after a single '&', or 0.
char16_t AccessKey(const CString& caption)
{
    for (int i = 0; i + 1 < caption.GetLength(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return static_cast<char16_t>(std::towlower(caption[i + 1]));
        ++i;
    }
    return 0;
}

// Within one menu, or the items of one popup, a key leads to one item
// only: a key shared by two leaves the author choosing between them.
void ExpectDistinctKeys(const std::vector<MenuTemplateItem>& items, const std::string& where)
{
    std::map<char16_t, CString> seen;
    for (const MenuTemplateItem& item : items) {
        if (const char16_t key = AccessKey(item.text)) {
            const auto [at, fresh] = seen.emplace(key, item.text);
            EXPECT_TRUE(fresh) << where << ": " << item.text.ToUtf8() << " and " << at->second.ToUtf8();
        }
        if (!item.children.empty())
            ExpectDistinctKeys(item.children, where + " / " + item.text.ToUtf8());
    }
}

TEST_F(ShellResources, NoTwoItemsOfAPopupShareAnAccessKey)
{
    for (UINT id : {IDR_MAINFRAME, IDR_COURSE, IDR_OUTLINE_MENU, IDR_PICTWND_MENU, IDR_RICHEDIT_MENU}) {
        const auto menu = Module().GetMenu(id);
        ASSERT_TRUE(menu.has_value()) << id;
        // The bar's own keys: Course and Chapter both start with C, and
        // the bar takes its first letters as they are.
        for (const MenuTemplateItem& top : menu->items)
            ExpectDistinctKeys(top.children, std::to_string(id) + " " + top.text.ToUtf8());
    }
}

TEST_F(ShellResources, ToolBarPlacesAndPictureStrip)
{
    const auto bar = Module().GetToolBar(IDR_MAINFRAME);
    ASSERT_TRUE(bar.has_value());
    ASSERT_LE(bar->commands.size(), 40u);
    ASSERT_GT(bar->commands.size(), 12u);
    EXPECT_EQ(bar->commands[10], static_cast<UINT>(ID_CHAPTER_BOX));
    EXPECT_EQ(bar->commands[11], static_cast<UINT>(ID_DOC_CURRENT_CHAPTER));
    EXPECT_EQ(bar->commands[12], static_cast<UINT>(ID_DOC_INSERT_CHAPTER));
    // Seven pictures before the chapter box: the frame gives the two
    // buttons after it the eighth and the ninth.
    int before = 0;
    for (int i = 0; i < 10; ++i)
        before += bar->commands[i] != 0;
    EXPECT_EQ(before, 7);
    int buttons = 0;
    for (UINT command : bar->commands)
        buttons += command != 0;
    const auto [width, height] = PngSize(Module().GetBitmap(IDR_MAINFRAME));
    EXPECT_EQ(width, buttons * bar->buttonWidth);
    EXPECT_EQ(height, bar->buttonHeight);
}

TEST_F(ShellResources, PicturesAndTemplatesOfTheShell)
{
    for (UINT id : {25880u, static_cast<UINT>(IDB_SPLASH), 424u, 169u, 168u, 219u, 221u, 222u, 216u, 220u, 218u,
                    16249u, 16770u, 16671u, 170u}) {
        const auto [width, height] = PngSize(Module().GetBitmap(id));
        EXPECT_GT(width, 0) << id;
        EXPECT_GT(height, 0) << id;
    }
    EXPECT_FALSE(Module().GetIcon(IDR_MAINFRAME).empty());
    const struct {
        UINT dialog;
        std::vector<int> controls;
    } templates[] = {
        {IDD_VIEW_NOW, {IDC_VIEW_NOW_LABEL, IDC_VIEW_NOW_SITE, IDC_VIEW_NOW_SMALL, IDC_VIEW_NOW_CLOSE}},
        {IDD_STARTUP_DIALOG,
         {IDC_STARTUP_OPEN_RECENT, IDC_STARTUP_OPEN, IDC_STARTUP_NEW, IDC_STARTUP_CLOSE, IDC_STARTUP_RECENT,
          IDC_STARTUP_RECENT_LABEL}},
    };
    for (const auto& t : templates) {
        const auto dialog = Module().GetDialog(t.dialog);
        ASSERT_TRUE(dialog.has_value()) << t.dialog;
        for (int id : t.controls) {
            bool found = false;
            for (const DialogItemTemplate& item : dialog->items)
                found = found || item.id == id;
            EXPECT_TRUE(found) << t.dialog << " " << id;
            CString text;
            EXPECT_TRUE(Module().FindString(static_cast<UINT>(id), text) || id == IDC_VIEW_NOW_CLOSE ||
                        id == IDC_STARTUP_RECENT)
                << id;
        }
    }
}

} // namespace
