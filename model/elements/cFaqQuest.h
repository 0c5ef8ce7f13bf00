#pragma once
// One question of the FAQ with its answer.

#include "model/elements/cElem.h"

class cFaqQuest : public cElem {
    LXR_DECLARE_SERIAL(cFaqQuest)
public:
    cFaqQuest();

    void Serialize(CArchive& ar) override;
    // The answer is labelled with the site texts' "*answer" wording when the
    // course has one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    CString szQuestion;  // one line
    CString szAnswer;    // multi-line

private:
    int TextPass(TextPassDlg* dlg);
};
