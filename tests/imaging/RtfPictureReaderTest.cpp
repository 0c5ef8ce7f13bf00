/*
 * Covers the way back from an RTF pict group to a picture: ReadRtfPictureSize takes the size from
 * the control words, ReadRtfPicture extracts kind and bytes, and RenderRtfPicture draws such bytes
 * stretched over a background colour. The render tests get their bytes from Blip and not from RTF
 * text, so they don't depend on the parser.
 */
#include "imaging/RtfPictureReader.h"

#include "PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

struct RtfSizeCase {
    const char16_t* group;
    int width;
    int height;
};

class RtfPictureSizeTest : public ::testing::TestWithParam<RtfSizeCase> {};

TEST_P(RtfPictureSizeTest, AtNinetySixDpi)
{
    const RtfSizeCase& c = GetParam();
    // Odd start values show that a group without a size, as in the jpegblip row, leaves the
    // caller's numbers alone.
    int width = 11;
    int height = 22;
    ReadRtfPictureSize(c.group, 96, 96, width, height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
}

// A goal is in twips and wins over picw or pich for its own side only: 1440 * 96 / 1440 = 96.
// Without one, metafiles count in hundredths of a millimetre, 5080 * 96 / 2540 = 192, and a PNG in
// pixels. 4294967336 is 2^32 + 40, so cutting it to 32 bits would give 40 where the limit is
// expected.
INSTANTIATE_TEST_SUITE_P(
    Groups, RtfPictureSizeTest,
    ::testing::Values(RtfSizeCase{u"{\\pict\\wmetafile8\\picwgoal2880\\pichgoal1440 0100}", 192, 96},
                      RtfSizeCase{u"{\\pict\\wmetafile8\\picw5080\\pich2540 0100}", 192, 96},
                      RtfSizeCase{u"{\\pict\\wmetafile8\\picw5080\\pich2540\\picwgoal1440 0100}", 96, 96},
                      RtfSizeCase{u"{\\pict\\emfblip\\picw5080\\pich2540 0100}", 192, 96},
                      RtfSizeCase{u"{\\pict\\pngblip\\picw40\\pich30 89}", 40, 30},
                      RtfSizeCase{u"{\\pict\\pngblip\\picw40\\pich30\\picwgoal1500\\pichgoal750 89}", 100, 50},
                      RtfSizeCase{u"{\\pict\\jpegblip ffd8}", 11, 22},
                      // Numbers past an int's range give its limits.
                      RtfSizeCase{u"{\\pict\\pngblip\\picwgoal9223372036854775807\\pichgoal-9223372036854775807 89}",
                               2147483647, -2147483647 - 1},
                      RtfSizeCase{u"{\\pict\\pngblip\\picw4294967336\\pich-4294967336 89}", 2147483647, -2147483647 - 1},
                      RtfSizeCase{u"{\\pict\\wmetafile8\\picw9223372036854775807\\pich40000000000 0100}", 21474836,
                               21474836}));

TEST(RtfPictureReaderTest, DataOfEachKind)
{
    RtfPictureData p = ReadRtfPicture(u"{\\pict\\wmetafile8\\picwgoal2880\\pichgoal1440 0100ab\r\nCD09}");
    EXPECT_EQ(p.kind, RtfPictureFormat::Wmf);
    EXPECT_EQ(p.data, (std::vector<BYTE>{0x01, 0x00, 0xAB, 0xCD, 0x09}));

    // The nested groups hold characters that would pass as hex digits, so they must be skipped
    // whole, wherever they stand among the control words.
    p = ReadRtfPicture(u"{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Big Deal}}}\\picscalex100\\pngblip\\bliptag-4"
                       u"{\\*\\blipuid 0123456789abcdef}\n8950 4e47}");
    EXPECT_EQ(p.kind, RtfPictureFormat::Png);
    EXPECT_EQ(p.data, (std::vector<BYTE>{0x89, 0x50, 0x4E, 0x47}));

    p = ReadRtfPicture(u"{\\pict\\jpegblip\\picw2 ffd8ff}");
    EXPECT_EQ(p.kind, RtfPictureFormat::Jpeg);
    EXPECT_EQ(p.data, (std::vector<BYTE>{0xFF, 0xD8, 0xFF}));

    p = ReadRtfPicture(u"{\\pict\\emfblip\\picw5080 0100}");
    EXPECT_EQ(p.kind, RtfPictureFormat::Emf);
    EXPECT_EQ(p.data, (std::vector<BYTE>{0x01, 0x00}));

    // A kind the reader doesn't support gives no bytes, even with digits present.
    p = ReadRtfPicture(u"{\\pict\\dibitmap0 0102}");
    EXPECT_EQ(p.kind, RtfPictureFormat::None);
    EXPECT_TRUE(p.data.empty());
}

RtfPictureData Blip(RtfPictureFormat kind, const std::string& bytes)
{
    RtfPictureData p;
    p.kind = kind;
    p.data.assign(bytes.begin(), bytes.end());
    return p;
}

TEST(RtfPictureReaderTest, RendersStretchedOnTheBackground)
{
    PngLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.colourType = 6;
    // The left pixel is opaque red, the right one fully transparent. Stretched from 2 to 4
    // columns, each covers two, so column 1 is red and column 2 shows the background.
    layout.samples = [](int x, int) { return x == 0 ? std::vector<unsigned>{255, 0, 0, 255} : std::vector<unsigned>{0, 0, 0, 0}; };
    PictureSurface out;
    ASSERT_TRUE(RenderRtfPicture(Blip(RtfPictureFormat::Png, PngBytes(layout)), 4, 2, RGB(0, 0, 250), out));
    EXPECT_EQ(out.Width(), 4);
    EXPECT_EQ(out.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(out.GetPixel(2, 0), RGB(0, 0, 250));

    // out still holds the 4 by 2 picture, which this call has to replace. JPEG is lossy, so the
    // colour is compared with a margin.
    ASSERT_TRUE(RenderRtfPicture(Blip(RtfPictureFormat::Jpeg, JpegBytes(8, 8, false, [](int, int) { return RGB(0, 200, 0); })),
                                 3, 3, 0, out));
    EXPECT_TRUE(Near(out.GetPixel(2, 2), RGB(0, 200, 0), 6));
}

TEST(RtfPictureReaderTest, NothingToRender)
{
    PictureSurface out;
    const std::string png = RgbPngBytes(2, 2, [](int, int) { return 0u; });
    EXPECT_FALSE(RenderRtfPicture(Blip(RtfPictureFormat::Wmf, "\x01\x00"), 5, 5, 0, out));
    // A PNG signature and header chunk take 8 + 25 = 33 bytes, so 30 end inside the header.
    EXPECT_FALSE(RenderRtfPicture(Blip(RtfPictureFormat::Png, png.substr(0, 30)), 5, 5, 0, out));
    EXPECT_FALSE(RenderRtfPicture(Blip(RtfPictureFormat::Jpeg, "nope"), 5, 5, 0, out));
    EXPECT_FALSE(RenderRtfPicture(Blip(RtfPictureFormat::Png, png), 0, 5, 0, out));
    EXPECT_TRUE(out.IsEmpty());
}

} // namespace
