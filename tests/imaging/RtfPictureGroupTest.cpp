/*
 * Checks MakeRtfPictureGroup, which turns a picture file into an RTF pict group with a size in
 * twips and the picture as hexadecimal PNG data. The header is compared as text, while the pixels
 * are decoded by way of ReadRtfPicture, so that reader has to work too. A failure comes back as an
 * empty string, and the recorder in the fixture tells whether a message box came with it.
 */
#include "imaging/RtfPictureGroup.h"

#include "imaging/RtfPictureReader.h"

#include "PictureFixtures.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

namespace {

class RtfPictureGroupTest : public WithTestFolder {
protected:
    // Wanted sizes go in and come back through the same references; the picture's own size lands
    // in the fixture's width and height.
    CString Group(const char16_t* name, int& wantedWidth, int& wantedHeight)
    {
        return MakeRtfPictureGroup(folder(name), settings, width, height, wantedWidth, wantedHeight);
    }

    RtfPictureSettings settings;
    int width = 0;
    int height = 0;
    MessageBoxRecorder boxes;
};

struct WantedCase {
    int wantedWidth;
    int wantedHeight;
    int outWidth;
    int outHeight;
    const char16_t* goals;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second testing::Test
// base besides the fixture's.
class RtfWantedSizeTest : public RtfPictureGroupTest, public ::testing::WithParamInterface<WantedCase> {};

TEST_P(RtfWantedSizeTest, GoalsInTwips)
{
    const WantedCase& c = GetParam();
    folder.WriteFile(u"p.jpg", JpegBytes(120, 80, false, [](int, int) { return RGB(1, 2, 3); }));
    int wantedWidth = c.wantedWidth;
    int wantedHeight = c.wantedHeight;
    const CString group = Group(u"p.jpg", wantedWidth, wantedHeight);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    EXPECT_EQ(wantedWidth, c.outWidth);
    EXPECT_EQ(wantedHeight, c.outHeight);
    EXPECT_EQ(group.Left(CString(c.goals).GetLength()), c.goals);
    EXPECT_EQ(group.Right(2), u"} ");
}

// A negative side is worked out from the other in the picture's proportions, so -7 by 20 becomes
// 120 * 20 / 80 = 30 wide; two negatives keep 120 by 80, and two given sides are taken as they
// are. Each pixel is 15 twips here (1440 / 96), hence 30 * 15 = 450.
INSTANTIATE_TEST_SUITE_P(Sizes, RtfWantedSizeTest,
                         ::testing::Values(WantedCase{-1, -1, 120, 80, u"{\\pict\\pngblip\\picwgoal1800\\pichgoal1200 "},
                                           WantedCase{60, -1, 60, 40, u"{\\pict\\pngblip\\picwgoal900\\pichgoal600 "},
                                           WantedCase{-1, 40, 60, 40, u"{\\pict\\pngblip\\picwgoal900\\pichgoal600 "},
                                           WantedCase{10, 300, 10, 300, u"{\\pict\\pngblip\\picwgoal150\\pichgoal4500 "},
                                           WantedCase{-7, 20, 30, 20, u"{\\pict\\pngblip\\picwgoal450\\pichgoal300 "}));

TEST_F(RtfPictureGroupTest, GoalsFollowTheControlsResolution)
{
    folder.WriteFile(u"p.png", RgbPngBytes(120, 80, [](int, int) { return RGB(1, 2, 3); }));
    // A twip is 1/1440 inch: 120 * 1440 / 120 = 1440 across and 80 * 1440 / 144 = 800 down.
    settings.logPixelsX = 120;
    settings.logPixelsY = 144;
    int w = -1;
    int h = -1;
    const CString goals = u"{\\pict\\pngblip\\picwgoal1440\\pichgoal800 ";
    EXPECT_EQ(Group(u"p.png", w, h).Left(goals.GetLength()), goals);
}

TEST_F(RtfPictureGroupTest, DataIsThePictureAsPng)
{
    folder.WriteFile(u"t.gif", [] {
        GifLayout layout;
        layout.width = 3;
        layout.height = 1;
        layout.globalMap = {RGB(10, 20, 30), RGB(40, 50, 60)};
        GifRecord gce;
        // A graphic control record applies to the image after it, so it must come first; it makes
        // index 1, the middle pixel, transparent.
        gce.isImage = false;
        gce.blocks = {TransparentBlock(1)};
        GifRecord image;
        image.image.width = 3;
        image.image.height = 1;
        image.image.indexes = {0, 1, 0};
        layout.records = {gce, image};
        return GifBytes(layout);
    }());
    settings.buttonFace = RGB(7, 8, 9);
    int w = -1;
    int h = -1;
    const CString group = Group(u"t.gif", w, h);
    const RtfPictureData picture = ReadRtfPicture(group);
    ASSERT_EQ(picture.kind, RtfPictureFormat::Png);
    const PngFile png = ReadPngBytes(std::string(picture.data.begin(), picture.data.end()));
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 3);
    EXPECT_EQ(png.colourType, 2);
    // Three pixels of three bytes: colour type 2 has no alpha, so the transparent pixel must
    // already hold the button face colour.
    ASSERT_EQ(png.rows.size(), 9u);
    EXPECT_EQ(RGB(png.rows[0], png.rows[1], png.rows[2]), RGB(10, 20, 30));
    EXPECT_EQ(RGB(png.rows[3], png.rows[4], png.rows[5]), RGB(7, 8, 9));
    // Lower-case digits, nothing between them.
    const int start = group.Find(u' ') + 1;
    EXPECT_EQ(group.Mid(start, 16), u"89504e470d0a1a0a");
}

TEST_F(RtfPictureGroupTest, PicturesThatGiveNoGroup)
{
    folder.WriteFile(u"c.emf", std::string(100, '\x01'));
    folder.WriteFile(u"n.png", "not a png");
    BmpLayout noTable;
    noTable.pixel = [](int, int) { return 0u; };
    folder.WriteFile(u"t.bmp", BmpBytes(noTable));
    int w = -1;
    int h = -1;
    EXPECT_TRUE(MakeRtfPictureGroup(CString(), settings, width, height, w, h).IsEmpty());
    EXPECT_TRUE(Group(u"c.emf", w, h).IsEmpty());
    EXPECT_TRUE(Group(u"n.png", w, h).IsEmpty());
    EXPECT_TRUE(Group(u"t.bmp", w, h).IsEmpty());
    EXPECT_EQ(boxes.Count(), 0);
    // A picture that can't be used must leave the wanted size as it was.
    EXPECT_EQ(w, -1);

    // A missing file is the one case here that raises a box; its text ends in a space and the
    // path.
    EXPECT_TRUE(Group(u"gone.jpg", w, h).IsEmpty());
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes[0].text.Right(folder(u"gone.jpg").GetLength() + 1), u" " + folder(u"gone.jpg"));
}

} // namespace
