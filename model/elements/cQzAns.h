#pragma once
// One answer of a quiz question, with a second-column text when the question
// has two columns.

#include "model/elements/cElem.h"

class cQzAns : public cElem {
    LXR_DECLARE_SERIAL(cQzAns)
public:
    cQzAns();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }
    CString GetText2() const { return szText2; }

    // The header's number is the column switch; with 1 the first line is
    // the second-column text. The rest is the answer.
    int ReadText(FILE* file, CString& line);

    void SetText2(CString text) { szText2 = text; }
    void SetFlag(int flag) { iTwoColumns = flag; }

    CString szText;       // multi-line HTML, the left column
    CString szText2;      // one line, the right column
    int iTwoColumns = 0;  // 1: the answer has a second-column text

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
