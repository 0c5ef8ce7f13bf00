// The question points, learner progress and registration texts without
// their windows: what a typed value stores, what each level's reset does to
// the course and to the opener's request, where new elements go, which
// radio a stored progress value selects, which text each registration row
// edits and what its defaults command changes.

#include "document/CTovrin1Doc.h"
#include "model/elements/ElemType.h"
#include "model/elements/cChapHead.h"
#include "model/elements/cRegInfo.h"
#include "model/elements/cTestInfo.h"
#include "model/elements/cTestInfo2.h"
#include "model/elements/cTstHead.h"
#include "model/elements/cTstPts.h"
#include "model/elements/cTstQuest.h"
#include "platform/core/Resources.h"
#include "settings/RegInfoDlg.h"
#include "settings/RegistrationTexts.h"
#include "settings/TestInfoDlg.h"
#include "settings/TestPoints.h"
#include "settings/TestServerElem.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Drives the points, progress and registration code directly on a small course document and checks
// the values it returns and what it leaves behind. The points tests lay out an element list and
// give TestPoints a request of pointers and list positions, which its Reset and Store change in
// place, so the request is examined as closely as the document. The registration tests read the
// course into a form of texts, alter them, store them and read them back. List order matters
// throughout, because new elements are expected at exact places before the first chapter or after
// their owner.
TEST(TestPointsValue, TypedTextsAsStored)
{
    // The fallback that ReadValue returns for a text it rejects. None of the accepted texts below
    // gives 7, so a result of 7 can only mean rejection.
    const double old = 7.0;
    struct Case {
        const char16_t* text;
        double stored;
    };
    // 16777216 is 2 to the power 24, the point past which a float no longer holds each whole
    // number. The next one, 16777217, would round back to 16777216, so it is refused and the old
    // value stays.
    const Case cases[] = {
        {u"2.5", 2.5},
        {u"0.1", static_cast<double>(0.1f)},  // single precision, as the boxes always kept it
        {u"  -1.25", -1.25},
        {u"+3", 3.0},
        {u" 16777216 ", 16777216.0},
        // Only a whole text is a number, and only one single precision keeps
        // as typed: anything else would be kept as another value.
        {u"4 points", old},
        {u"12,5", old},
        {u"1e9", old},
        {u"99999999999", old},
        {u"16777217", old},
        {u"0.00000000000000000000000000000000000000000007", static_cast<double>(7e-44f)},  // the whole text
        {u"", old},
        {u"abc", old},
        {u"+-5", old},
        {u"1e50", old},  // beyond single precision
        {u"nan", old},
        {u"inf", old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.text).ToUtf8());
        // An exact comparison is intended: 0.1 read as a double differs from 0.1f widened to
        // double, and only the second is accepted here.
        EXPECT_EQ(c.stored, TestPoints::ReadValue(c.text, old));
    }
    // A box shows its value as an author types it, and it reads back the same.
    const struct {
        double value;
        const char16_t* shown;
    } shown[] = {
        {2.5, u"2.5"},
        {100.0, u"100"},
        {static_cast<double>(0.1f), u"0.1"},
        {-0.0, u"0"},
        {0.3333333333, u"0.3333333333"},  // a file's value beyond single precision
    };
    for (const auto& c : shown) {
        EXPECT_EQ(CString(c.shown), TestPoints::ShowValue(c.value)) << c.value;
        // The expected value goes through float first, because ReadValue yields single precision.
        // 2.5 and 100 pass unchanged, while 0.3333333333 is shown with all its digits but reads
        // back rounded. Negative zero is shown as 0 and still matches, since the two zeros compare
        // equal.
        EXPECT_EQ(static_cast<double>(static_cast<float>(c.value)), TestPoints::ReadValue(c.shown, old)) << c.value;
    }
}

// A course with one chapter holding a test of one question, with points
// for the test and for the question when asked.
class TestPointsCourse : public ::testing::Test {
protected:
    // Gives the list order test info, chapter, test head, optional test points, question, optional
    // question points. The request receives the position of the test head and of the question even
    // when no points are asked for, since a later Store needs them to place a new element.
    void Build(bool testPoints, bool questionPoints)
    {
        doc.lstElem.AddTail(new cTestInfo);
        auto* chapter = new cChapHead;
        doc.lstElem.AddTail(chapter);
        request.iLevels = 3;
        request.posTestAfter = doc.lstElem.AddTail(new cTstHead);
        if (testPoints) {
            request.p_testPts = Points(1, 2.0);
            request.posTestPts = doc.lstElem.AddTail(request.p_testPts);
        }
        request.posQuestAfter = doc.lstElem.AddTail(new cTstQuest);
        if (questionPoints) {
            request.p_questPts = Points(2, 3.0);
            request.posQuestPts = doc.lstElem.AddTail(request.p_questPts);
        }
    }
    // Sets only the level and the first value; the other values stay as the constructor left them.
    // The differing first values, 2.0 for the test and 3.0 for the question, tell the tests which
    // element is being shown.
    static cTstPts* Points(int level, double first)
    {
        auto* p = new cTstPts;
        p->iPtsMode = level;
        p->dPts1 = first;
        return p;
    }
    // GetNext returns the current element and moves pos on, leaving it null after the last one,
    // which ends the loop.
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            types.push_back(static_cast<cElem*>(doc.lstElem.GetNext(pos))->GetType());
        return types;
    }

    CTovrin1Doc doc;
    // Holds positions inside the document's list, so it is valid only as long as those nodes are.
    // Whatever empties the list must also replace the request.
    TestPointsRequest request;
};

// With all levels filled the question's points win. Each reset removes one element, and the shown
// level falls back from question to test to course.
TEST_F(TestPointsCourse, ResetPerLevelActsAtOnceAndHandsThePositionsBack)
{
    Build(true, true);
    TestPoints points(doc, request);
    EXPECT_EQ(kQuestionPoints, points.ShownLevel());
    EXPECT_EQ(3.0, points.Shown().values[0]);

    points.Reset(kQuestionPoints);
    EXPECT_EQ(nullptr, request.p_questPts);
    // The pointer and the position must be cleared together: the node has left the list, so a
    // position kept by the opener would refer to nothing valid.
    EXPECT_EQ(nullptr, request.posQuestPts);
    EXPECT_EQ(kTestPoints, points.ShownLevel());
    EXPECT_EQ(2.0, points.Shown().values[0]);
    EXPECT_TRUE(doc.IsModified());

    points.Reset(kTestPoints);
    EXPECT_EQ(nullptr, request.p_testPts);
    EXPECT_EQ(nullptr, request.posTestPts);
    EXPECT_EQ(kCoursePoints, points.ShownLevel());
    EXPECT_EQ((std::vector<int>{TESTINFO, CHAPHEAD, TSTHEAD, TSTQUEST}), Types());

    // The course had no points element: the reset makes one with the
    // defaults, among the course settings.
    points.Reset(kCoursePoints);
    ASSERT_NE(nullptr, doc.p_tstPts);
    EXPECT_EQ((std::vector<int>{TESTINFO, TSTPTS, CHAPHEAD, TSTHEAD, TSTQUEST}), Types());
    const PointsForm shown = points.Shown();
    EXPECT_EQ((std::array<double, 7>{1.0, 0.5, 0.0, 1.0, 100.0, 1.0, 0.5}), shown.values);
    EXPECT_FALSE(shown.partial);
}

// A reset with nothing to remove must leave the modified flag alone, or the course would count as
// changed although its content is the same.
TEST_F(TestPointsCourse, ResettingALevelWithoutItsElementChangesNothing)
{
    Build(false, false);
    TestPoints points(doc, request);
    points.Reset(kQuestionPoints);
    points.Reset(kTestPoints);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ((std::vector<int>{TESTINFO, CHAPHEAD, TSTHEAD, TSTQUEST}), Types());
}

TEST_F(TestPointsCourse, StoreMakesTheLevelsElementRightAfterItsOwner)
{
    const std::array<CString, 7> texts = {u"2", u"0.25", u"x", u"1", u"50", u"0.5", u"0.1"};
    struct Case {
        int level;
        std::vector<int> types;
    };
    // The question's element lands after the question, the test's between the test head and the
    // question, and the course's between the test info and the first chapter.
    const Case cases[] = {
        {kQuestionPoints, {TESTINFO, CHAPHEAD, TSTHEAD, TSTQUEST, TSTPTS}},
        {kTestPoints, {TESTINFO, CHAPHEAD, TSTHEAD, TSTPTS, TSTQUEST}},
        {kCoursePoints, {TESTINFO, TSTPTS, CHAPHEAD, TSTHEAD, TSTQUEST}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The fixture is fresh only for the first case, as it is set up once per test and not per
        // loop pass. Later passes have to empty it by hand before building again.
        if (c.level != cases[0].level) {
            // RemoveAll drops the list's nodes but not the objects they point to, so these are
            // deleted first. GetNext has already moved pos on when the delete happens, which keeps
            // the walk valid.
            for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
                delete doc.lstElem.GetNext(pos);
            doc.lstElem.RemoveAll();
            // The document's direct pointers may refer to elements just deleted, so they are
            // cleared along with the list.
            doc.p_tstPts = nullptr;
            doc.p_testInfo = nullptr;
            // Without this the flag left by the previous case's Store would satisfy the modified
            // check below.
            doc.SetModifiedFlag(FALSE);
            request = TestPointsRequest{};
        }
        Build(false, false);
        TestPoints points(doc, request);
        points.Store(c.level, texts, true);
        EXPECT_EQ(c.types, Types());
        EXPECT_TRUE(doc.IsModified());
        // The question's and the test's elements are handed back through the request, while the
        // course's is found through the document.
        cTstPts* stored = c.level == kQuestionPoints ? request.p_questPts
                        : c.level == kTestPoints     ? request.p_testPts
                                                     : doc.p_tstPts;
        ASSERT_NE(nullptr, stored);
        // The request has no position for the course level. For the other two, pointer and
        // position must name the same element.
        if (c.level != kCoursePoints) {
            POSITION pos = c.level == kQuestionPoints ? request.posQuestPts : request.posTestPts;
            EXPECT_EQ(stored, doc.lstElem.GetAt(pos));
        }
        EXPECT_EQ(c.level, stored->iPtsMode);
        EXPECT_EQ(1, stored->iPtsFlag);
        // The unreadable third value keeps the default of the new element.
        EXPECT_EQ((std::array<double, 7>{2.0, 0.25, 0.0, 1.0, 50.0, 0.5, static_cast<double>(0.1f)}),
                  PointsForm::Of(*stored).values);
        // The course was built without points, so the level just stored is the only one with an
        // element and becomes the one shown.
        EXPECT_EQ(c.level, points.ShownLevel());
    }
}

TEST(TestPointsLevels, OfferedRadiosFollowTheOpener)
{
    CTovrin1Doc doc;
    struct Case {
        int levels;
        bool test;
        bool question;
    };
    // The document is empty and the request has no positions, so the answers here come from
    // iLevels alone: 0 offers just the course, 1 adds the test and 3 adds the question too.
    for (const Case& c : {Case{0, false, false}, Case{1, true, false}, Case{3, true, true}}) {
        TestPointsRequest request;
        request.iLevels = c.levels;
        TestPoints points(doc, request);
        EXPECT_TRUE(points.Offers(kCoursePoints));
        EXPECT_EQ(c.test, points.Offers(kTestPoints)) << c.levels;
        EXPECT_EQ(c.question, points.Offers(kQuestionPoints)) << c.levels;
    }
}

// Numbers outside the known range, such as 3 and -1, fall back to choice 0.
TEST(ProgressChoice, OnlyOneAndTwoSelectTheirRadio)
{
    struct Case {
        int stored;
        int choice;
    };
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 0}, Case{-1, 0}})
        EXPECT_EQ(c.choice, TestInfoDlg::Choice(c.stored)) << c.stored;
}

TEST(CourseTestInfo, MadeOnceWithTheStandardTextBeforeTheFirstChapter)
{
    CTovrin1Doc doc;
    doc.lstElem.AddTail(new cTstPts);
    doc.lstElem.AddTail(new cChapHead);
    cTestInfo& made = CourseTestInfo(doc);
    EXPECT_EQ(&made, doc.p_testInfo);
    // Comparing addresses proves that the second call returns the existing element instead of
    // inserting another.
    EXPECT_EQ(&made, &CourseTestInfo(doc));
    // FindIndex counts from zero. Index 1 held the chapter before the call, so the new element was
    // put between the points and the chapter.
    EXPECT_EQ(TESTINFO, static_cast<cElem*>(doc.lstElem.GetAt(doc.lstElem.FindIndex(1)))->GetType());
    EXPECT_EQ(0, made.iServer);
    EXPECT_EQ(0, made.iServerMode);
    EXPECT_EQ(CString(u"http://127.0.0.1/scripts/nvlsvtst.exe"), made.szScriptUrl);
}

} // namespace

namespace {

class RegistrationRows : public ::testing::Test {
protected:
    // Runs once before the suite's first test. The expected texts come from LoadResString, so the
    // resources must be loaded by then.
    static void SetUpTestSuite() { ASSERT_TRUE(LoadResources()); }
    void SetUp() override
    {
        // Capitals, spaces, a colon and a digit exercise the derived identifier: letters become
        // lower case, and the colon and each space become an underscore, so the colon followed by
        // a space gives two in safe_lifting__part_2.
        doc.szCourseName = u"Safe Lifting: Part 2";
        doc.clrTitle = 0x123456;
        doc.lstElem.AddTail(new cTstPts);
        doc.lstElem.AddTail(new cChapHead);
    }
    std::vector<int> Types() const
    {
        std::vector<int> types;
        for (POSITION pos = doc.lstElem.GetHeadPosition(); pos;)
            types.push_back(static_cast<cElem*>(doc.lstElem.GetNext(pos))->GetType());
        return types;
    }
    CTovrin1Doc doc;
};

TEST_F(RegistrationRows, EveryRowIntoItsOwnTextAndTheMissingElementsMadeAtTheStore)
{
    // Reading a course without these elements gives default texts but must not create anything;
    // the type list and the modified flag below confirm it.
    RegistrationForm form = ReadRegistration(doc);
    EXPECT_EQ(LoadResString(191), form[0]);
    EXPECT_EQ(LoadResString(14475) + LoadResString(14594), form[kParameterTextRow]);
    EXPECT_EQ(LoadResString(14603), form[kServerTextRow]);
    EXPECT_EQ((std::vector<int>{TSTPTS, CHAPHEAD}), Types());
    EXPECT_FALSE(doc.IsModified());

    for (int i = 0; i < kRegistrationRows; ++i)
        form[static_cast<std::size_t>(i)].Format(u"row %d\r\nsecond line", i);
    // An emptied row must come back empty, not as the default text that a missing element would
    // give.
    form[7].Empty();
    StoreRegistration(doc, form);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ((std::vector<int>{TSTPTS, REGINFO, TESTINFO, TESTINFO2, CHAPHEAD}), Types());
    ASSERT_NE(nullptr, doc.p_regInfo);
    ASSERT_NE(nullptr, doc.p_testInfo);
    ASSERT_NE(nullptr, doc.p_testInfo2);
    // Distinct texts back from distinct fields: no two rows share a text.
    EXPECT_EQ(form, ReadRegistration(doc));
    // The round trip alone would still pass if reading and storing swapped the same two rows.
    // Looking at single fields pins the row numbers to them.
    EXPECT_EQ(CString(u"row 1\r\nsecond line"), doc.p_regInfo->true_txt);
    EXPECT_EQ(CString(u"row 43\r\nsecond line"), doc.p_regInfo->locale);
    EXPECT_EQ(CString(u"row 5\r\nsecond line"), doc.p_testInfo2->szText);
    EXPECT_EQ(CString(u"row 22\r\nsecond line"), doc.p_testInfo->szText);
    EXPECT_EQ(CString(), doc.p_regInfo->mastery);
    // A new registration element: the course's identifier and title colour.
    EXPECT_EQ(CString(u"safe_lifting__part_2"), doc.p_regInfo->course_id);
    EXPECT_EQ(0x123456u, doc.p_regInfo->clrRegTitle);
    EXPECT_EQ(LoadResString(106), doc.p_regInfo->doctype);
}

TEST_F(RegistrationRows, DefaultsResetTheRegistrationAtOnceAndOfferTheTestTextsByReporting)
{
    struct Case {
        bool testInfo;
        int server;
        UINT score;
    };
    // Only a stored server value of 1 selects text 14595. A missing element, 0 and 0x10000, whose
    // low 16 bits are all zero, select 14594.
    const Case cases[] = {{false, 0, 14594}, {true, 0, 14594}, {true, 1, 14595}, {true, 0x10000, 14594}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        CTovrin1Doc course;
        course.lstElem.AddTail(new cChapHead);
        if (c.testInfo)
            CourseTestInfo(course).iServer = c.server;
        RegistrationForm typed = ReadRegistration(course);
        typed[0] = u"kept?";
        typed[kParameterTextRow] = u"notes";
        typed[kServerTextRow] = u"server";
        // Storing first creates the registration element, which the direct writes below
        // dereference.
        StoreRegistration(course, typed);
        course.p_regInfo->passwd = u"secret";
        course.p_regInfo->course_id = u"mine";
        course.p_regInfo->iLoginOnly = 1;
        // Storing has just set the flag, so it is cleared to show that the defaults command sets
        // it by itself.
        course.SetModifiedFlag(FALSE);

        const RegistrationForm shown = RegistrationDefaults(course);
        EXPECT_TRUE(course.IsModified());
        EXPECT_EQ(LoadResString(191), shown[0]);
        EXPECT_EQ(LoadResString(191), course.p_regInfo->false_txt);
        EXPECT_EQ(LoadResString(14475) + LoadResString(c.score), shown[kParameterTextRow]);
        // The defaults command offers text 14661, unlike the plain reading of a course without the
        // element, which gives 14603.
        EXPECT_EQ(LoadResString(14661), shown[kServerTextRow]);
        // Cleared and kept by the registration element's own defaults.
        EXPECT_EQ(CString(), course.p_regInfo->passwd);
        EXPECT_EQ(0, course.p_regInfo->iLoginOnly);
        EXPECT_EQ(CString(u"mine"), course.p_regInfo->course_id);
        // The other two change only when the author then stores.
        EXPECT_EQ(CString(u"notes"), course.p_testInfo2->szText);
        EXPECT_EQ(CString(u"server"), course.p_testInfo->szText);
    }
}

// With 600 given, the full rows end at 585. Rows 3 and 4 share a line, as do 42 and 43, and row 3
// sits two units higher than its neighbour. Row 22 starts 20 below the frame's top at 1125, and
// the end at 2630 lies 5 below the last box listed.
TEST(RegistrationLayout, RowsFollowEachOtherDownToTheFrameAndTheEnd)
{
    const RegistrationPlace place = LayoutRegistration(600);
    EXPECT_EQ(1125, place.frameTop);
    EXPECT_EQ(2630, place.end);
    struct Case {
        int row;
        CRect label;
        CRect edit;
    };
    const Case cases[] = {
        {0, CRect(5, 5, 420, 24), CRect(15, 25, 420, 50)},
        {3, CRect(5, 153, 290, 174), CRect(15, 173, 290, 198)},
        {4, CRect(300, 155, 585, 174), CRect(300, 175, 585, 200)},
        {5, CRect(5, 205, 585, 224), CRect(15, 225, 585, 275)},
        {13, CRect(5, 665, 585, 704), CRect(15, 705, 585, 735)},
        {17, CRect(5, 850, 585, 869), CRect(15, 870, 585, 890)},
        {22, CRect(10, 1145, 585, 1164), CRect(15, 1165, 585, 1195)},
        {42, CRect(10, 2245, 350, 2264), CRect(15, 2265, 350, 2295)},
        {43, CRect(375, 2245, 585, 2264), CRect(375, 2265, 585, 2295)},
        {49, CRect(10, 2575, 585, 2594), CRect(15, 2595, 585, 2625)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(c.label, place.labels[static_cast<std::size_t>(c.row)]);
        EXPECT_EQ(c.edit, place.edits[static_cast<std::size_t>(c.row)]);
    }
    // Sorted in a copy, after the first and last entries are checked. Entry i must then equal i,
    // so a row that is missing or listed twice shifts the sequence and fails.
    std::vector<int> order(kRegistrationSpellingOrder.begin(), kRegistrationSpellingOrder.end());
    EXPECT_EQ(5, order.front());
    EXPECT_EQ(19, order.back());
    std::sort(order.begin(), order.end());
    for (int i = 0; i < kRegistrationRows; ++i)
        EXPECT_EQ(i, order[static_cast<std::size_t>(i)]);
}

} // namespace
