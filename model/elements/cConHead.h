#pragma once
// The head of the contacts in the back matter: the contacts page's
// introduction.

#include "model/elements/cElem.h"

class cConHead : public cElem {
    LXR_DECLARE_SERIAL(cConHead)
public:
    cConHead();

    void Serialize(CArchive& ar) override;
    // Labelled with the site texts' "*contact" wording when the course has one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // An empty introduction becomes a single line break first, so that the
    // record always has a text line.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    int ReadText(FILE* file, CString& line);

    CString szText;  // introduction of the contacts page, multi-line

private:
    int TextPass(TextPassDlg* dlg);
};
