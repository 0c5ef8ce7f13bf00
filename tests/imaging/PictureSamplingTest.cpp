/*
 * Checks how a large picture is thinned to fit a box: SamplingStep picks one whole step for both
 * directions, and PictureSampler keeps the columns and rows that are multiples of it. A sampler
 * needs Begin with the picture's size, which settles the step, before it gets any rows. Built with
 * a colour instead of a box, it creates the surface itself at the picture's own size.
 */
#include "imaging/PictureSampling.h"

#include <gtest/gtest.h>

namespace {

struct StepCase {
    const char* name;
    int width;
    int height;
    int boxWidth;
    int boxHeight;
    // Tolerance is how far a side may exceed the box and still get step 1, as 102 does against 100
    // with 2. The pad widens the divisor: 408 / (100 + 2) gives step 4, while 408 / 100 rounds up
    // to 5.
    int tolerance;
    int divisorPad;
    int step;
    int keptColumns;
    int keptRows;
};

class SamplingStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(SamplingStepTest, KeepsProportions)
{
    const StepCase& c = GetParam();
    const int step = SamplingStep(c.width, c.height, c.boxWidth, c.boxHeight, c.tolerance, c.divisorPad);
    EXPECT_EQ(step, c.step);
    // Column 0 is kept, so the count rounds up: 250 columns at step 3 leave (250 + 2) / 3 = 84.
    EXPECT_EQ((c.width + step - 1) / step, c.keptColumns);
    EXPECT_EQ((c.height + step - 1) / step, c.keptRows);
}

// The larger ratio rounds up, but not for an excess of a hundredth: 3.02 gives 4 and 3.01 gives 3,
// which leaves 101 columns for a box of 100.
INSTANTIATE_TEST_SUITE_P(
    Boxes, SamplingStepTest,
    ::testing::Values(StepCase{"FitsTheBox", 100, 100, 100, 100, 0, 0, 1, 100, 100},
                      StepCase{"SmallerThanTheBox", 30, 20, 100, 100, 0, 0, 1, 30, 20},
                      StepCase{"Landscape", 400, 300, 100, 100, 0, 0, 4, 100, 75},
                      StepCase{"WideStrip", 250, 100, 100, 100, 0, 0, 3, 84, 34},
                      StepCase{"Portrait", 100, 400, 100, 100, 0, 0, 4, 25, 100},
                      StepCase{"JustOverTheBox", 102, 102, 100, 100, 0, 0, 2, 51, 51},
                      StepCase{"WithinTheTolerance", 102, 102, 100, 100, 2, 2, 1, 102, 102},
                      StepCase{"BeyondTheToleranceWidenedDivisor", 408, 306, 100, 100, 2, 2, 4, 102, 77},
                      StepCase{"BeyondTheTolerancePlainDivisor", 408, 306, 100, 100, 2, 0, 5, 82, 62},
                      StepCase{"RatioJustOverAWhole", 302, 100, 100, 100, 0, 0, 4, 76, 25},
                      StepCase{"RatioWithinAHundredthOfAWhole", 301, 100, 100, 100, 0, 0, 3, 101, 34},
                      StepCase{"EmptyBox", 50, 50, 0, 0, 0, 0, 50, 1, 1}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return info.param.name; });

TEST(PictureSamplerTest, SetsKeptPixelsFromTheTopLeftAndClipsTheRest)
{
    PictureSurface surface;
    ASSERT_TRUE(surface.Create(3, 2, RGB(9, 9, 9)));
    PictureSampler sampler(surface, PictureSampler::Box{2, 2, 0, 0});
    ASSERT_TRUE(sampler.Begin(5, 4)); // step 3: columns 0 and 3, rows 0 and 3
    EXPECT_EQ(sampler.Step(), 3);
    const BYTE grey[5] = {10, 11, 12, 13, 14};
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(sampler.WantsRow(y), y == 0 || y == 3) << y;
        sampler.Row(y, grey, 1);
    }
    // Kept pixels are packed together: column 3 lands in surface column 1 and row 3 in surface row
    // 1. Surface column 2 gets nothing and keeps the fill colour.
    EXPECT_EQ(surface.GetPixel(0, 0), RGB(10, 10, 10));
    EXPECT_EQ(surface.GetPixel(1, 0), RGB(13, 13, 13));
    EXPECT_EQ(surface.GetPixel(1, 1), RGB(13, 13, 13));
    EXPECT_EQ(surface.GetPixel(2, 0), RGB(9, 9, 9));
}

TEST(PictureSamplerTest, OwnSizeMakesTheSurface)
{
    PictureSurface surface;
    PictureSampler sampler(surface, RGB(1, 2, 3));
    ASSERT_TRUE(sampler.Begin(2, 1));
    const BYTE rgb[6] = {1, 2, 3, 4, 5, 6};
    sampler.Row(0, rgb, 3);
    EXPECT_EQ(surface.Width(), 2);
    EXPECT_EQ(surface.GetPixel(1, 0), RGB(4, 5, 6));
    EXPECT_EQ(surface.GetPixel(2, 0), PictureSurface::kOutside);
}

TEST(PictureSamplerTest, RowsOfAPictureWithoutWidthChangeNothing)
{
    // As a GIF whose screen is 0 pixels wide and 3 high hands them over.
    const BYTE rgb[3] = {1, 2, 3};
    for (const int bytesPerPixel : {1, 3}) {
        PictureSurface own;
        PictureSampler sampler(own, RGB(1, 2, 3));
        // Begin succeeds even without a width, so rows still arrive and must be ignored.
        ASSERT_TRUE(sampler.Begin(0, 3));
        for (int y = 0; y < 3; ++y)
            sampler.Row(y, rgb, bytesPerPixel);
        EXPECT_TRUE(own.IsEmpty());
    }
}

} // namespace
