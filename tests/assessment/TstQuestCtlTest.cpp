// The question editor's controller over small course lists: each kind
// opened, edited and stored; the walks; kind changes and the score box
// under each feedback setting and test kind; answer counts; adding,
// deleting and moving between questions; rectangles and pictures.

#include "TestGroupKit.h"
#include "assessment/TstQuestCtl.h"
#include "document/ElemClipboard.h"
#include "model/text/NumberText.h"
#include "support/MessageBoxRecorder.h"
#include "support/TestFolder.h"
#include "support/TinyPicture.h"
#include "support/TestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Ctl = TstQuestCtl;

// Fixture that owns one document and one controller at a time. A test calls Open with a letter
// string, types into ctl->form or calls a handler, and lets GetData write the form back; it then
// reads the elements straight from the list or compares GroupLayout with the expected letters. The
// boxes member records message boxes and supplies the replies a test queues before the call that
// asks.
class TstQuestCtlTest : public WithTestFolder {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its resources.
        ASSERT_TRUE(LoadResources());
        doc = std::make_unique<CTovrin1Doc>();
    }

    // Builds a fresh group and opens question number quest, counted from 0. The setting goes to
    // iFeedback: in the cases below 0 shows no feedback, 1 shows one pair per question and 2 shows
    // texts per answer. The survey value goes to iSurvey: 0 is a graded test, 1 a survey, 2 a
    // scored survey. Each call replaces both document and controller, so a reference returned by
    // an earlier call, or an element taken from the earlier list, must not be used afterwards.
    Ctl& Open(const std::string& letters, int setting = 0, int survey = 0, int quest = 0)
    {
        doc = std::make_unique<CTovrin1Doc>();
        // The letters name the elements in list order. A q is followed by its kind as a hex digit,
        // so "PTq4afgR" holds a question of kind 4 with an answer, its two feedback texts and a
        // rule. Lower-case a is a first-list answer and A a second-list one, r and w are the
        // question's feedback pair, H is a hint, and X is a rule whose question is left out of the
        // score.
        const POSITION head = BuildGroup(*doc, letters);
        auto* h = static_cast<cTstHead*>(doc->lstElem.GetAt(head));
        // The head's settings are written before the controller is built, since opening already
        // acts on them: with setting 1 a question that lacks its feedback pair gets one while it
        // is being opened.
        h->iFeedback = setting;
        h->iSurvey = survey;
        ctl = std::make_unique<Ctl>(*doc, head, quest);
        ctl->Refresh(quest);
        return *ctl;
    }

public:
    // The n-th element of a type in the list (from 0).
    template <class T>
    T* Nth(int type, int n = 0) const
    {
        // The count n goes down just for elements of the wanted type, because the type test comes
        // first in the condition. With "PTq9aAaAR", Answer(3) is therefore the second item of the
        // right-hand list, as both lists share one element type. The cast is unchecked, so T must
        // be the class that belongs to the type, and a number past the last match gives null.
        for (POSITION pos = doc->lstElem.GetHeadPosition(); pos;) {
            auto* elem = static_cast<cElem*>(doc->lstElem.GetNext(pos));
            if (elem->GetType() == type && n-- == 0)
                return static_cast<T*>(elem);
        }
        return nullptr;
    }
    // These readers are public because the case tables' lambdas reach them through a
    // TstQuestCtlTest reference, and a test class derived from the fixture may not use protected
    // members through a reference to its base.
    cTstQuest* Quest(int n = 0) const { return Nth<cTstQuest>(TSTQUEST, n); }
    cTstRight* Rule(int n = 0) const { return Nth<cTstRight>(TSTRIGHT, n); }
    cTstAns* Answer(int n) const { return Nth<cTstAns>(TSTANS, n); }
    cTstFdb* Feedback(int n) const { return Nth<cTstFdb>(TSTFDB, n); }

protected:

    // The controller is built on *doc, so doc is declared first: members are destroyed in reverse
    // order and the controller goes before its document.
    std::unique_ptr<CTovrin1Doc> doc;
    std::unique_ptr<Ctl> ctl;
    MessageBoxRecorder boxes;
};

std::string Utf8(const CString& text)
{
    return text.ToUtf8();
}

TEST_F(TstQuestCtlTest, EveryKindIsOpenedEditedAndStored)
{
    // One row opens letters under setting, runs edit on the controller, stores, and then expects
    // layout and whatever check reads from the elements. The layout is given apart from the
    // letters because opening or editing may itself add or remove elements.
    struct Case {
        const char* name;
        const char* letters;
        int setting;
        std::function<void(Ctl&)> edit;
        const char* layout;
        std::function<void(TstQuestCtlTest&)> check;
    };
    const Case cases[] = {
        {"multiple choice, per answer: a third answer, key and feedback", "PTq0afafRP", 2,
         [](Ctl& c) {
             c.form.answers[0] = u"Back";
             c.form.answers[1] = u"Legs";
             c.OnKeyButton(1);
             c.form.feedback[1] = u"Right: legs.";
             // The count changes after two texts were typed, so the check on "Legs" also proves
             // that the change does not lose what stands in the form.
             c.OnChangeAnsCnt(3);
             c.form.answers[2] = u"Arms";
         },
         "PTq0afafafRP",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(Utf8(t.Answer(2)->szText), "Arms");
             EXPECT_EQ(Utf8(t.Answer(1)->szText), "Legs");
             EXPECT_EQ(t.Rule()->iRight, 1);
             EXPECT_EQ(Utf8(t.Feedback(1)->szText), "Right: legs.");
         }},
        {"true or false with its pair", "PTq1rwR", 1,
         [](Ctl& c) {
             c.OnKeyButton(1);
             c.form.feedback[0] = u"Yes.";
             c.form.feedback[1] = u"No.";
         },
         "PTq1rwR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(t.Rule()->iRight, 1);
             EXPECT_EQ(Utf8(t.Feedback(0)->szText), "Yes.");
             // The second text of the pair carries kind 2, so storing has to keep the kinds apart
             // and not just the order.
             EXPECT_EQ(t.Feedback(1)->GetKind(), 2);
         }},
        {"text answer: a longer key stretches the limit", "PTq2R", 0,
         [](Ctl& c) {
             c.form.answers[0] = u"5";
             c.form.answers[1] = u"twelve chars";
         },
         "PTq2R",
         [](TstQuestCtlTest& t) {
             // The limit typed is 5 and the key has 12 characters, which makes 17. The key must
             // fit into the answer field, so storing raises the limit and does not cut the key.
             EXPECT_EQ(t.Rule()->iRight, 17);
             EXPECT_EQ(Utf8(t.Rule()->szRight), "twelve chars");
         }},
        {"numeric range read as doubles", "PTq3R", 0,
         [](Ctl& c) {
             c.form.answers[0] = u"0.1";
             c.form.answers[1] = u"22.5";
         },
         "PTq3R",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(t.Rule()->dLow, 0.1);
             EXPECT_EQ(t.Rule()->dHigh, 22.5);
         }},
        {"multiple select: answer, kind 0, kind 3; key in braces", "PTq4afgafgR", 2,
         [](Ctl& c) {
             c.OnChangeAnsCnt(3);
             // For multiple select each button is a switch of its own, so rows 0 and 2 stay on
             // together and are written as the letters "{A, C}".
             c.OnKeyButton(0);
             c.OnKeyButton(2);
             c.form.feedback2[2] = u"Also right.";
         },
         "PTq4afgafgafgR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(Utf8(t.Rule()->szRight), "{A, C}");
             // Every answer has two texts here, f then g, so the second text of answer 2 is
             // feedback number 2 * 2 + 1 = 5.
             EXPECT_EQ(Utf8(t.Feedback(5)->szText), "Also right.");
         }},
        {"preference table: two labels made, a middle one, columns", "PTq5R", 0,
         [](Ctl& c) {
             // The table starts without labels and opening makes two. Switching on the middle
             // label appends a third answer, so "Neutral" is last in the list although it names
             // the middle of the scale.
             c.OnThirdLabel(1);
             c.form.count2 = 7;
         },
         "PTq5aaaR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(Utf8(t.Answer(0)->szText), "Disagree");
             EXPECT_EQ(Utf8(t.Answer(1)->szText), "Agree");
             EXPECT_EQ(Utf8(t.Answer(2)->szText), "Neutral");
             EXPECT_EQ(t.Quest()->iCount, 7);
         }},
        {"picture click: rectangles, key and the second answer's feedback", "PTq6afafR", 2,
         [](Ctl& c) {
             // A frame is given as left, top, right, bottom, but the answer stores left, top,
             // width and height: {80, 10, 120, 40} becomes left 80 and width 40, and the first
             // frame's height is 40 - 10 = 30.
             c.SetFrame(0, {10, 10, 60, 40});
             c.SetFrame(1, {80, 10, 120, 40});
             c.OnKeyButton(1);
             c.form.feedback[1] = u"There.";
             c.picture = u"room.png";
         },
         "PTq6afafR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(t.Answer(1)->iLeft, 80);
             EXPECT_EQ(t.Answer(1)->iWidth, 40);
             EXPECT_EQ(t.Answer(0)->iHeight, 30);
             EXPECT_EQ(t.Rule()->iRight, 1);
             EXPECT_EQ(Utf8(t.Feedback(1)->szText), "There.");
             EXPECT_EQ(Utf8(t.Quest()->szPicture), "room.png");
         }},
        {"hot spot: one rectangle whatever is stored", "PTq7aaR", 0,
         [](Ctl& c) {
             EXPECT_EQ(c.iFrameCnt, 1);
             c.SetFrameX(5);
             c.SetFrameY(6);
             c.SetFrameWidth(20);
             c.SetFrameHeight(30);
         },
         "PTq7aaR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(t.Answer(0)->iLeft, 5);
             EXPECT_EQ(t.Answer(0)->iTop, 6);
             EXPECT_EQ(t.Answer(0)->iWidth, 20);
             EXPECT_EQ(t.Answer(0)->iHeight, 30);
             // The second stored answer has no rectangle on screen, so its left edge keeps the
             // unset value -1 and the element itself stays in the list.
             EXPECT_EQ(t.Answer(1)->iLeft, -1);
         }},
        {"ranking in click order", "PTq8aaarwR", 1,
         [](Ctl& c) {
             // The key lists the rows in the order they were clicked. Row 2 comes first and row 0
             // second; the repeated click on row 2 changes nothing, and row 1 takes the last
             // place, which gives "CAB".
             c.OnOrderRow(2);
             c.OnOrderRow(0);
             c.OnOrderRow(2);
             c.OnOrderRow(1);
         },
         "PTq8aaarwR", [](TstQuestCtlTest& t) { EXPECT_EQ(Utf8(t.Rule()->szRight), "CAB"); }},
        {"matching: partners, an item more, the height", "PTq9aAaAR", 0,
         [](Ctl& c) {
             // The first argument is the left-hand row, the second the item chosen for it. Row 0
             // takes item 1, written as B, and row 1 has no partner, written as @, hence "B@".
             c.OnOrderRow(0, 1);
             c.OnChangeAnsCnt2(3);
             c.form.partner = u"30";
         },
         "PTq9aAaAAR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(Utf8(t.Rule()->szRight), "B@");
             EXPECT_EQ(t.Quest()->iRowHeight, 30);
         }},
        {"drag to target: targets and rectangles", "PTqaaaAAR", 0,
         [](Ctl& c) {
             c.SetFrame(0, {0, 0, 50, 50});
             c.SetFrame(1, {60, 0, 110, 50});
             c.OnOrderRow(0, 1);
             c.OnOrderRow(1, 0);
             c.form.answers2[1] = u"Box";
         },
         "PTqaaaAAR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(Utf8(t.Rule()->szRight), "BA");
             EXPECT_EQ(t.Answer(1)->iLeft, 60);
             EXPECT_EQ(Utf8(t.Answer(3)->szText), "Box");
             EXPECT_EQ(t.Answer(3)->iList, 1);
         }},
        {"line matching: option and partners", "PTqbaAaAR", 0,
         [](Ctl& c) {
             c.form.lineOption = 1;
             c.OnOrderRow(0, 1);
             c.OnOrderRow(1, 0);
             // An empty height box is stored as -1, where a typed number would be stored as it is.
             c.form.partner = u"";
         },
         "PTqbaAaAR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(t.Quest()->iOption, 1);
             EXPECT_EQ(Utf8(t.Rule()->szRight), "BA");
             EXPECT_EQ(t.Quest()->iRowHeight, -1);
         }},
        {"custom script: five values made and stored", "PTqcR", 0,
         [](Ctl& c) {
             for (int k = 0; k < 5; ++k)
                 c.form.answers[static_cast<std::size_t>(k)].Format(u"v%d", k);
         },
         "PTqcaaaaaR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(Utf8(t.Answer(0)->szText), "v0");
             EXPECT_EQ(Utf8(t.Answer(4)->szText), "v4");
         }},
        {"list, several choices: key, rows and second text", "PTqdaaaR", 0,
         [](Ctl& c) {
             // Row 1 is clicked twice, on and off again, so the key holds rows 0 and 2. The 9
             // visible rows asked for are cut to the 3 answers the list has.
             c.OnKeyButton(0);
             c.OnKeyButton(2);
             c.OnKeyButton(1);
             c.OnKeyButton(1);
             c.form.count2 = 9;
             c.form.text2 = u"of the list.";
         },
         "PTqdaaaR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(Utf8(t.Rule()->szRight), "{A, C}");
             EXPECT_EQ(t.Quest()->iCount, 3);
             EXPECT_EQ(Utf8(t.Quest()->szText2), "of the list.");
         }},
        {"list, one choice: fewer answers, per-answer feedback", "PTqeafafafR", 2,
         [](Ctl& c) {
             c.OnKeyButton(1);
             c.OnChangeAnsCnt(2);
         },
         "PTqeafafR", [](TstQuestCtlTest& t) { EXPECT_EQ(t.Rule()->iRight, 1); }},
        {"applet: rectangles, second text and a hint", "PTqfaR", 0,
         [](Ctl& c) {
             // Width comes from right minus left, 3 - 1 = 2.
             c.SetFrame(0, {1, 2, 3, 4});
             c.form.text2 = u"params";
             c.OnHintCheck(1);
             c.form.hintText = u"Look up.";
             c.form.hintShow = u"Show";
         },
         "PTqfaHR",
         [](TstQuestCtlTest& t) {
             EXPECT_EQ(t.Answer(0)->iWidth, 2);
             EXPECT_EQ(Utf8(t.Quest()->szText2), "params");
             const auto* hint = t.Nth<cTstHint>(TSTHINT);
             EXPECT_EQ(Utf8(hint->szHint), "Look up.");
             EXPECT_EQ(Utf8(hint->szShow), "Show");
             EXPECT_EQ(hint->iOff, 0);
         }},
    };
    // Every kind goes through the same steps: set the text, edit, store, compare. No row may raise
    // a message box, since none of the edits deletes text or types a number that has to be
    // corrected.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ctl& t = Open(c.letters, c.setting);
        t.form.text = u"The question";
        c.edit(t);
        t.GetData();
        EXPECT_EQ(GroupLayout(*doc), c.layout);
        EXPECT_EQ(Utf8(Quest()->szText), "The question");
        c.check(*this);
        EXPECT_EQ(boxes.Count(), 0);
    }
}

TEST_F(TstQuestCtlTest, TheWalkRecordsOneQuestionAndLeavesTheRestAlone)
{
    // Expected numbers for one opened question: how many questions the test has, how many
    // first-list and second-list answers are shown, and how many feedback places are filled. In
    // the case with eleven questions the last has three answers, so the 1 expected there shows
    // that the tenth question is the one open.
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int quest;
        int count;
        int answers;
        int answers2;
        int feedback;
    } cases[] = {
        {"setting 1 uses two of three texts", "PTq1rwwR", 1, 0, 1, 0, 0, 2},
        {"setting 0 uses none", "PTq0arwR", 0, 0, 1, 1, 0, 0},
        {"kinds without feedback use none", "PTq5aarwR", 1, 0, 1, 2, 0, 0},
        {"a custom script keeps its texts unshown", "PTqcaaaaafrR", 1, 0, 1, 5, 0, 0},
        {"an eleventh question is not counted", "PTq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aRq0aaaR", 0, 9, 10, 1, 0, 0},
        {"the next test ends the walk", "PTq0aRTq0aaR", 0, 0, 1, 1, 0, 0},
        {"a page head ends the walk", "PTq0aRPq0aaR", 0, 0, 1, 1, 0, 0},
        {"the second of two questions", "PTq0aRq9aAaAR", 0, 1, 2, 2, 2, 0},
        {"per answer, kind 3 before kind 0 still goes with its answer", "PTq4agfagfR", 2, 0, 1, 2, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ctl& t = Open(c.letters, c.setting, 0, c.quest);
        EXPECT_EQ(t.iQuestCnt, c.count);
        EXPECT_EQ(t.iAns, c.answers);
        EXPECT_EQ(t.iAns2, c.answers2);
        int feedback = 0;
        // An entry of posFdb is null where no element stands behind it, so the count is of
        // feedback really found in the list.
        for (const POSITION p : t.posFdb)
            feedback += p ? 1 : 0;
        EXPECT_EQ(feedback, c.feedback);
        // Storing an unedited form must leave the list alone, including elements the walk found
        // but does not use, such as the third text in "PTq1rwwR" or the pair under setting 0.
        t.GetData();
        EXPECT_EQ(GroupLayout(*doc), c.letters) << "opening and storing changed the list";
    }
    // Kind 3 texts go with the answer before them whatever their order.
    Ctl& t = Open("PTq4agfagfR", 2);
    // In this list each g stands before its f, so the feedback elements run g, f, g, f and the
    // second answer's g is number 2. The text must land there, and the element must still be of
    // kind 3.
    t.form.feedback2[1] = u"second";
    t.GetData();
    EXPECT_EQ(Utf8(Feedback(2)->szText), "second");
    EXPECT_EQ(Feedback(2)->GetKind(), 3);
}

// The question's fields the editor has no control for stay as the question
// holds them through opening, editing, storing and moving away and back.
TEST_F(TstQuestCtlTest, FieldsWithoutAControlAreKept)
{
    const struct {
        const char* letters;
        int setting;
    } cases[] = {
        {"PTq0aarwRq0aR", 1}, {"PTq5aaRq0aR", 0}, {"PTq6aaRq0aR", 2},
        {"PTqbaAaARq0aR", 0}, {"PTqdaaRq0aR", 0},  {"PTqfaRq0aR", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letters);
        Ctl& t = Open(c.letters, c.setting);
        cTstQuest& q = *Quest(0);
        // The fields are set through member pointers so one loop can write them and another
        // compare them. iTargetA to iTargetD get 1 to 4, so a mix-up between them would show.
        std::vector<std::pair<int cTstQuest::*, int>> fields{{&cTstQuest::iOption2, 1}, {&cTstQuest::iTargetA, 1},
                                                              {&cTstQuest::iTargetB, 2}, {&cTstQuest::iTargetC, 3},
                                                              {&cTstQuest::iTargetD, 4}, {&cTstQuest::iSpare, 7}};
        // iOption and iCount join the list just for kinds where no control writes them. A table
        // uses both, for continuing and for its columns; line matching has a control for iOption,
        // and the list with several choices has one for iCount.
        if (q.iKind != TSTQ_SCALE && q.iKind != TSTQ_LINES)
            fields.emplace_back(&cTstQuest::iOption, 1);
        if (q.iKind != TSTQ_SCALE && q.iKind != TSTQ_LISTMULTI)
            fields.emplace_back(&cTstQuest::iCount, 3);
        for (const auto& [field, value] : fields)
            q.*field = value;
        Rule(0)->szGradeBtn = u"Check it";
        // The values were put into the elements behind the controller's back, so Refresh must read
        // the question again before anything is edited or stored.
        t.Refresh(0);
        t.form.text = u"edited";
        // Both moves store the question they leave. The second question in each letter string is
        // there so that Next has somewhere to go.
        ASSERT_TRUE(t.Next());
        ASSERT_TRUE(t.Previous());
        EXPECT_EQ(Utf8(q.szText), "edited");
        for (const auto& [field, value] : fields)
            EXPECT_EQ(q.*field, value);
        EXPECT_EQ(Utf8(Rule(0)->szGradeBtn), "Check it");
    }
}

// The spelling pass follows the question's run in list order, not the rows.
TEST_F(TstQuestCtlTest, SpellingFollowsTheQuestionsRunInListOrder)
{
    // Turns the steps into a short string for comparison. The names are indexed by the field's
    // number, so their order must follow the SpellStep enumeration; the fields from Answer to
    // Feedback2 belong to a row and get its number, as in "a1" or "g0".
    auto visited = [](const std::vector<Ctl::SpellStep>& steps) {
        static const char* names[] = {"T", "T2", "a", "A", "f", "g", "K", "H", "E"};
        std::string out;
        for (const Ctl::SpellStep& step : steps) {
            out += out.empty() ? "" : " ";
            out += names[step.field];
            if (step.field >= Ctl::SpellStep::Answer && step.field <= Ctl::SpellStep::Feedback2)
                out += std::to_string(step.row);
        }
        return out;
    };
    // The expected strings follow the list and not the screen. In "PTq0awRr" the w comes before
    // the rule and the r after it, so feedback 1 is visited before feedback 0. Rows can also name
    // what must be left out, such as the pair of an excluded question or a custom script's values.
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int quest;
        const char* visited;
    } cases[] = {
        {"multiple select per answer, a figure among them", "PTq4FafgafgHR", 2, 0, "T E a0 f0 g0 a1 f1 g1 H"},
        {"second texts held before their first", "PTq4agfagfR", 2, 0, "T a0 g0 f0 a1 g1 f1"},
        {"the pair where the list holds it", "PTq0awRr", 1, 0, "T a0 f1 f0"},
        {"both lists of a matching question", "PTq9aAaArwR", 1, 0, "T a0 A0 a1 A1 f0 f1"},
        {"a text answer's key at its rule", "PTq2arwR", 1, 0, "T f0 f1 K"},
        {"an excluded question shows no pair", "PTq0arwX", 1, 0, "T a0"},
        {"script values and unshown feedback are passed over", "PTqcaaaaarwR", 1, 0, "T"},
        {"a list's second text follows the question", "PTqeaaR", 0, 0, "T T2 a0 a1"},
        {"a picture click's selected rectangle only", "PTq6afafR", 2, 0, "T f0"},
        {"the next question ends the pass", "PTq0aFRq0aaR", 0, 0, "T a0 E"},
        {"the second question's own run", "PTq0aFRq0aaR", 0, 1, "T a0 a1"},
        {"the next test ends the pass", "PTq0aRTFq0aR", 0, 0, "T a0"},
        {"no question: the question text", "PT", 0, 0, "T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ctl& t = Open(c.letters, c.setting, 0, c.quest);
        EXPECT_EQ(visited(t.SpellOrder()), c.visited);
    }
    Ctl& t = Open("PTq0aHR");
    t.OnHintCheck(0);
    EXPECT_EQ(visited(t.SpellOrder()), "T a0") << "a hint switched off";
}

TEST_F(TstQuestCtlTest, MoreThanTwentyAnswersShowTwentyAndLeaveTheRest)
{
    std::string letters = "PTq0";
    // Two answers more than the form shows. Numbers 20 and 21 are the hidden ones, and GetData
    // must neither overwrite nor delete them.
    for (int k = 0; k < 22; ++k)
        letters += 'a';
    letters += "R";
    Ctl& t = Open(letters);
    EXPECT_EQ(t.iAns, 20);
    Answer(21)->szText = u"kept";
    // Every text box of the form is filled, so a store that ran past the twentieth answer would
    // show up in the next two checks.
    for (auto& a : t.form.answers)
        a = u"x";
    t.GetData();
    EXPECT_EQ(Utf8(Answer(19)->szText), "x");
    EXPECT_EQ(Utf8(Answer(20)->szText), "");
    EXPECT_EQ(Utf8(Answer(21)->szText), "kept");
    EXPECT_EQ(GroupLayout(*doc), letters);
}

TEST_F(TstQuestCtlTest, KindChangesMoveFeedbackAndSecondListsAsTheNewKindNeeds)
{
    // The kind column is the plain number and the letters use its hex digit, so kind 12 appears as
    // c and 13 as d. The layout shows what a change adds or drops: from "PTq0afafafR" to ranking,
    // three per-answer texts shrink to one pair, while the same change in a survey leaves none.
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int survey;
        int kind;
        const char* layout;
    } cases[] = {
        {"matching to choice drops the right-hand items", "PTq9aAaAR", 0, 0, 0, "PTq0aaR"},
        {"choice to matching makes them", "PTq0aaR", 0, 0, 9, "PTq9aAaAR"},
        {"per answer to ranking keeps two as the pair", "PTq0afafafR", 2, 0, 8, "PTq8aaarwR"},
        {"per answer in a survey keeps none", "PTq0afafR", 2, 1, 8, "PTq8aaR"},
        {"ranking to choice, per answer", "PTq8aarwR", 2, 0, 0, "PTq0afafR"},
        {"choice to multiple select adds second texts", "PTq0afafR", 2, 0, 4, "PTq4afgafgR"},
        {"multiple select to choice drops them", "PTq4afgafgR", 2, 0, 0, "PTq0afafR"},
        {"to a kind without feedback", "PTq1rwR", 1, 0, 5, "PTq5aaR"},
        {"from a kind without feedback", "PTq5aaR", 1, 0, 1, "PTq1aarwR"},
        {"to custom script", "PTq0aaR", 0, 0, 12, "PTqcaaaaaR"},
        {"setting 1 keeps the pair between list kinds", "PTq0arwR", 1, 0, 13, "PTqdarwR"},
        {"a graded test excluded question has no pair", "PTq0aX", 1, 0, 8, "PTq8aX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ctl& t = Open(c.letters, c.setting, c.survey);
        EXPECT_TRUE(t.OnChangeKind(c.kind));
        EXPECT_EQ(GroupLayout(*doc), c.layout);
        // The kind is kept in the question and in its rule as well. Both must change together, and
        // the controller's own iKind with them.
        EXPECT_EQ(Rule()->iKind, c.kind);
        EXPECT_EQ(t.iKind, c.kind);
    }
    // The feedback and right-hand items dropped by these changes are all empty, so no question is
    // asked. The next test covers elements that hold text.
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(TstQuestCtlTest, AKindChangeThatDeletesTextAsksFirst)
{
    Ctl& t = Open("PTq9aAaAR");
    t.form.answers2[1] = u"Partner";
    // The reply is queued before the call that will ask. Kind changes and answer counts that would
    // delete text are answered with OK or Cancel, while deleting a question or a rectangle takes
    // Yes or No.
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(t.OnChangeKind(0));
    EXPECT_EQ(GroupLayout(*doc), "PTq9aAaAR");
    EXPECT_EQ(Utf8(Answer(3)->szText), "Partner") << "the store before asking keeps what was typed";
    boxes.Answer(IDOK);
    EXPECT_TRUE(t.OnChangeKind(0));
    EXPECT_EQ(GroupLayout(*doc), "PTq0aaR");
    // One box for the refused change and one for the accepted one: being refused does not keep the
    // question from being asked again.
    EXPECT_EQ(boxes.Count(), 2);
    // Line matching takes its packaged drawing, and leaves it again.
    Open("PTq0aR");
    ctl->OnChangeKind(TSTQ_LINES);
    EXPECT_EQ(Quest()->iOption, 1);
    ctl->OnChangeKind(TSTQ_CHOICE);
    EXPECT_EQ(Quest()->iOption, 0);
    // A table's weight goes back to 1.
    Open("PTq5aaR");
    Rule()->iWeight = 7;
    ctl->OnChangeKind(TSTQ_CHOICE);
    EXPECT_EQ(Rule()->iWeight, 1);
}

TEST_F(TstQuestCtlTest, TheScoreBoxStoresFlagWeightAndThePair)
{
    // The box means opposite things by test type. In a graded test, checking it leaves the
    // question out, so iParam becomes 1; in a scored survey, checking it counts the question, so
    // iParam becomes 0. Under setting 1 the empty pair goes and comes back with the flag, while
    // per-answer texts stay.
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int survey;
        int checked;
        const char* layout;
        int excluded;
        int weight;
    } cases[] = {
        {"graded: checked leaves it out and drops the pair", "PTq1rwR", 1, 0, 1, "PTq1X", 1, 1},
        {"graded: cleared counts it with an empty pair", "PTq1X", 1, 0, 0, "PTq1rwR", 0, 1},
        {"per-answer kind keeps its texts", "PTq0afR", 2, 0, 1, "PTq0afX", 1, 1},
        {"scored survey: checked scores it", "PTq0aX", 0, 2, 1, "PTq0aR", 0, 1},
        {"scored survey: cleared leaves it out", "PTq0aR", 0, 2, 0, "PTq0aX", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ctl& t = Open(c.letters, c.setting, c.survey);
        EXPECT_TRUE(t.OnScoreCheck(c.checked));
        EXPECT_EQ(GroupLayout(*doc), c.layout);
        EXPECT_EQ(Rule()->iParam, c.excluded);
        EXPECT_EQ(Rule()->iWeight, c.weight);
    }
    // The weight typed is stored with the box.
    Ctl& t = Open("PTq0aR");
    // Three stores on one question: a typed 3 is kept, an empty box means 1, and once the question
    // is excluded the typed 4 is set aside and the weight is 1 again.
    t.form.weight = u"3";
    t.GetData();
    EXPECT_EQ(Rule()->iWeight, 3);
    t.form.weight = u"";
    t.GetData();
    EXPECT_EQ(Rule()->iWeight, 1);
    t.form.scoreCheck = 1;
    t.form.weight = u"4";
    t.GetData();
    EXPECT_EQ(Rule()->iParam, 1);
    EXPECT_EQ(Rule()->iWeight, 1);
    // A survey stores neither.
    Ctl& s = Open("PTq8aX", 0, 1);
    // The question is opened as excluded, yet storing it in a survey sets the flag back to 0 and
    // the weight to 1, whatever the box says.
    s.form.weight = u"5";
    s.GetData();
    EXPECT_EQ(Rule()->iParam, 0);
    EXPECT_EQ(Rule()->iWeight, 1);
    // Excluding a question whose pair holds text asks first.
    Ctl& a = Open("PTq1rwR", 1);
    Feedback(0)->szText = u"Well done";
    // The text went straight into the element, so the form is read again; otherwise the form would
    // still hold the empty text it was opened with.
    a.Refresh(0);
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(a.OnScoreCheck(1));
    EXPECT_EQ(GroupLayout(*doc), "PTq1rwR");
    // After Cancel the box must show the state that is still stored, so it goes back to unchecked.
    EXPECT_EQ(a.form.scoreCheck, 0);
}

TEST_F(TstQuestCtlTest, AnswerCountsAskBeforeDroppingTextAndKeepTheSecondList)
{
    Ctl& t = Open("PTq4afgafgafgR", 2);
    // The text exists only in the form when the count is changed. The question still has to be
    // asked, so typed text counts as well as stored text.
    t.form.answers[2] = u"typed";
    boxes.Answer(IDCANCEL);
    EXPECT_FALSE(t.OnChangeAnsCnt(2));
    EXPECT_EQ(GroupLayout(*doc), "PTq4afgafgafgR");
    boxes.Answer(IDOK);
    EXPECT_TRUE(t.OnChangeAnsCnt(2));
    EXPECT_EQ(GroupLayout(*doc), "PTq4afgafgR");
    EXPECT_EQ(boxes.Count(), 2);
    // Empty answers go without a question; a matching question's second
    // list stays and never falls below the first.
    Ctl& m = Open("PTq9aAaAaAR");
    // The two lists shrink separately. Going from 3 to 2 drops the third a, while all three A
    // items stay and the extra one moves up behind the second pair: "aAaAA".
    EXPECT_TRUE(m.OnChangeAnsCnt(2));
    EXPECT_EQ(GroupLayout(*doc), "PTq9aAaAAR");
    // Unlike OnChangeAnsCnt, which reports success, this returns the count now in force. One item
    // is asked for, but two left-hand rows need partners, so it gives 2.
    EXPECT_EQ(m.OnChangeAnsCnt2(1), 2);
    EXPECT_EQ(GroupLayout(*doc), "PTq9aAaAR");
    EXPECT_EQ(m.OnChangeAnsCnt2(1), 2);
    EXPECT_EQ(GroupLayout(*doc), "PTq9aAaAR");
    // Columns and visible rows are bounded.
    Ctl& p = Open("PTq5aaaR");
    // For other kinds the same call sets the second number. In this table of three labels 2
    // columns are raised to 3 and 25 cut to 20; in the list of two answers below, the visible rows
    // stay between 1 and 2.
    EXPECT_EQ(p.OnChangeAnsCnt2(2), 3);
    EXPECT_EQ(p.OnChangeAnsCnt2(25), 20);
    Ctl& l = Open("PTqdaaR");
    EXPECT_EQ(l.OnChangeAnsCnt2(5), 2);
    EXPECT_EQ(l.OnChangeAnsCnt2(0), 1);
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(TstQuestCtlTest, KeysOfUnchosenRowsKeepTheirPlace)
{
    // A stored key is read back row by row, "@" as no choice.
    Ctl& t = Open("PTq9aAaAaAR");
    // The key has one letter per row. "@CA" leaves row 0 open, gives row 1 item 2 and row 2 item
    // 0, and iSel holds these as -1, 2 and 0.
    Rule()->szRight = u"@CA";
    t.Refresh(0);
    EXPECT_EQ(t.iSel[0], -1);
    EXPECT_EQ(t.iSel[1], 2);
    EXPECT_EQ(t.iSel[2], 0);
    // A row without a partner is offered the items nobody has taken, here just item 1. A row that
    // has one is offered that one alone, so row 1 gets item 2.
    EXPECT_EQ(t.Choices(0), std::vector<int>{1});
    EXPECT_EQ(t.Choices(1), std::vector<int>{2});
    t.GetData();
    EXPECT_EQ(Utf8(Rule()->szRight), "@CA");
    t.OnResetOrder();
    EXPECT_EQ(t.Choices(0), (std::vector<int>{0, 1, 2}));
    t.GetData();
    EXPECT_EQ(Utf8(Rule()->szRight), "@@@");
    // A ranking in a survey keeps its key.
    Ctl& s = Open("PTq8aaR", 0, 1);
    Rule()->szRight = u"BA";
    // In a survey the ranking has no right order to edit, so neither the reset nor the store
    // touches the key already in the rule.
    s.Refresh(0);
    s.OnResetOrder();
    s.GetData();
    EXPECT_EQ(Utf8(Rule()->szRight), "BA");
}

// A right-answer number at or beyond the question's answers names no row
// the author can see: answer A shows as the key, counted or not, and no
// hidden row is keyed.
TEST_F(TstQuestCtlTest, ARightAnswerBeyondTheAnswersShowsAsAnswerA)
{
    for (const char* letters : {"PTq0aaaR", "PTq6aaaR", "PTqEaaaR", "PTq0aaaX", "PTq6aaaX", "PTqEaaaX"}) {
        SCOPED_TRACE(letters);
        Ctl& t = Open(letters);
        // With three answers the valid numbers are 0 to 2: 3 is the first past the end, 5 lies
        // further out and -1 below the start.
        for (const int right : {3, 5, -1}) {
            SCOPED_TRACE(right);
            Rule()->iRight = right;
            t.Refresh(0);
            ASSERT_EQ(t.iAns, 3);
            EXPECT_EQ(t.form.keys[0], 1);
            // The loop runs over all key buttons of the form and not just the three in use, so a
            // key set on a hidden row would be caught.
            for (std::size_t k = 1; k < t.form.keys.size(); ++k)
                EXPECT_EQ(t.form.keys[k], 0) << k;
        }
    }
}

// Every change of the shown question counts as not kept, typed or not: a
// rank given, a partner chosen, a rectangle placed, the kind or the answer
// count changed. RestoreKept puts the question's elements back as they
// were; a change stored and marked kept counts no more.
TEST_F(TstQuestCtlTest, EveryChangeCountsUntilKeptAndCanBePutBack)
{
    // The change runs twice per case, once to be undone and once to be kept. The second run has to
    // start from the same list as the first, which holds only if RestoreKept puts everything back.
    const struct {
        const char* how;
        const char* letters;
        std::function<void(Ctl&)> change;
    } cases[] = {
        {"a rank given", "PTq8aaaR", [](Ctl& c) { c.OnOrderRow(1); }},
        {"a partner chosen", "PTq9aAaAR", [](Ctl& c) { c.OnOrderRow(0, 1); }},
        {"a rectangle placed", "PTq6aaR", [](Ctl& c) { c.SetFrameX(5); }},
        {"the kind changed", "PTq0aaaR", [](Ctl& c) { c.OnChangeKind(TSTQ_RANKING); }},
        {"an answer added", "PTq0aaaR", [](Ctl& c) { c.OnChangeAnsCnt(4); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Ctl& t = Open(c.letters);
        // The list is compared as stored bytes, so a change in any stored field shows, not just in
        // the layout. It is taken after Open, so elements made while opening belong to the state
        // to be restored.
        const std::vector<BYTE> before = StoreElemList(doc->lstElem);
        EXPECT_FALSE(t.Unstored()) << "as opened";
        c.change(t);
        EXPECT_TRUE(t.Unstored());
        t.RestoreKept();
        EXPECT_EQ(StoreElemList(doc->lstElem), before) << "put back";
        c.change(t);
        // GetData comes first so that the list holds the change when MarkKept takes the present
        // state as the kept one.
        t.GetData();
        t.MarkKept();
        EXPECT_FALSE(t.Unstored()) << "kept";
    }
}

// Every number box the store reads, against the same inputs: a number the
// box holds is kept as typed, one past a bound is kept at the bound and a
// text that is no such number keeps what the question had, both with a word
// naming the box, which then shows what is kept; never another number.
TEST_F(TstQuestCtlTest, NumberBoxesKeepClampOrRefuseWhatIsTyped)
{
    constexpr std::size_t kInputs = 8;
    // The outcomes of each field stand in this order. The inputs cover a number too large for an
    // int, an exponent, plain text, 300 digits, a negative number, zero, an empty box and a
    // decimal comma.
    const CString inputs[kInputs] = {u"99999999999", u"1e9", u"abc", CString(u'7', 300), u"-1", u"0", u"", u"2,5"};
    // The text stored afterwards, and whether a message box must say that the input was not taken
    // as typed.
    struct Outcome {
        const char* stored;
        bool word;
    };
    const struct Field {
        const char* what;
        const char* letters;
        const char* label;  // as the word names the box
        // Gives the question 40 (the low bound 40, the high 50, below
        // which the high bound's inputs lie above a low bound of -40) and
        // returns the box's text in the form.
        std::function<CString&(TstQuestCtlTest&, Ctl::Form&)> box;
        std::function<std::string(TstQuestCtlTest&)> stored;
        Outcome outcomes[kInputs];
    } fields[] = {
        {"weight", "PTq0aaR", "Weight",
         [](TstQuestCtlTest& t, Ctl::Form& form) -> CString& {
             t.Rule()->iWeight = 40;
             return form.weight;
         },
         [](TstQuestCtlTest& t) { return std::to_string(t.Rule()->iWeight); },
         {{"1000", true}, {"40", true}, {"40", true}, {"1000", true}, {"-1", false}, {"0", false}, {"1", false},
          {"40", true}}},
        {"picture width", "PTq6aR", "Shown width",
         [](TstQuestCtlTest& t, Ctl::Form& form) -> CString& {
             t.Quest()->iPicWidth = 40;
             return form.picWidth;
         },
         [](TstQuestCtlTest& t) { return std::to_string(t.Quest()->iPicWidth); },
         {{"32767", true}, {"40", true}, {"40", true}, {"32767", true}, {"0", true}, {"0", false}, {"-1", false},
          {"40", true}}},
        {"picture height", "PTq6aR", "Shown height",
         [](TstQuestCtlTest& t, Ctl::Form& form) -> CString& {
             t.Quest()->iPicHeight = 40;
             return form.picHeight;
         },
         [](TstQuestCtlTest& t) { return std::to_string(t.Quest()->iPicHeight); },
         {{"32767", true}, {"40", true}, {"40", true}, {"32767", true}, {"0", true}, {"0", false}, {"-1", false},
          {"40", true}}},
        {"height of a second-list item", "PTq9aaAAR", "Height of a second-list item",
         [](TstQuestCtlTest& t, Ctl::Form& form) -> CString& {
             t.Quest()->iRowHeight = 40;
             return form.partner;
         },
         [](TstQuestCtlTest& t) { return std::to_string(t.Quest()->iRowHeight); },
         {{"32767", true}, {"40", true}, {"40", true}, {"32767", true}, {"1", true}, {"1", true}, {"-1", false},
          {"40", true}}},
        {"longest text answer", "PTq2R", "Longest answer",
         [](TstQuestCtlTest& t, Ctl::Form& form) -> CString& {
             t.Rule()->iRight = 40;
             return form.answers[0];
         },
         [](TstQuestCtlTest& t) { return std::to_string(t.Rule()->iRight); },
         {{"1000", true}, {"40", true}, {"40", true}, {"1000", true}, {"-1", false}, {"0", false}, {"-1", false},
          {"40", true}}},
        {"low bound", "PTq3R", "From",
         [](TstQuestCtlTest& t, Ctl::Form& form) -> CString& {
             t.Rule()->dLow = 40;
             t.Rule()->dHigh = 50;
             return form.answers[0];
         },
         // A low bound above the high one is swapped with it, with a word.
         [](TstQuestCtlTest& t) { return NumberText(t.Rule()->dLow).ToUtf8(); },
         {{"50", true}, {"40", true}, {"40", true}, {"40", true}, {"-1", false}, {"0", false}, {"40", true},
          {"2.5", false}}},
        {"high bound", "PTq3R", "To",
         [](TstQuestCtlTest& t, Ctl::Form& form) -> CString& {
             // The low bound is set to -40 so that -1, 0 and 2.5 stay above it; otherwise the swap
             // would hide what happens to the high bound itself.
             t.Rule()->dLow = -40;
             t.Rule()->dHigh = 50;
             return form.answers[1];
         },
         [](TstQuestCtlTest& t) { return NumberText(t.Rule()->dHigh).ToUtf8(); },
         {{"99999999999", false}, {"50", true}, {"50", true}, {"50", true}, {"-1", false}, {"0", false}, {"50", true},
          {"2.5", false}}},
    };
    for (const Field& f : fields) {
        for (std::size_t i = 0; i < kInputs; ++i) {
            // The input is cut to 20 characters so that the 300 digits do not flood the trace.
            SCOPED_TRACE(std::string(f.what) + ", typed " + inputs[i].Left(20).ToUtf8());
            Open(f.letters);
            // Called here for its side effect, to put the starting value into the question;
            // Refresh then loads it into the form. The reference returned is not needed yet.
            f.box(*this, ctl->form);
            ctl->Refresh(0);
            f.box(*this, ctl->form) = inputs[i];
            boxes.Clear();
            ctl->GetData();
            const Outcome& o = f.outcomes[i];
            // This must come before box is called again below, because box also writes the
            // starting value back into the question and would wipe out the result being checked.
            EXPECT_EQ(f.stored(*this), o.stored);
            // Fatal on purpose, as the next lines read boxes[0], which exists only if the count is
            // right.
            ASSERT_EQ(boxes.Count(), o.word ? 1 : 0);
            if (o.word) {
                // Position 0 means that the message begins with the box's label.
                EXPECT_EQ(boxes[0].text.Find(CString::FromUtf8(f.label)), 0) << Utf8(boxes[0].text);
                EXPECT_EQ(Utf8(f.box(*this, ctl->form)), o.stored) << "the box shows what is kept";
            }
        }
    }
    // Six places after the point are what a page holds of a bound; more,
    // or more than fifteen figures, would reach it as another number.
    for (const char* bound : {"0.1234567", "1234567890.123456", "-0.000001"}) {
        Open("PTq3R");
        ctl->form.answers[0] = CString::FromUtf8(bound);
        boxes.Clear();
        ctl->GetData();
        // "0.1234567" has seven places and "1234567890.123456" has sixteen figures, so each gets a
        // word. "-0.000001" has exactly six places and passes.
        EXPECT_EQ(boxes.Count(), std::string(bound) == "-0.000001" ? 0 : 1) << bound;
    }
    // A key longer than the longest answer makes room for itself.
    Ctl& t = Open("PTq2R");
    t.form.answers[0] = u"0";
    t.form.answers[1] = u"knees or legs";
    t.GetData();
    // A limit of 0 is left alone even though the key has 13 characters. With 5 typed, the same key
    // raises it to 13 + 5 = 18.
    EXPECT_EQ(Rule()->iRight, 0);
    t.form.answers[0] = u"5";
    t.GetData();
    EXPECT_EQ(Rule()->iRight, 18);
}

TEST_F(TstQuestCtlTest, PerQuestionFeedbackStaysWhereItIsWhenAnswersAreAdded)
{
    Ctl& m = Open("PTq0arwR", 1);
    // The new answer goes in after the last answer and before the pair, which belongs to the whole
    // question and stays next to the rule.
    m.OnChangeAnsCnt(2);
    EXPECT_EQ(GroupLayout(*doc), "PTq0aarwR");
}

TEST_F(TstQuestCtlTest, AddingAQuestionMakesWhatItsKindAndSettingNeed)
{
    // The new question takes over kind and flags from the current one and starts with the fewest
    // elements: one answer, a pair of items for matching, two labels for a table or five values
    // for a script. The weight column is the new question's; it repeats the 3 typed into the
    // current one except where the question is excluded, in a survey or a table, where it is 1.
    const struct {
        const char* name;
        const char* letters;
        int setting;
        int survey;
        const char* layout;
        int weight;
    } cases[] = {
        {"after the current one, before the next", "PTq0aRq1RP", 0, 0, "PTq0aRq0aRq1RP", 3},
        {"per-question pair", "PTq2rwRP", 1, 0, "PTq2rwRq2arwRP", 3},
        {"excluded: no pair", "PTq2XP", 1, 0, "PTq2Xq2aXP", 1},
        {"survey: no pair", "PTq2RP", 1, 1, "PTq2Rq2aRP", 1},
        {"per answer", "PTq0afRP", 2, 0, "PTq0afRq0afRP", 3},
        {"multiple select per answer", "PTq4afgRP", 2, 0, "PTq4afgRq4afgRP", 3},
        {"paired; opening made the pair it lacked", "PTq9aARP", 1, 0, "PTq9aArwRq9aArwRP", 3},
        {"custom script", "PTqcRaaaaaP", 1, 0, "PTqcRaaaaaqcRaaaaaP", 3},
        {"table", "PTq5aaRP", 1, 0, "PTq5aaRq5aaRP", 1},
        {"at the end of the list", "PTq0aR", 0, 0, "PTq0aRq0aR", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ctl& t = Open(c.letters, c.setting, c.survey);
        t.form.weight = u"3";
        EXPECT_TRUE(t.AddQuestion());
        EXPECT_EQ(GroupLayout(*doc), c.layout);
        // The new question is placed right behind the open one and becomes the open one, so it has
        // number 1 even when others follow.
        EXPECT_EQ(t.iQuest, 1);
        EXPECT_EQ(t.iQuestCnt, static_cast<int>(std::count(c.layout, c.layout + std::strlen(c.layout), 'q')));
        EXPECT_EQ(Rule(1)->iWeight, c.weight);
        EXPECT_EQ(Rule(1)->iKind, Quest(1)->iKind);
    }
    // Ten questions is the most a test takes. One more is refused with a message box and the list
    // stays as it was.
    std::string ten = "PT";
    for (int q = 0; q < 10; ++q)
        ten += "q0aR";
    Ctl& full = Open(ten);
    EXPECT_FALSE(full.AddQuestion());
    EXPECT_EQ(GroupLayout(*doc), ten);
    EXPECT_EQ(boxes.Count(), 1);
}

TEST_F(TstQuestCtlTest, DeletingAQuestionShowsTheOneInItsPlace)
{
    // The x between the first two questions is not part of either one's run, so it must outlive
    // the deletion of the question after it. After the last question is deleted there is nothing
    // in its place, and the one before it is shown.
    const struct {
        const char* name;
        int quest;
        const char* layout;
        int shown;
        int kind;
    } cases[] = {
        {"the middle one", 1, "PTq0aRxq2RP", 1, 2},
        {"the last one", 2, "PTq0aRxq1aHRP", 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Ctl& t = Open("PTq0aRxq1aHRq2RP", 0, 0, c.quest);
        boxes.Answer(IDYES);
        EXPECT_TRUE(t.OnDeleteQuestion());
        EXPECT_EQ(GroupLayout(*doc), c.layout);
        EXPECT_EQ(t.iQuest, c.shown);
        EXPECT_EQ(t.iKind, c.kind);
        EXPECT_EQ(t.iQuestCnt, 2);
    }
    Ctl& only = Open("PTq0aRP");
    boxes.Answer(IDNO);
    EXPECT_FALSE(only.OnDeleteQuestion());
    boxes.Answer(IDYES);
    EXPECT_TRUE(only.OnDeleteQuestion());
    EXPECT_EQ(GroupLayout(*doc), "PTP");
    // Deleting the sole question is allowed. The head remains, and the controller stays usable
    // with a count of 0.
    EXPECT_EQ(only.iQuestCnt, 0);
}

TEST_F(TstQuestCtlTest, MovingBetweenQuestionsStoresFirst)
{
    Ctl& t = Open("PTq0aRq0aRP");
    t.form.text = u"one";
    // A move that has nowhere to go returns false but has stored the form all the same, as the
    // next check shows. The same holds for Next on the last question.
    EXPECT_FALSE(t.Previous());
    EXPECT_EQ(Utf8(Quest(0)->szText), "one");
    EXPECT_TRUE(t.Next());
    t.form.text = u"two";
    EXPECT_FALSE(t.Next());
    EXPECT_EQ(Utf8(Quest(1)->szText), "two");
    EXPECT_TRUE(t.Select(0));
    EXPECT_EQ(Utf8(t.form.text), "one");
    // The entry after the last adds a question.
    EXPECT_TRUE(t.Select(2));
    EXPECT_EQ(t.iQuestCnt, 3);
    // The new question goes behind the open one, which is question 0, so it is number 1 and not
    // the last, although the entry chosen was number 2.
    EXPECT_EQ(t.iQuest, 1);
    EXPECT_EQ(GroupLayout(*doc), "PTq0aRq0aRq0aRP");
}

TEST_F(TstQuestCtlTest, RectanglesStayOffEachOtherAndFollowTheCount)
{
    Ctl& t = Open("PTq6aaR");
    // Two frames side by side with a gap of 60 between them. The setters below act on the selected
    // frame and return the value really used, which may differ from the one asked for.
    t.SetFrame(0, {0, 0, 40, 40});
    t.SetFrame(1, {100, 0, 140, 40});
    t.SelectFrame(1);
    // Moved left onto the first, it stops at its edge.
    EXPECT_EQ(t.SetFrameX(10), 40);
    EXPECT_EQ(t.frames[1], (Ctl::Frame{40, 0, 80, 40}));
    // Nothing stands to the right of the second frame, so the width of 500 is taken as it is. The
    // first frame can then grow just to 40, the second one's left edge, though 100 was asked for.
    EXPECT_EQ(t.SetFrameWidth(500), 500);
    t.SelectFrame(0);
    EXPECT_EQ(t.SetFrameWidth(100), 40);
    EXPECT_EQ(t.SetFrameY(-5), 0);
    t.GetData();
    // Up to four: answers follow; down to two asks twice, and No keeps three.
    EXPECT_EQ(t.OnChangeFrameCnt(4), 4);
    EXPECT_EQ(GroupLayout(*doc), "PTq6aaaaR");
    // Each rectangle to be removed asks on its own, even though no text was typed for it. Yes
    // removes the fourth, No stops there, and the call returns the 3 that remain.
    boxes.Answer(IDYES);
    boxes.Answer(IDNO);
    EXPECT_EQ(t.OnChangeFrameCnt(2), 3);
    EXPECT_EQ(GroupLayout(*doc), "PTq6aaaR");
    EXPECT_EQ(boxes.Count(), 2);
    EXPECT_EQ(t.OnChangeFrameCnt(25), 20);
    // One rectangle: deleting asks nothing and deletes nothing.
    Ctl& one = Open("PTq6aR");
    EXPECT_FALSE(one.DeleteFrame());
    EXPECT_EQ(boxes.Count(), 2);
}

TEST_F(TstQuestCtlTest, AChosenFileThatIsNoPictureIsRefusedWithAWord)
{
    const CString work = folder(u"work/");
    std::filesystem::create_directories(work.ToUtf8());
    // The name ends in .png but the content is plain text, so the refusal has to come from reading
    // the file and not from its name.
    folder.WriteFile(u"outside/notes.png", "a text, not a picture\n");
    Ctl& t = Open("PTq9aAR");
    doc->szTempDir = work;
    EXPECT_EQ(Utf8(t.TakePicture(folder(u"outside/notes.png"))), "");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_NE(boxes[0].text.Find(u"cannot be read as a picture"), -1) << boxes[0].text.ToUtf8();
    // The file must be checked before it is copied, or the refused one would be left behind in the
    // working folder.
    EXPECT_FALSE(std::filesystem::exists(work.ToUtf8() + "notes.png"));
}

TEST_F(TstQuestCtlTest, PicturesAreCopiedUnderCleanNamesIntoTheWorkingFolder)
{
    const CString work = folder(u"work/");
    std::filesystem::create_directories(work.ToUtf8());
    const CString outside = folder(u"outside/");
    std::filesystem::create_directories(outside.ToUtf8());
    { std::ofstream(outside.ToUtf8() + "My Logo!.PNG", std::ios::binary) << kTinyPng; }
    Ctl& t = Open("PTq9aAR");
    doc->szTempDir = work;
    // The name is put in lower case and the space and the exclamation mark each become an
    // underscore, so "My Logo!.PNG" turns into "my_logo_.png".
    EXPECT_EQ(Utf8(t.TakePicture(outside + u"My Logo!.PNG")), "my_logo_.png");
    EXPECT_TRUE(std::filesystem::exists(work.ToUtf8() + "my_logo_.png"));
    // The folder the picture was chosen from is remembered in the document, not the working folder
    // it was copied to.
    EXPECT_EQ(Utf8(doc->szPictDir), outside.ToUtf8());
    // Already in the working folder: not copied onto itself.
    EXPECT_EQ(Utf8(t.TakePicture(work + u"my_logo_.png")), "my_logo_.png");
    // The size is compared because opening a file for writing while copying it onto itself could
    // leave it empty.
    EXPECT_EQ(std::filesystem::file_size(work.ToUtf8() + "my_logo_.png"), kTinyPng.size());
    // A failed copy is reported and names nothing.
    EXPECT_EQ(Utf8(t.TakePicture(outside + u"missing.png")), "");
    EXPECT_EQ(boxes.Count(), 1);
    // Slot 0 is the question's picture and slot 1 the target picture. Both are in the question at
    // once, without a GetData in between.
    t.SetPicture(0, u"left.png");
    t.SetPicture(1, u"right.png");
    EXPECT_EQ(Utf8(Quest()->szPicture), "left.png");
    EXPECT_EQ(Utf8(Quest()->szTargetPicture), "right.png");
    boxes.Answer(IDYES);
    EXPECT_TRUE(t.ClearPictures());
    EXPECT_TRUE(Quest()->szPicture.IsEmpty());
    EXPECT_TRUE(Quest()->szTargetPicture.IsEmpty());
    // A drag question clears only its target picture.
    Ctl& d = Open("PTqaaAR");
    Quest()->szPicture = u"p.png";
    Quest()->szTargetPicture = u"t.png";
    boxes.Answer(IDYES);
    EXPECT_TRUE(d.ClearPictures());
    // In a drag question the two pictures are separate matters, so clearing must leave szPicture
    // in place; the matching question above lost both.
    EXPECT_EQ(Utf8(Quest()->szPicture), "p.png");
    EXPECT_TRUE(Quest()->szTargetPicture.IsEmpty());
    // Nothing was written outside the working folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside.ToUtf8()),
                            std::filesystem::directory_iterator()), 1);
}

TEST_F(TstQuestCtlTest, ContinuedTablesTakeAndPassOnTheLabels)
{
    Ctl& t = Open("PTq5aaaRq5aaRq5aaRP", 0, 0, 1);
    // Answers are counted through the whole list. The first table owns 0 to 2, and the open second
    // one starts at 3 with two labels.
    Answer(0)->szText = u"Low";
    Answer(2)->szText = u"Mid";
    Quest(0)->iCount = 4;
    Quest(2)->iOption = 1;
    boxes.Answer(IDYES);
    EXPECT_TRUE(t.OnContinueTable(1));
    EXPECT_EQ(Quest(1)->iOption, 1);
    // Continuing takes over the columns as well as the labels. The second table had two labels, so
    // a third is made for it, and that is why "Mid" is found at number 5.
    EXPECT_EQ(Quest(1)->iCount, 4);
    EXPECT_EQ(Utf8(Answer(3)->szText), "Low");
    EXPECT_EQ(Utf8(Answer(5)->szText), "Mid");
    // Storing the first passes its labels on to every table that continues.
    Ctl& first = Open(GroupLayout(*doc), 0, 0, 0);
    EXPECT_EQ(first.iQuestCnt, 3);
    // The list was built anew from its letters, which carry no flags, so both tables are marked as
    // continuing again. With three labels in each table before it, the third table's first label
    // is number 6.
    Quest(1)->iOption = 1;
    Quest(2)->iOption = 1;
    first.form.answers[0] = u"Never";
    first.GetData();
    EXPECT_EQ(Utf8(Answer(3)->szText), "Never");
    EXPECT_EQ(Utf8(Answer(6)->szText), "Never");
    EXPECT_EQ(GroupLayout(*doc), "PTq5aaaRq5aaaRq5aaaRP");
    // The first question of a test continues nothing.
    EXPECT_FALSE(first.OnContinueTable(1));
}

} // namespace
