#pragma once
// The head of the FAQ in the back matter: the FAQ page's title and
// introduction.

#include "model/elements/cElem.h"

class cFaqHead : public cElem {
    LXR_DECLARE_SERIAL(cFaqHead)
public:
    cFaqHead();

    void Serialize(CArchive& ar) override;
    // Labelled with the site texts' "*faq" wording when the course has one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    void SetTitle(CString title) { szTitle = title; }
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    CString szTitle;  // title of the FAQ page, one line
    CString szText;   // its introduction, multi-line

private:
    int TextPass(TextPassDlg* dlg);
};
