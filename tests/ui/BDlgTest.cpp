// The painted dialog base: the 420-pixel background rule and the colouring
// of controls by class and style.

#include "LxrTestPaths.h"
#include "UiTestSupport.h"

#include "resources/dialogs/ui.h"
#include "ui/BDlg.h"
#include "ui/DialogBrush.h"

namespace {

// Renders the dialog into a bitmap and compares single pixels with the background picture, or
// sends it the control-colour messages directly and inspects the brush and the device context that
// come back. Each test builds its dialog without a parent from a template in memory, so no dialog
// resource is needed, only the picture in the resource module. That module is shared state: the
// test that frees it has to load it again before it ends.
class BDlgTest : public ResourceModuleTest {
protected:
    static CBitmap Picture()
    {
        CBitmap picture;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(picture.LoadBitmap(IDB_DIALOG_BACKGROUND));
        return picture;
    }
};

TEST_F(BDlgTest, BackgroundIsARightFlushSquareUpTo420PixelsThenStretched)
{
    const CBitmap picture = Picture();
    ASSERT_EQ(picture.GetBitmapDimension(), CSize(420, 420));
    struct Case {
        int width, height;
        // True while at least one side is no more than 420: 600x420 still shows the square,
        // 421x421 is the first size past the limit in both directions and is stretched.
        bool square;
    } cases[] = {{420, 500, true}, {420, 300, true}, {300, 500, true}, {600, 420, true}, {421, 421, false}, {640, 480, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        BDlg dlg(0);
        ASSERT_TRUE(dlg.CreateIndirect(TemplateOfSize(100, 100), nullptr));
        // The cases are in client pixels, so the size is set after creation, whatever the
        // template's own size came to.
        SetClientSize(dlg, c.width, c.height);
        const CBitmap shown = Render(dlg);
        if (c.square) {
            // Where the picture's column 0 falls. At width 600 it is 180, leaving a strip of
            // dialog colour on the left; at width 300 it is -120, so the picture's first 120
            // columns are cut off and x = 0 shows column 120.
            const int left = c.width - 420;
            // Inside the square the picture is copied pixel for pixel.
            for (int y : {0, 200, std::min(c.height, 420) - 1})
                for (int x : {std::max(left, 0), c.width - 1, std::max(left, 0) + 150})
                    EXPECT_EQ(Hex(shown.GetPixel(x, y)), Hex(picture.GetPixel(x - left, y))) << x << "," << y;
            // Row 450 lies below the square, which ends at row 419.
            if (c.height > 420) {
                EXPECT_EQ(Hex(shown.GetPixel(c.width - 1, 450)), Hex(DIALOG_COLOR));
            }
            if (left > 0) {
                EXPECT_EQ(Hex(shown.GetPixel(0, 10)), Hex(DIALOG_COLOR));
            }
        } else {
            // Stretched, the picture's corner pixels still land in the client area's corners; the
            // pixels between depend on the scaling and are not compared.
            EXPECT_EQ(Hex(shown.GetPixel(0, 0)), Hex(picture.GetPixel(0, 0)));
            EXPECT_EQ(Hex(shown.GetPixel(c.width - 1, c.height - 1)), Hex(picture.GetPixel(419, 419)));
        }
    }
}

TEST_F(BDlgTest, WithoutThePictureTheDialogColourStays)
{
    // Freed before the dialog exists, so that its picture cannot be found. At width 300 the corner
    // pixel read below would otherwise show the picture's column 419.
    ResourceModule::Current().Free();
    BDlg dlg(0);
    ASSERT_TRUE(dlg.CreateIndirect(TemplateOfSize(100, 100), nullptr));
    SetClientSize(dlg, 300, 200);
    const CBitmap shown = Render(dlg);
    EXPECT_EQ(Hex(shown.GetPixel(299, 0)), Hex(DIALOG_COLOR));
    // Load answers 0 on success. Later tests in the same process need the module back.
    ASSERT_EQ(ResourceModule::Current().Load(LXR_BIN_DIR "/tovres.so"), 0);
}

// The brush a case expects. Default accepts either of the two system brushes, window or button
// face; the other values each stand for exactly one handle.
enum class Brush { Default, Dialog, White, Null };

TEST_F(BDlgTest, ControlsAreColouredByClassAndStyle)
{
    DialogTemplate t = TemplateOfSize(200, 150);
    t.items = {
        TemplateItem(u"STATIC", u"Label", 10, SS_LEFT, 5, 5, 50, 10),
        TemplateItem(u"STATIC", u"", 11, SS_BLACKFRAME, 5, 20, 50, 10),
        TemplateItem(u"EDIT", u"", 12, WS_BORDER, 5, 35, 50, 12),
        TemplateItem(u"EDIT", u"", 13, WS_BORDER | WS_DISABLED, 5, 50, 50, 12),
        TemplateItem(u"BUTTON", u"Check", 14, BS_AUTOCHECKBOX, 5, 65, 50, 10),
        TemplateItem(u"COMBOBOX", u"", 15, CBS_DROPDOWNLIST, 5, 80, 50, 40),
        TemplateItem(u"LISTBOX", u"", 16, 0, 60, 5, 50, 40),
        TemplateItem(u"SysTreeView32", u"", 17, 0, 60, 50, 50, 40),
        TemplateItem(u"msctls_progress32", u"", 18, 0, 60, 95, 50, 10),
    };
    BDlg dlg(0);
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    const HBRUSH windowBrush = GetSysColorBrush(COLOR_WINDOW);
    const HBRUSH faceBrush = GetSysColorBrush(COLOR_BTNFACE);
    // The message type counts as well as the control: edit 12 keeps a default brush when it asks
    // as an edit but gets the dialog brush when it asks as a static, as Windows lets read-only and
    // disabled edits do. Id 0 stands for the dialog itself.
    struct Case {
        const char* what;
        int id;
        UINT type;
        Brush brush;
        bool transparent;
        bool dialogBackground;
    } cases[] = {
        {"static text", 10, CTLCOLOR_STATIC, Brush::Null, true, true},
        {"black frame", 11, CTLCOLOR_STATIC, Brush::White, false, true},
        {"edit", 12, CTLCOLOR_EDIT, Brush::Default, false, false},
        {"disabled edit", 13, CTLCOLOR_STATIC, Brush::Dialog, false, true},
        {"read-only edit asks as a static", 12, CTLCOLOR_STATIC, Brush::Dialog, false, true},
        {"check box", 14, CTLCOLOR_STATIC, Brush::Null, true, true},
        {"check box asking as a button", 14, CTLCOLOR_BTN, Brush::Null, true, false},
        {"combo box", 15, CTLCOLOR_BTN, Brush::Default, false, false},
        {"list box", 16, CTLCOLOR_LISTBOX, Brush::Default, false, false},
        {"tree", 17, CTLCOLOR_STATIC, Brush::Dialog, false, true},
        {"other class", 18, CTLCOLOR_BTN, Brush::Dialog, true, false},
        {"the dialog itself", 0, CTLCOLOR_DLG, Brush::Dialog, true, false},
    };
    for (const Case& c : cases) {
        CWnd* control = c.id ? dlg.GetDlgItem(c.id) : &dlg;
        ASSERT_NE(control, nullptr) << c.what;
        CClientDC dc(control);
        // The WM_CTLCOLOR messages follow WM_CTLCOLORMSGBOX in the order of the CTLCOLOR_ codes,
        // so adding the code gives the message: CTLCOLOR_STATIC, 6, gives WM_CTLCOLORSTATIC.
        // WPARAM carries the address of the CDC object here, not a device context handle.
        const auto brush = reinterpret_cast<HBRUSH>(
            dlg.SendMessage(WM_CTLCOLORMSGBOX + c.type, reinterpret_cast<WPARAM>(&dc), reinterpret_cast<LPARAM>(control)));
        switch (c.brush) {
        case Brush::Default: EXPECT_TRUE(brush == windowBrush || brush == faceBrush) << c.what; break;
        case Brush::Dialog: EXPECT_EQ(brush, GetDialogBrush()) << c.what; break;
        case Brush::White: EXPECT_EQ(brush, GetStockBrush(WHITE_BRUSH)) << c.what; break;
        case Brush::Null: EXPECT_EQ(brush, GetStockBrush(NULL_BRUSH)) << c.what; break;
        }
        EXPECT_EQ(dc.GetBkMode() == TRANSPARENT, c.transparent) << c.what;
        EXPECT_EQ(dc.GetBkColor() == DIALOG_COLOR, c.dialogBackground) << c.what;
    }
}

TEST_F(BDlgTest, DisabledEditSitsOnTheDialogColourAndBlackFrameOnWhite)
{
    DialogTemplate t = TemplateOfSize(200, 100);
    t.items = {
        TemplateItem(u"EDIT", u"", 12, 0, 5, 5, 60, 14),
        TemplateItem(u"EDIT", u"", 13, WS_DISABLED, 5, 25, 60, 14),
        TemplateItem(u"STATIC", u"", 11, SS_BLACKFRAME, 5, 45, 60, 14),
    };
    BDlg dlg(0);
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    const CBitmap shown = Render(dlg);
    // Reads a pixel 4 in from the right edge at half height, clear of the frame, so it shows the
    // control's fill.
    auto inside = [&](int id) {
        const CRect r = RectInParent(*dlg.GetDlgItem(id));
        return shown.GetPixel(r.right - 4, r.CenterPoint().y);
    };
    EXPECT_EQ(Hex(inside(12)), Hex(RGB(255, 255, 255)));
    EXPECT_EQ(Hex(inside(13)), Hex(DIALOG_COLOR));
    EXPECT_EQ(Hex(inside(11)), Hex(RGB(255, 255, 255)));
}

} // namespace
