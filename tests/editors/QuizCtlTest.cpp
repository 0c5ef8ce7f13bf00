// A page's quiz through its controller: what opens, what a store writes,
// the question and answer counts up and down (asking first when text would
// go), the kind of a question, delete and the spelling order.

#include "ActivityKit.h"
#include "editors/QuizCtl.h"

namespace {

using namespace activitykit;

// Builds a course from a string of letters, one element per letter, opens a quiz controller on it
// and compares the resulting list, read back as letters, with the expected string. The tests edit
// the controller's own copies of the texts, then call a store or a count change that works on the
// list. A message box is answered from a queue, so the answer is given before the call that asks,
// and the number of boxes is checked after it.
class QuizCtlTest : public ActivityTest {
protected:
    QuizCtl& Open(const std::string& letters)
    {
        // The list is built before the controller is made on it. Assigning ctl destroys the
        // controller of an earlier call, so a reference returned by that call must not be used
        // afterwards.
        ctl = std::make_unique<QuizCtl>(*doc, Build(letters, QZHEAD), ui);
        ctl->Open();
        return *ctl;
    }
    std::unique_ptr<QuizCtl> ctl;
};

TEST_F(QuizCtlTest, OpeningCountsQuestionsAndAnswersOfTheRunOnly)
{
    // An answer and a right text before the first question bring a box each, as in PQnrqnr with 2.
    // Answers beyond the fifth and questions beyond the tenth are left out without a box; the 1 in
    // the fourth case is for the answer behind the second question's right text. T ends the run,
    // so the nr after it is neither counted nor reported.
    const struct {
        const char* course;
        std::vector<int> answers;  // per question shown
        int strays;
    } cases[] = {
        {"PQqnr", {1}, 0},
        {"PQhqnnrqrMi", {2, 0}, 0},
        {"PQnrqnr", {1}, 2},
        {"PQqnnnnnnnrqrn", {5, 0}, 1},
        {"PQqrqrqrqrqrqrqrqrqrqrqnr", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0},
        {"PQqnrTnr", {1}, 0},
    };
    for (const auto& c : cases) {
        Clear();
        boxes.Clear();
        QuizCtl& quiz = Open(c.course);
        // Fatal on a mismatch, because the loop below indexes quest by the expected count.
        ASSERT_EQ(quiz.QuestCount(), static_cast<int>(c.answers.size())) << c.course;
        for (std::size_t q = 0; q < c.answers.size(); ++q)
            EXPECT_EQ(quiz.quest[q].answers.size(), static_cast<std::size_t>(c.answers[q])) << c.course;
        EXPECT_EQ(boxes.Count(), c.strays) << c.course;
        if (boxes.Count() > 0)
            EXPECT_EQ(boxes[0].text, CString(u"QzDlg:OnInit- Unexpected QZANS")) << c.course;
    }
}

TEST_F(QuizCtlTest, StoreWritesTextsAndTheKindIntoEveryAnswer)
{
    QuizCtl& quiz = Open("PQqnnrqnr");
    quiz.title = u"Quiz title";
    quiz.text = u"Intro";
    quiz.quest[0].text = u"Pair them";
    quiz.quest[0].right = u"Right";
    quiz.quest[0].answers[1].text2 = u"second column";
    // Kind 1 is set for question 0 alone: after the store that question and both its answers hold
    // iTwoColumns 1, while the answer of question 1 still holds 0.
    quiz.OnKind(0, 1);
    quiz.StoreTexts();
    const auto* head = static_cast<cQzHead*>(doc->lstElem.GetAt(quiz.run.posHead));
    EXPECT_EQ(head->szTitle, CString(u"Quiz title"));
    EXPECT_EQ(head->szText, CString(u"Intro"));
    const auto* q0 = static_cast<cQzQuest*>(doc->lstElem.GetAt(quiz.quest[0].pos));
    EXPECT_EQ(q0->szText, CString(u"Pair them"));
    EXPECT_EQ(q0->iTwoColumns, 1);
    for (const auto& a : quiz.quest[0].answers)
        EXPECT_EQ(static_cast<cQzAns*>(doc->lstElem.GetAt(a.pos))->iTwoColumns, 1);
    EXPECT_EQ(static_cast<cQzAns*>(doc->lstElem.GetAt(quiz.quest[0].answers[1].pos))->szText2,
              CString(u"second column"));
    EXPECT_EQ(static_cast<cQzAns*>(doc->lstElem.GetAt(quiz.quest[1].answers[0].pos))->iTwoColumns, 0);
    // Positions count from P as 0, so number 5 in PQqnnrqnr is the first question's right text.
    EXPECT_EQ(TextAt(5), CString(u"Right"));
}

TEST_F(QuizCtlTest, CountsAddAndDropAtTheEndOfTheRun)
{
    // A new question arrives complete, as qnr, before whatever ends the run; a new answer goes
    // behind the last one and before the right text. A dropped question takes its answers and
    // right text along.
    const struct {
        const char* name;
        const char* course;
        int question;   // -1: the question count
        int count;
        int answer;     // to a question box, 0: none shown
        bool blank;     // the dropped part's texts emptied first
        const char* after;
        int boxesShown;
    } cases[] = {
        {"question added before the next unit", "PQqnrMi", -1, 2, 0, false, "PQqnrqnrMi", 0},
        {"first question in an empty quiz", "PQhTi", -1, 1, 0, false, "PQhqnrTi", 0},
        {"empty question goes silently", "PQqnrqnrTi", -1, 1, 0, true, "PQqnrTi", 0},
        {"question with text asks, OK", "PQqnrqnnrTi", -1, 1, IDOK, false, "PQqnrTi", 1},
        {"question with text asks, Cancel", "PQqnrqnrTi", -1, 1, IDCANCEL, false, "PQqnrqnrTi", 1},
        {"answer added after the last", "PQqnrqr", 0, 2, 0, false, "PQqnnrqr", 0},
        {"answer added to a question without", "PQqnrqr", 1, 1, 0, false, "PQqnrqnr", 0},
        {"answer with text asks, Cancel", "PQqnnr", 0, 1, IDCANCEL, false, "PQqnnr", 1},
        {"answer with text asks, OK", "PQqnnr", 0, 1, IDOK, false, "PQqnr", 1},
        {"empty answer goes silently", "PQqnnr", 0, 1, 0, true, "PQqnr", 0},
    };
    for (const auto& c : cases) {
        Clear();
        boxes.Clear();
        QuizCtl& quiz = Open(c.course);
        if (c.blank) {
            // Only the controller's copies are emptied, so a silent drop shows that the count
            // change goes by the edited fields and not by the texts built into the list. When an
            // answer is dropped the question keeps its text, which must not bring up a box.
            for (auto& q : quiz.quest) {
                if (c.question < 0)
                    q.text.Empty();
                for (auto& a : q.answers)
                    a.text.Empty();
                q.right.Empty();
            }
        }
        if (c.answer)
            boxes.Answer(c.answer);
        const bool done = c.question < 0 ? quiz.OnChangeQuestCnt(c.count) : quiz.OnChangeAnsCnt(c.question, c.count);
        // False is expected for Cancel alone; a silent change and a confirmed one both return
        // true.
        EXPECT_EQ(done, c.answer != IDCANCEL) << c.name;
        EXPECT_EQ(Layout(), c.after) << c.name;
        EXPECT_EQ(boxes.Count(), c.boxesShown) << c.name;
    }
}

TEST_F(QuizCtlTest, NoEleventhQuestionAndNoSixthAnswer)
{
    // Both limits are reached at once: ten questions, the first with five answers. The layout is
    // compared because it would show an element added to the list even if the controller's counts
    // stayed the same.
    QuizCtl& quiz = Open("PQqnnnnnrqrqrqrqrqrqrqrqrqr");
    ASSERT_EQ(quiz.QuestCount(), 10);
    const std::string before = Layout();
    quiz.OnChangeQuestCnt(11);
    quiz.OnChangeAnsCnt(0, 6);
    EXPECT_EQ(Layout(), before);
}

TEST_F(QuizCtlTest, DeleteTakesTheQuizAndItsHeadingButNotTheNextUnit)
{
    // The b inside the run survives while the quiz elements on both sides of it go, and deletion
    // stops before S.
    QuizCtl& quiz = Open("PQhqnrbhqnrSsm");
    boxes.Answer(IDOK);
    EXPECT_TRUE(quiz.Delete());
    EXPECT_EQ(Layout(), "PbSsm");
}

TEST_F(QuizCtlTest, SpellingFollowsTheListAndPairsAddTheSecondText)
{
    QuizCtl& quiz = Open("PQqnnrqnr");
    quiz.OnKind(0, 1);
    std::vector<int> texts;
    for (const SpellStep& step : quiz.SpellOrder())
        texts.push_back(step.text);
    // Question 0 is of kind 1, so each of its answers is followed by its second text; question 1
    // keeps kind 0 and has none. The right text comes after the answers of its question.
    const std::vector<int> expected = {QuizCtl::kTitle,        QuizCtl::kText,           QuizCtl::QuestText(0),
                                       QuizCtl::AnsText(0, 0), QuizCtl::AnsText2(0, 0), QuizCtl::AnsText(0, 1),
                                       QuizCtl::AnsText2(0, 1), QuizCtl::RightText(0),    QuizCtl::QuestText(1),
                                       QuizCtl::AnsText(1, 0), QuizCtl::RightText(1)};
    EXPECT_EQ(texts, expected);
}

} // namespace
