#pragma once
// The heading of a quiz page: its title and introduction. The questions
// follow it in the course list.

#include "model/elements/cElem.h"

class cQzHead : public cElem {
    LXR_DECLARE_SERIAL(cQzHead)
public:
    cQzHead();

    void Serialize(CArchive& ar) override;
    // Labelled with the site texts' "*quiz" wording when the course has one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    // The title is the first text, the introduction the second; SetText, as
    // the editors and the import use it, sets the introduction.
    CString GetText() const override { return szTitle; }
    void SetText(CString text) override { szText = text; }
    CString GetText2() const { return szText; }

    // The first line is the title, the rest the introduction.
    int ReadText(FILE* file, CString& line);

    void SetTitle(CString title) { szTitle = title; }

    CString szTitle;  // one line; the quiz page's title
    CString szText;   // multi-line HTML introduction

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
