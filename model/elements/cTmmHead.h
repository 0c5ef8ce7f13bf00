#pragma once
// The heading of a tell-me-more page.

#include "model/elements/cElem.h"

class cTmmHead : public cElem {
    LXR_DECLARE_SERIAL(cTmmHead)
public:
    cTmmHead();

    void Serialize(CArchive& ar) override;
    // Labelled with the site texts' "*tellmore" wording when the course has
    // one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szTitle; }
    void SetText(CString text) override { szTitle = text; }

    // Every line after the header is the heading.
    int ReadText(FILE* file, CString& line);

    void SetTitle(CString title) { szTitle = title; }

    CString szTitle;  // kept as a multi-line text

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
