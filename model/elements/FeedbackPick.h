#pragma once
// Which feedback texts of a question a page uses, met in list order. The
// editors keep texts that a test's setting or a question's kind does not use
// (switching back finds them again); the writers leave those out:
// - no feedback setting, and scale and applet questions: none;
// - the per-answer setting on kinds 0, 4, 6 and 14: one text per answer in
//   answer order, whatever its kind, up to the question's answer count; a
//   multiple select's kind-3 text right after one of them is that answer's
//   second text; other kind-3 texts are not used;
// - otherwise the first right text (kind 1) and the first wrong one (kind 0
//   or 2).

class FeedbackPick {
public:
    // `answers`: the question's first-list answers.
    FeedbackPick(int setting, int questKind, int answers);

    enum class Array { None, Fd, Fdb };
    struct Slot {
        Array array = Array::None;
        int index = 0;  // into fd (0 wrong, 1 right, or the answer) or fdb
    };
    // Where the next text, of feedback kind `fdbKind`, goes.
    Slot Take(int fdbKind);

private:
    bool m_none = false;
    bool m_perAnswer = false;
    bool m_second = false;  // multiple select: answers' second texts
    int m_answers = 0;
    int m_index = 0;
    bool m_secondFree = false;
    bool m_right = false;
    bool m_wrong = false;
};
