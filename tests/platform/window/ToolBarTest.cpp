// Tool-bar pictures: each is drawn pixel for pixel in the middle of its
// button, from the bar's own strip or from a list of another size, so a
// one-pixel checker survives exactly; resampling would grey it.

#include "platform/window/ImageList.h"
#include "platform/window/ToolBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr UINT kCut = 101;
constexpr UINT kCopy = 102;

// A strip of `count` pictures of w x h: picture i is a one-pixel checker of
// black and the colour (i + 1) * 60 in red, so neighbours and pictures differ.
CBitmap CheckerStrip(int w, int h, int count)
{
    CBitmap strip;
    strip.CreateBitmap(w * count, h);
    std::vector<DWORD> pixels(static_cast<std::size_t>(w * count * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w * count; ++x) {
            const DWORD red = static_cast<DWORD>((x / w + 1) * 60);
            pixels[static_cast<std::size_t>(y * w * count + x)] = (x + y) % 2 ? 0xFF000000u : 0xFF000000u | (red << 16);
        }
    strip.SetBits(pixels);
    return strip;
}

COLORREF ExpectedPixel(int picture, int x, int y) { return (x + y) % 2 ? RGB(0, 0, 0) : RGB((picture + 1) * 60, 0, 0); }

// Counts the pixels of `picture` (w x h) that differ from the checker when
// it is looked for in the middle of button `index` of the rendered bar.
int Misses(CToolBar& bar, const CBitmap& shot, int index, int picture, int w, int h)
{
    CRect r;
    bar.GetItemRect(index, &r);
    const int left = r.left + (r.Width() - w) / 2;
    const int top = r.top + (r.Height() - h) / 2;
    int misses = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (shot.GetPixel(left + x, top + y) != ExpectedPixel(picture, x, y))
                ++misses;
    return misses;
}

TEST(ToolBarTest, PicturesAreDrawnUnscaledInTheMiddleOfTheirButtons)
{
    struct Case {
        const char* name;
        CSize button;       // the bar's button size
        CSize barImage;     // the picture size the bar was told
        CSize listImage;    // the size of the pictures actually drawn
        bool ownStrip;      // the bar's own strip, or an image list set on it
    };
    const Case cases[] = {
        {"own strip of the bar's size", CSize(23, 22), CSize(16, 15), CSize(16, 15), true},
        {"own strip, odd room around", CSize(30, 27), CSize(16, 16), CSize(16, 16), true},
        {"list larger than the bar's size", CSize(31, 30), CSize(16, 15), CSize(24, 24), false},
        {"list smaller than the bar's size", CSize(23, 22), CSize(16, 15), CSize(8, 8), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CWnd parent;
        ASSERT_TRUE(parent.Create(u"Host", u"", WS_OVERLAPPED, CRect(0, 0, 300, 60), nullptr, 0));
        CToolBar bar;
        ASSERT_TRUE(bar.CreateEx(&parent, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        bar.SetSizes(c.button, c.barImage);
        const UINT ids[] = {kCut, 0, kCopy};
        bar.SetButtons(ids, 3);
        const CBitmap strip = CheckerStrip(c.listImage.cx, c.listImage.cy, 2);
        CImageList list;
        if (c.ownStrip) {
            ASSERT_TRUE(bar.SetBitmap(&strip));
        } else {
            ASSERT_TRUE(list.Create(c.listImage.cx, c.listImage.cy, ILC_COLOR32, 0, 2));
            ASSERT_EQ(list.Add(&strip, CLR_INVALID), 0);
            bar.SetImageList(&list);
        }
        bar.MoveWindow(0, 0, 300, c.button.cy + 4);
        CBitmap shot;
        ASSERT_TRUE(bar.RenderToBitmap(shot));
        EXPECT_EQ(Misses(bar, shot, 0, 0, c.listImage.cx, c.listImage.cy), 0);
        EXPECT_EQ(Misses(bar, shot, 2, 1, c.listImage.cx, c.listImage.cy), 0);
    }
}

} // namespace
