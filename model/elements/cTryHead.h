#pragma once
// The heading of a try-this page and the caption of the link to it.

#include "model/elements/cElem.h"

class cTryHead : public cElem {
    LXR_DECLARE_SERIAL(cTryHead)
public:
    cTryHead();

    void Serialize(CArchive& ar) override;
    // Labelled with the site texts' "*trythis" wording when the course has
    // one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // Both texts take at least one line, even when empty, so that the link
    // caption is always the first line after the header.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szTitle; }
    void SetText(CString text) override { szTitle = text; }
    CString GetText2() const { return szLinkText; }

    // The first line is the link caption, the rest the title; an empty title
    // therefore comes back as one line end.
    int ReadText(FILE* file, CString& line);

    void SetTitle(CString title) { szTitle = title; }
    void SetLinkText(CString text) { szLinkText = text; }

    CString szTitle;     // multi-line; the page's title and heading
    CString szLinkText;  // one line; empty: the page writer's default caption

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
