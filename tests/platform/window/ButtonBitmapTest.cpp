// A push button with a picture: the picture is drawn pixel for pixel in the
// middle of the button in place of its caption, scaled down to fit a small
// button, veiled while the button is disabled, and gone again when taken
// away; a window's icon is kept on its top-level window.

#include "platform/window/Button.h"
#include "platform/window/ButtonBitmap.h"
#include "platform/window/WindowIcon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr COLORREF kPictureRed = RGB(200, 0, 0);

CBitmap Filled(int w, int h)
{
    CBitmap bitmap;
    bitmap.CreateBitmap(w, h);
    bitmap.SetBits(std::vector<DWORD>(static_cast<std::size_t>(w * h), 0xFFC80000u));
    return bitmap;
}

// Pixels of the red picture in the rendered button.
int RedPixels(CButton& button)
{
    CBitmap shot;
    EXPECT_TRUE(button.RenderToBitmap(shot));
    const CSize size = shot.GetBitmapDimension();
    int red = 0;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            red += shot.GetPixel(x, y) == kPictureRed ? 1 : 0;
    return red;
}

TEST(ButtonBitmapTest, ThePictureStandsInTheMiddleInPlaceOfTheCaption)
{
    CWnd parent;
    ASSERT_TRUE(parent.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    CButton button;
    ASSERT_TRUE(button.Create(u"Caption", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_BITMAP, CRect(0, 0, 40, 40),
                              &parent, 1));
    const CBitmap picture = Filled(16, 16);
    EXPECT_EQ(RedPixels(button), 0);
    SetButtonBitmap(button, &picture);
    EXPECT_EQ(GetButtonBitmap(button), &picture);
    EXPECT_EQ(RedPixels(button), 16 * 16);
    CBitmap shot;
    ASSERT_TRUE(button.RenderToBitmap(shot));
    EXPECT_EQ(shot.GetPixel(12, 12), kPictureRed);
    EXPECT_EQ(shot.GetPixel(27, 27), kPictureRed);
    EXPECT_NE(shot.GetPixel(28, 28), kPictureRed);

    button.EnableWindow(FALSE);
    EXPECT_EQ(RedPixels(button), 0);  // veiled
    button.EnableWindow(TRUE);
    button.MoveWindow(0, 0, 14, 14);
    const int scaled = RedPixels(button);
    EXPECT_GT(scaled, 0);
    EXPECT_LT(scaled, 16 * 16);
    SetButtonBitmap(button, nullptr);
    EXPECT_EQ(RedPixels(button), 0);
}

TEST(ButtonBitmapTest, AWindowIconIsKeptOnTheTopLevelWindow)
{
    CWnd top;
    ASSERT_TRUE(top.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 200, 100), nullptr, 0));
    CButton child;
    ASSERT_TRUE(child.Create(u"x", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 40, 20), &top, 1));
    const HICON icon = LoadStandardIcon(IDI_APPLICATION);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetWindowIcon(top), nullptr);
    SetWindowIcon(child, icon);
    EXPECT_EQ(GetWindowIcon(top), icon);
    SetWindowIcon(top, nullptr);
    EXPECT_EQ(GetWindowIcon(top), nullptr);
}

} // namespace
