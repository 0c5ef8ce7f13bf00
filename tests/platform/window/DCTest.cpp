// Device contexts over memory bitmaps: text layout, lines and rectangles
// with their excluded edges, raster operations and stretching; a picture
// of the resources drawn into stays as it was for its next load.

#include "platform/window/DC.h"
#include "resources/resource.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

namespace {

// A white bitmap of 60 by 40 selected into a context. The context is declared after the bitmap and
// so is destroyed first, while the bitmap it draws on still exists.
class MemoryDC : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bitmap.CreateBitmap(60, 40, RGB(255, 255, 255)));
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
    }
    CBitmap bitmap;
    CDC dc;
};

TEST(ResourceBitmap, DrawingIntoALoadedPictureLeavesTheNextLoadAlone)
{
    ASSERT_TRUE(LoadResources());
    CBitmap first;
    ASSERT_TRUE(first.LoadBitmap(IDB_OUTLINE_COURSE));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&first);
    const COLORREF before = dc.GetPixel(3, 3);
    // Picks a colour that differs from the pixel already there, whatever the picture holds;
    // otherwise the checks below could not tell a changed pixel from an untouched one.
    const COLORREF mark = before == RGB(255, 0, 255) ? RGB(0, 255, 0) : RGB(255, 0, 255);
    dc.SetPixel(3, 3, mark);
    ASSERT_EQ(dc.GetPixel(3, 3), mark);

    // The second load happens while the changed first picture is still held, so the two would show
    // the same mark if they shared pixels.
    CBitmap second;
    ASSERT_TRUE(second.LoadBitmap(IDB_OUTLINE_COURSE));
    CDC other;
    other.CreateCompatibleDC(nullptr);
    other.SelectObject(&second);
    EXPECT_EQ(other.GetPixel(3, 3), before);
    EXPECT_EQ(dc.GetPixel(3, 3), mark);
}

TEST_F(MemoryDC, LineToLeavesOutItsEndPoint)
{
    CPen red(PS_SOLID, 1, RGB(255, 0, 0));
    dc.SelectObject(&red);
    dc.MoveTo(5, 5);
    // Covers x from 5 to 14. The pixel at 15 is red only because the next line starts there; that
    // line covers y from 5 to 9.
    dc.LineTo(15, 5);
    dc.LineTo(15, 10);
    EXPECT_EQ(dc.GetPixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(14, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, 5), RGB(255, 0, 0)) << "drawn by the second line";
    EXPECT_EQ(dc.GetPixel(15, 9), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(15, 10), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(15, 10));
}

TEST_F(MemoryDC, RectangleFillsAndOutlinesInsideItsRightAndBottom)
{
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush blue(RGB(0, 0, 255));
    dc.SelectObject(&black);
    dc.SelectObject(&blue);
    // Covers x from 10 to 19 and y from 10 to 15, outline included, so column 20 stays white.
    dc.Rectangle(10, 10, 20, 16);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(19, 15), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(20, 15), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(15, 12), RGB(0, 0, 255));
    CRect r(30, 30, 40, 35);
    dc.FillRect(&r, GetStockBrush(NULL_BRUSH));
    EXPECT_EQ(dc.GetPixel(32, 32), RGB(255, 255, 255)) << "the null brush paints nothing";
    // The frame lies inside the rectangle too: its last pixel is (39, 34), and the middle is left
    // as it was.
    dc.FrameRect(&r, GetStockBrush(BLACK_BRUSH));
    EXPECT_EQ(dc.GetPixel(30, 30), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(39, 34), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(35, 32), RGB(255, 255, 255));
}

TEST_F(MemoryDC, RasterOperationsCombineSourceAndDestination)
{
    CBitmap source;
    ASSERT_TRUE(source.CreateBitmap(1, 1, RGB(0xF0, 0x0F, 0xAA)));
    CDC src;
    src.CreateCompatibleDC(&dc);
    src.SelectObject(&source);
    // The operations work on each channel's bits. For SRCAND, 0xF0 and 0x3C give 0x30, 0x0F and
    // 0x3C give 0x0C, and 0xAA and 0xFF give 0xAA. One pixel is therefore enough for each row.
    struct Case {
        DWORD rop;
        COLORREF dest;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, RGB(0x12, 0x34, 0x56), RGB(0xF0, 0x0F, 0xAA)},
        {SRCAND, RGB(0x3C, 0x3C, 0xFF), RGB(0x30, 0x0C, 0xAA)},
        {SRCPAINT, RGB(0x0F, 0x00, 0x55), RGB(0xFF, 0x0F, 0xFF)},
        {SRCINVERT, RGB(0xFF, 0xFF, 0xFF), RGB(0x0F, 0xF0, 0x55)},
        {NOTSRCCOPY, RGB(0, 0, 0), RGB(0x0F, 0xF0, 0x55)},
        {BLACKNESS, RGB(9, 9, 9), RGB(0, 0, 0)},
        {WHITENESS, RGB(9, 9, 9), RGB(255, 255, 255)},
    };
    for (const Case& c : cases) {
        // The destination is set anew for each row, since the blit before has overwritten it.
        dc.SetPixel(0, 0, c.dest);
        EXPECT_TRUE(dc.BitBlt(0, 0, 1, 1, &src, 0, 0, c.rop));
        EXPECT_EQ(dc.GetPixel(0, 0), c.expected) << std::hex << c.rop;
    }
}

TEST_F(MemoryDC, StretchBltScalesTheSourceRectangle)
{
    CBitmap source;
    ASSERT_TRUE(source.CreateBitmap(4, 2, RGB(0, 0, 0)));
    source.SetPixel(2, 0, RGB(255, 0, 0));
    source.SetPixel(3, 0, RGB(255, 0, 0));
    CDC src;
    src.CreateCompatibleDC(&dc);
    src.SelectObject(&source);
    // This mode repeats or drops whole pixels without blending, so exact colours can be expected.
    dc.SetStretchBltMode(COLORONCOLOR);
    // Takes the right half of the source, 2 by 2 pixels, to 40 by 20. Each source pixel becomes 20
    // by 10, so the red top row fills y from 0 to 9 and the black row y from 10 to 19. x = 45 lies
    // outside and stays white.
    ASSERT_TRUE(dc.StretchBlt(0, 0, 40, 20, &src, 2, 0, 2, 2, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(5, 2), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(35, 8), RGB(255, 0, 0));
    EXPECT_EQ(dc.GetPixel(20, 15), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(45, 5), RGB(255, 255, 255));
}

TEST_F(MemoryDC, ABlitWithinOneBitmapReadsThePixelsAsTheyWere)
{
    for (int x = 0; x < 4; ++x)
        dc.SetPixel(x, 0, RGB(x * 60, 0, 0));
    // Source and destination overlap by two pixels. Copying from left to right in place would
    // spread pixel 0 over the row; the reds 0, 60 and 120 have to arrive at x = 1 to 3.
    ASSERT_TRUE(dc.BitBlt(1, 0, 3, 1, &dc, 0, 0, SRCCOPY));
    for (int x = 1; x < 4; ++x)
        EXPECT_EQ(dc.GetPixel(x, 0), RGB((x - 1) * 60, 0, 0)) << x;
}

TEST(DrawTextTest, WordBreakMeasuresLinesAndPrefixesUnderline)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    // Heights and widths are measured with the context's own font, so the cases hold whichever
    // font is in use.
    const int line = dc.GetTextExtent(u"X").cy;
    const int word = dc.GetTextExtent(u"caption").cx;
    struct Case {
        const char16_t* text;
        int width;
        UINT format;
        int lines;
    } cases[] = {
        {u"caption caption caption", word * 3 + 40, DT_WORDBREAK, 1},
        {u"caption caption caption", word + 4, DT_WORDBREAK, 3},
        {u"caption caption caption", word * 2 + 20, DT_WORDBREAK, 2},
        {u"caption caption caption", word + 4, DT_SINGLELINE, 1},
        {u"one\ntwo", 500, 0, 2},
        {u"one\r\ntwo\nthree", 500, DT_WORDBREAK, 3},
        {u"one\ntwo", 500, DT_SINGLELINE, 1},
        {u"captioncaptioncaption", word, DT_WORDBREAK, 1},
    };
    for (const Case& c : cases) {
        // Starts with no height, so the height checked below is what DT_CALCRECT wrote. That flag
        // measures without drawing, which is why no bitmap is needed here.
        CRect r(0, 0, c.width, 0);
        EXPECT_EQ(dc.DrawText(c.text, &r, c.format | DT_CALCRECT), line * c.lines) << c.width;
        EXPECT_EQ(r.Height(), line * c.lines);
    }
    // An ampersand marks the next letter for underlining and takes no width itself, so "&Save" is
    // as wide as "Save". DT_NOPREFIX makes it an ordinary character that adds its width.
    CRect plain(0, 0, 0, 0), prefixed(0, 0, 0, 0), literal(0, 0, 0, 0);
    dc.DrawText(u"Save", &plain, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText(u"&Save", &prefixed, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText(u"&Save", &literal, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(prefixed.Width(), plain.Width());
    EXPECT_GT(literal.Width(), plain.Width());
}

TEST(DrawTextTest, CentredTextLandsInTheMiddleOfItsRectangle)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(200, 60, RGB(255, 255, 255)));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    dc.SetBkMode(TRANSPARENT);
    CRect r(0, 0, 200, 60);
    dc.DrawText(u"IIII", &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The limits start outside the picture, so the first dark pixel replaces them all. If nothing
    // was drawn, maxX stays -1 and the assertion stops the test before the middle is worked out.
    int minX = 200, maxX = -1, minY = 60, maxY = -1;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            if (GetRValue(bitmap.GetPixel(x, y)) < 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0);
    EXPECT_NEAR((minX + maxX) / 2.0, 100, 3);
    // Text is centred by its line height, and capitals do not fill that evenly, so the dark pixels
    // may lie a little off the middle of 30.
    EXPECT_NEAR((minY + maxY) / 2.0, 30, 4);
}

} // namespace
