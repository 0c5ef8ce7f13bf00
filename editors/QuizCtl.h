#pragma once
// A page's quiz apart from its window: the title, the introduction and up
// to ten questions, each with up to five answers and its right-answer text.
// A question of kind 0 has one text per answer; kind 1 pairs each answer
// with a second text. Questions and answers the counts add or remove are in
// the course at once; texts and kinds only through StoreTexts. A question
// or answer holding text goes only after the author agreed.

#include "editors/ActivityRun.h"

#include <vector>

class QuizCtl {
public:
    static constexpr int kMaxQuest = 10;
    static constexpr int kMaxAns = 5;

    struct Answer {
        POSITION pos = nullptr;
        CString text;
        CString text2;
    };
    struct Question {
        POSITION pos = nullptr;
        CString text;
        int kind = 0;
        std::vector<Answer> answers;
        POSITION posRight = nullptr;
        CString right;
    };

    QuizCtl(CTovrin1Doc& doc, POSITION head, ActivityUi& ui);

    // Reads the run: the heading, the first ten questions with their first
    // five answers and their right answers; answers and right answers that
    // belong to no shown question are reported, those of questions past the
    // tenth are left alone.
    void Open();
    void StoreTexts();
    // Whether StoreTexts would change the course.
    bool Unstored() const;
    // The question count moved one step to `count`; false when the author
    // kept the last question.
    bool OnChangeQuestCnt(int count);
    // The answer count of question `q` (from 0) moved to `count`; false when
    // the author kept the last answer.
    bool OnChangeAnsCnt(int q, int count);
    // The kind radios of question `q`.
    void OnKind(int q, int kind);
    void OnPageHead();
    bool Delete();
    void Preview(int chapter, int tab);

    // The texts of the spelling order.
    static constexpr int kTitle = 0;
    static constexpr int kText = 1;
    static int QuestText(int q) { return 1000 + 100 * q; }
    static int RightText(int q) { return 1000 + 100 * q + 50; }
    static int AnsText(int q, int a) { return 1000 + 100 * q + 1 + 2 * a; }
    static int AnsText2(int q, int a) { return AnsText(q, a) + 1; }
    // The title, the introduction, then in list order each question, right
    // answer and answer (with its second text when the question pairs).
    std::vector<SpellStep> SpellOrder() const;

    int QuestCount() const { return static_cast<int>(quest.size()); }

    ActivityRun run;
    CString title;
    CString text;
    std::vector<Question> quest;

private:
    bool HoldsText(const Question& q) const;
};
