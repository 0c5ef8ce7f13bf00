/*
 * Draws small pictures in memory, has them written as web PNG or JPEG files in a test folder, and
 * checks what a reader finds in the files. Most PNG cases go through one fixture helper that
 * writes, reads back and decodes, and then look at the palette, the transparency and single
 * pixels. The palette cases follow the number of colours: a few, slightly more than 256, and far
 * more. The last cases cover failure: which result comes back, and what is left on the disk. The
 * very last one skips the file writer and hands the encoders a stream directly.
 */
#include "imaging/WebPictureWriter.h"

#include "imaging/JpegEncoder.h"
#include "imaging/PngEncoder.h"

#include "PictureFixtures.h"
#include "platform/core/FileSystem.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

PictureSurface Surface(int width, int height, const PixelFn& pixel)
{
    PictureSurface s;
    s.Create(width, height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            s.SetPixel(x, y, pixel(x, y));
        }
    }
    return s;
}

// Three colours on white: red at the top left, then green, then blue.
PictureSurface ThreeOnWhite()
{
    // Row 1 reads white, red, green, blue, blue, white, and the other three rows are white.
    // Scanned from the top left, the colours are therefore met in the order white, red, green,
    // blue, which the palette checks below rely on.
    return Surface(6, 4, [](int x, int y) {
        if (y == 1 && x >= 1 && x <= 4) {
            return x == 1 ? RGB(255, 0, 0) : x == 2 ? RGB(0, 255, 0) : RGB(0, 0, 255);
        }
        return kWhite;
    });
}

class WebPictureWriterTest : public WithTestFolder {
protected:
    // A failed write is only recorded here and the file is read all the same, so a caller must
    // assert `ok` before it indexes the palette or the rows.
    PngFile WritePng(const PictureSurface& s, COLORREF background, bool transparent)
    {
        EXPECT_EQ(WriteWebPng(s, folder(u"w.png"), background, transparent), WebPictureWrite::Written);
        return ReadPngBytes(folder.ReadFile(u"w.png"));
    }
};

COLORREF PixelOf(const PngFile& png, int x, int y)
{
    // The rows are one flat run of palette indexes, so pixel (4, 1) of a picture 6 wide is entry
    // 10. `at` throws on a short row buffer or palette instead of reading past its end.
    return png.palette.at(png.rows.at(static_cast<std::size_t>(y * png.width + x)));
}

TEST_F(WebPictureWriterTest, FewColoursWithTransparentBackground)
{
    const PngFile png = WritePng(ThreeOnWhite(), kWhite, true);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.colourType, 3);
    EXPECT_EQ(png.bitDepth, 8);
    // Four colours still give a full palette of 256 entries. The transparency list is shorter: its
    // single 0 makes index 0 fully transparent, and PNG treats entries without a value as opaque.
    ASSERT_EQ(png.palette.size(), 256u);
    EXPECT_EQ(png.palette[0], kWhite);
    ASSERT_EQ(png.transparency.size(), 1u);
    EXPECT_EQ(png.transparency[0], 0);
    EXPECT_EQ(png.rows[0], 0);
    EXPECT_EQ(PixelOf(png, 1, 1), RGB(255, 0, 0));
    EXPECT_EQ(PixelOf(png, 2, 1), RGB(0, 255, 0));
    EXPECT_EQ(PixelOf(png, 4, 1), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(png, 5, 3), kWhite);
}

TEST_F(WebPictureWriterTest, BackgroundEntryMovesToIndexZero)
{
    PictureSurface s = ThreeOnWhite();
    // Blue is now the first colour met, so by order of meeting it would take index 0 and white
    // index 1. The transparent background has to be entry 0, so the two change places, and the
    // pixel indexes must change with them or blue and white would be swapped in the picture.
    s.SetPixel(0, 0, RGB(0, 0, 255));
    const PngFile png = WritePng(s, kWhite, true);
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.palette[0], kWhite);
    EXPECT_EQ(png.palette[1], RGB(0, 0, 255));
    EXPECT_EQ(png.rows[0], 1);
    EXPECT_EQ(PixelOf(png, 0, 0), RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(png, 1, 0), kWhite);
    EXPECT_EQ(PixelOf(png, 4, 1), RGB(0, 0, 255));
}

TEST_F(WebPictureWriterTest, FewColoursOpaqueKeepTheirOrder)
{
    // Without transparency no entry has to move, and the palette keeps the order in which the
    // colours are met.
    const PngFile png = WritePng(ThreeOnWhite(), kWhite, false);
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(png.transparency.empty());
    EXPECT_EQ(png.palette[0], kWhite);
    EXPECT_EQ(png.palette[1], RGB(255, 0, 0));
    EXPECT_EQ(png.palette[2], RGB(0, 255, 0));
    EXPECT_EQ(png.palette[3], RGB(0, 0, 255));
    EXPECT_EQ(PixelOf(png, 3, 1), RGB(0, 0, 255));
}

TEST_F(WebPictureWriterTest, TransparentBackgroundAbsentFromThePicture)
{
    // Black does not occur in the picture, so no entry may be made transparent; otherwise a colour
    // that is really drawn would vanish.
    const PngFile png = WritePng(ThreeOnWhite(), RGB(0, 0, 0), true);
    ASSERT_TRUE(png.ok);
    EXPECT_TRUE(png.transparency.empty());
    EXPECT_EQ(PixelOf(png, 0, 0), kWhite);
}

TEST_F(WebPictureWriterTest, ManyColoursKeepTheMostFrequent)
{
    // 300 colours: colour 0 covers most of the picture, colours 1..299 one
    // pixel each, except colours 250..299 which appear three times.
    std::vector<COLORREF> pixels(20 * 50, RGB(0, 0, 0));
    std::size_t at = 0;
    for (int c = 1; c < 300; ++c) {
        const int times = c >= 250 ? 3 : 1;
        for (int t = 0; t < times; ++t) {
            // The second channel keeps the colours distinct once the first wraps: 255 gives (255,
            // 0, 7) and 256 gives (0, 100, 7).
            pixels[at++] = RGB(c % 256, c / 256 * 100, 7);
        }
    }
    const PictureSurface s = Surface(20, 50, [&](int x, int y) { return pixels[static_cast<std::size_t>(y * 20 + x)]; });
    const PngFile png = WritePng(s, kWhite, false);
    ASSERT_TRUE(png.ok);
    const std::set<COLORREF> kept(png.palette.begin(), png.palette.end());
    // The ground first, then the colours met three times in the order met.
    EXPECT_EQ(png.palette[0], RGB(0, 0, 0));
    EXPECT_EQ(png.palette[1], RGB(250, 0, 7));
    for (int c = 250; c < 300; ++c) {
        EXPECT_TRUE(kept.count(RGB(c % 256, c / 256 * 100, 7))) << c;
    }
    EXPECT_FALSE(kept.count(RGB(249, 0, 7)));
    // A dropped colour is drawn with its nearest kept one.
    const COLORREF dropped = PixelOf(png, 248 % 20, 248 / 20);
    EXPECT_TRUE(Near(dropped, RGB(249, 0, 7), 6)) << std::hex << dropped;
}

TEST_F(WebPictureWriterTest, VeryManyColoursUseTheFixedPalette)
{
    // Each of the 1600 pixels has its own colour, and the largest channel value is 39 * 6 = 234,
    // so nothing wraps.
    const PictureSurface s = Surface(40, 40, [](int x, int y) { return RGB(x * 6, y * 6, (x + y) * 3); });
    const PngFile png = WritePng(s, RGB(250, 250, 250), true);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.palette.size(), 256u);
    const std::set<COLORREF> kept(png.palette.begin(), png.palette.end());
    EXPECT_TRUE(kept.count(RGB(51, 102, 153)));
    EXPECT_TRUE(kept.count(RGB(255, 255, 255)));
    // The background's nearest entry is the transparent one.
    EXPECT_EQ(png.palette[0], RGB(249, 249, 249));
    ASSERT_EQ(png.transparency.size(), 1u);
    // The source pixel is (60, 60, 60); the tolerance leaves room for the step to the nearest
    // fixed entry.
    EXPECT_TRUE(Near(PixelOf(png, 10, 10), RGB(60, 60, 60), 20));
}

TEST_F(WebPictureWriterTest, JpegLeavesOutTheLastTwoColumnsAndRows)
{
    const PictureSurface s = Surface(100, 80, [](int, int) { return RGB(10, 200, 30); });
    ASSERT_EQ(WriteWebJpeg(s, folder(u"w.jpg")), WebPictureWrite::Written);
    const JpegInfo info = ReadJpegInfo(folder.ReadFile(u"w.jpg"));
    ASSERT_TRUE(info.ok);
    EXPECT_EQ(info.width, 98);
    EXPECT_EQ(info.height, 78);
    EXPECT_EQ(info.components, 3);
}

TEST_F(WebPictureWriterTest, FailuresLeaveNoFile)
{
    const PictureSurface s = ThreeOnWhite();
    // A file that cannot be opened gives a different result from a picture that cannot be encoded,
    // which the next two checks cover.
    EXPECT_EQ(WriteWebPng(s, folder(u"missing/w.png"), kWhite, true), WebPictureWrite::NotCreated);
    EXPECT_EQ(WriteWebJpeg(s, folder(u"missing/w.jpg")), WebPictureWrite::NotCreated);
    // With two columns left out, a picture 2 wide has none to encode.
    EXPECT_EQ(WriteWebJpeg(Surface(2, 9, [](int, int) { return 0u; }), folder(u"thin.jpg")), WebPictureWrite::Failed);
    EXPECT_EQ(WriteWebPng(PictureSurface(), folder(u"empty.png"), kWhite, true), WebPictureWrite::Failed);
    EXPECT_TRUE(folder.ReadFile(u"thin.jpg").empty());
    EXPECT_TRUE(folder.ReadFile(u"empty.png").empty());
}

TEST_F(WebPictureWriterTest, APictureThatDoesNotFitTheDiskLeavesTheOldOne)
{
    // The pixels vary enough that neither format fits into the 2048 bytes allowed below.
    const PictureSurface big = Surface(300, 300, [](int x, int y) { return RGB(x, y, (x * y) & 0xFF); });
    for (const bool jpeg : {false, true}) {
        SCOPED_TRACE(jpeg ? "JPEG" : "PNG");
        const CString name = jpeg ? u"w.jpg" : u"w.png";
        folder.WriteFile(name, "the old picture");
        WebPictureWrite result = WebPictureWrite::Written;
        {
            // The limit object lives only in this block, so the old picture is written before it
            // exists and the checks run after it is gone.
            const FileSizeLimit limit(2048);
            result = jpeg ? WriteWebJpeg(big, folder(name)) : WriteWebPng(big, folder(name), kWhite, false);
        }
        EXPECT_EQ(result, WebPictureWrite::Failed);
        EXPECT_EQ(folder.ReadFile(name), "the old picture");
        // Nor may a half-written file with this suffix stay beside the old picture.
        EXPECT_FALSE(PathExists(folder(name) + u".lxr-part~"));
    }
}

TEST_F(WebPictureWriterTest, WriteErrorsAreReported)
{
    // A stream that refuses every write.
    folder.WriteFile(u"ro.bin", "x");
    std::FILE* file = std::fopen(folder(u"ro.bin").ToUtf8().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    const PictureSurface s = ThreeOnWhite();
    COLORREF palette[256] = {};
    // One index for each pixel of the 6 by 4 picture.
    const std::vector<BYTE> indexes(24, 0);
    EXPECT_FALSE(WritePalettePng(file, 6, 4, palette, false, indexes));
    // The size is 4 by 2 because the caller passes it with the last two columns and rows already
    // taken off.
    EXPECT_FALSE(WriteJpeg(file, s, 4, 2, 100));
    // Both encoders use the same open stream in turn, so closing it is left to the caller.
    std::fclose(file);
}

} // namespace
