#pragma once
// The heading of a step-by-step page: its title, the heading shown above the
// steps and an introduction. The steps follow it in the course list.

#include "model/elements/cElem.h"

class cSbsHead : public cElem {
    LXR_DECLARE_SERIAL(cSbsHead)
public:
    cSbsHead();

    void Serialize(CArchive& ar) override;
    // Labelled with the site texts' "*stepbs" wording; a title of blanks
    // only is replaced by the site texts' "*sbs2" wording, or left out.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szTitle; }
    void SetText(CString text) override { szTitle = text; }

    // The first line is the heading, the second the title, the rest the
    // introduction.
    int ReadText(FILE* file, CString& line);

    void SetTitle(CString title) { szTitle = title; }
    void SetText2(CString heading) { szHeading = heading; }
    void SetText3(CString intro) { szIntro = intro; }

    CString szTitle;    // one line; tags are stripped for the page's title
    CString szHeading;  // one line
    CString szIntro;    // multi-line HTML above the steps

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
