#pragma once
// A page's step-by-step apart from its window: the title, the heading, the
// introduction, up to fifty numbered steps (a text, a second text, a
// picture and a sound each) and the closing "more" text. A step-by-step
// without its "more" element gets one at the end of its run when it opens.
// Steps the count adds or removes are in the course at once; a step holding
// text goes only after the author agreed.

#include "editors/ActivityRun.h"

#include <vector>

class StepsCtl {
public:
    static constexpr int kMaxSteps = 50;

    struct Step {
        POSITION pos = nullptr;
        CString text;
        CString text2;
        AnchorMedia media;
    };

    StepsCtl(CTovrin1Doc& doc, POSITION head, ActivityUi& ui);

    void Open();
    void StoreTexts();
    // Whether StoreTexts would change the course.
    bool Unstored() const;
    // The step count moved one step to `count`; false when the author kept
    // the last step (or the handler was busy).
    bool OnChangeStepCnt(int count);
    void OnMedia(int step);
    void OnPageHead();
    bool Delete();
    void Preview(int chapter, int tab);

    static constexpr int kTitle = 0;
    static constexpr int kHeading = 1;
    static constexpr int kIntro = 2;
    static constexpr int kMore = 3;
    static int StepText(int s) { return 100 + s; }
    static int StepText2(int s) { return 200 + s; }
    // The head's three texts, then in list order each step's two texts, each
    // picture and sound, and the "more" text.
    std::vector<SpellStep> SpellOrder() const;

    int StepCount() const { return static_cast<int>(steps.size()); }

    ActivityRun run;
    CString title;
    CString heading;
    CString intro;
    CString more;
    std::vector<Step> steps;
    POSITION posMore = nullptr;

private:
    bool m_changing = false;
};
