/*
 * Writes small pictures into a test folder, loads them through LoadPicture and compares the pixels
 * of the resulting surface, the returned PictureLoad and the recorded message boxes with expected
 * values. The fixture joins these: a test builds a layout, the encoder helpers turn it into file
 * bytes, and Load or Preview stores the file and draws it into the fixture's one surface. Pixels
 * therefore have to be read before the next load, while the box count grows until it is cleared.
 * Tables of cases cover the colour types, header sizes, broken files and owner options, and single
 * tests cover shrinking, transparency, run-length data and error texts.
 */
#include "imaging/PictureLoader.h"

#include "PictureFixtures.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace {

// Handed to the loader as the owner's background, so a pixel of this colour beside a drawn picture
// shows exactly where the picture ends.
constexpr COLORREF kFace = RGB(1, 2, 3);
// What shows through a fully transparent PNG pixel or GIF index when neither the file nor the
// owner names another colour.
constexpr COLORREF kGrey192 = RGB(192, 192, 192);

// Combines the folder, the surface and the box recorder, so that a test states only a file name,
// the bytes and the options.
class PictureLoaderTest : public WithTestFolder {
protected:
    // The bytes go through a real file because LoadPicture takes a path, and the extension in the
    // name picks the decoder. Callers must therefore choose a name that fits the bytes, unless the
    // mismatch is the point of the test.
    PictureLoad Load(const char* name, const std::string& bytes, const PictureLoadOptions& options)
    {
        folder.WriteFile(CString(name), bytes);
        return LoadPicture(folder(CString(name)), options, surface);
    }
    // The default box of 64 x 64 is larger than most pictures here, so they are drawn one to one
    // with kFace around them. Tests of shrinking pass a smaller box.
    PictureLoad Preview(const char* name, const std::string& bytes, int boxWidth = 64, int boxHeight = 64)
    {
        return Load(name, bytes, PicturePreviewOptions(RECT{0, 0, boxWidth, boxHeight}, kFace));
    }

    // Shared by every load of a test, so a check of the first picture must stand before the second
    // load.
    PictureSurface surface;
    // Records the texts in order; a test with several failing loads either counts upwards or calls
    // Clear between them.
    MessageBoxRecorder boxes;
};

// --- PNG: every colour type and bit depth comes out as RGB -------------

struct PngCase {
    // Becomes the suffix of the test's name, so it must be unique within the table and made of
    // letters, digits or underscores, as GoogleTest demands.
    const char* name;
    PngLayout layout;
    COLORREF first;  // pixel (0, 0)
    COLORREF second; // pixel (1, 0)
};

// Gives a braced list a type: a lambda without a declared return type can't return a bare list,
// and both branches of a conditional need a real expression.
std::vector<unsigned> Samples(std::initializer_list<unsigned> v)
{
    return v;
}

// Two pixels in one row are enough for a case: x == 0 gives the first expected colour and x == 1
// the second.
PngLayout Png(int colourType, int bitDepth, std::function<std::vector<unsigned>(int, int)> samples)
{
    PngLayout layout;
    layout.width = 2;
    layout.height = 1;
    layout.colourType = colourType;
    layout.bitDepth = bitDepth;
    layout.samples = std::move(samples);
    return layout;
}

// Takes the layout by value and returns it changed, so that the helpers can be nested around
// Png(). The alpha list may be shorter than the palette; in PNG the entries after its end are
// opaque.
PngLayout WithPalette(PngLayout layout, std::vector<COLORREF> palette, std::vector<BYTE> alpha = {})
{
    layout.palette = std::move(palette);
    layout.paletteAlpha = std::move(alpha);
    return layout;
}

// The sample is given at the picture's own bit depth, one value for grey and three for RGB, and
// must match a pixel exactly to make it transparent.
PngLayout WithTransparent(PngLayout layout, std::vector<unsigned> sample)
{
    layout.transparentSample = std::move(sample);
    return layout;
}

// For a palette picture the background is a single index, not a colour: {3} with kFour stands for
// RGB(9, 8, 7).
PngLayout WithBackground(PngLayout layout, std::vector<unsigned> background)
{
    layout.background = std::move(background);
    return layout;
}

// Keeps the leading share of the bytes, rounded down, to imitate a file whose end is lost. The
// part should lie between 0 and 1.
std::string Cut(const std::string& bytes, double part)
{
    return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * part));
}

// Four distinct colours, so a wrong index shows as a wrong pixel. The size is a power of 2 because
// this also serves as the global map of the GIF tests.
const std::vector<COLORREF> kFour = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(9, 8, 7)};

std::vector<PngCase> PngCases()
{
    // Low bit depths are spread over 0 to 255: a 2-bit 1 gives 1 * 255 / 3 = 85 and a 4-bit 5
    // gives 5 * 255 / 15 = 85. Of 16 bits the high byte remains, so 0x1234 becomes 0x12. Alpha 0
    // shows the grey and full alpha the pixel's own colour, but a background recorded in the file
    // replaces the grey, as the two OwnBackground cases expect.
    return {
        {"Grey1", Png(0, 1, [](int x, int) { return Samples({x == 0 ? 0u : 1u}); }), RGB(0, 0, 0), RGB(255, 255, 255)},
        {"Grey2", Png(0, 2, [](int x, int) { return Samples({x == 0 ? 1u : 2u}); }), RGB(85, 85, 85), RGB(170, 170, 170)},
        {"Grey4", Png(0, 4, [](int x, int) { return Samples({x == 0 ? 5u : 15u}); }), RGB(85, 85, 85), RGB(255, 255, 255)},
        {"Grey8", Png(0, 8, [](int x, int) { return Samples({x == 0 ? 100u : 7u}); }), RGB(100, 100, 100), RGB(7, 7, 7)},
        {"Grey16", Png(0, 16, [](int x, int) { return Samples({x == 0 ? 0x8000u : 0xFFFFu}); }), RGB(128, 128, 128),
         RGB(255, 255, 255)},
        {"GreyAlpha", Png(4, 8, [](int x, int) { return Samples({200, x == 0 ? 0u : 255u}); }), kGrey192,
         RGB(200, 200, 200)},
        {"Rgb8", Png(2, 8, [](int x, int) { return x == 0 ? Samples({10, 20, 30}) : Samples({250, 251, 252}); }), RGB(10, 20, 30),
         RGB(250, 251, 252)},
        {"Rgb16", Png(2, 16, [](int, int) { return Samples({0x1234, 0x5678, 0x9ABC}); }), RGB(0x12, 0x56, 0x9A),
         RGB(0x12, 0x56, 0x9A)},
        {"Rgba8", Png(6, 8, [](int x, int) { return Samples({10, 20, 30, x == 0 ? 0u : 255u}); }), kGrey192,
         RGB(10, 20, 30)},
        {"Rgba16", Png(6, 16, [](int x, int) { return Samples({0xFFFF, 0, 0, x == 0 ? 0u : 0xFFFFu}); }), kGrey192,
         RGB(255, 0, 0)},
        {"Palette1", WithPalette(Png(3, 1, [](int x, int) { return Samples({x == 0 ? 1u : 0u}); }), {RGB(1, 1, 1), RGB(5, 6, 7)}),
         RGB(5, 6, 7), RGB(1, 1, 1)},
        {"Palette2", WithPalette(Png(3, 2, [](int x, int) { return Samples({x == 0 ? 3u : 2u}); }), kFour), RGB(9, 8, 7),
         RGB(0, 0, 255)},
        {"Palette4", WithPalette(Png(3, 4, [](int x, int) { return Samples({x == 0 ? 1u : 0u}); }), kFour), RGB(0, 255, 0),
         RGB(255, 0, 0)},
        {"Palette8", WithPalette(Png(3, 8, [](int x, int) { return Samples({x == 0 ? 2u : 3u}); }), kFour), RGB(0, 0, 255),
         RGB(9, 8, 7)},
        {"PaletteTransparency",
         WithPalette(Png(3, 8, [](int x, int) { return Samples({x == 0 ? 0u : 1u}); }), kFour, {0, 255}), kGrey192,
         RGB(0, 255, 0)},
        {"GreyTransparency", WithTransparent(Png(0, 8, [](int x, int) { return Samples({x == 0 ? 50u : 60u}); }), {50}),
         kGrey192, RGB(60, 60, 60)},
        {"RgbTransparency",
         WithTransparent(Png(2, 8, [](int x, int) { return x == 0 ? Samples({1, 2, 3}) : Samples({4, 5, 6}); }), {1, 2, 3}),
         kGrey192, RGB(4, 5, 6)},
        {"OwnBackground",
         WithBackground(Png(6, 8, [](int x, int) { return Samples({10, 20, 30, x == 0 ? 0u : 255u}); }), {0, 128, 255}),
         RGB(0, 128, 255), RGB(10, 20, 30)},
        {"OwnBackgroundIndex",
         WithBackground(WithPalette(Png(3, 8, [](int x, int) { return Samples({x == 0 ? 0u : 1u}); }), kFour, {0}), {3}),
         RGB(9, 8, 7), RGB(0, 255, 0)},
    };
}

// The fixture already derives from a GoogleTest class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second test base.
class PngPixelsTest : public PictureLoaderTest, public ::testing::WithParamInterface<PngCase> {};

TEST_P(PngPixelsTest, DecodesToRgbOnTheBackground)
{
    const PngCase& c = GetParam();
    const PictureLoad load = Preview("p.png", PngBytes(c.layout), 4, 4);
    ASSERT_EQ(load.result, PictureLoadResult::Drawn);
    EXPECT_EQ(load.width, 2);
    EXPECT_EQ(load.height, 1);
    EXPECT_EQ(surface.GetPixel(0, 0), c.first);
    EXPECT_EQ(surface.GetPixel(1, 0), c.second);
    // The first pixels to the right of and below the 2 x 1 picture must still be background; a
    // decoder writing too wide or too many rows would colour them.
    EXPECT_EQ(surface.GetPixel(2, 0), kFace);
    EXPECT_EQ(surface.GetPixel(0, 1), kFace);
    EXPECT_EQ(boxes.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, PngPixelsTest, ::testing::ValuesIn(PngCases()),
                         [](const ::testing::TestParamInfo<PngCase>& info) { return info.param.name; });

TEST_F(PictureLoaderTest, PngHalfTransparentPixelsAreBlended)
{
    // Black at alpha 128 covers 128 / 255, about half, of the grey beneath: 192 * (1 - 0.502) is
    // about 96. The tolerance leaves room for rounding in the blend.
    PngLayout layout = Png(6, 8, [](int, int) { return Samples({0, 0, 0, 128}); });
    ASSERT_EQ(Preview("half.png", PngBytes(layout)).result, PictureLoadResult::Drawn);
    EXPECT_TRUE(Near(surface.GetPixel(0, 0), RGB(96, 96, 96), 2)) << std::hex << surface.GetPixel(0, 0);
}

TEST_F(PictureLoaderTest, InterlacedPngGivesEveryPixel)
{
    // Neither 11 nor 9 is a multiple of 8, so the interlace passes end in incomplete 8 x 8 blocks.
    // The products stay at 200 or less and every pixel has its own colour, so a pixel put in the
    // wrong place can't go unnoticed.
    PngLayout layout;
    layout.width = 11;
    layout.height = 9;
    layout.interlaced = true;
    layout.samples = [](int x, int y) { return Samples({static_cast<unsigned>(x * 20), static_cast<unsigned>(y * 25), 7}); };
    ASSERT_EQ(Preview("i.png", PngBytes(layout), 11, 9).result, PictureLoadResult::Drawn);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 11; ++x) {
            ASSERT_EQ(surface.GetPixel(x, y), RGB(x * 20, y * 25, 7)) << x << "," << y;
        }
    }
}

TEST_F(PictureLoaderTest, InterlacedPngIsSampledToo)
{
    // The 40 columns need step 4 to fit a box of 10, and the same step serves both directions: 20
    // rows become 5, so row 5 is background. Surface pixel (3, 4) comes from source pixel (12,
    // 16), whose coordinates are its colour.
    PngLayout layout;
    layout.width = 40;
    layout.height = 20;
    layout.interlaced = true;
    layout.samples = [](int x, int y) { return Samples({static_cast<unsigned>(x), static_cast<unsigned>(y), 0}); };
    ASSERT_EQ(Preview("i.png", PngBytes(layout), 10, 10).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(3, 4), RGB(12, 16, 0)); // step 4
    EXPECT_EQ(surface.GetPixel(9, 4), RGB(36, 16, 0));
    EXPECT_EQ(surface.GetPixel(0, 5), kFace);
}

TEST_F(PictureLoaderTest, PngGammaIsCorrectedOnlyWhenTheFileRecordsIt)
{
    const auto grey = [](int, int) { return Samples({128}); };
    PngLayout plain = Png(0, 8, grey);
    PngLayout linear = plain;
    // A gamma of 1.0 declares linear samples, which a screen with exponent 2.2 must brighten: (128
    // / 255) ^ (1 / 2.2) * 255 is about 186, well over the 170 asked for below.
    linear.gamma = 1.0;
    PngLayout screen = plain;
    // The reciprocal of the screen's exponent cancels the correction, so the sample comes back as
    // it was, give or take one for rounding.
    screen.gamma = 1.0 / 2.2;
    ASSERT_EQ(Preview("plain.png", PngBytes(plain)).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(128, 128, 128));
    ASSERT_EQ(Preview("linear.png", PngBytes(linear)).result, PictureLoadResult::Drawn);
    EXPECT_GT(GetRValue(surface.GetPixel(0, 0)), 170);
    ASSERT_EQ(Preview("screen.png", PngBytes(screen)).result, PictureLoadResult::Drawn);
    EXPECT_TRUE(Near(surface.GetPixel(0, 0), RGB(128, 128, 128), 1));
}

// --- shrinking ----------------------------------------------------------

TEST_F(PictureLoaderTest, ShrinkKeepsEveryThirdPixelOfAWideStrip)
{
    // 250 columns don't fit 100 at step 2, which would give 125, so the step is 3 and leaves 84
    // columns and 34 rows. The last of them, (83, 33), is source pixel (249, 99). The reported
    // width stays that of the file, not of the shrunken picture.
    const std::string png = RgbPngBytes(250, 100, [](int x, int y) { return RGB(x % 256, y, 0); });
    const PictureLoad load = Preview("strip.png", png, 100, 100);
    ASSERT_EQ(load.result, PictureLoadResult::Drawn);
    EXPECT_EQ(load.width, 250);
    EXPECT_EQ(surface.GetPixel(10, 20), RGB(30, 60, 0));
    EXPECT_EQ(surface.GetPixel(83, 33), RGB(249, 99, 0));
    EXPECT_EQ(surface.GetPixel(84, 0), kFace);
    EXPECT_EQ(surface.GetPixel(0, 34), kFace);
}

TEST_F(PictureLoaderTest, PictureWindowToleratesTwoPixelsAndClips)
{
    // The window's tolerance of 2 accepts 102 pixels in a box of 100 at step 1 and cuts off the
    // last two. The preview has no tolerance, so the same file takes step 2 and ends after 51
    // columns, where (50, 50) holds source pixel (100, 100).
    const std::string png = RgbPngBytes(102, 102, [](int x, int y) { return RGB(x, y, 1); });
    ASSERT_EQ(Load("w.png", png, PictureWindowOptions(RECT{0, 0, 100, 100}, 0, kFace)).result,
              PictureLoadResult::Drawn);
    EXPECT_EQ(surface.Width(), 100);
    EXPECT_EQ(surface.GetPixel(99, 99), RGB(99, 99, 1));
    ASSERT_EQ(Preview("p.png", png, 100, 100).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(50, 50), RGB(100, 100, 1));
    EXPECT_EQ(surface.GetPixel(51, 0), kFace);
}

TEST_F(PictureLoaderTest, PictureWindowWidensTheBoxForJpegButNotForPng)
{
    const auto red = [](int, int) { return RGB(255, 0, 0); };
    // With 0 as the second argument the window's background is white rather than kFace, which is
    // why the pixels outside the pictures are compared with 0xFFFFFF.
    const PictureLoadOptions window = PictureWindowOptions(RECT{0, 0, 100, 100}, 0, kFace);
    // At step 4 the JPEG is 102 wide, within two pixels of the box, and that is accepted; its 306
    // rows become 77, so row 77 is the first white one.
    ASSERT_EQ(Load("w.jpg", JpegBytes(408, 306, false, red), window).result, PictureLoadResult::Drawn);
    EXPECT_TRUE(Near(surface.GetPixel(99, 76), RGB(255, 0, 0), 8)); // step 4
    EXPECT_EQ(surface.GetPixel(0, 77), 0xFFFFFFu);
    // The PNG of the same size goes to step 5, as for a plain box of 100: 408 columns become 82
    // and 306 rows become 62.
    ASSERT_EQ(Load("w.png", RgbPngBytes(408, 306, red), window).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(81, 61), RGB(255, 0, 0)); // step 5
    EXPECT_EQ(surface.GetPixel(82, 0), 0xFFFFFFu);
    EXPECT_EQ(surface.GetPixel(0, 62), 0xFFFFFFu);
}

// --- JPEG ---------------------------------------------------------------

TEST_F(PictureLoaderTest, JpegColourAndGrey)
{
    // The colours change at 8, on the edge of JPEG's 8 x 8 blocks, and the checks below read near
    // the middle of each quadrant, where colour bleeding from a neighbour is least. The tolerance
    // is needed because the coding is lossy.
    const auto quadrants = [](int x, int y) {
        return x < 8 ? (y < 8 ? RGB(255, 0, 0) : RGB(0, 255, 0)) : (y < 8 ? RGB(0, 0, 255) : RGB(255, 255, 255));
    };
    const PictureLoad load = Preview("q.jpg", JpegBytes(16, 16, false, quadrants));
    ASSERT_EQ(load.result, PictureLoadResult::Drawn);
    EXPECT_EQ(load.width, 16);
    EXPECT_TRUE(Near(surface.GetPixel(3, 3), RGB(255, 0, 0), 12));
    EXPECT_TRUE(Near(surface.GetPixel(3, 12), RGB(0, 255, 0), 12));
    EXPECT_TRUE(Near(surface.GetPixel(12, 3), RGB(0, 0, 255), 12));
    EXPECT_TRUE(Near(surface.GetPixel(12, 12), RGB(255, 255, 255), 12));
    EXPECT_EQ(surface.GetPixel(16, 0), kFace);

    ASSERT_EQ(Preview("g.jpeg", JpegBytes(8, 8, true, [](int, int) { return RGB(90, 90, 90); })).result,
              PictureLoadResult::Drawn);
    const COLORREF grey = surface.GetPixel(4, 4);
    EXPECT_TRUE(Near(grey, RGB(90, 90, 90), 2));
    // The level itself may be off by a little, but a picture with one component must give three
    // equal ones, so these comparisons are exact.
    EXPECT_EQ(GetRValue(grey), GetGValue(grey));
    EXPECT_EQ(GetRValue(grey), GetBValue(grey));
}

TEST_F(PictureLoaderTest, ShrunkJpegKeepsItsProportions)
{
    // 400 x 300 at step 4 is 100 x 75: the width fills the box and row 75 is left as background,
    // instead of the picture being stretched to a square.
    const PictureLoad load = Preview("big.jpg", JpegBytes(400, 300, false, [](int, int) { return RGB(0, 0, 200); }), 100, 100);
    ASSERT_EQ(load.result, PictureLoadResult::Drawn);
    EXPECT_TRUE(Near(surface.GetPixel(99, 74), RGB(0, 0, 200), 8));
    EXPECT_EQ(surface.GetPixel(0, 75), kFace);
}

// --- GIF ----------------------------------------------------------------

GifImage Image(int left, int top, int width, int height, std::vector<BYTE> indexes, bool interlaced = false)
{
    GifImage image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    // Needs width * height entries in the order they are seen, for an interlaced image too; the
    // encoder puts the rows into their stored order.
    image.indexes = std::move(indexes);
    image.interlaced = interlaced;
    return image;
}

// Relies on a new GifRecord being an image by default.
GifRecord ImageRecord(GifImage image)
{
    GifRecord r;
    r.image = std::move(image);
    return r;
}

// Its place in the records matters: a transparency block has to be added before the image it
// applies to.
GifRecord Extension(int code, std::vector<std::string> blocks)
{
    GifRecord r;
    r.isImage = false;
    r.extensionCode = code;
    r.blocks = std::move(blocks);
    return r;
}

// Every screen gets kFour as its global map, so the background and the image indexes must lie
// between 0 and 3.
GifLayout Screen(int width, int height, int background = 0)
{
    GifLayout layout;
    layout.width = width;
    layout.height = height;
    layout.background = background;
    layout.globalMap = kFour;
    return layout;
}

TEST_F(PictureLoaderTest, GifImageOnItsBackgroundIndex)
{
    // The image covers just (1, 1) and (2, 1) of a 4 x 3 screen. The rest must show index 3 of the
    // global map, RGB(9, 8, 7), and the owner's colour starts only at column 4, outside the
    // screen.
    GifLayout layout = Screen(4, 3, 3);
    layout.records.push_back(ImageRecord(Image(1, 1, 2, 1, {0, 2})));
    const PictureLoad load = Preview("a.gif", GifBytes(layout));
    ASSERT_EQ(load.result, PictureLoadResult::Drawn);
    EXPECT_EQ(load.width, 4);
    EXPECT_EQ(load.height, 3);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(9, 8, 7));
    EXPECT_EQ(surface.GetPixel(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(surface.GetPixel(2, 1), RGB(0, 0, 255));
    EXPECT_EQ(surface.GetPixel(3, 2), RGB(9, 8, 7));
    EXPECT_EQ(surface.GetPixel(4, 0), kFace);
}

TEST_F(PictureLoaderTest, InterlacedGifRowsLandInPlace)
{
    // Ten rows reach all four passes of GIF interlacing: rows 0 and 8, then 4, then 2 and 6, then
    // the odd ones. The second stored row is thus row 8, with index 0; left unsorted it would land
    // in row 1, where index 1 is expected.
    std::vector<BYTE> indexes;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 2; ++x) {
            indexes.push_back(static_cast<BYTE>(y % 4));
        }
    }
    GifLayout layout = Screen(2, 10);
    layout.records.push_back(ImageRecord(Image(0, 0, 2, 10, indexes, true)));
    ASSERT_EQ(Preview("i.gif", GifBytes(layout)).result, PictureLoadResult::Drawn);
    for (int y = 0; y < 10; ++y) {
        EXPECT_EQ(surface.GetPixel(1, y), kFour[static_cast<std::size_t>(y % 4)]) << y;
    }
}

TEST_F(PictureLoaderTest, GifColoursComeFromTheLastImagesOwnMap)
{
    GifLayout layout = Screen(2, 1);
    layout.records.push_back(ImageRecord(Image(0, 0, 1, 1, {1})));
    GifImage second = Image(1, 0, 1, 1, {0});
    // The surface ends up with one map for all images. The first image's index 1 would be green in
    // the global map, but is looked up here and comes out as RGB(21, 22, 23).
    second.localMap = {RGB(11, 12, 13), RGB(21, 22, 23)};
    layout.records.push_back(ImageRecord(second));
    ASSERT_EQ(Preview("m.gif", GifBytes(layout)).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(21, 22, 23));
    EXPECT_EQ(surface.GetPixel(1, 0), RGB(11, 12, 13));
}

TEST_F(PictureLoaderTest, GifTransparentIndexShowsTheOwnersColour)
{
    GifLayout layout = Screen(2, 1);
    layout.records.push_back(Extension(0xF9, {TransparentBlock(1)}));
    layout.records.push_back(ImageRecord(Image(0, 0, 2, 1, {1, 0})));
    const std::string gif = GifBytes(layout);
    ASSERT_EQ(Preview("t.gif", gif).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 0), kGrey192);
    EXPECT_EQ(surface.GetPixel(1, 0), RGB(255, 0, 0));
    // The same bytes with another owner: rich text names its own colour, the second argument, for
    // the transparent index, and it replaces the grey.
    ASSERT_EQ(Load("t.gif", gif, RichTextPictureOptions(RGB(50, 50, 50), RGB(7, 7, 7))).result,
              PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(7, 7, 7));
}

TEST_F(PictureLoaderTest, GifTransparencyFollowsTheLastExtensionOfAnyKind)
{
    GifLayout layout = Screen(2, 1);
    layout.records.push_back(Extension(0xF9, {TransparentBlock(1)}));
    // The first data byte of the last extension is read as if it were the flags of a graphic
    // control block, where bit 0 switches transparency on. 'h' is 0x68, so the comment block
    // switches it off again and index 1 is drawn in its own green.
    layout.records.push_back(Extension(0xFE, {"hello"})); // 'h' has bit 0 clear
    layout.records.push_back(ImageRecord(Image(0, 0, 2, 1, {1, 0})));
    ASSERT_EQ(Preview("c.gif", GifBytes(layout)).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(0, 255, 0));
}

TEST_F(PictureLoaderTest, GifOutsideItsScreenIsRefused)
{
    GifLayout layout = Screen(4, 4);
    layout.records.push_back(ImageRecord(Image(2, 0, 2, 2, {0, 0, 0, 0})));
    std::string gif = GifBytes(layout);
    // Byte 6 is the low byte of the screen width, just after the six-byte signature. The image
    // covers columns 2 and 3, so with a width of 3 its right column lies outside.
    gif[6] = 3; // the logical screen shrinks to 3 pixels wide
    const PictureLoad load = Preview("o.gif", gif);
    EXPECT_EQ(load.result, PictureLoadResult::Nothing);
    EXPECT_EQ(load.error.failure, PictureFailure::GifNotConfined);
    EXPECT_TRUE(surface.IsEmpty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, u"GIF Image is not confined to screen dimension, aborted");
}

TEST_F(PictureLoaderTest, CutShortInterlacedGifNamesTheRow)
{
    // Noise, so that the picture data spans many blocks.
    std::vector<BYTE> indexes(64 * 64);
    // A fixed seed makes the same file on every run. Unsigned arithmetic wraps around by
    // definition, and the index is taken from the higher bits because the lowest ones of such a
    // generator repeat quickly.
    unsigned seed = 12345;
    for (BYTE& index : indexes) {
        seed = seed * 1103515245 + 12345;
        index = static_cast<BYTE>((seed >> 16) % 4);
    }
    GifLayout layout = Screen(64, 64);
    layout.records.push_back(ImageRecord(Image(0, 0, 64, 64, indexes, true)));
    const std::string gif = GifBytes(layout);
    // The cut falls inside the picture data, after some rows have been read, so the failure comes
    // from reading a line and not from the header.
    const PictureLoad load = Preview("cut.gif", Cut(gif, 0.6));
    EXPECT_EQ(load.result, PictureLoadResult::Nothing);
    EXPECT_EQ(load.error.failure, PictureFailure::GifLine);
    ASSERT_EQ(boxes.Count(), 1);
    CString expected;
    // The row and count depend on how the encoder packed the data, so the text is built from the
    // returned error: box and result must agree, whatever the numbers are.
    expected.Format(u"Error at DGifGetLine j2=%ld, Col=%ld, count=%ld", load.error.row, 0L, load.error.count);
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_GT(load.error.count, 0);
}

// --- BMP: every header size ----------------------------------------------

struct BmpCase {
    // 12 is the old core header, 40 the common info header, 52 and 56 add colour masks, and 108
    // and 124 are versions 4 and 5. The colour table starts after the header, so a wrongly assumed
    // size would shift every colour.
    int headerSize;
    int bitCount;
};

class BmpHeaderTest : public PictureLoaderTest, public ::testing::WithParamInterface<BmpCase> {};

TEST_P(BmpHeaderTest, PalettePicturesOfEveryHeaderSize)
{
    const BmpCase& c = GetParam();
    BmpLayout layout;
    layout.headerSize = c.headerSize;
    // Five pixels don't fill a multiple of four bytes at 1, 4 or 8 bits, so each stored row is
    // padded and the reader has to skip the padding.
    layout.width = 5;
    layout.height = 3;
    layout.bitCount = c.bitCount;
    layout.palette = c.bitCount == 1 ? std::vector<COLORREF>{RGB(10, 0, 0), RGB(0, 20, 0)} : kFour;
    // Tests a short table where the header can announce one. The 12-byte header has no field for
    // the number of colours, so there, as in the 4-bit cases that leave the field 0, the table
    // must be full: 16 or 256 entries, filled up with black.
    if (c.bitCount == 8 && c.headerSize >= 40) {
        layout.coloursUsed = 4;
    } else if (c.bitCount > 1) {
        layout.palette.resize(static_cast<std::size_t>(1) << c.bitCount);
    }
    // Keeps the indexes within the entries that have a colour of their own; the filled-up ones are
    // not used.
    const int colours = c.bitCount == 1 ? 2 : 4;
    layout.pixel = [colours](int x, int y) { return static_cast<DWORD>((x + y) % colours); };
    const PictureLoad load = Preview("b.bmp", BmpBytes(layout));
    ASSERT_EQ(load.result, PictureLoadResult::Drawn) << static_cast<int>(load.error.failure);
    EXPECT_EQ(load.width, 5);
    EXPECT_EQ(load.height, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(surface.GetPixel(x, y), layout.palette[static_cast<std::size_t>((x + y) % colours)]) << x << "," << y;
        }
    }
    EXPECT_EQ(surface.GetPixel(5, 0), kFace);
}

INSTANTIATE_TEST_SUITE_P(HeaderSizes, BmpHeaderTest,
                         ::testing::Values(BmpCase{12, 1}, BmpCase{12, 4}, BmpCase{12, 8}, BmpCase{40, 1},
                                           BmpCase{40, 4}, BmpCase{40, 8}, BmpCase{52, 8}, BmpCase{56, 4},
                                           BmpCase{108, 8}, BmpCase{124, 1}, BmpCase{124, 8}),
                         [](const ::testing::TestParamInfo<BmpCase>& info) {
                             return "Header" + std::to_string(info.param.headerSize) + "Bits" +
                                    std::to_string(info.param.bitCount);
                         });

struct TrueColourCase {
    const char* name;
    int headerSize;
    int bitCount;
    DWORD compression;
    // Take effect only with compression 3, bit fields; the other cases leave them zero.
    DWORD masks[3];
    // In the form the fixture expects for the depth: a colour for 24 bits, the packed value for 16
    // and 32.
    DWORD stored; // the stored pixel
    COLORREF expected;
};

class BmpTrueColourTest : public PictureLoaderTest, public ::testing::WithParamInterface<TrueColourCase> {};

TEST_P(BmpTrueColourTest, DrawnOnlyWithAColourTable)
{
    const TrueColourCase& c = GetParam();
    BmpLayout layout;
    layout.headerSize = c.headerSize;
    layout.width = 3;
    layout.height = 2;
    layout.bitCount = c.bitCount;
    layout.compression = c.compression;
    // An array can't be assigned as a whole, hence the copy.
    std::copy(std::begin(c.masks), std::end(c.masks), layout.masks);
    layout.pixel = [&c](int, int) { return c.stored; };
    // The pixels hold their colours themselves and don't refer to the table, but the loader draws
    // the picture only if there is one. Its single black entry differs from every expected colour,
    // so a lookup by mistake would show.
    layout.coloursUsed = 1;
    layout.palette = {RGB(0, 0, 0)};
    ASSERT_EQ(Preview("t.bmp", BmpBytes(layout)).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(2, 1), c.expected);

    // Only the table is taken away, so the refusal can have no other cause. It happens without a
    // message box.
    layout.coloursUsed = 0;
    layout.palette.clear();
    const PictureLoad load = Preview("n.bmp", BmpBytes(layout));
    EXPECT_EQ(load.result, PictureLoadResult::Nothing);
    EXPECT_EQ(load.error.failure, PictureFailure::DibNoPalette);
    EXPECT_EQ(boxes.Count(), 0);
}

// In Rgb555 the 31 in bits 10 to 14 is full red and the 31 in the low bits full blue, giving
// RGB(255, 0, 255). Fields32V4 uses masks in an unusual order: red is taken from the second lowest
// byte of 0x33221100, giving 0x11, green from the next, 0x22, and blue from the highest, 0x33,
// which fails if the masks are ignored.
INSTANTIATE_TEST_SUITE_P(
    Depths, BmpTrueColourTest,
    ::testing::Values(TrueColourCase{"Rgb24", 40, 24, 0, {}, RGB(10, 20, 30), RGB(10, 20, 30)},
                      TrueColourCase{"Rgb24V5", 124, 24, 0, {}, RGB(10, 20, 30), RGB(10, 20, 30)},
                      TrueColourCase{"Rgb555", 40, 16, 0, {}, (31u << 10) | (0u << 5) | 31u, RGB(255, 0, 255)},
                      TrueColourCase{"Fields565", 40, 16, 3, {0xF800, 0x07E0, 0x001F}, 0x07E0, RGB(0, 255, 0)},
                      TrueColourCase{"Fields565V3", 56, 16, 3, {0xF800, 0x07E0, 0x001F}, 0xF800, RGB(255, 0, 0)},
                      TrueColourCase{"Rgb32", 40, 32, 0, {}, 0x00112233, RGB(0x11, 0x22, 0x33)},
                      TrueColourCase{"Fields32V4", 108, 32, 3, {0x0000FF00, 0x00FF0000, 0xFF000000}, 0x33221100,
                                     RGB(0x11, 0x22, 0x33)}),
    [](const ::testing::TestParamInfo<TrueColourCase>& info) { return info.param.name; });

TEST_F(PictureLoaderTest, RunLengthBitmaps)
{
    // 4 x 2: the bottom row "1 2 3 1" as a padded literal and a run, the top
    // row as one run.
    BmpLayout rle8;
    rle8.width = 4;
    rle8.height = 2;
    rle8.bitCount = 8;
    rle8.compression = 1;
    rle8.coloursUsed = 4;
    rle8.palette = kFour;
    // The length is passed because the data begins with a zero byte, where a plain C string would
    // end. The literal has three indexes, an odd number, so one more byte pads it to an even
    // length.
    rle8.bits = std::string("\x00\x03\x01\x02\x03\x00\x01\x01\x00\x00\x04\x00\x00\x01", 14);
    ASSERT_EQ(Preview("r8.bmp", BmpBytes(rle8)).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 1), kFour[1]);
    EXPECT_EQ(surface.GetPixel(1, 1), kFour[2]);
    EXPECT_EQ(surface.GetPixel(2, 1), kFour[3]);
    EXPECT_EQ(surface.GetPixel(3, 1), kFour[1]);
    EXPECT_EQ(surface.GetPixel(3, 0), kFour[0]);

    BmpLayout rle4 = rle8;
    rle4.bitCount = 4;
    rle4.compression = 2;
    // Zero colours used means a full table, so the four colours are filled up to the 16 of a 4-bit
    // picture.
    rle4.coloursUsed = 0;
    rle4.palette.resize(16);
    // The bottom row: a run of 1, 2, 1 and a literal 3; the top row is
    // never written and keeps index 0.
    rle4.bits = std::string("\x03\x12\x00\x03\x30\x00\x00\x01", 8);
    ASSERT_EQ(Preview("r4.bmp", BmpBytes(rle4)).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 1), kFour[1]);
    EXPECT_EQ(surface.GetPixel(1, 1), kFour[2]);
    EXPECT_EQ(surface.GetPixel(2, 1), kFour[1]);
    EXPECT_EQ(surface.GetPixel(3, 1), kFour[3]);
    EXPECT_EQ(surface.GetPixel(0, 0), kFour[0]);

    BmpLayout noEnd = rle8;
    // A run of two pixels and then nothing: data that stops without the end-of-bitmap code counts
    // as unreadable, although its one code is valid.
    noEnd.bits = std::string("\x02\x01", 2);
    const PictureLoad load = Preview("cut.bmp", BmpBytes(noEnd));
    EXPECT_EQ(load.result, PictureLoadResult::Nothing);
    EXPECT_EQ(load.error.failure, PictureFailure::Unreadable);
}

TEST_F(PictureLoaderTest, BitmapLargerThanTheBoxIsStretchedOverIt)
{
    BmpLayout layout;
    layout.width = 8;
    layout.height = 2;
    layout.bitCount = 8;
    layout.coloursUsed = 4;
    layout.palette = kFour;
    // Neighbouring columns share an index in pairs, so halving the width gives the same colours
    // whichever of the two pixels is kept. The two rows are doubled to four, so unlike the other
    // formats a bitmap doesn't keep its proportions.
    layout.pixel = [](int x, int y) { return static_cast<DWORD>((x / 2 + y) % 4); };
    ASSERT_EQ(Preview("s.bmp", BmpBytes(layout), 4, 4).result, PictureLoadResult::Drawn);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(surface.GetPixel(x, y), kFour[static_cast<std::size_t>((x + y / 2) % 4)]) << x << "," << y;
        }
    }
}

TEST_F(PictureLoaderTest, TopDownBitmapIsRefusedWithTheOwnersMessage)
{
    BmpLayout layout;
    layout.width = 2;
    // The negative height marks rows stored from the top. The preview and the picture window both
    // refuse that, each with its own text.
    layout.height = -2;
    layout.bitCount = 8;
    layout.coloursUsed = 4;
    layout.palette = kFour;
    layout.pixel = [](int, int) { return 0u; };
    const PictureLoad load = Preview("td.bmp", BmpBytes(layout));
    EXPECT_EQ(load.result, PictureLoadResult::Nothing);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text, u" DIB too big ");
    EXPECT_EQ(boxes[0].type, MB_OK | MB_ICONINFORMATION);
    // The result is not looked at; this call only adds the second box, read below as boxes[1].
    Load("td.bmp", BmpBytes(layout), PictureWindowOptions(RECT{0, 0, 9, 9}, 0, kFace));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes[1].text, u"Unable to open bitmap - error 1");
}

// --- what is not decoded -------------------------------------------------

TEST_F(PictureLoaderTest, ExtensionDecidesAndIsComparedInLowerCase)
{
    const std::string png = RgbPngBytes(1, 1, [](int, int) { return RGB(4, 5, 6); });
    EXPECT_EQ(Preview("UPPER.PNG", png).result, PictureLoadResult::Drawn);
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(4, 5, 6));

    // The bytes are a valid PNG, yet the extension is unknown, so nothing is decoded. The preview
    // still gets a surface of the box's size filled with its background.
    PictureLoad load = Preview("notes.txt", png, 3, 2);
    EXPECT_EQ(load.result, PictureLoadResult::Background);
    EXPECT_EQ(surface.Width(), 3);
    EXPECT_EQ(surface.GetPixel(0, 0), kFace);

    // The content "x" is no metafile: the answer comes from the extension alone, and drawing is
    // left to the caller.
    EXPECT_EQ(Preview("clip.wmf", "x").result, PictureLoadResult::Metafile);
    EXPECT_EQ(Preview("clip.emf", "x").result, PictureLoadResult::Metafile);
    EXPECT_EQ(LoadPicture(CString(), PicturePreviewOptions(RECT{0, 0, 5, 5}, kFace), surface).result,
              PictureLoadResult::Nothing);

    // Rich text gets Nothing for files where the preview gets Metafile or Background, and no
    // message either.
    const PictureLoadOptions rich = RichTextPictureOptions(RGB(1, 1, 1), RGB(2, 2, 2));
    EXPECT_EQ(Load("clip.emf", "x", rich).result, PictureLoadResult::Nothing);
    EXPECT_EQ(Load("notes.txt", png, rich).result, PictureLoadResult::Nothing);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PictureLoaderTest, BackslashesAreTakenAsSeparators)
{
    folder.WriteFile(u"sub/p.png", RgbPngBytes(1, 1, [](int, int) { return RGB(4, 5, 6); }));
    CString path = folder(u"sub/p.png");
    // Replaces the separators of the whole path, including those of the test folder, so the file
    // is found only if the loader converts them back.
    path.Replace(u'/', u'\\');
    EXPECT_EQ(LoadPicture(path, PicturePreviewOptions(RECT{0, 0, 5, 5}, kFace), surface).result,
              PictureLoadResult::Drawn);
}

// --- broken files never end the process ----------------------------------

struct BrokenCase {
    const char* name;
    // Just the extension matters, as it picks the decoder that gets the bytes.
    const char* file;
    // A function, so that the bytes are made when the case runs and not while the table is being
    // built.
    std::function<std::string()> bytes;
    PictureFailure failure;
};

// Turns over four bits of one byte, so the byte is certain to change. The position must lie inside
// the string.
std::string Flip(std::string bytes, std::size_t at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

// The colours vary from pixel to pixel to keep the compressed data long, so that there is
// something to lose when the file is cut.
std::string NoisyJpeg()
{
    return JpegBytes(64, 64, false, [](int x, int y) { return RGB(x * 4, y * 4, (x * y) % 256); });
}

std::string NoisyPng()
{
    return RgbPngBytes(64, 64, [](int x, int y) { return RGB(x * 3, (x * y) % 256, y); });
}

std::string Bmp24()
{
    BmpLayout layout;
    layout.width = 8;
    layout.height = 8;
    // Without this one table entry the loader would report DibNoPalette, and the case would no
    // longer test the missing pixels. Headers and table take 14 + 40 + 4 = 58 bytes and the pixels
    // 8 * 24 = 192, so a cut at 0.7 of 250 ends within the pixels.
    layout.coloursUsed = 1;
    layout.palette = {0};
    layout.pixel = [](int x, int y) { return static_cast<DWORD>(RGB(x, y, 0)); };
    return BmpBytes(layout);
}

std::vector<BrokenCase> BrokenCases()
{
    // Each decoder gets a file cut short and one of a foreign format. PngMissingEnd loses 12
    // bytes, the length, type and checksum of the empty closing chunk, so all pixels are present
    // and the file is still refused. A foreign file is Unreadable for the others but OpenFailed
    // for GIF.
    return {
        {"JpegCutShort", "a.jpg", [] { return Cut(NoisyJpeg(), 0.6); }, PictureFailure::Unreadable},
        {"JpegHeaderOnly", "a.jpg", [] { return Cut(NoisyJpeg(), 0.05); }, PictureFailure::Unreadable},
        {"JpegNotAJpeg", "a.jpg", [] { return std::string("GIF89a but not really"); }, PictureFailure::Unreadable},
        {"JpegEmpty", "a.jpg", [] { return std::string(); }, PictureFailure::Unreadable},
        {"PngCutShort", "a.png", [] { return Cut(NoisyPng(), 0.5); }, PictureFailure::Unreadable},
        {"PngBadChecksum", "a.png", [] { return Flip(NoisyPng(), 60); }, PictureFailure::Unreadable},
        {"PngWithoutSignature", "a.png", [] { return NoisyJpeg(); }, PictureFailure::Unreadable},
        {"PngMissingEnd", "a.png", [] { const std::string p = NoisyPng(); return p.substr(0, p.size() - 12); },
         PictureFailure::Unreadable},
        {"GifNotAGif", "a.gif", [] { return NoisyPng(); }, PictureFailure::OpenFailed},
        {"GifWithoutEnd", "a.gif",
         [] {
             GifLayout layout = Screen(2, 1);
             layout.records.push_back(ImageRecord(Image(0, 0, 2, 1, {0, 1})));
             const std::string g = GifBytes(layout);
             // Drops the single trailer byte. The image itself is complete, and the failure comes
             // from looking for the next record.
             return g.substr(0, g.size() - 1);
         },
         PictureFailure::GifRecordType},
        {"BmpCutShort", "a.bmp", [] { return Cut(Bmp24(), 0.7); }, PictureFailure::Unreadable},
        {"BmpHeaderOnly", "a.bmp", [] { return std::string("BM\0\0\0\0\0\0\0\0\0\0\0\0", 14); }, PictureFailure::Unreadable},
        {"BmpNotABmp", "a.bmp", [] { return NoisyPng(); }, PictureFailure::Unreadable},
    };
}

class BrokenPictureTest : public PictureLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenPictureTest, IsUnreadable)
{
    const BrokenCase& c = GetParam();
    const PictureLoad load = Preview(c.file, c.bytes());
    EXPECT_EQ(load.result, PictureLoadResult::Nothing);
    EXPECT_EQ(load.error.failure, c.failure);
    // Nothing may remain of a picture that failed half way, even if some rows had been decoded.
    EXPECT_TRUE(surface.IsEmpty());
    // Of the failures in the table only Unreadable passes without a message; the GIF ones show
    // exactly one box.
    const bool silent = c.failure == PictureFailure::Unreadable;
    EXPECT_EQ(boxes.Count(), silent ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenPictureTest, ::testing::ValuesIn(BrokenCases()),
                         [](const ::testing::TestParamInfo<BrokenCase>& info) { return info.param.name; });

// --- owners ---------------------------------------------------------------

TEST_F(PictureLoaderTest, MissingFileMessagesByOwner)
{
    const RECT r{0, 0, 10, 10};
    struct Case {
        PictureLoadOptions options;
        const char16_t* file;
        // The full path must follow directly, which is why each prefix ends with a space.
        const char16_t* prefix;
    };
    const Case cases[] = {
        {PictureWindowOptions(r, 0, kFace), u"gone.jpg", u"Unable to open file "},
        {PictureWindowOptions(r, 0, kFace), u"gone.png", u"file open error "},
        {PictureWindowOptions(r, 0, kFace), u"gone.gif", u"file open error "},
        {PictureWindowOptions(r, 0, kFace), u"gone.bmp", u"File open error: "},
        {PicturePreviewOptions(r, kFace), u"gone.bmp", u"Could not open file "},
    };
    for (const Case& c : cases) {
        // Makes the count below belong to this case alone.
        boxes.Clear();
        const CString path = folder(c.file);
        EXPECT_EQ(LoadPicture(path, c.options, surface).error.failure, PictureFailure::OpenFailed);
        ASSERT_EQ(boxes.Count(), 1) << CString(c.file).ToUtf8();
        EXPECT_EQ(boxes[0].text, CString(c.prefix) + path);
    }
    boxes.Clear();
    LoadPicture(folder(u"gone.png"), PicturePreviewOptions(r, kFace), surface);
    ASSERT_EQ(boxes.Count(), 1);
    // Checks only the end of the text: one character more than the path is taken, so that the
    // space before it is compared too.
    EXPECT_TRUE(boxes[0].text.Right(folder(u"gone.png").GetLength() + 1) == CString(u" ") + folder(u"gone.png"));
}

TEST_F(PictureLoaderTest, ButtonAndWindowShowOneErrorInTheirLife)
{
    // Owned by the caller and passed to each load. The first failure shows its box and sets this
    // to 1; the second finds it set and stays silent, though it concerns another file.
    int errorShown = 0;
    const PictureLoadOptions button = PictureButtonOptions(RECT{0, 0, 40, 40}, 0, kFace);
    LoadPicture(folder(u"gone.jpg"), button, surface, &errorShown);
    LoadPicture(folder(u"gone.png"), button, surface, &errorShown);
    EXPECT_EQ(errorShown, 1);
    EXPECT_EQ(boxes.Count(), 1);
    // Without a counter nothing is remembered, so both previews of the same missing file show a
    // box: 1 + 2 = 3.
    LoadPicture(folder(u"gone.png"), PicturePreviewOptions(RECT{0, 0, 40, 40}, kFace), surface);
    LoadPicture(folder(u"gone.png"), PicturePreviewOptions(RECT{0, 0, 40, 40}, kFace), surface);
    EXPECT_EQ(boxes.Count(), 3);
}

struct OwnerCase {
    const char* name;
    PictureLoadOptions options;
    int boxWidth;
    int boxHeight;
    // Compared with both coordinates of the origin, which are equal for every owner in the table.
    LONG originX;
    COLORREF background;
    int tolerance;
};

class OwnerOptionsTest : public ::testing::TestWithParam<OwnerCase> {};

TEST_P(OwnerOptionsTest, BoxAndColours)
{
    const OwnerCase& c = GetParam();
    EXPECT_EQ(c.options.boxWidth, c.boxWidth);
    EXPECT_EQ(c.options.boxHeight, c.boxHeight);
    EXPECT_EQ(c.options.origin.x, c.originX);
    EXPECT_EQ(c.options.origin.y, c.originX);
    EXPECT_EQ(c.options.background, c.background);
    EXPECT_EQ(c.options.tolerance, c.tolerance);
    // These two colours are no column of the table because all the listed owners share the same
    // grey.
    EXPECT_EQ(c.options.pngBackground, kGrey192);
    EXPECT_EQ(c.options.gifTransparent, kGrey192);
}

// Starts away from (0, 0), so the size has to come from differences: 110 - 10 = 100 wide and 70 -
// 20 = 50 high.
const RECT kClient{10, 20, 110, 70};
constexpr COLORREF kDialog = 0xFAF0EC;

// The button loses 6 pixels in each direction, 94 x 44. A second argument other than 0 leaves a
// quarter of the width: 25 for the window, and 25 - 6 = 19 for the button, with 2 and 5 giving the
// same. It also switches the background from white to the colour passed in. The preview uses the
// whole rectangle, origin 0 and its own colour.
INSTANTIATE_TEST_SUITE_P(
    Owners, OwnerOptionsTest,
    ::testing::Values(OwnerCase{"Button", PictureButtonOptions(kClient, 0, kDialog), 94, 44, 2, 0xFFFFFF, 0},
                      OwnerCase{"ButtonSwatch", PictureButtonOptions(kClient, 2, kDialog), 19, 44, 2, kDialog, 0},
                      OwnerCase{"ButtonSwatch5", PictureButtonOptions(kClient, 5, kDialog), 19, 44, 2, kDialog, 0},
                      OwnerCase{"Window", PictureWindowOptions(kClient, 0, kFace), 100, 50, 2, 0xFFFFFF, 2},
                      OwnerCase{"WindowSwatch", PictureWindowOptions(kClient, 2, kFace), 25, 50, 2, kFace, 2},
                      OwnerCase{"Preview", PicturePreviewOptions(kClient, kFace), 100, 50, 0, kFace, 0}),
    [](const ::testing::TestParamInfo<OwnerCase>& info) { return info.param.name; });

} // namespace
