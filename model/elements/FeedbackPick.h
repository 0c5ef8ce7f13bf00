#pragma once
// Which feedback texts of a question the page uses, met in list order. The
// editors keep texts that a test's setting or a question's kind does not use
// (switching back finds them again); the writers leave those out:
// - no feedback setting, and questions of kinds 5, 12 and 15: none;
// - per-answer setting on a per-answer kind: the per-answer texts (kind 0,
//   and kind 3 for multiple select);
// - otherwise the first right text (kind 1) and the first wrong one (kind
//   2, or kind 0 as courses of the per-question setting also write it).

class FeedbackPick {
public:
    FeedbackPick(int setting, int questKind);
    // Whether the next text, of feedback kind `fdbKind`, is used.
    bool Take(int fdbKind);
    bool PerAnswer() const { return m_perAnswer; }

private:
    bool m_none = false;
    bool m_perAnswer = false;
    bool m_right = false;
    bool m_wrong = false;
};
