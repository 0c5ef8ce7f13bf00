// The contents pass on small courses: course totals and chapter 1's counts,
// display numbers, flags and folder names, the login flag, print2.tmp in a
// normal run and when it cannot be made, and the printable contents in
// table and class layout against golden files.

#include "LxrTestPaths.h"
#include "support/FileSizeLimit.h"
#include "support/GoldenFiles.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "ChapterCourseKit.h"
#include "GenFixturePaths.h"

#include "model/elements/cDDHead.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cQzHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cSbsHead.h"
#include "platform/core/FileSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using chaptertest::CourseBuilder;

// Runs GenPrintToc by itself on small courses built in memory, then checks its return value, the
// run state in doc->gen, the messages shown and the print2.tmp it writes. A test builds the
// course, calls StartRun, may then preset fields of gen, and calls Pass; presets come after
// StartRun because it resets the run state. Tests that loop over a table replace doc for each
// case, so course and run state start afresh, while the message recorder is shared by the whole
// test.
class ContentsPassTest : public WithTestFolder {
protected:
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        // The current directory belongs to the whole process, so it is remembered here; Pass and
        // TearDown both go back to it.
        m_savedFolder = GetCurrentDirectory();
    }

    void TearDown() override { SetCurrentDirectory(m_savedFolder); }

    // A fresh run's state, as the run has it when the pass starts.
    void StartRun(int print = 0)
    {
        // The print mode is set before the two calls below, so both already see the kind of run
        // being prepared.
        doc->iPrint = print;
        doc->ResetRunState();
        doc->PreparePageSkeleton();
    }

    // The pass inside `sub` of the test folder.
    int Pass(const char16_t* sub = u"out")
    {
        CreateDirectory(folder(sub));
        // The pass makes print2.tmp in the current directory, so the switch decides where the file
        // lands. The tests then read it as, for example, out/print2.tmp.
        SetCurrentDirectory(folder(sub));
        const int result = doc->GenPrintToc();
        SetCurrentDirectory(m_savedFolder);
        return result;
    }

    gentest::EncodingScope encodings{ENC_UTF8};
    // Not replaced when a table case makes a new document, so a count of 0 checked inside a loop
    // covers the earlier cases too.
    MessageBoxRecorder boxes;
    std::unique_ptr<CTovrin1Doc> doc;

private:
    CString m_savedFolder;
};

// One course and what the pass must make of it. The build function receives the document as well
// as the builder, because some settings, such as p_printable, are pointers that have to be set on
// the document itself.
struct TotalsCase {
    const char* name;
    std::function<void(CourseBuilder&, CTovrin1Doc&)> build;
    int print;
    int testOnlyCourse;
    int pageTotal;          // bbbbb
    int itemTotal;          // ddddd
    int chapterPages;       // fffff: chapter 1
    int chapterItems;       // hhhhh: chapter 1
    // Expected display number and folder name by chapter, entry 0 being chapter 1. The check loops
    // over display and indexes folders with the same counter, so folders needs at least as many
    // entries.
    std::vector<int> display;
    std::vector<const char*> folders;
};

TEST_F(ContentsPassTest, TotalsAndChapterRecords)
{
    const TotalsCase cases[] = {
        {"two chapters of three pages",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // Each chapter counts its title page and three pages, 4 in all, so the course has 8
             // pages. There are no activities, so the item totals equal the page totals.
             course.Chapter(u"Introduction", u"One");
             course.Page(u"a");
             course.Page(u"b");
             course.Page(u"c");
             course.Chapter(u"Intermediate", u"Two");
             course.Page(u"d");
             course.Page(u"e");
             course.Page(u"f");
         },
         0, 0, 8, 8, 4, 4, {1, 2}, {"int01", "int02"}},
        {"title page outside the sequence",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // With noTitlePage set the title page is not counted, which leaves the three pages.
             course.Chapter(u"Introduction", u"One", {.noTitlePage = 1});
             course.Page(u"a");
             course.Page(u"b");
             course.Page(u"c");
         },
         0, 0, 3, 3, 3, 3, {1}, {"int01"}},
        {"activities and tests of a page",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // Pages are the title page, page a and Test(1), so 3; Test(0) is not a page of the
             // sequence. Items are those 3 plus five activities and Test(0), so 9. The one-letter
             // name is filled up with n, giving ann01.
             course.Chapter(u"A", u"One");
             course.Page(u"a");
             course.Add(QZHEAD);
             course.Add(TMMHEAD);
             course.Add(SBSHEAD);
             course.Add(TRYHEAD);
             course.Add(DDHEAD);
             course.Test(1);
             course.Test(0);
         },
         0, 0, 3, 9, 3, 9, {1}, {"ann01"}},
        {"test-only chapter",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // Chapter 1 counts its title page and two pages. The test-only chapter counts just
             // its title page and its test, leaving out page c and the quiz, so the course total
             // is 3 + 2 = 5. Its folder is nst02 because the leading digit becomes n.
             course.Chapter(u"Basics", u"One");
             course.Page(u"a");
             course.Page(u"b");
             course.Chapter(u"1st test", u"Two", {.testOnly = 1});
             course.Page(u"c");
             course.Add(QZHEAD);
             course.Test(0);
         },
         0, 0, 5, 5, 3, 3, {1, 2}, {"bas01", "nst02"}},
        {"tests-only course",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // The course-wide flag works like a test-only chapter: title page and test count,
             // page a and the quiz do not, so 2.
             course.Chapter(u"Exam", u"One");
             course.Page(u"a");
             course.Add(QZHEAD);
             course.Test(0);
         },
         0, 1, 2, 2, 2, 2, {1}, {"exa01"}},
        {"unnumbered chapters",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // An unnumbered chapter does not move the display number on: it gets 2, and the
             // numbered chapter after it gets 2 as well, so the row reads 1, 2, 2, 3. Folder names
             // still use the real chapter position.
             course.Chapter(u"One", u"1");
             course.Chapter(u"Two", u"2", {.unnumbered = 1});
             course.Chapter(u"Three", u"3");
             course.Chapter(u"Four", u"4");
         },
         0, 0, 4, 4, 1, 1, {1, 2, 2, 3}, {"one01", "two02", "thr03", "fou04"}},
        {"printable run without quizzes and chapter 2",
         [](CourseBuilder& course, CTovrin1Doc& doc) {
             // Option 2 turned off drops the quiz, and SetChapPrint counts chapters from 0, so
             // index 1 is chapter 2. That leaves chapter 1's title page, page a and Test(1), so 3;
             // chapter 2 adds nothing but still gets its display number and folder.
             doc.p_printable = course.Add<cPrintable>(PRINTABLE);
             doc.p_printable->iOptions[2] = 0;
             doc.p_printable->SetChapPrint(1, 0);
             course.Chapter(u"One", u"1");
             course.Page(u"a");
             course.Add(QZHEAD);
             course.Test(1);
             course.Chapter(u"Two", u"2");
             course.Page(u"b");
             course.Page(u"c");
         },
         1, 0, 3, 3, 3, 3, {1, 2}, {"one01", "two02"}},
        {"activity before the first page",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // An activity ahead of any page is still counted, as an item of the chapter: 2 pages,
             // 3 items. The accented first letter becomes n in the folder name.
             course.Chapter(u"Über", u"One");
             course.Add(TMMHEAD);
             course.Page(u"a");
         },
         0, 0, 2, 3, 2, 3, {1}, {"nbe01"}},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The builder is tied to the document it is given, so the document has to be replaced
        // before the builder is made.
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        CourseBuilder course(*doc);
        c.build(course, *doc);
        StartRun(c.print);
        // Set after StartRun, so that its reset cannot undo the value before the pass reads it.
        doc->gen.iTestOnly = c.testOnlyCourse;
        EXPECT_EQ(0, Pass());
        const GenRunState& run = doc->gen;
        EXPECT_EQ(c.pageTotal, run.iPageTotal);
        EXPECT_EQ(c.itemTotal, run.iItemTotal);
        EXPECT_EQ(c.chapterPages, run.iChapPageTotal);
        EXPECT_EQ(c.chapterItems, run.iChapItemTotal);
        // The running counters have to be back at 0 after the pass, and the chapter texts empty;
        // only the totals stay.
        EXPECT_EQ(0, run.iCoursePageNo + run.iItemNo + run.iChapPageNo + run.iChapItemNo);
        EXPECT_TRUE(run.szChapText.IsEmpty() && run.szChapTitle.IsEmpty());
        for (std::size_t i = 0; i < c.display.size(); ++i) {
            const int chapter = static_cast<int>(i) + 1;
            EXPECT_EQ(c.display[i], run.iChapDispNo[chapter]) << chapter;
            EXPECT_EQ(c.folders[i], run.szChapFolder.Get(chapter).ToUtf8()) << chapter;
        }
    }
}

TEST_F(ContentsPassTest, ChapterFlagsAndRecordedFolders)
{
    CourseBuilder course(*doc);
    course.Chapter(u"Alpha", u"A", {.noTitlePage = 1, .testOnly = 1, .unnumbered = 1});
    course.Chapter(u"Beta", u"B");
    course.Chapter(u"Gamma", u"C");
    StartRun();
    // Names already in the run state stand for recorded ones. Chapter 3 is given none, so it shows
    // the derived name beside a kept one and a replaced one.
    doc->gen.szChapFolder.Set(1, u"own01");
    doc->gen.szChapFolder.Set(2, u"x");
    Pass();
    const GenRunState& run = doc->gen;
    EXPECT_EQ(1, run.iNoTitlePage[1]);
    EXPECT_EQ(1, run.iChapTestFlag[1]);
    EXPECT_EQ(1, run.iChapUnnumbered[1]);
    EXPECT_EQ(0, run.iNoTitlePage[2] + run.iChapTestFlag[2] + run.iChapUnnumbered[2]);
    // A recorded name is kept; one shorter than two characters is not one.
    EXPECT_EQ(u"own01", run.szChapFolder.Get(1));
    EXPECT_EQ(u"bet02", run.szChapFolder.Get(2));
    EXPECT_EQ(u"gam03", run.szChapFolder.Get(3));
}

// One combination of settings and the expected iSstLogin. The first two fields go straight into
// gen, the next three into the test's parameters, the test head and the registration element.
struct LoginCase {
    int sst;
    int reportMode;
    int gradedLocally;
    int survey;
    int surveysLogIn;
    int expected;
};

TEST_F(ContentsPassTest, LoginFlag)
{
    // With iSst 1 the flag is set, unless the test has iServerFlag set or is a survey; a survey
    // gets it back when iRegOptA is 1. With iSst 2 the report mode decides: 3 sets the flag, 1
    // does not.
    const LoginCase cases[] = {
        {0, 0, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 1}, {2, 3, 0, 0, 0, 1}, {2, 1, 0, 0, 0, 0},
        {1, 0, 1, 0, 0, 0}, {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 1},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "sst " << c.sst << " report " << c.reportMode << " local "
                                        << c.gradedLocally << " survey " << c.survey << " reg " << c.surveysLogIn);
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        CourseBuilder course(*doc);
        doc->p_regInfo = course.Add<cRegInfo>(REGINFO);
        doc->p_regInfo->iRegOptA = c.surveysLogIn;
        course.Chapter(u"Alpha", u"A");
        course.Page(u"a");
        course.Test(1)->iSurvey = c.survey;
        // Added straight after the test head, so that the parameters follow the test they belong
        // to.
        auto* parameters = course.Add<cTstParm>(TSTPARM);
        parameters->iServerFlag = c.gradedLocally;
        StartRun();
        doc->gen.iSst = c.sst;
        doc->gen.iReportMode = c.reportMode;
        Pass();
        EXPECT_EQ(c.expected, doc->gen.iSstLogin);
    }
}

TEST_F(ContentsPassTest, NormalRunWritesOnlyTheMark)
{
    CourseBuilder course(*doc);
    course.Chapter(u"Alpha", u"A");
    course.Page(u"a");
    StartRun();
    EXPECT_EQ(0, Pass());
    // These three bytes are the UTF-8 byte order mark, matching the encoding the fixture sets. A
    // run that does not print leaves nothing else in the file.
    EXPECT_EQ("\xEF\xBB\xBF", folder.ReadFile(u"out/print2.tmp"));
    EXPECT_EQ(0, boxes.Count());
}

TEST_F(ContentsPassTest, FileThatCannotBeMadeCountsNothing)
{
    CourseBuilder course(*doc);
    course.Chapter(u"Alpha", u"A");
    course.Page(u"a");
    StartRun();
    // A value no count of this course would give; finding it unchanged afterwards shows that the
    // pass stopped before touching the totals.
    doc->gen.iItemTotal = 42;
    CreateDirectory(folder(u"out"));
    // A folder already holding the file's name makes creating the file fail.
    CreateDirectory(folder(u"out/print2.tmp"));
    EXPECT_EQ(-1, Pass());
    CString message;
    message.Format(gentest::Res(14501), CString(u"print2.tmp"));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(message, boxes[0].text);
    EXPECT_EQ(42, doc->gen.iItemTotal);
    EXPECT_EQ(0, doc->gen.iChapDispNo[1]);
    EXPECT_EQ(1, doc->gen.iFailed);
}

// A course of every kind of contents entry: numbered and unnumbered
// chapters, a title page outside the sequence, a test-only chapter, a page
// without a title, each activity kind with and without its own title, and
// drill-downs to a sub-page and to an outside address.
void BuildContentsCourse(CourseBuilder& course, CTovrin1Doc& doc)
{
    doc.p_printable = course.Add<cPrintable>(PRINTABLE);
    course.Chapter(u"Introduction", u"Getting <b>started</b>");
    course.Page(u"Welcome");
    course.Add<cQzHead>(QZHEAD)->szTitle = u"Check <i>yourself</i>";
    course.Add(TMMHEAD);
    course.Add<cDDHead>(DDHEAD)->szLabel = u"More";
    auto* outside = course.Add<cDDHead>(DDHEAD);
    outside->szLabel = u"Elsewhere";
    outside->iOption1 = 1;
    outside->iOption2 = 1;
    // The address holds an ampersand and trailing blanks on purpose, so the golden files also
    // cover how such an address is written out.
    outside->szUrl = u"http://example.com/a?b=1&c=2  ";
    course.Test(1, u"Final");
    course.Page(u"");
    course.Page(u"Third");
    course.Add<cSbsHead>(SBSHEAD)->szHeading = u"Steps";
    course.Chapter(u"Extras", u"More things", {.noTitlePage = 1, .unnumbered = 1});
    course.Page(u"Extra page");
    course.Add(TRYHEAD);
    course.Chapter(u"Tests", u"Checks", {.testOnly = 1});
    course.Page(u"Hidden");
    course.Add(QZHEAD);
    course.Test(0, u"Chapter test");
}

struct LayoutCase {
    const char16_t* name;
    int sheetMode;
    int blockLayout;
};

TEST_F(ContentsPassTest, PrintableContentsGolden)
{
    const LayoutCase cases[] = {
        {u"print-contents-table", 0, 0},
        {u"print-contents-class", 1, 1},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        CourseBuilder course(*doc);
        BuildContentsCourse(course, *doc);
        doc->cssGen.iSheetMode = c.sheetMode;
        doc->cssGen.iLayout = c.blockLayout;
        // ActivitiesUnlistedStillCount builds the same course without this setting and expects no
        // sub2 entries in the contents.
        doc->graphSetGen.iOpt[6] = 1;
        StartRun(1);
        EXPECT_EQ(0, Pass(c.name));
        EXPECT_EQ(0, boxes.Count());
        // The pass ran in a folder named after the case, so that folder is compared with the
        // golden folder of the same name.
        ExpectGoldenFolder(folder(c.name) + u"/", c.name);
    }
}

TEST_F(ContentsPassTest, ActivitiesUnlistedStillCount)
{
    CourseBuilder course(*doc);
    BuildContentsCourse(course, *doc);
    StartRun(1);
    EXPECT_EQ(0, Pass());
    const std::string contents = folder.ReadFile(u"out/print2.tmp");
    EXPECT_EQ(std::string::npos, contents.find("sub2"));
    // A page title must still be there, so an empty file cannot satisfy the check above.
    EXPECT_NE(std::string::npos, contents.find("Welcome"));
    // Chapter 1: title, three pages, quiz, tell-me-more, two drill-downs,
    // test, step-by-step; chapter 2: its page and try-this; chapter 3:
    // title and test.
    EXPECT_EQ(10 + 2 + 2, doc->gen.iItemTotal);
}

TEST_F(ContentsPassTest, ContentsFailingMidwayFailTheRun)
{
    CourseBuilder course(*doc);
    BuildContentsCourse(course, *doc);
    StartRun(1);
    int result = 0;
    {
        // The limit lives only in this inner block, so the pass runs under it and the checks below
        // do not. The full contents of this course do not fit, so writing fails after the file has
        // been opened.
        const FileSizeLimit limit(200);
        result = Pass();
    }
    EXPECT_EQ(-1, result);
    CString message;
    message.Format(gentest::Res(14501), CString(u"print2.tmp"));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ(message, boxes[0].text);
    EXPECT_EQ(1, doc->gen.iFailed);
    // A failed run must not leave a file pointer behind in the run state.
    EXPECT_EQ(nullptr, doc->gen.fpPrint2);
}

} // namespace
