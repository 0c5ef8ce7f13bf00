// The shared controls, rendered: text buttons wrapping long captions,
// group box caption gaps, the coloured and the vertical tab strips, the
// bitmap static and the dialog tool bar's idle updates.

#include "UiTestSupport.h"

#include "resources/dialogs/ui.h"
#include "ui/BDlg.h"
#include "ui/BitmapStatic.h"
#include "ui/ColorTabCtrl.h"
#include "ui/DialogBrush.h"
#include "ui/DlgToolBar.h"
#include "ui/GroupBox.h"
#include "ui/TextButton.h"
#include "ui/VertTabCtrl.h"

namespace {

using SharedControlsTest = ResourceModuleTest;

TEST_F(SharedControlsTest, TextButtonWrapsCaptionsTallerThanOneLineFromTheTop)
{
    DialogTemplate t = TemplateOfSize(200, 120);
    t.items = {
        TemplateItem(u"BUTTON", u"OK", 1, BS_PUSHBUTTON, 10, 10, 60, 30),
        TemplateItem(u"BUTTON", u"Remove the selected picture from the page", 2, BS_PUSHBUTTON, 10, 50, 60, 50),
    };
    BDlg dlg(0);
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    TextButton shortButton, longButton;
    ASSERT_TRUE(shortButton.Bind(1, &dlg));
    ASSERT_TRUE(longButton.Bind(2, &dlg));
    TextButton missing;
    EXPECT_FALSE(missing.Bind(3, &dlg)) << "no control 3 in the dialog";
    const CBitmap shown = Render(dlg);

    const CRect s = RectInParent(shortButton);
    const std::vector<int> shortRows = DarkRows(shown, CRect(s.left + 3, s.top + 3, s.right - 3, s.bottom - 3));
    ASSERT_FALSE(shortRows.empty());
    const int middle = (shortRows.front() + shortRows.back()) / 2;
    EXPECT_NEAR(middle, s.CenterPoint().y, 3) << "one line, centred vertically";

    const CRect l = RectInParent(longButton);
    const std::vector<int> longRows = DarkRows(shown, CRect(l.left + 3, l.top + 1, l.right - 3, l.bottom - 3));
    ASSERT_FALSE(longRows.empty());
    EXPECT_LT(longRows.front(), l.top + 6) << "wrapped text starts at the top";
    EXPECT_GT(longRows.back() - longRows.front(), 22) << "on several lines";
}

// A disabled button's caption is drawn in the disabled colour, so it no
// longer looks like one that can be pressed.
TEST_F(SharedControlsTest, ADisabledTextButtonGraysItsCaption)
{
    DialogTemplate t = TemplateOfSize(200, 60);
    t.items = {
        TemplateItem(u"BUTTON", u"Apply", 1, BS_PUSHBUTTON, 10, 10, 60, 30),
        TemplateItem(u"BUTTON", u"Close", 2, BS_PUSHBUTTON, 80, 10, 60, 30),
    };
    BDlg dlg(0);
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    TextButton enabled, disabled;
    ASSERT_TRUE(enabled.Bind(1, &dlg));
    ASSERT_TRUE(disabled.Bind(2, &dlg));
    disabled.EnableWindow(FALSE);
    const CBitmap shown = Render(dlg);
    for (const auto& [button, dark] : {std::pair<TextButton*, bool>{&enabled, true}, {&disabled, false}}) {
        const CRect r = RectInParent(*button);
        EXPECT_EQ(!DarkRows(shown, CRect(r.left + 6, r.top + 6, r.right - 6, r.bottom - 6)).empty(), dark)
            << button->GetWindowText().ToUtf8();
    }
}

// Where the top line of a group frame is drawn (true) or left open.
std::vector<bool> TopLine(const CBitmap& shown, const CRect& r, int y)
{
    std::vector<bool> line;
    for (int x = r.left; x < r.right; ++x)
        line.push_back(shown.GetPixel(x, y) == GetSysColor(COLOR_BTNSHADOW));
    return line;
}

TEST_F(SharedControlsTest, GroupBoxCaptionGapFollowsTheCaptionRules)
{
    struct Case {
        const char16_t* caption;
        DWORD align;
        bool gap;
        bool rightAligned;
    } cases[] = {
        {u"X", 0, false, false},
        {u"Options", 0, true, false},
        {u"Options", 0x200, true, true},
    };
    for (const Case& c : cases) {
        DialogTemplate t = TemplateOfSize(200, 100);
        t.items = {TemplateItem(u"BUTTON", c.caption, 5, BS_GROUPBOX | c.align, 10, 10, 150, 60)};
        CDialog dlg;
        ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
        GroupBox box;
        ASSERT_TRUE(box.SubclassDlgItem(5, &dlg));
        EXPECT_FALSE(box.IsWindowEnabled());
        const CBitmap shown = Render(dlg);
        const CRect r = RectInParent(box);
        CClientDC dc(&box);
        dc.SelectObject(dlg.GetFont());
        CString spaced;
        spaced.Format(u" %s ", c.caption);
        const int height = dc.GetTextExtent(spaced).cy;
        const int width = dc.GetTextExtent(spaced).cx;
        const int y = r.top + (c.gap ? height / 2 : 0);
        const std::vector<bool> line = TopLine(shown, r, y);
        if (!c.gap) {
            for (int x = 1; x < r.Width() - 2; ++x)
                EXPECT_TRUE(line[static_cast<std::size_t>(x)]) << "closed frame at " << x;
            continue;
        }
        const int gapLeft = c.rightAligned ? r.Width() - 12 - width : 12;
        const int gapRight = gapLeft + width;
        EXPECT_TRUE(line[static_cast<std::size_t>(gapLeft - 1)]);
        EXPECT_FALSE(line[static_cast<std::size_t>(gapLeft)]);
        EXPECT_FALSE(line[static_cast<std::size_t>(gapRight - 1)]);
        EXPECT_TRUE(line[static_cast<std::size_t>(gapRight)]);
        // The title is a heading in the text colour, not a grayed caption.
        int textPixels = 0;
        for (int x = r.left + gapLeft; x < r.left + gapRight; ++x)
            for (int yy = r.top; yy < r.top + height; ++yy)
            {
                const COLORREF pixel = shown.GetPixel(x, yy);
                textPixels += GetRValue(pixel) < 0x40 && GetGValue(pixel) < 0x40 && GetBValue(pixel) < 0x40 ? 1 : 0;
            }
        EXPECT_GT(textPixels, 0);
    }
}

TEST_F(SharedControlsTest, GroupBoxGoesUnderTheControlsInsideIt)
{
    DialogTemplate t = TemplateOfSize(200, 100);
    t.items = {
        TemplateItem(u"BUTTON", u"Frame", 5, BS_GROUPBOX, 10, 10, 150, 60),
        TemplateItem(u"BUTTON", u"Inside", 6, BS_AUTOCHECKBOX, 20, 25, 60, 10),
    };
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    EXPECT_EQ(dlg.GetWindow(GW_CHILD), dlg.GetDlgItem(5));
    GroupBox box;
    ASSERT_TRUE(box.SubclassDlgItem(5, &dlg));
    EXPECT_EQ(dlg.GetWindow(GW_CHILD), dlg.GetDlgItem(6));
    EXPECT_EQ(dlg.GetDlgItem(6)->GetWindow(GW_HWNDNEXT), &box);
}

class TabHost : public CDialog {
public:
    ColorTabCtrl colorTabs;
    VertTabCtrl vertTabs;
};

TEST_F(SharedControlsTest, ColorTabsMarkThePageHeadTabGreenAndTheSelectedCaptionBlue)
{
    TabHost dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TemplateOfSize(300, 100), nullptr));
    dlg.colorTabs.brFace.CreateSysColorBrush(COLOR_BTNFACE);
    dlg.colorTabs.brMarked.CreateSolidBrush(MARKED_TAB_COLOR);
    dlg.colorTabs.iLayout = 1;
    ASSERT_TRUE(dlg.colorTabs.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(10, 10, 400, 60), &dlg, 20));
    const CString marked = ResourceModule::Current().GetString(IDS_MARKED_TAB);
    dlg.colorTabs.InsertItem(0, u"Page One");
    dlg.colorTabs.InsertItem(1, marked);
    dlg.colorTabs.InsertItem(2, u"Page Three");
    dlg.colorTabs.SetCurSel(0);
    const CBitmap shown = Render(dlg);
    auto tabRect = [&](int i) {
        CRect r;
        dlg.colorTabs.GetItemRect(i, &r);
        r.OffsetRect(10, 10);
        return r;
    };
    const CRect markedTab = tabRect(1);
    EXPECT_EQ(Hex(shown.GetPixel(markedTab.right - 4, markedTab.bottom - 4)), Hex(MARKED_TAB_COLOR));
    const CRect plain = tabRect(2);
    EXPECT_EQ(Hex(shown.GetPixel(plain.right - 4, plain.bottom - 4)), Hex(DIALOG_COLOR));
    const CRect selected = tabRect(0);
    EXPECT_EQ(Hex(shown.GetPixel(selected.right - 4, selected.bottom - 4)), Hex(DIALOG_COLOR));
    int blue = 0;
    for (int y = selected.top; y < selected.bottom; ++y)
        for (int x = selected.left; x < selected.right; ++x) {
            const COLORREF c = shown.GetPixel(x, y);
            if (GetBValue(c) > 150 && GetRValue(c) < 120 && GetGValue(c) < 120)
                ++blue;
        }
    EXPECT_GT(blue, 10) << "the selected caption is blue";

    dlg.colorTabs.SetCurSel(1);
    const CBitmap again = Render(dlg);
    EXPECT_EQ(Hex(again.GetPixel(markedTab.right - 4, markedTab.bottom - 4)), Hex(DIALOG_COLOR)) << "selected, no longer green";
}

TEST_F(SharedControlsTest, VertTabsFillTheSelectedTabLightYellow)
{
    TabHost dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TemplateOfSize(200, 200), nullptr));
    ASSERT_TRUE(dlg.vertTabs.Create(WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE | TCS_BUTTONS | TCS_OWNERDRAWFIXED,
                                    CRect(10, 10, 90, 290), &dlg, 21));
    dlg.vertTabs.InsertItem(0, u"Rich Text");
    dlg.vertTabs.InsertItem(1, u"HTML");
    dlg.vertTabs.SetCurSel(1);
    const CBitmap shown = Render(dlg);
    CRect selected, other;
    dlg.vertTabs.GetItemRect(1, &selected);
    dlg.vertTabs.GetItemRect(0, &other);
    selected.OffsetRect(10, 10);
    other.OffsetRect(10, 10);
    EXPECT_EQ(Hex(shown.GetPixel(selected.left + 3, selected.bottom - 4)), Hex(SELECTED_TAB_COLOR));
    EXPECT_EQ(Hex(shown.GetPixel(other.left + 3, other.bottom - 4)), Hex(DIALOG_COLOR));
    EXPECT_EQ(dlg.vertTabs.iHeight, std::max(selected.bottom, other.bottom) - std::min(selected.top, other.top));
}

// Every tab of a vertical strip is as wide as the others and stays whole
// when the tabs after it are drawn, also in a strip little wider than its
// tabs; its caption keeps clear of both edges.
TEST_F(SharedControlsTest, VertTabsAreEvenAndWholeWithRoomBesideTheirCaptions)
{
    TabHost dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TemplateOfSize(200, 200), nullptr));
    ASSERT_TRUE(dlg.vertTabs.Create(WS_CHILD | WS_VISIBLE | TCS_VERTICAL | TCS_RIGHT | TCS_MULTILINE | TCS_BUTTONS | TCS_OWNERDRAWFIXED,
                                    CRect(10, 10, 40, 290), &dlg, 21));
    dlg.vertTabs.InsertItem(0, u"Rich Text");
    dlg.vertTabs.InsertItem(1, u"HTML");
    dlg.vertTabs.InsertItem(2, u"Restore");
    dlg.vertTabs.SetCurSel(1);
    const CBitmap shown = Render(dlg);
    constexpr int kEdgeAndRoom = 5;   // a two-pixel edge and three pixels of room
    CRect first;
    dlg.vertTabs.GetItemRect(0, &first);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CRect r;
        dlg.vertTabs.GetItemRect(i, &r);
        r.OffsetRect(10, 10);
        EXPECT_EQ(r.Width(), first.Width());
        const int middle = r.CenterPoint().y;
        EXPECT_NE(Hex(shown.GetPixel(r.left, middle)), Hex(DIALOG_COLOR)) << "the left edge is drawn over";
        int inkLeft = r.right, inkRight = r.left;
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x) {
                const COLORREF c = shown.GetPixel(x, y);
                if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
                    inkLeft = std::min(inkLeft, x);
                    inkRight = std::max(inkRight, x);
                }
            }
        ASSERT_LE(inkLeft, inkRight) << "no caption";
        EXPECT_GE(inkLeft - r.left, kEdgeAndRoom);
        EXPECT_GE(r.right - 1 - inkRight, kEdgeAndRoom);
    }
}

TEST_F(SharedControlsTest, BitmapStaticCopiesItsBitmapUnscaledOrNothing)
{
    DialogTemplate t = TemplateOfSize(300, 100);
    t.items = {TemplateItem(u"STATIC", u"", 30, SS_LEFT, 5, 5, 100, 20)};
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    BitmapStatic picture;
    ASSERT_TRUE(picture.SubclassDlgItem(30, &dlg));
    const CRect r = RectInParent(picture);
    const COLORREF before = Render(dlg).GetPixel(r.left + 2, r.top + 2);

    picture.iBitmapId = IDB_TOOLBAR_BACKGROUND;
    CBitmap source;
    ASSERT_TRUE(source.LoadBitmap(IDB_TOOLBAR_BACKGROUND));
    const CBitmap shown = Render(dlg);
    const CSize size = source.GetBitmapDimension();
    const int bottom = std::min<int>(r.Height(), size.cy) - 1;
    for (int y : {0, 5, bottom})
        for (int x : {0, 1, 50, static_cast<int>(r.Width()) - 1})
            EXPECT_EQ(Hex(shown.GetPixel(r.left + x, r.top + y)), Hex(source.GetPixel(x, y))) << x << "," << y;
    if (r.Height() > size.cy) {
        EXPECT_EQ(Hex(shown.GetPixel(r.left + 2, r.top + size.cy)), Hex(before)) << "below the bitmap, nothing is painted";
    }

    picture.iBitmapId = 0;
    EXPECT_EQ(Hex(Render(dlg).GetPixel(r.left + 2, r.top + 2)), Hex(before));
}

class ToolHost : public CDialog {
public:
    DlgToolBar toolBar;
    bool boldOn = false;
    void OnBold() {}
    void OnUpdateBold(CCmdUI* ui)
    {
        ui->Enable(boldOn);
        ui->SetCheck(boldOn);
    }
    void OnCut() {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ToolHost, CDialog)
    ON_COMMAND(24425, OnBold)
    ON_UPDATE_COMMAND_UI(24425, OnUpdateBold)
    ON_COMMAND(24421, OnCut)
END_MESSAGE_MAP()

TEST_F(SharedControlsTest, DlgToolBarTakesButtonStatesFromItsDialogAtIdle)
{
    ToolHost dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TemplateOfSize(300, 100), nullptr));
    ASSERT_TRUE(dlg.toolBar.CreateEx(&dlg, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    const UINT buttons[] = {24421, 0, 24425, 24426};
    dlg.toolBar.SetButtons(buttons, 4);
    dlg.ShowWindow(SW_SHOW);

    dlg.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(dlg.toolBar.IsButtonEnabled(24421)) << "handled, no update handler";
    EXPECT_FALSE(dlg.toolBar.IsButtonEnabled(24425)) << "its update handler says no";
    EXPECT_FALSE(dlg.toolBar.IsButtonEnabled(24426)) << "nobody handles it";

    dlg.boldOn = true;
    dlg.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(dlg.toolBar.IsButtonEnabled(24425));
    EXPECT_TRUE(dlg.toolBar.IsButtonChecked(24425));

    dlg.toolBar.ShowWindow(SW_HIDE);
    dlg.boldOn = false;
    dlg.SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(dlg.toolBar.IsButtonEnabled(24425)) << "a hidden bar is not updated";
}

TEST_F(SharedControlsTest, DlgToolBarPaintsTheMiddleOfItsPictureStretched)
{
    ToolHost dlg;
    ASSERT_TRUE(dlg.CreateIndirect(TemplateOfSize(300, 100), nullptr));
    ASSERT_TRUE(dlg.toolBar.CreateEx(&dlg, TBSTYLE_FLAT | TBSTYLE_TRANSPARENT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
    dlg.toolBar.MoveWindow(0, 0, 450, 32);
    CBitmap source;
    ASSERT_TRUE(source.LoadBitmap(IDB_TOOLBAR_BACKGROUND));
    const CBitmap shown = Render(dlg);
    // The picture's side edges (its first and last columns) are left out.
    EXPECT_EQ(Hex(shown.GetPixel(0, 16)), Hex(source.GetPixel(20, 16)));
    EXPECT_EQ(Hex(shown.GetPixel(449, 16)), Hex(source.GetPixel(219, 16)));
    EXPECT_EQ(Hex(shown.GetPixel(200, 0)), Hex(source.GetPixel(100, 0)));
}

} // namespace
