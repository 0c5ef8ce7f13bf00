/*
 * Covers how free text becomes a picture file name and an HTML image tag. CleanWebPictureStem
 * tidies the text, then WebPictureTarget joins folder, stem and extension; only the second call is
 * given the format, so it settles the extension. The folder, tag and background colour helpers are
 * checked on their own.
 */
#include "imaging/WebPictureName.h"

#include <gtest/gtest.h>

namespace {

struct NameCase {
    const char16_t* field;
    WebPictureFormat format;
    const char16_t* target;
};

class WebPictureNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(WebPictureNameTest, FieldToFile)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(WebPictureTarget(u"/out/pics", CleanWebPictureStem(c.field), c.format), c.target);
}

// Once the ends are trimmed, characters other than letters, digits and hyphens become one
// underscore each, so ../../ gives six and no separator from the field reaches the path. A dot
// survives only before the format's own extension: chart.png stays for Png but turns into
// chart_png.jpg for Jpeg. A blank field gives an empty target, not a bare folder.
INSTANTIATE_TEST_SUITE_P(
    Fields, WebPictureNameTest,
    ::testing::Values(NameCase{u"Logo Big", WebPictureFormat::Png, u"/out/pics/logo_big.png"},
                      NameCase{u"  Logo Big  ", WebPictureFormat::Jpeg, u"/out/pics/logo_big.jpg"},
                      NameCase{u"chart.png", WebPictureFormat::Jpeg, u"/out/pics/chart_png.jpg"},
                      NameCase{u"chart.png", WebPictureFormat::Png, u"/out/pics/chart.png"},
                      NameCase{u"Chart.JPG", WebPictureFormat::Jpeg, u"/out/pics/chart.jpg"},
                      NameCase{u"a.b.gif", WebPictureFormat::Png, u"/out/pics/a_b_gif.png"},
                      NameCase{u"q&a: 1/2 (v2)-final", WebPictureFormat::Png, u"/out/pics/q_a__1_2__v2_-final.png"},
                      NameCase{u"../../etc/passwd", WebPictureFormat::Png, u"/out/pics/______etc_passwd.png"},
                      NameCase{u"tab\there", WebPictureFormat::Png, u"/out/pics/tab_here.png"},
                      NameCase{u"", WebPictureFormat::Png, u""},
                      NameCase{u"   ", WebPictureFormat::Png, u""}));

TEST(WebPictureNameTest, StemKeepsCaseOfItsOwnExtensionWhenNotCleaned)
{
    // Without cleaning, the space is still replaced and the extension still recognised in
    // capitals, so the lower case in the table comes from CleanWebPictureStem.
    EXPECT_EQ(WebPictureTarget(u"/o", u"Photo One.JPG", WebPictureFormat::Jpeg), u"/o/Photo_One.JPG");
}

TEST(WebPictureNameTest, Folder)
{
    // The trailing separator goes, as WebPictureTarget puts a slash of its own after the folder.
    EXPECT_EQ(NormalizeWebPictureFolder(u"C:\\course\\pics\\"), u"C:/course/pics");
    EXPECT_EQ(NormalizeWebPictureFolder(u"/course/pics/"), u"/course/pics");
    EXPECT_EQ(NormalizeWebPictureFolder(u"/course/pics"), u"/course/pics");
}

TEST(WebPictureNameTest, Tag)
{
    EXPECT_EQ(WebPictureTag(u"logo_big.png", u"Our logo", true),
              u"<img src=\"graphics/logo_big.png\" alt=\"Our logo\" title=\"Our logo\"/>");
    EXPECT_EQ(WebPictureTag(u"logo_big.png", u"Our logo", false),
              u"<img src=\"../graphics/logo_big.png\" alt=\"Our logo\" title=\"Our logo\"/>");
    EXPECT_EQ(WebPictureTag(u"x.png", u"", true), u"<img src=\"graphics/x.png\" alt=\"\" title=\"\"/>");
    // Each pair of spaces shrinks to one in a single pass, so three leave two.
    EXPECT_EQ(WebPictureTag(u"x.png", u"a  b   c", true), u"<img src=\"graphics/x.png\" alt=\"a b  c\" title=\"a b  c\"/>");
    EXPECT_EQ(WebPictureTag(u"x.png", u"say \"hi\" & <go>", true),
              u"<img src=\"graphics/x.png\" alt=\"say &quot;hi&quot; &amp; &lt;go&gt;\" "
              u"title=\"say &quot;hi&quot; &amp; &lt;go&gt;\"/>");
}

TEST(WebPictureNameTest, BackgroundColour)
{
    EXPECT_EQ(ParseWebPictureBackground(u"0x00ff00", 0xFFFFFF), 0x00FF00u);
    EXPECT_EQ(ParseWebPictureBackground(u"0XC0C0C0", 0xFFFFFF), 0xC0C0C0u);
    EXPECT_EQ(ParseWebPictureBackground(u"ff", 0xFFFFFF), 0xFFu);
    EXPECT_EQ(ParseWebPictureBackground(u"", 0x123456), 0x123456u);
    // Text that isn't a hex number gives the default and doesn't read as 0.
    EXPECT_EQ(ParseWebPictureBackground(u"0xzz", 0x123456), 0x123456u);
    EXPECT_EQ(FormatWebPictureBackground(0x00FF00), u"0x00ff00");
    EXPECT_EQ(FormatWebPictureBackground(0xFAF0EC), u"0xfaf0ec");
}

} // namespace
