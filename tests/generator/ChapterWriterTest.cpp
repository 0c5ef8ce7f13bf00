// The chapter writer inside whole generation runs of small courses: the
// page-script counters on every page it hands to a writer, which writer
// gets which head, elements in the wrong place, the stop request, a
// chapter's preview and the pages that cannot be created.
//
// The progress window of the run records the run's state at every step the
// chapter writer reports, that is right after each page's writer returned.

#include "LxrTestPaths.h"
#include "support/MessageBoxRecorder.h"
#include "support/PageTestKit.h"
#include "support/TestFolder.h"

#include "ChapterCourseKit.h"
#include "GenFixturePaths.h"

#include "document/CourseShell.h"
#include "document/GenProgress.h"
#include "generator/GenerateCommand.h"
#include "model/elements/cDDHead.h"
#include "model/elements/cLastGen.h"
#include "model/elements/cLmsInfo.h"
#include "model/elements/cPrintable.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTstQuest.h"
#include "platform/core/FileSystem.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using chaptertest::CourseBuilder;

// A question with its text and key, of which the run has nothing to say.
void AnswerableQuestion(CourseBuilder& course)
{
    // The kind, the text and the TSTRIGHT element that follows are all set so that a run stays
    // free of message boxes. The tests that expect a box count of zero depend on that.
    auto* quest = course.Add<cTstQuest>(TSTQUEST);
    quest->iKind = TSTQ_TRUEFALSE;
    quest->szText = u"Bend the knees?";
    course.Add(TSTRIGHT);
}

// The run's state after one page: chapter and page number, the head of the
// page written, and the counters aaaaa, ccccc, eeeee, fffff, ggggg, hhhhh.
struct Step {
    // chapter and page are iGenChap and iGenPage. The page number is 1 until the first PAGEHEAD of
    // a chapter and moves with each PAGEHEAD, so a quiz or test carries the number of the page
    // before it.
    int chapter;
    int page;
    int head;
    // a is the course page number and c the course item number; e and f are page number and page
    // total in the chapter, g and h item number and item total. A quiz after a page moves only c
    // and g: {3, 3, 2, 5, 2, 6} becomes {3, 4, 2, 5, 3, 6}.
    int a, c, e, f, g, h;
    bool operator==(const Step&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Step.
// It prints the fields in the order of the expected rows, which lets a failure be compared with
// the table directly; only the head appears as a number.
void PrintTo(const Step& s, std::ostream* os)
{
    *os << "{" << s.chapter << ", " << s.page << ", " << s.head << ", " << s.a << ", " << s.c << ", " << s.e << ", "
        << s.f << ", " << s.g << ", " << s.h << "}";
}

// Tells the elements that open a written page from those that belong to one. A head kind missing
// here would make WrittenHead walk past it and report an earlier head instead.
bool IsHead(int type)
{
    return type == PAGEHEAD || type == QZHEAD || type == TMMHEAD || type == SBSHEAD || type == TRYHEAD ||
           type == DDHEAD || type == TSTHEAD;
}

// Turns the progress calls of one run into a list of steps. It keeps references to the document,
// the step list and the total, so these must outlive the run, while the stop limit is copied when
// the object is made.
class RecordingProgress : public GenProgress {
public:
    RecordingProgress(const CTovrin1Doc& doc, std::vector<Step>& steps, int& total, int stopAfter)
        : m_doc(doc), m_steps(steps), m_total(total), m_stopAfter(stopAfter)
    {
    }
    void Start() override {}
    void SetTotal(int total) override { m_total = total; }
    // The step number passed in is ignored; everything recorded is read from the document's run
    // state at the moment of the call.
    void SetStep(int) override
    {
        const GenRunState& run = m_doc.gen;
        // The run's own steps (its start, the main walk) repeat the count.
        if (run.iItemNo <= m_last)
            return;
        // m_last starts at 0, so calls made before the first item are dropped. The recorded item
        // numbers may have gaps, because a chapter's title page is counted without giving a step:
        // the tests-only course goes from item 3 to item 5.
        m_last = run.iItemNo;
        m_steps.push_back({m_doc.iGenChap, m_doc.iGenPage, WrittenHead(), run.iCoursePageNo, run.iItemNo,
                           run.iChapPageNo, run.iChapPageTotal, run.iChapItemNo, run.iChapItemTotal});
        // A limit of 0 means never stop. Otherwise the flag is raised while the step that reaches
        // the limit is being recorded, and it stays raised for the life of this object.
        if (m_stopAfter && static_cast<int>(m_steps.size()) == m_stopAfter)
            m_stopped = true;
    }
    bool Stopped() const override { return m_stopped; }
    void Finish() override {}

private:
    // The writer left the cursor on the last element of its page.
    int WrittenHead() const
    {
        // pos is a copy, so the run's own cursor does not move. GetPrev returns the element at pos
        // before stepping back, so the search starts with the cursor's element: on a QZQUEST right
        // after its QZHEAD, the second turn finds the head.
        POSITION pos = m_doc.gen.posGen;
        while (pos) {
            const int type = static_cast<const cElem*>(m_doc.lstElem.GetPrev(pos))->GetType();
            if (IsHead(type))
                return type;
        }
        // No head was found between the cursor and the start of the list.
        return 0;
    }

    const CTovrin1Doc& m_doc;
    std::vector<Step>& m_steps;
    int& m_total;
    int m_stopAfter;
    int m_last = 0;
    bool m_stopped = false;
};

// Hands the run a RecordingProgress in place of a real progress window. It holds references to the
// fixture's variables, even to the document pointer, because the fixture changes them after the
// shell has been built.
class RecordingShell : public CourseShell {
public:
    RecordingShell(const CTovrin1Doc*& doc, std::vector<Step>& steps, int& total, int& stopAfter)
        : m_doc(doc), m_steps(steps), m_total(total), m_stopAfter(stopAfter)
    {
    }
    std::unique_ptr<GenProgress> MakeProgress() override
    {
        // The document pointer and the stop limit are read here, when the run asks for its
        // progress window. A test must therefore set stopAfter before it starts the run.
        return std::make_unique<RecordingProgress>(*m_doc, m_steps, m_total, m_stopAfter);
    }

private:
    const CTovrin1Doc*& m_doc;
    std::vector<Step>& m_steps;
    int& m_total;
    int& m_stopAfter;
};

class ChapterWriterTest : public WithTestFolder {
protected:
    // Runs once before the first test of the suite; the message texts fetched with gentest::Res
    // are needed by the tests below.
    static void SetUpTestSuite() { gentest::LoadResources(); }

    void SetUp() override
    {
        // Each call replaces the document, so a CourseBuilder or element pointer from before it is
        // no longer valid. docView has to follow at once, since the shell reaches the document
        // only through it.
        doc = std::make_unique<CTovrin1Doc>();
        doc->szProgDir = kProgDir;
        doc->dlgPrg.reset();
        docView = doc.get();
        previous = SetCourseShell(&shell);
    }

    // Puts back the shell that SetUp replaced. Without this the global setting would still point
    // at a member of a destroyed fixture.
    void TearDown() override { SetCourseShell(previous); }

    GenOutcome Run(GenMode mode = GenMode::Site)
    {
        // The result is not checked, because a test may have made the folder already in order to
        // put obstacles into it.
        CreateDirectory(folder(u"site"));
        return RunGeneration(*doc, folder(u"site/"), mode);
    }

    // Counts the boxes whose text equals the given text exactly, so a test can tell a message
    // shown once from one that is repeated.
    int Shown(const CString& text) const
    {
        return static_cast<int>(std::count_if(boxes.Boxes().begin(), boxes.Boxes().end(),
                                              [&](const MessageBoxRecorder::Box& box) { return box.text == text; }));
    }

    std::vector<int> WrittenHeads() const
    {
        std::vector<int> heads;
        for (const Step& step : steps)
            heads.push_back(step.head);
        return heads;
    }

    std::unique_ptr<CTovrin1Doc> doc;
    // A plain pointer to the document owned by doc. The shell binds a reference to this variable,
    // which it could not do to the unique_ptr.
    const CTovrin1Doc* docView = nullptr;
    std::vector<Step> steps;
    int total = 0;
    int stopAfter = 0;
    RecordingShell shell{docView, steps, total, stopAfter};
    CourseShell* previous = nullptr;
    MessageBoxRecorder boxes;
};

// One course with the rows expected from it. build also receives the document, for cases that set
// course-wide fields as well as adding elements.
struct CounterCase {
    const char* name;
    std::function<void(CourseBuilder&, CTovrin1Doc&)> build;
    GenMode mode;
    std::vector<Step> steps;
};

TEST_F(ChapterWriterTest, CountersOnEveryPage)
{
    // In the first case item 1 is the instructions page and item 2 the title page of Alpha, so a1
    // is item 3 but page 2 of its chapter. Alpha has 5 pages (title, a1, a2, the test, a3) and 6
    // items, the quiz being the extra one. Beta has no title page, so b1 is its page 1.
    const CounterCase cases[] = {
        {"title pages in and outside the sequence, quiz, tests in and outside it, tell-me-more",
         [](CourseBuilder& course, CTovrin1Doc&) {
             course.Chapter(u"Alpha", u"First");
             course.Page(u"a1");
             course.Add(QZHEAD);
             course.Add(QZQUEST);
             course.Page(u"a2");
             // The argument decides whether the test is part of the page sequence. Here the test
             // moves the course page from 4 to 5; the Test(0) in Beta leaves it at 7 and moves
             // only the item counters.
             course.Test(1);
             AnswerableQuestion(course);
             course.Page(u"a3");
             course.Chapter(u"Beta", u"Second", {.noTitlePage = 1});
             course.Page(u"b1");
             course.Test(0);
             course.Page(u"b2");
             course.Add(TMMHEAD);
             course.Add(TMMTXT);
         },
         GenMode::Site,
         {
             {1, 2, PAGEHEAD, 3, 3, 2, 5, 2, 6},
             {1, 2, QZHEAD, 3, 4, 2, 5, 3, 6},
             {1, 3, PAGEHEAD, 4, 5, 3, 5, 4, 6},
             {1, 3, TSTHEAD, 5, 6, 4, 5, 5, 6},
             {1, 4, PAGEHEAD, 6, 7, 5, 5, 6, 6},
             {2, 2, PAGEHEAD, 7, 8, 1, 2, 1, 4},
             {2, 2, TSTHEAD, 7, 9, 1, 2, 2, 4},
             {2, 3, PAGEHEAD, 8, 10, 2, 2, 3, 4},
             {2, 3, TMMHEAD, 8, 11, 2, 2, 4, 4},
         }},
        {"test-only chapter: pages only numbered, any test counts",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // Pages g1 and g2 and the quiz give no step, yet both pages advance the page number,
             // so the test is recorded on page 3. Its chapter totals are 2: the title page and the
             // test.
             course.Chapter(u"Gamma", u"Tests", {.testOnly = 1});
             course.Page(u"g1");
             course.Add(BULLET);
             course.Page(u"g2");
             course.Add(QZHEAD);
             course.Add(QZQUEST);
             course.Test(0);
         },
         GenMode::Site,
         {
             {1, 3, TSTHEAD, 3, 3, 2, 2, 2, 2},
         }},
        {"tests-only course",
         [](CourseBuilder& course, CTovrin1Doc& doc) {
             // With this set, d1, e1 and the TMMHEAD are not written or counted, and each chapter
             // comes to a title page and a test.
             doc.p_classHead->iTestCourse = 1;
             course.Chapter(u"Delta", u"D");
             course.Page(u"d1");
             course.Add(TMMHEAD);
             course.Test(1);
             course.Chapter(u"Epsilon", u"E", {.unnumbered = 1});
             course.Page(u"e1");
             course.Test(0);
         },
         GenMode::Site,
         {
             {1, 2, TSTHEAD, 3, 3, 2, 2, 2, 2},
             {2, 2, TSTHEAD, 5, 5, 2, 2, 2, 2},
         }},
        {"activity before the first page, drill-downs",
         [](CourseBuilder& course, CTovrin1Doc&) {
             // The TMMHEAD stands before any PAGEHEAD, so its row has page number 1 and chapter
             // page 0. The total of 6 items is two pages, three drill-downs and this one.
             course.Chapter(u"Zeta", u"Z", {.noTitlePage = 1});
             course.Add(TMMHEAD);
             course.Page(u"z1");
             course.Add(DDHEAD);
             course.Add(DDTXT);
             course.Add(DDHEAD);
             course.Page(u"z2");
             course.Add(DDHEAD);
         },
         GenMode::Site,
         {
             {1, 1, TMMHEAD, 1, 2, 0, 2, 1, 6},
             {1, 2, PAGEHEAD, 2, 3, 1, 2, 2, 6},
             {1, 2, DDHEAD, 2, 4, 1, 2, 3, 6},
             {1, 2, DDHEAD, 2, 5, 1, 2, 4, 6},
             {1, 3, PAGEHEAD, 3, 6, 2, 2, 5, 6},
             {1, 3, DDHEAD, 3, 7, 2, 2, 6, 6},
         }},
        {"printable run without quizzes and without chapter 2",
         [](CourseBuilder& course, CTovrin1Doc& doc) {
             auto* printable = course.Add<cPrintable>(PRINTABLE);
             doc.p_printable = printable;
             // The quizzes drop out of the totals too: title page, h1, the TMMHEAD, h2 and the
             // test make 5 items. No instructions page is counted in this mode, so h1 is item 2
             // and not item 3.
             printable->iOptions[2] = 0;
             // The index counts from 0, so 1 means the second chapter, Theta.
             printable->SetChapPrint(1, 0);
             course.Chapter(u"Eta", u"H");
             course.Page(u"h1");
             course.Add(QZHEAD);
             course.Add(QZQUEST);
             course.Add(QZANS);
             course.Add(QZHEAD);
             course.Add(TMMHEAD);
             course.Page(u"h2");
             course.Test(1);
             course.Chapter(u"Theta", u"T");
             course.Page(u"t1");
         },
         GenMode::Printable,
         {
             {1, 2, PAGEHEAD, 2, 2, 2, 4, 2, 5},
             {1, 2, TMMHEAD, 2, 3, 2, 4, 3, 5},
             {1, 3, PAGEHEAD, 3, 4, 3, 4, 4, 5},
             {1, 3, TSTHEAD, 4, 5, 4, 4, 5, 5},
         }},
    };
    for (const CounterCase& c : cases) {
        SCOPED_TRACE(c.name);
        // TearDown must come before SetUp. A second SetUp alone would save this fixture's own
        // shell as the previous one, and the last TearDown would then install it again for good.
        TearDown();
        SetUp();
        boxes.Clear();
        steps.clear();
        CourseBuilder course(*doc);
        c.build(course, *doc);
        const GenOutcome outcome = Run(c.mode);
        EXPECT_EQ(1, outcome.result);
        EXPECT_EQ(c.steps, steps);
        // The contents pass counted exactly the pages written.
        ASSERT_FALSE(steps.empty());
        // The assertion above guards back(), which is undefined on an empty list. total is not
        // reset between the cases; it is the run's SetTotal call that overwrites it.
        EXPECT_EQ(steps.back().c, total);
        EXPECT_EQ(steps.back().c, doc->gen.iItemTotal);
        EXPECT_EQ(0, boxes.Count());
        // SetUp does not renew the test folder, so the next case would find these pages in its
        // site.
        DeleteTree(folder(u"site"));
    }
}

// Places one head of each kind behind a single page, with child elements after several of them.
// The expected list holds the heads alone, in course order, so a child left over by its writer
// would show up as a message box.
TEST_F(ChapterWriterTest, EachHeadGoesToItsWriter)
{
    CourseBuilder course(*doc);
    course.Chapter(u"Alpha", u"A");
    course.Page(u"p1");
    course.Add(BULLET);
    course.Add(QZHEAD);
    course.Add(QZQUEST);
    course.Add(TMMHEAD);
    course.Add(SBSHEAD);
    course.Add(SBSTXT);
    course.Add(TRYHEAD);
    course.Add(DDHEAD);
    course.Test(0);
    AnswerableQuestion(course);
    course.Add(TSTANS);
    const GenOutcome outcome = Run();
    EXPECT_EQ(1, outcome.result);
    EXPECT_EQ((std::vector<int>{PAGEHEAD, QZHEAD, TMMHEAD, SBSHEAD, TRYHEAD, DDHEAD, TSTHEAD}), WrittenHeads());
    // Every writer is built, and nothing a writer consumed is reported.
    EXPECT_EQ(0, boxes.Count());
}

struct StrayCase {
    int type;
    int testChapter;
    const char16_t* message;  // empty: passed silently
};

// Puts one element where no page can take it and checks the box and the pages written after it.
// The chapter type matters: a BULLET is reported in an ordinary chapter and passed over in a test
// chapter.
TEST_F(ChapterWriterTest, StrayElementsAreReportedOnceAndSkipped)
{
    const StrayCase cases[] = {
        {LINK, 0, u"GenChap: Found LINK in wrong place"},
        {BULLET, 0, u"GenChap: Found BULLET in wrong place"},
        {FIGBULL, 0, u"GenChap: Found FIGBULL in wrong place"},
        {QZQUEST, 0, u"GenChap: Found QZQUEST in wrong place"},
        {QZRIGHT, 0, u"GenChap: Found QZRIGHT in wrong place"},
        {QZANS, 0, u"GenChap: Found QZANS in wrong place"},
        {TMMTXT, 0, u"GenChap: Found TMMTXT in wrong place"},
        {TRYTXT, 0, u"GenChap: Found TRYTXT in wrong place"},
        {DDTXT, 0, u"GenChap: Found DDTXT in wrong place"},
        {SBSTXT, 0, u"GenChap: Found SBSTXT in wrong place"},
        {SBSMORE, 0, u"GenChap: Found SBSMORE in wrong place"},
        {TSTQUEST, 0, u"GenChap: Found TSTQUEST in wrong place"},
        {TSTRIGHT, 1, u"GenChap: Found TSTRIGHT in wrong place"},
        {TSTANS, 1, u"GenChap: Found TSTANS in wrong place"},
        {CLASSHEAD, 0, u"GenChap: Found CLASSHEAD in wrong place"},
        {TSTFDB, 0, u"GENCHAP:Element 252 found in wrong place"},
        {BULLET, 1, u""},
        {TSTFDB, 1, u""},
        {TIP, 0, u""},
        {LASTGEN, 0, u""},
    };
    for (const StrayCase& c : cases) {
        SCOPED_TRACE(ElemKindName(c.type).ToUtf8() + (c.testChapter ? " in a test chapter" : ""));
        TearDown();
        SetUp();
        boxes.Clear();
        steps.clear();
        CourseBuilder course(*doc);
        course.Chapter(u"Alpha", u"A", {.testOnly = c.testChapter});
        // The element has to come before the first page. After a PAGEHEAD, a BULLET would be taken
        // by that page's writer and never reach the chapter's own check.
        course.Add(c.type);
        course.Page(u"p1");
        // Gives the test chapter something to write, since p1 is only numbered there.
        course.Test(1);
        course.Chapter(u"Beta", u"B");
        course.Page(u"p2");
        const GenOutcome outcome = Run();
        EXPECT_EQ(1, outcome.result);
        const CString message(c.message);
        if (!message.IsEmpty()) {
            EXPECT_EQ(1, Shown(message));
        }
        // Together with the check above, this rules out a second box with a different text.
        EXPECT_EQ(message.IsEmpty() ? 0 : 1, boxes.Count());
        // The walk went on with the chapter and the next one.
        const std::vector<int> written =
            c.testChapter ? std::vector<int>{TSTHEAD, PAGEHEAD} : std::vector<int>{PAGEHEAD, TSTHEAD, PAGEHEAD};
        EXPECT_EQ(written, WrittenHeads());
        DeleteTree(folder(u"site"));
    }
}

TEST_F(ChapterWriterTest, StopRequestEndsTheWalkAfterThePage)
{
    CourseBuilder course(*doc);
    course.Chapter(u"Alpha", u"A");
    course.Page(u"p1");
    course.Page(u"p2");
    course.Page(u"p3");
    course.Chapter(u"Beta", u"B");
    course.Page(u"p4");
    // The second recorded step is p2. Its page number is 3, because the title page holds number 1.
    stopAfter = 2;
    const GenOutcome outcome = Run();
    // The result tells the endings apart: 1 for a completed run, 0 for a stopped one and -1 when a
    // page could not be created.
    EXPECT_EQ(0, outcome.result);
    ASSERT_EQ(2u, steps.size());
    EXPECT_EQ(3, steps.back().page);
    // The stop ended the chapter and the run: chapter 2 was never started.
    EXPECT_EQ(1, doc->iGenChap);
    EXPECT_EQ(1, doc->gen.iChapsStarted);
}

TEST_F(ChapterWriterTest, ChapterPreviewWritesOnlyItsTitlePage)
{
    CourseBuilder course(*doc);
    course.Chapter(u"Alpha", u"A");
    course.Page(u"p1");
    course.Add(QZHEAD);
    course.Chapter(u"Beta", u"B");
    course.Page(u"p2");
    CreateDirectory(folder(u"preview"));
    doc->p_lastGen = course.Add<cLastGen>(LASTGEN);
    // The preview gets its own folder through the last-generation element, which is why this test
    // calls RunGeneration itself instead of Run.
    doc->p_lastGen->SetFolder(folder(u"preview/"));
    doc->iPreview = 1;
    doc->iGenChap = 2;
    // iGenChap counts chapters from 1 and posChap from 0, so both lines select Beta. They have to
    // agree.
    doc->posPreview = doc->posChap.GetAt(1);
    const GenOutcome outcome = RunGeneration(*doc, CString(), GenMode::Preview);
    doc->iPreview = 0;
    EXPECT_EQ(1, outcome.result);
    EXPECT_EQ(2, doc->iGenChap);
    EXPECT_EQ(u"#", doc->gen.szNextLink);
    // Beta's page p2 was not reached, nor was anything in Alpha.
    EXPECT_TRUE(steps.empty());
}

TEST_F(ChapterWriterTest, PagesThatCannotBeCreated)
{
    CourseBuilder course(*doc);
    course.Chapter(u"Alpha", u"A");
    course.Page(u"p1");
    course.Chapter(u"Beta", u"B");
    course.Page(u"p2");
    course.Chapter(u"Gamma", u"C");
    course.Page(u"p3");
    // Folders in the way of the map page and of chapter 2's title page.
    CreateDirectory(folder(u"site"));
    // A folder that already bears the page's name keeps a file of that name from being created.
    // The chapter folder bet02 has to exist before the obstacle inside it.
    CreateDirectory(folder(u"site/map.htm"));
    CreateDirectory(folder(u"site/bet02"));
    CreateDirectory(folder(u"site/bet02/00bet02.htm"));
    const GenOutcome outcome = Run();
    EXPECT_EQ(-1, outcome.result);
    CString mapMessage;
    mapMessage.Format(gentest::Res(14501), CString(u"map.htm"));
    CString titleMessage;
    // The text carries the path relative to the site, with a forward slash; Shown compares the
    // whole string, so this must match exactly.
    titleMessage.Format(gentest::Res(14501), CString(u"bet02/00bet02.htm"));
    // The chapters assemble the map in the run's own folder; the folder in
    // its place refuses it once, when the whole map is put into the site.
    EXPECT_EQ(1, Shown(mapMessage));
    EXPECT_EQ(1, Shown(titleMessage));
    std::vector<int> chapters;
    for (const Step& step : steps)
        chapters.push_back(step.chapter);
    // The instructions page is the run's first item, then chapter 3's pages.
    EXPECT_EQ((std::vector<int>{1, 3}), chapters);
    // A title page that fails costs chapter 2 its pages but does not end the walk, which still
    // reaches the last chapter.
    EXPECT_EQ(3, doc->iGenChap);
}

TEST_F(ChapterWriterTest, LearningManagementUnitsGetTheirMenu)
{
    // Both rounds build the same course and differ only in iLmsChoice, so the menu and map pages
    // in the chapter folders can be put down to that field.
    for (const short units : {0, 1}) {
        SCOPED_TRACE(units);
        TearDown();
        SetUp();
        steps.clear();
        CourseBuilder course(*doc);
        doc->p_testInfo = course.Add<cTestInfo>(TESTINFO);
        doc->p_testInfo->iReportKind = 1;
        doc->p_lmsInfo = course.Add<cLmsInfo>(LMSINFO);
        doc->p_lmsInfo->szLmsName = u"frame";
        doc->p_lmsInfo->iLmsChoice = units;
        course.Chapter(u"Alpha", u"A");
        course.Page(u"p1");
        course.Chapter(u"Beta", u"B");
        course.Page(u"p2");
        ASSERT_EQ(1, Run().result);
        for (int chapter = 1; chapter <= 2; ++chapter) {
            // szChapFolder is indexed by the chapter number counted from 1. The run fills it, so
            // it is read only after the run has succeeded.
            const CString unit = folder(u"site/") + doc->gen.szChapFolder.Get(chapter);
            EXPECT_EQ(units == 1, PathExists(unit + u"/menu.htm")) << chapter;
            EXPECT_EQ(units == 1, PathExists(unit + u"/map.htm")) << chapter;
        }
        // The instructions page and the two chapters' pages.
        EXPECT_EQ(3u, steps.size());
        DeleteTree(folder(u"site"));
    }
}

} // namespace
