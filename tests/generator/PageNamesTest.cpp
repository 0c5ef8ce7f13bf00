// Chapter folder names, page file names, printable anchors, drill-down
// letters and the making of chapter folders.

#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "document/CTovrin1Doc.h"
#include "generator/PageNames.h"
#include "platform/core/FileSystem.h"

#include <memory>
#include <string>

namespace {

// Checks the names a run gives its pages and the making of chapter folders. The naming tests
// compare table rows with the results of the naming functions, from a chapter's folder name to the
// page file, its path and its printable anchor, which share one page number and letter. The folder
// tests work on a real directory: the fixture makes a test folder current, and MakeChapterFolder
// resolves the names held in gen.szChapFolder against it. Message boxes are recorded, which tells
// a silent success from a reported failure.
TEST(PageNamesTest, ChapterFolderNames)
{
    struct Case {
        const char16_t* name;
        int chapter;
        const char* folder;
    };
    // The name without its tags gives three lower-case letters, the chapter at least two digits. A
    // character that is not an ASCII letter becomes n, and so does a missing one: "1st steps"
    // gives nst, "A" gives ann. A leading blank is not trimmed, so " a b" gives nan.
    const Case cases[] = {
        {u"Introduction", 1, "int01"},
        {u"Intermediate", 2, "int02"},
        {u"A", 1, "ann01"},
        {u"", 1, "nnn01"},
        {u"<b></b>", 1, "nnn01"},
        {u"1st steps", 1, "nst01"},
        {u"a b", 1, "anb01"},
        {u" a b", 1, "nan01"},
        {u"\u00dcber", 1, "nbe01"},
        {u"ABC", 1, "abc01"},
        {u"<i>Ov</i>erview", 3, "ove03"},
        {u"Introduction", 12, "int12"},
        {u"Introduction", 100, "int100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(gentest::Utf8(c.name));
        EXPECT_EQ(c.folder, gentest::Utf8(CTovrin1Doc::ChapterFolderName(c.name, c.chapter)));
    }
}

TEST(PageNamesTest, HomeLinkNamesAPageTheRunWrites)
{
    // main2 exists only when the run serves its own tests; a course that
    // reports to an LMS keeps its server setting but writes no main2.
    const struct {
        const char16_t* start;
        int sst;
        int reportMode;
        const char16_t* home;
    } cases[] = {
        {u"main.htm", 0, 0, u"main.htm"},   {u"main.htm", 1, 0, u"main2.htm"}, {u"main.htm", 2, 3, u"main2.htm"},
        {u"main.htm", 1, 1, u"main.htm"},   {u"main.htm", 2, 2, u"main.htm"},  {u"main.htm", 1, 4, u"main.htm"},
        {u"map.htm", 1, 0, u"map.htm"},
    };
    // In these rows main.htm turns into main2.htm only with sst above 0 and reportMode 0 or 3;
    // map.htm stays as it is even then.
    for (const auto& c : cases)
        EXPECT_EQ(CString(c.home), HomeLink(c.start, c.sst, c.reportMode)) << c.sst << " " << c.reportMode;
}

TEST(PageNamesTest, AsciiLetters)
{
    for (char16_t c : {u'A', u'Z', u'a', u'z', u'm'})
        EXPECT_EQ(1, CTovrin1Doc::IsAsciiLetter(c)) << static_cast<int>(c);
    // The first two lie just outside A to Z, the next two just outside a to z. U+0410 looks like a
    // Latin A but must not count as one.
    for (char16_t c : {u'@', u'[', u'`', u'{', u'0', u' ', u'\u00e9', u'\u0410'})
        EXPECT_EQ(0, CTovrin1Doc::IsAsciiLetter(c)) << static_cast<int>(c);
}

TEST(PageNamesTest, PageFilesLinksAndAnchors)
{
    struct Case {
        int page;
        char16_t letter;
        const char* file;
        const char* path;
        const char* anchor;
    };
    // The page number takes at least two digits and grows when it needs more, as 123 shows. A
    // letter of 0 adds nothing; the others go between the folder name and the extension.
    const Case cases[] = {
        {0, 0, "00int01.htm", "int01/00int01.htm", "00int01"},
        {3, 0, "03int01.htm", "int01/03int01.htm", "03int01"},
        {3, kQuizLetter, "03int01q.htm", "int01/03int01q.htm", "03int01q"},
        {3, kTellMoreLetter, "03int01a.htm", "int01/03int01a.htm", "03int01a"},
        {3, kTryLetter, "03int01t.htm", "int01/03int01t.htm", "03int01t"},
        {3, kStepLetter, "03int01s.htm", "int01/03int01s.htm", "03int01s"},
        {0, kTestLetter, "00int01z.htm", "int01/00int01z.htm", "00int01z"},
        {2, u'e', "02int01e.htm", "int01/02int01e.htm", "02int01e"},
        {123, 0, "123int01.htm", "int01/123int01.htm", "123int01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(c.file, gentest::Utf8(PageFileName(c.page, u"int01", u".htm", c.letter)));
        EXPECT_EQ(c.path, gentest::Utf8(ChapterPagePath(u"int01", c.page, u".htm", c.letter)));
        EXPECT_EQ(c.anchor, gentest::Utf8(PrintAnchorName(c.page, u"int01", c.letter)));
    }
    EXPECT_EQ("04bas02.xhtml", gentest::Utf8(PageFileName(4, u"bas02", u".xhtml")));
}

TEST(PageNamesTest, DrillDownLettersStopBeforeTheTestLetter)
{
    gentest::LoadResources();
    MessageBoxRecorder boxes;
    EXPECT_EQ(u'd', DrillDownLetter(0, 2, 1));
    EXPECT_EQ(u'e', DrillDownLetter(1, 2, 1));
    // Index 21 is the last one allowed: d plus 21 is y, and z is kTestLetter.
    EXPECT_EQ(u'y', DrillDownLetter(kMaxDrillDowns - 1, 2, 1));
    EXPECT_EQ(22, kMaxDrillDowns);
    EXPECT_EQ(0, boxes.Count());

    // The 23rd and later ones are refused; the user hears of it once.
    EXPECT_EQ(0, DrillDownLetter(kMaxDrillDowns, 2, 1));
    EXPECT_EQ(0, DrillDownLetter(kMaxDrillDowns + 1, 2, 1));
    EXPECT_EQ(0, DrillDownLetter(-1, 2, 1));
    // Three refusals, two past the end and one negative, led to a single box.
    ASSERT_EQ(1, boxes.Count());
    EXPECT_NE(-1, boxes[0].text.Find(u"Page 2 of chapter 1"));
    EXPECT_NE(-1, boxes[0].text.Find(u"22"));
}

class ChapterFolderTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        gentest::LoadResources();
        doc = std::make_unique<CTovrin1Doc>();
        before = GetCurrentDirectory();
        // Writing a file brings the folder site into being, which SetCurrentDirectory needs.
        folder.WriteFile(u"site/keep.txt", "x");
        ASSERT_TRUE(SetCurrentDirectory(folder(u"site")));
    }
    // The current directory belongs to the whole process; without this, later tests would start
    // inside this test's folder.
    void TearDown() override { SetCurrentDirectory(before); }

    CString before;
    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;
};

TEST_F(ChapterFolderTest, MadeOnceAndReusedSilently)
{
    doc->gen.szChapFolder.Set(1, u"int01");
    doc->MakeChapterFolder(1);
    EXPECT_TRUE(IsFolder(folder(u"site/int01")));
    doc->MakeChapterFolder(1);
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(ChapterFolderTest, FailureIsReportedWithTheFolderName)
{
    // A path whose parent is missing, and a file in the folder's place.
    doc->gen.szChapFolder.Set(1, u"missing/int01");
    // Parents are not made on the way, so a missing one is a failure.
    doc->MakeChapterFolder(1);
    folder.WriteFile(u"site/bas02", "not a folder");
    doc->gen.szChapFolder.Set(2, u"bas02");
    doc->MakeChapterFolder(2);
    ASSERT_EQ(2, boxes.Count());
    EXPECT_EQ(gentest::Res(14820) + u"missing/int01", boxes[0].text);
    EXPECT_EQ(gentest::Res(14820) + u"bas02", boxes[1].text);
}

TEST_F(ChapterFolderTest, NotMadeForThePrintableVersion)
{
    doc->iPrint = 1;
    doc->gen.szChapFolder.Set(1, u"int01");
    doc->MakeChapterFolder(1);
    EXPECT_FALSE(PathExists(folder(u"site/int01")));
    EXPECT_EQ(0, boxes.Count());
}

} // namespace
