// Picture heights of HTML fragments: height attributes, pictures measured
// in the course's working folder, sources that are not measured, quoting.

#include "LxrTestPaths.h"
#include "support/PageTestKit.h"

#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"

#include "model/QuestionPictures.h"
#include "model/html/HtmlImgHeight.h"

namespace {

// Each test gets a working folder holding one picture, which the cases expect to measure 40 high.
// Work() ends in a slash, the form in which the folder is passed to GetHtmlImgHeight.
class HtmlImgHeightTest : public WithTestFolder {
protected:
    // The picture lies directly in work/, while the fragments name it under graphics/ or
    // ../graphics/. A result of 40 therefore shows that this prefix is not looked for as a
    // subfolder.
    void SetUp() override { folder.WriteFile(u"work/tall40.png", QuestionPicture("tall40.png")); }
    CString Work() const { return folder(u"work/"); }
};

TEST_F(HtmlImgHeightTest, Fragments)
{
    struct Case {
        const char* name;
        const char16_t* html;
        int height;
    };
    // Heights add up over a fragment: in the two-picture case 40 is measured and 7 comes from the
    // attribute, giving 47. The web address and the images/ path end in the same file name as the
    // real picture, so their 0 shows that the folder part decides whether a picture is measured.
    const Case cases[] = {
        {"no pictures", u"<p>Just <b>text</b> and src words</p>", 0},
        {"height attribute, file not read", u"<img src=\"../graphics/missing.png\" height=\"25\">", 25},
        {"measured under graphics/", u"<img src=\"graphics/tall40.png\" alt=\"a b\">", 40},
        {"measured under ../graphics/, upper-case names", u"<IMG SRC='../graphics/tall40.png' WIDTH=10>", 40},
        {"height in percent is measured instead", u"<img src=\"../graphics/tall40.png\" height=\"50%\">", 40},
        {"two pictures, the attribute belongs to the second", u"<img src=\"graphics/tall40.png\"><img src=\"x.png\" "
                                                              u"height=\"7\">",
            47},
        {"web address", u"<img src=\"http://example.org/graphics/tall40.png\">", 0},
        {"picture under images/", u"<img src=\"../images/tall40.png\">", 0},
        {"quoted blank and bracket", u"<img alt=\"a > b\" src=\"graphics/tall40.png\">", 40},
        {"escaped apostrophe opens no quote",
            u"<a onclick=\"f(\\'41)\">x</a> \\'41 <img src=\"graphics/tall40.png\" height=\"12\">", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.height, GetHtmlImgHeight(c.html, Work()));
    }
}

TEST_F(HtmlImgHeightTest, MissingFileUnderGraphicsCountsMinusOne)
{
    MessageBoxRecorder boxes;
    // The failed lookup is reported twice, as -1 to the caller and as one message box.
    EXPECT_EQ(-1, GetHtmlImgHeight(u"<img src=\"../graphics/gone.png\">", Work()));
    EXPECT_EQ(1, boxes.Count());
    // With a height attribute the file is never opened.
    boxes.Clear();
    EXPECT_EQ(25, GetHtmlImgHeight(u"<img src=\"../graphics/gone.png\" height=\"25\">", Work()));
    EXPECT_EQ(0, boxes.Count());
}

} // namespace
