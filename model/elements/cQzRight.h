#pragma once
// The right answer of a quiz question, which the learner uncovers on the
// page. It closes its question's run of answers.

#include "model/elements/cElem.h"

class cQzRight : public cElem {
    LXR_DECLARE_SERIAL(cQzRight)
public:
    cQzRight();

    void Serialize(CArchive& ar) override;
    // Labelled with the site texts' "*quizans" wording when the course has
    // one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    // Every line after the header is the answer.
    int ReadText(FILE* file, CString& line);

    CString szText;  // multi-line

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
