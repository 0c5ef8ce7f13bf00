#pragma once
// A feedback text of a test question, shown after grading. Which kinds a
// question has depends on the test's feedback mode:
//   kind 0: after a wrong answer; per answer (mode 2) for questions of kinds
//           0, 4, 6 and 14: the feedback of one answer, in answer order
//   kind 1: after a right answer
//   kind 2: as kind 0
//   kind 3: per answer, kind-4 questions: the second text of one answer

#include "model/elements/cElem.h"

class cTstFdb : public cElem {
    LXR_DECLARE_SERIAL(cTstFdb)
public:
    cTstFdb();
    cTstFdb(const CString& text, int kind);

    void Serialize(CArchive& ar) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    // The text under its label, for the printable version; the label
    // depends on the question's kind and the test's feedback mode.
    virtual void GetLabeledText(int depth, CString* out, CTovrin1Doc* doc, int questKind, int feedbackMode);

    int ReadText(FILE* file, CString& line);

    int GetKind() const { return iKind; }
    void SetKind(int kind) { iKind = kind; }
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    int iKind = 0;
    CString szText;  // HTML fragment

    // The test's feedback mode that gives each answer of a question its own
    // feedback.
    static constexpr int kPerAnswerMode = 2;

    // The question kinds whose per-answer feedback stands beside each answer.
    static bool PerAnswerKind(int questKind);
};
