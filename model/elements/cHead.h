#pragma once
// Extra HTML for the head of a page. As HEAD it follows the page (or the
// glossary term) whose head it extends; as HTMLHEAD, one per course, it goes
// into the head of every generated page.

#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"

class cHead : public cElem {
    LXR_DECLARE_SERIAL(cHead)
public:
    explicit cHead(int type = HEAD);

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    // Spelling checks the HTML only; find-and-replace goes through the
    // second text, the third text and the HTML.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    int ReadText(FILE* file, CString& line);

    void SetText2(CString text) { szText2 = text; }
    void SetText3(CString text) { szText3 = text; }

    CString szText;       // HTML for the page head, multi-line
    CString szText2;      // one line
    CString szText3;      // one line; handed to the writer of the page's opening tags
    int iNoTopNav = 0;    // 1: no back and forward buttons at the top of the page
    int iOption2 = 0;
};
