#pragma once
// The page head: starts a page inside a chapter of the flat course list and
// carries the page's title and text.

#include "model/elements/cElem.h"

class cPageHead : public cElem {
    LXR_DECLARE_SERIAL(cPageHead)
public:
    cPageHead();
    cPageHead(CString title, CString text);

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    int ReadText(FILE* file, CString& line);

    void SetTitle(CString title) { szTitle = title; }

    CString szTitle;  // the page title, one line
    CString szText;   // the page's text, multi-line HTML

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
