// The module built by lxrrc from tests/fixtures/resources, read back through
// the loader: what the scripts say must come out of the tables unchanged.

#include "LxrTestPaths.h"
#include "platform/core/Resources.h"
#include "platform/core/WindowStyles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

class FixtureModule : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps gtest from running the test body, so nothing below reads the
    // tables of a module that did not load. Each test gets a fixture object, and so a module, of
    // its own.
    void SetUp() override { ASSERT_EQ(module.Load(LXR_FIXTURE_MODULE), 0); }

    ResourceModule module;
};

TEST_F(FixtureModule, StringsKeepEveryCharacterAndAreFoundFromEveryScript)
{
    struct Case {
        UINT id;
        std::u16string text;
    };
    // Ids 0 and 65535 are the two ends of the 16-bit range. The text of id 9 is built with an
    // explicit length, 3 + 1 + 6 = 10 units, because a plain literal would end at the embedded
    // null and hide a text cut short there.
    const Case cases[] = {
        {0, u"id zero"},
        {3, u"last in the file, first by id"},
        {4, u"between the other file's"},
        {5, u"tab\there\nnew line"},
        {7, u"caf\u00e9A"},
        {8, u"\u00e9, \u00df and \U0001F600"},
        {9, std::u16string(u"nul\0inside", 10)},
        {20, u"quote \" and backslash \\ and \"escaped\""},
        {65535, u"highest id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        CString text;
        EXPECT_TRUE(module.FindString(c.id, text));
        EXPECT_EQ(text.str(), c.text);
    }
    // Four of these lie beside ids that exist (1 after 0, 6 between 5 and 7, 21 after 20, 65534
    // before 65535), so a lookup that settles for a neighbour fails here. 70000 does not fit in 16
    // bits.
    for (UINT missing : {1u, 6u, 21u, 65534u, 70000u}) {
        // Starting from a filled string shows that a miss empties the output instead of leaving
        // the old text in it.
        CString text = u"old";
        EXPECT_FALSE(module.FindString(missing, text)) << missing;
        EXPECT_TRUE(text.IsEmpty());
    }
}

TEST_F(FixtureModule, DialogCarriesEveryField)
{
    EXPECT_FALSE(module.GetDialog(301).has_value());
    const std::optional<DialogTemplate> dialog = module.GetDialog(300);
    ASSERT_TRUE(dialog.has_value());
    // Positions are signed: read back as an unsigned 16-bit number, -5 would be 65531.
    EXPECT_EQ(dialog->x, -5);
    EXPECT_EQ(dialog->y, 7);
    EXPECT_EQ(dialog->cx, 300);
    EXPECT_EQ(dialog->cy, 200);
    EXPECT_EQ(dialog->style, DS_MODALFRAME | WS_POPUP | WS_CAPTION | DS_SETFONT);
    EXPECT_EQ(dialog->exStyle, WS_EX_TOOLWINDOW);
    EXPECT_EQ(dialog->caption, u"Every control");
    // The id of the menu that MenuTreeComesBackWhole reads; the dialog stores the number only.
    EXPECT_EQ(dialog->menu, 310u);
    EXPECT_EQ(dialog->className, u"FixtureDialog");
    EXPECT_EQ(dialog->pointSize, 9);
    EXPECT_EQ(dialog->face, u"Fixture Sans");
    EXPECT_EQ(dialog->weight, 700);
    EXPECT_TRUE(dialog->italic);
    EXPECT_EQ(dialog->charset, 204);

    // Fatal, because the checks below index items 0 to 4.
    ASSERT_EQ(dialog->items.size(), 5u);
    const DialogItemTemplate& label = dialog->items[0];
    EXPECT_EQ(label.className, u"STATIC");
    EXPECT_EQ(label.text, u"Left");
    EXPECT_EQ(label.id, -1);
    EXPECT_EQ(label.style, WS_CHILD | WS_VISIBLE | SS_LEFT | WS_GROUP);
    EXPECT_EQ(label.x, 1);
    EXPECT_EQ(label.y, 2);
    EXPECT_EQ(label.cx, 3);
    EXPECT_EQ(label.cy, 4);

    const DialogItemTemplate& edit = dialog->items[1];
    EXPECT_EQ(edit.className, u"EDIT");
    EXPECT_TRUE(edit.text.IsEmpty());
    EXPECT_EQ(edit.id, 1001);
    EXPECT_EQ(edit.style, WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_TABSTOP);
    EXPECT_EQ(edit.exStyle, WS_EX_CLIENTEDGE);

    const DialogItemTemplate& icon = dialog->items[2];
    // A control's text can be a number instead of a string; it then comes back in textId.
    EXPECT_EQ(icon.textId, 95u);
    EXPECT_EQ(icon.style, WS_CHILD | WS_VISIBLE | SS_ICON);

    const DialogItemTemplate& tree = dialog->items[3];
    EXPECT_EQ(tree.className, u"SysTreeView32");
    EXPECT_EQ(tree.x, -1);
    EXPECT_EQ(tree.y, -2);
    EXPECT_EQ(tree.exStyle, WS_EX_STATICEDGE);

    // The same number finds the bitmap in AcceleratorsToolBarAndPictures.
    EXPECT_EQ(dialog->items[4].textId, 25838u);
    EXPECT_EQ(dialog->items[4].className, u"STATIC");
}

TEST_F(FixtureModule, MenuTreeComesBackWhole)
{
    // 300 is the id of the dialog, so finding a menu under it would mean that the kinds of
    // resource share one numbering.
    EXPECT_FALSE(module.GetMenu(300).has_value());
    const std::optional<MenuTemplate> menu = module.GetMenu(310);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 2u);
    const MenuTemplateItem& top = menu->items[0];
    EXPECT_EQ(top.text, u"&Top");
    EXPECT_EQ(top.flags, MF_POPUP);
    EXPECT_EQ(menu->items[1].text, u"&Bar item");
    EXPECT_EQ(menu->items[1].id, 40010u);
    EXPECT_TRUE(menu->items[1].children.empty());

    ASSERT_EQ(top.children.size(), 3u);
    EXPECT_EQ(top.children[0].id, 40000u);
    EXPECT_EQ(top.children[0].flags, MF_CHECKED);
    EXPECT_EQ(top.children[2].flags, MF_SEPARATOR);
    const MenuTemplateItem& deeper = top.children[1];
    EXPECT_EQ(deeper.text, u"&Deeper");
    ASSERT_EQ(deeper.children.size(), 2u);
    EXPECT_EQ(deeper.children[0].text, u"Deepest");
    EXPECT_EQ(deeper.children[0].id, 40001u);
    EXPECT_EQ(deeper.children[0].flags, MF_GRAYED | MF_MENUBREAK);
    // The flag marks a popup, not its children: an empty popup must keep MF_POPUP, or it would
    // read back as an ordinary item.
    EXPECT_EQ(deeper.children[1].flags, MF_POPUP);
    EXPECT_TRUE(deeper.children[1].children.empty());
}

TEST_F(FixtureModule, AcceleratorsToolBarAndPictures)
{
    const std::optional<std::vector<ACCEL>> accelerators = module.GetAccelerators(310);
    ASSERT_TRUE(accelerators.has_value());
    ASSERT_EQ(accelerators->size(), 2u);
    // With no FVIRTKEY in fVirt the key is a character code; 3 is what the parser makes of "^C".
    EXPECT_EQ((*accelerators)[0].key, 3);
    EXPECT_EQ((*accelerators)[0].fVirt, 0);
    EXPECT_EQ((*accelerators)[0].cmd, 40000);
    EXPECT_EQ((*accelerators)[1].key, VK_F5);
    EXPECT_EQ((*accelerators)[1].fVirt, FVIRTKEY | FSHIFT | FALT | FNOINVERT);
    EXPECT_EQ((*accelerators)[1].cmd, 40001);

    const std::optional<ToolBarTemplate> toolBar = module.GetToolBar(310);
    ASSERT_TRUE(toolBar.has_value());
    EXPECT_EQ(toolBar->buttonWidth, 16);
    EXPECT_EQ(toolBar->buttonHeight, 15);
    // A separator takes a place in the list as command 0, which keeps the buttons in the order of
    // the script.
    EXPECT_EQ(toolBar->commands, (std::vector<UINT>{40000, 0, 40001}));

    std::ifstream file(LXR_FIXTURES_DIR "/resources/pixels.png", std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A file that could not be opened reads as empty and would equal an empty span, so the
    // comparisons below would pass without a picture.
    ASSERT_FALSE(png.empty());
    const std::span<const BYTE> bitmap = module.GetBitmap(25838);
    EXPECT_EQ(std::string(bitmap.begin(), bitmap.end()), png);
    const std::span<const BYTE> icon = module.GetIcon(310);
    EXPECT_EQ(std::string(icon.begin(), icon.end()), png);
    // Bitmaps and icons are numbered separately.
    EXPECT_TRUE(module.GetBitmap(310).empty());
    EXPECT_TRUE(module.GetIcon(25838).empty());
}

}  // namespace
