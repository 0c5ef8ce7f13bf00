// The bars' background: the picture stretched over the rectangle painted,
// kept stretched between paints of one size and stretched again for
// another.

#include "app/BackgroundBitmap.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMargin = 20;

// A canvas of `width` x `height` painted white.
struct Canvas {
    Canvas(int width, int height)
    {
        bitmap.CreateBitmap(width, height, RGB(255, 255, 255));
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
    }
    CBitmap bitmap;
    CDC dc;
};

// The picture's middle columns stretched over `rect` of `canvas`, as one
// blit.
void StretchDirectly(Canvas& canvas, const CRect& rect)
{
    CBitmap picture;
    ASSERT_TRUE(picture.LoadBitmap(BackgroundBitmap::kBitmapId));
    const CSize size = picture.GetBitmapDimension();
    CDC source;
    source.CreateCompatibleDC(&canvas.dc);
    source.SelectObject(&picture);
    canvas.dc.SetStretchBltMode(COLORONCOLOR);
    canvas.dc.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &source, kMargin, 0, size.cx - 2 * kMargin,
                         size.cy, SRCCOPY);
}

int DifferentPixels(Canvas& a, Canvas& b, int width, int height)
{
    int different = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            different += a.dc.GetPixel(x, y) != b.dc.GetPixel(x, y);
    return different;
}

TEST(BackgroundBitmap, PaintsThePictureStretchedOverEachRectangleAsOneBlitWould)
{
    ASSERT_TRUE(LoadResources());
    const BackgroundBitmap background;
    ASSERT_TRUE(background.IsValid());

    // The same size twice (the second from the kept picture), then another.
    const CRect rects[] = {CRect(3, 2, 123, 30), CRect(10, 40, 130, 68), CRect(0, 70, 200, 110)};
    Canvas painted(220, 120), expected(220, 120);
    for (const CRect& rect : rects) {
        SCOPED_TRACE(rect.left);
        background.Paint(painted.dc, rect);
        StretchDirectly(expected, rect);
        EXPECT_EQ(DifferentPixels(painted, expected, 220, 120), 0);
    }
}

}  // namespace
