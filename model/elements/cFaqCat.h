#pragma once
// A category of the FAQ: a name that groups the questions after it.

#include "model/elements/cElem.h"

class cFaqCat : public cElem {
    LXR_DECLARE_SERIAL(cFaqCat)
public:
    cFaqCat();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    // No field (and FALSE) while the name is empty.
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    // The record keeps the name as a text block, so a name read back ends
    // with its line's CR LF.
    CString szName;

private:
    int TextPass(TextPassDlg* dlg);
};
