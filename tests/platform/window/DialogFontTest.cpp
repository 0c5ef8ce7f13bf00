// A dialog template's font: the resource files' standard 8-point "Sans" (or
// no font) is the one dialog font with its 6 x 13 base units; any other
// face or size gets a font of its own, which the controls take, and the
// dialog units follow that font.

#include "platform/window/Dialog.h"
#include "platform/window/Gdi.h"

#include <gtest/gtest.h>

namespace {

DialogTemplate WithFont(const char16_t* face, int points)
{
    DialogTemplate t;
    t.cx = 100;
    t.cy = 80;
    t.style = WS_POPUP;
    t.face = face;
    t.pointSize = points;
    DialogItemTemplate label;
    label.className = u"STATIC";
    label.text = u"Label";
    label.id = 70;
    label.style = WS_CHILD | WS_VISIBLE;
    label.x = 8;
    label.y = 16;
    label.cx = 40;
    label.cy = 8;
    t.items = {label};
    return t;
}

TEST(DialogFontTest, OnlyAFontOtherThanTheStandardOneChangesFontAndUnits)
{
    const struct {
        const char16_t* face;
        int points;
        bool own;
    } cases[] = {
        {u"", 0, false},
        {u"Sans", 8, false},
        {u"Arial", 12, true},
        {u"Sans", 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(CString(c.face).ToUtf8() + " " + std::to_string(c.points));
        const DialogTemplate t = WithFont(c.face, c.points);
        const CSize base = DialogBaseUnits(t);
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
        LOGFONT font;
        ASSERT_NE(0, dlg.GetFont()->GetLogFont(&font));
        if (c.own) {
            EXPECT_NE(GetDialogFont(), dlg.GetFont());
            EXPECT_EQ(CString(c.face), CString(font.lfFaceName));
            EXPECT_EQ(-((c.points * 96 + 36) / 72), font.lfHeight);
            // A larger font has larger units; the height is its line's.
            EXPECT_GT(base.cy, DIALOG_BASE_UNIT_Y);
        } else {
            EXPECT_EQ(GetDialogFont(), dlg.GetFont());
            EXPECT_EQ(CSize(DIALOG_BASE_UNIT_X, DIALOG_BASE_UNIT_Y), base);
        }
        EXPECT_EQ(dlg.GetFont(), dlg.GetDlgItem(70)->GetFont());
        CRect client;
        dlg.GetClientRect(&client);
        EXPECT_EQ(CRect(0, 0, (100 * base.cx + 2) / 4, (80 * base.cy + 4) / 8), client);
        CRect mapped(8, 16, 48, 24);
        dlg.MapDialogRect(&mapped);
        CRect label;
        dlg.GetDlgItem(70)->GetWindowRect(&label);
        dlg.ScreenToClient(&label);
        EXPECT_EQ(mapped, label);
        dlg.DestroyWindow();
    }
}

} // namespace
