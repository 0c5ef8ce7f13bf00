// Root placeholders before relative links, absolute link targets, and the
// pictures a preview page takes along.

#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "generator/HtmlUtilities.h"
#include "platform/core/FileSystem.h"

#include <memory>
#include <string>

namespace {

// Checks how relative link targets are told from absolute ones, how links get the $path
// placeholder, and which pictures are copied out of the document's temp folder. The first two
// tests are tables of input and expected result. The picture tests share a fixture that fills a
// work folder, makes the site folder current and hands markup to CopyImgGraphics; the copies are
// then looked for under site/graphics. The current directory belongs to the whole process, so the
// fixture puts it back after each test.
TEST(HtmlUtilitiesTest, AbsoluteRefs)
{
    struct Case {
        const char16_t* target;
        int absolute;
    };
    // The target is raw attribute text: blanks and an opening quote in front are skipped, and what
    // follows the closing quote does not count, so the colon in the title of the page.htm row
    // leaves it relative.
    const Case cases[] = {
        {u"p.htm", 0},
        {u"\"p.htm\"", 0},
        {u"\"#top\"", 0},
        {u"../int01/01int01.htm", 0},
        {u"  'c:\\course\\page.htm'  ", 1},
        {u"\"http://example.org/\"", 1},
        {u"mailto:someone@example.org", 1},
        {u"/root.htm", 1},
        {u"\\\\server\\share", 1},
        {u"\"page.htm\" title=\"see: here\"", 0},
        {u"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.absolute, IsAbsoluteRef(c.target)) << gentest::Utf8(c.target);
}

TEST(HtmlUtilitiesTest, PathBeforeRelativeHrefs)
{
    struct Case {
        const char16_t* html;
        const char* expected;
    };
    // The placeholder goes behind the opening quote if there is one. The search is case-sensitive,
    // so HREF stays untouched, and a text that ends in href= still gets $path appended.
    const Case cases[] = {
        {u"<a href=\"p.htm\">P</a>", "<a href=\"$pathp.htm\">P</a>"},
        {u"<a href='p.htm'>P</a>", "<a href='$pathp.htm'>P</a>"},
        {u"<a href=\"http://x.org/\">X</a><a href=\"/r.htm\">R</a>",
         "<a href=\"http://x.org/\">X</a><a href=\"/r.htm\">R</a>"},
        {u"<a href=\"a.htm\">A</a> and <a href=\"int01/b.htm\" target=\"hub\">B</a>.",
         "<a href=\"$patha.htm\">A</a> and <a href=\"$pathint01/b.htm\" target=\"hub\">B</a>."},
        {u"<a href=\"a.htm\" title=\"Note: read\">A</a>", "<a href=\"$patha.htm\" title=\"Note: read\">A</a>"},
        {u"<a href=p.htm>P</a>", "<a href=$pathp.htm>P</a>"},
        {u"<a HREF=\"p.htm\">P</a>", "<a HREF=\"p.htm\">P</a>"},
        {u"no links at all", "no links at all"},
        {u"ends with href=", "ends with href=$path"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, gentest::Utf8(CTovrin1Doc::AddPathToHrefs(c.html))) << gentest::Utf8(c.html);
}

class CopyImgGraphicsTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szTempDir = folder(u"work/");
        for (const char16_t* name : {u"Photo One.PNG", u"p.png", u"q.gif", u"other.png"})
            folder.WriteFile(CString(u"work/") + name, "picture");
        folder.WriteFile(u"site/graphics/keep.txt", "");
        // Taken before the change below, because Windows does not delete a folder that is still a
        // process's current directory.
        before = GetCurrentDirectory();
        ASSERT_TRUE(SetCurrentDirectory(folder(u"site")));
    }
    void TearDown() override { SetCurrentDirectory(before); }

    bool Copied(const char16_t* name) const { return PathExists(folder(CString(u"site/graphics/") + name)); }

    CString before;
    std::unique_ptr<CTovrin1Doc> doc;
};

TEST_F(CopyImgGraphicsTest, CopiesThePicturesUnderGraphics)
{
    // Names are looked up in work/. There, other.png exists but is not referenced under graphics,
    // and missing.png is referenced but does not exist; the result is 1 all the same.
    const CString html = u"<p><IMG SRC=\"../graphics/Photo One.PNG\" alt=x> text"
                         u"<img src=../graphics/p.png width=3>"
                         u"<img alt='' src='..\\graphics\\q.gif'>"
                         u"<img src=\"images/other.png\">"
                         u"<img src=\"../graphics/missing.png\"></p>";
    EXPECT_EQ(1, doc->CopyImgGraphics(html));
    EXPECT_TRUE(Copied(u"Photo One.PNG"));
    EXPECT_TRUE(Copied(u"p.png"));
    EXPECT_TRUE(Copied(u"q.gif"));
    EXPECT_FALSE(Copied(u"other.png"));
    EXPECT_FALSE(Copied(u"missing.png"));
}

// In the output folder of a run, as a preview copies its pictures.
TEST_F(CopyImgGraphicsTest, OverwritesAReadOnlyCopyAndLeavesItWritable)
{
    folder.WriteFile(u"site/graphics/p.png", "old");
    // Windows CopyFile fails on a read-only target and carries the source's attributes over, so
    // both files get the flag: the copy has to overcome the first and drop the second.
    ASSERT_TRUE(SetFileAttributes(folder(u"site/graphics/p.png"), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributes(folder(u"work/p.png"), FILE_ATTRIBUTE_READONLY));
    const OutputFolderScope output(folder(u"site"));
    EXPECT_EQ(1, doc->CopyImgGraphics(u"<img src=\"graphics/p.png\">"));
    EXPECT_EQ("picture", folder.ReadFile(u"site/graphics/p.png"));
    EXPECT_EQ(FILE_ATTRIBUTE_NORMAL, GetFileAttributes(folder(u"site/graphics/p.png")));
}

TEST_F(CopyImgGraphicsTest, EmptyTextAndTagsWithoutSource)
{
    EXPECT_EQ(0, doc->CopyImgGraphics(u""));
    // This src stands behind the end of the img tag and is still taken.
    EXPECT_EQ(1, doc->CopyImgGraphics(u"<img alt=\"graphics\"> and src=\"graphics/p.png\""));
    EXPECT_TRUE(Copied(u"p.png"));
    EXPECT_EQ(1, doc->CopyImgGraphics(u"<img src=\"../graphics/\"><img src=\"graphics/..\">"));
    // Closing quote and bracket are missing, so the name runs to the end of the text.
    EXPECT_EQ(1, doc->CopyImgGraphics(u"<img src=\"../graphics/q.gif"));
    EXPECT_TRUE(Copied(u"q.gif"));
}

} // namespace
