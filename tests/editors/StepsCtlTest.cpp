// A page's step-by-step through its controller: opening (with the missing
// "more" text made), storing, the step count up and down, the media of a
// step, delete and the spelling order.

#include "ActivityKit.h"
#include "editors/StepsCtl.h"

namespace {

using namespace activitykit;

// Opens a step-by-step controller on a course built from letters and checks the list's layout
// after each operation. Opening can itself change the list, so its layout is checked even where
// nothing is stored. Texts are edited in the controller and reach the elements through StoreTexts,
// while count, media and delete calls are judged by the elements left in the list. Answers for
// message boxes and for the media dialog are queued before the call that uses them.
class StepsCtlTest : public ActivityTest {
protected:
    StepsCtl& Open(const std::string& letters)
    {
        ctl = std::make_unique<StepsCtl>(*doc, Build(letters, SBSHEAD), ui);
        ctl->Open();
        return *ctl;
    }
    std::unique_ptr<StepsCtl> ctl;
};

TEST_F(StepsCtlTest, OpeningShowsTheStepsAndMakesAMissingMoreText)
{
    // The missing text is made at the end of the run: behind the step's media and before the next
    // unit, so PSsfMi becomes PSsfmMi. In PSfsm the f comes before any step; it brings one box but
    // stays in the list.
    const struct {
        const char* course;
        int steps;
        int strays;
        const char* after;
    } cases[] = {
        {"PSsm", 1, 0, "PSsm"},
        {"PSsfasm", 2, 0, "PSsfasm"},
        {"PSs", 1, 0, "PSsm"},
        {"PSsfMi", 1, 0, "PSsfmMi"},
        {"PSfsm", 1, 1, "PSfsm"},
        {"PShm", 0, 0, "PShm"},
    };
    for (const auto& c : cases) {
        Clear();
        boxes.Clear();
        StepsCtl& sbs = Open(c.course);
        EXPECT_EQ(sbs.StepCount(), c.steps) << c.course;
        EXPECT_EQ(boxes.Count(), c.strays) << c.course;
        EXPECT_EQ(Layout(), c.after) << c.course;
        EXPECT_NE(sbs.posMore, nullptr) << c.course;
    }
}

TEST_F(StepsCtlTest, StoreWritesTheHeadStepsAndMore)
{
    StepsCtl& sbs = Open("PSsfsm");
    sbs.title = u"Title";
    sbs.heading = u"Heading";
    sbs.intro = u"Intro";
    // Index 1 is the s behind the f in PSsfsm, so this also shows that media between steps do not
    // shift the step numbers.
    sbs.steps[1].text = u"Second";
    sbs.steps[1].text2 = u"beside";
    sbs.more = u"More";
    sbs.StoreTexts();
    const auto* head = static_cast<cSbsHead*>(doc->lstElem.GetAt(sbs.run.posHead));
    EXPECT_EQ(head->szTitle, CString(u"Title"));
    EXPECT_EQ(head->szHeading, CString(u"Heading"));
    EXPECT_EQ(head->szIntro, CString(u"Intro"));
    const auto* step = static_cast<cSbsTxt*>(doc->lstElem.GetAt(sbs.steps[1].pos));
    EXPECT_EQ(step->szText, CString(u"Second"));
    EXPECT_EQ(step->szText2, CString(u"beside"));
    EXPECT_EQ(TextAt(5), CString(u"More"));
}

TEST_F(StepsCtlTest, TheCountAddsBeforeMoreAndDropsTheLastStepWithItsMedia)
{
    // A new step goes behind the last step's media, so it does not come between that step and its
    // f and a. A text of one character with blanks around it is dropped without asking. With no
    // step at all, a count of 1 adds nothing.
    const struct {
        const char* name;
        const char* course;
        int count;
        const char* last;  // the last step's text, null: as built
        int answer;
        const char* after;
    } cases[] = {
        {"added before more", "PSsfamTi", 2, nullptr, 0, "PSsfasmTi"},
        {"empty step goes with its media", "PSssfam", 1, "", 0, "PSsm"},
        {"one character goes too", "PSssm", 1, " x ", 0, "PSsm"},
        {"text asks, OK", "PSssfm", 1, nullptr, IDOK, "PSsm"},
        {"text asks, Cancel", "PSssfm", 1, nullptr, IDCANCEL, "PSssfm"},
        {"no step, nothing", "PSm", 1, nullptr, 0, "PSm"},
    };
    for (const auto& c : cases) {
        Clear();
        boxes.Clear();
        StepsCtl& sbs = Open(c.course);
        // Null keeps the text as built, while an empty string clears it. The check for steps is
        // needed because back() on an empty vector is undefined.
        if (c.last && !sbs.steps.empty())
            sbs.steps.back().text = CString::FromUtf8(c.last);
        if (c.answer)
            boxes.Answer(c.answer);
        sbs.OnChangeStepCnt(c.count);
        EXPECT_EQ(Layout(), c.after) << c.name;
        // A box is expected exactly in the cases that queue an answer, so an unasked question
        // fails as well as a needless one.
        EXPECT_EQ(boxes.Count(), c.answer ? 1 : 0) << c.name;
    }
}

TEST_F(StepsCtlTest, NoFiftyFirstStep)
{
    std::string course = "PS";
    for (int i = 0; i < 50; ++i)
        course += "s";
    StepsCtl& sbs = Open(course + "m");
    sbs.OnChangeStepCnt(51);
    EXPECT_EQ(sbs.StepCount(), 50);
    // The s added for each of the 50 steps must be all there is: the list itself gained nothing.
    EXPECT_EQ(Layout(), course + "m");
}

TEST_F(StepsCtlTest, MediaOfAStepAddsNoStep)
{
    StepsCtl& sbs = Open("PSsm");
    // The dialog's answer decides which media the step has afterwards: 1, 1 creates both f and a
    // before the more text, and 0, 0 in the next answer removes both again.
    ui.answers.push_back({0, 1, 1});
    sbs.OnMedia(0);
    EXPECT_EQ(Layout(), "PSsfam");
    ui.answers.push_back({0, 0, 0});
    sbs.OnMedia(0);
    EXPECT_EQ(Layout(), "PSsm");
    sbs.OnMedia(0);  // cancelled
    EXPECT_EQ(Layout(), "PSsm");
    EXPECT_EQ(ui.runs[0].iMode, 4);
}

TEST_F(StepsCtlTest, DeleteAndSpellingKeepToTheRun)
{
    StepsCtl& sbs = Open("PShsfamTih");
    const std::vector<SpellStep> order = sbs.SpellOrder();
    std::vector<int> texts;
    // Media steps carry an element instead of a text id; their type is negated to tell the two
    // apart in one list. This is worked out before Delete, since the pointers lead to elements
    // that Delete takes out of the course.
    for (const SpellStep& s : order)
        texts.push_back(s.elem ? -s.elem->GetType() : s.text);
    EXPECT_EQ(texts, (std::vector<int>{StepsCtl::kTitle, StepsCtl::kHeading, StepsCtl::kIntro, StepsCtl::StepText(0),
                                       StepsCtl::StepText2(0), -FIGURE, -AUDIO, StepsCtl::kMore}));
    boxes.Answer(IDOK);
    EXPECT_TRUE(sbs.Delete());
    // The h inside the run goes with it, but the one behind the next unit stays.
    EXPECT_EQ(Layout(), "PTih");
}

} // namespace
