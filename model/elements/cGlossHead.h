#pragma once
// A glossary term of the back matter, optionally followed there by its
// picture, its sound and a heading element.

#include "model/elements/cElem.h"

class cGlossHead : public cElem {
    LXR_DECLARE_SERIAL(cGlossHead)
public:
    cGlossHead();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    CString szTerm;  // the term, one line
    CString szText;  // its definition, multi-line HTML

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
