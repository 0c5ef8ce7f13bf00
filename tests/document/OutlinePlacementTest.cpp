// Where a dropped, pasted or imported element goes in the course list, and
// what a drop asks on the way, without a window: a small course built from
// elements, each named by a label.

#include "document/DropQuestions.h"
#include "document/OutlinePlacement.h"
#include "document/project/ElemFactory.h"
#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"
#include "model/elements/cTstHead.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Answers the questions as told and records which were asked.
class DropAnswers : public DropQuestions {
public:
    bool replace = false;
    bool movePoint = false;
    std::vector<std::string> asked;

    void NoContainer() override { asked.push_back("no container"); }
    bool ReplaceActivity() override
    {
        asked.push_back("replace");
        return replace;
    }
    bool MoveMasteryPoint() override
    {
        asked.push_back("mastery");
        return movePoint;
    }
    void Note(const CString& text) override { asked.push_back(text.ToUtf8()); }
};

// A course: two chapters; page 1.1 with a bullet and quiz A, page 1.2 with
// test T, page 2.1 with a bullet, quiz B and test U.
class OutlinePlacement : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<std::pair<int, std::string>> course = {
            {CLASSHEAD, "course"}, {CHAPHEAD, "ch1"},  {PAGEHEAD, "p1.1"}, {BULLET, "b1.1"}, {QZHEAD, "quizA"},
            {QZQUEST, "a1"},       {QZQUEST, "a2"},    {PAGEHEAD, "p1.2"}, {TSTHEAD, "testT"}, {TSTQUEST, "t1"},
            {TSTRIGHT, "t1key"},   {CHAPHEAD, "ch2"},  {PAGEHEAD, "p2.1"}, {BULLET, "b2.1"}, {QZHEAD, "quizB"},
            {QZQUEST, "b1"},       {TSTHEAD, "testU"}, {TSTQUEST, "u1"},   {TSTRIGHT, "u1key"},
        };
        for (const auto& [type, label] : course) {
            cElem* elem = CreateElem(type);
            ASSERT_NE(elem, nullptr) << label;
            elem->SetNew(0);
            labels[elem] = label;
            list.AddTail(elem);
        }
        Test("testT")->iMastery = 1;
        Test("testU")->iMastery = 1;
    }
    void TearDown() override
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }

    POSITION At(const std::string& label) const
    {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            if (labels.at(list.GetNext(pos)) == label)
                return at;
        }
        ADD_FAILURE() << label;
        return nullptr;
    }
    std::string Order() const
    {
        std::string order;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            order += (order.empty() ? "" : " ") + labels.at(list.GetNext(pos));
        return order;
    }
    cTstHead* Test(const std::string& label) const { return static_cast<cTstHead*>(list.GetAt(At(label))); }
    bool IsNew(const std::string& label) const { return static_cast<cElem*>(list.GetAt(At(label)))->iNew == 1; }

    CObList list;
    std::map<const CObject*, std::string> labels;
    const std::string before = "course ch1 p1.1 b1.1 quizA a1 a2 p1.2 testT t1 t1key ch2 p2.1 b2.1 quizB b1 testU u1 u1key";
};

TEST_F(OutlinePlacement, DropsMoveTheElementWithWhatBelongsToIt)
{
    struct Case {
        const char* name;
        const char* dragged;
        const char* parent;   // the dragged node's parent in the outline
        const char* target;
        bool yes;             // the answer to every question
        DropResult result;
        const char* order;
        std::vector<std::string> asked;
    };
    const std::vector<Case> cases = {
        {"a question onto another of its quiz goes before it", "a2", "quizA", "a1", false, DropResult::Moved,
         "course ch1 p1.1 b1.1 quizA a2 a1 p1.2 testT t1 t1key ch2 p2.1 b2.1 quizB b1 testU u1 u1key", {}},
        {"a page onto another chapter is its first page, with its test", "p1.2", "ch1", "ch2", false,
         DropResult::Moved,
         "course ch1 p1.1 b1.1 quizA a1 a2 ch2 p1.2 testT t1 t1key p2.1 b2.1 quizB b1 testU u1 u1key", {}},
        {"a test question onto another test is its first question", "t1", "testT", "testU", false,
         DropResult::Moved,
         "course ch1 p1.1 b1.1 quizA a1 a2 p1.2 testT ch2 p2.1 b2.1 quizB b1 testU t1 t1key u1 u1key", {"mastery"}},
        {"a quiz onto a page with a quiz, not replaced, changes nothing", "quizB", "p2.1", "p1.1", false,
         DropResult::Kept, before.c_str(), {"replace"}},
        {"a quiz onto a page with a quiz, replaced, takes its place", "quizB", "p2.1", "p1.1", true,
         DropResult::Moved, "course ch1 p1.1 b1.1 quizB b1 p1.2 testT t1 t1key ch2 p2.1 b2.1 testU u1 u1key",
         {"replace"}},
        {"a quiz question onto a bullet is refused", "a1", "quizA", "b2.1", true, DropResult::Refused,
         before.c_str(), {}},
        {"a quiz within its own page replaces nothing", "quizA", "p1.1", "b1.1", true, DropResult::Kept,
         before.c_str(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        labels.clear();
        SetUp();
        DropAnswers answers;
        answers.replace = answers.movePoint = c.yes;
        const POSITION dragged = At(c.dragged);
        const POSITION parent = At(c.parent);
        EXPECT_EQ(MoveInCourse(list, dragged, At(c.target), parent, answers), c.result);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(answers.asked, c.asked);
    }
}

TEST_F(OutlinePlacement, AQuestionTakesAPointOfThePassMarkOnlyWhenThePersonAgrees)
{
    for (const bool yes : {false, true}) {
        TearDown();
        labels.clear();
        SetUp();
        DropAnswers answers;
        answers.movePoint = yes;
        ASSERT_EQ(MoveInCourse(list, At("t1"), At("u1"), At("testT"), answers), DropResult::Moved);
        EXPECT_EQ(Test("testT")->iMastery, yes ? 0 : 1);
        EXPECT_EQ(Test("testU")->iMastery, yes ? 2 : 1);
        EXPECT_TRUE(IsNew("testU")) << "the receiving container is marked new";
    }
}

TEST_F(OutlinePlacement, AReplacementStopsWholeAtAnElementItMayNotRemove)
{
    // A bullet between quiz A and the place: nothing of quiz A may go.
    labels[list.GetAt(list.InsertAfter(At("a2"), CreateElem(BULLET)))] = "stray";
    DropAnswers answers;
    answers.replace = true;
    EXPECT_EQ(MoveInCourse(list, At("quizB"), At("p1.1"), At("p2.1"), answers), DropResult::Kept);
    EXPECT_EQ(Order(), "course ch1 p1.1 b1.1 quizA a1 a2 stray p1.2 testT t1 t1key ch2 p2.1 b2.1 quizB b1 testU u1 u1key");
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(answers.asked[1],
              "TransferData: Ran into unexpected item during conflict deletion: " + std::to_string(BULLET) +
                  " drag = " + std::to_string(QZHEAD));
}

TEST_F(OutlinePlacement, PastesAndImportsFindTheirPlaceAndNeverReplace)
{
    DropAnswers answers;
    // The glossary goes to the end of the list, in no container.
    OutlinePlace place = PlaceInCourse(list, At("b1.1"), GLOSSHEAD, nullptr, answers);
    EXPECT_EQ(place.result, OutlinePlace::Result::Place);
    EXPECT_EQ(place.before, nullptr);
    EXPECT_EQ(place.container, nullptr);
    // A quiz question pasted on a bullet of a page with a quiz is that
    // quiz's first question.
    place = PlaceInCourse(list, At("b1.1"), QZQUEST, nullptr, answers);
    EXPECT_EQ(place.result, OutlinePlace::Result::Place);
    EXPECT_EQ(place.before, At("a1"));
    EXPECT_EQ(place.container, At("quizA"));
    // A quiz pasted on a page that has one replaces nothing and asks nothing.
    place = PlaceInCourse(list, At("p2.1"), QZHEAD, nullptr, answers);
    EXPECT_EQ(place.result, OutlinePlace::Result::Keep);
    EXPECT_TRUE(answers.asked.empty());
    // A question with no quiz on the page has no container: told once.
    const POSITION quiz = At("quizB");
    delete list.GetAt(quiz);
    list.RemoveAt(quiz);
    place = PlaceInCourse(list, At("b2.1"), QZQUEST, nullptr, answers);
    EXPECT_EQ(place.result, OutlinePlace::Result::NoContainer);
    EXPECT_EQ(answers.asked, std::vector<std::string>{"no container"});
    EXPECT_EQ(Order(), "course ch1 p1.1 b1.1 quizA a1 a2 p1.2 testT t1 t1key ch2 p2.1 b2.1 b1 testU u1 u1key");
}

} // namespace
