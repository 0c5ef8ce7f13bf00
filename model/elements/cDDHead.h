#pragma once
// The heading of a drill-down sub-page, with the settings of the link that
// leads to it from its course page. The sub-page's texts follow it in the
// course list.

#include "model/elements/cElem.h"
#include "platform/core/WinTypes.h"

class cDDHead : public cElem {
    LXR_DECLARE_SERIAL(cDDHead)
public:
    cDDHead();

    void Serialize(CArchive& ar) override;
    // Labelled with the drill-down's own label, or the default one.
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // Both addresses are written, in their own block, only when one of them
    // is longer than one character. The one-line texts lose their line
    // breaks here, in the element too.
    void WriteText(FILE* file) const override;
    // The label, the title and the text; the find-and-replace pass also
    // goes through the first address.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szTitle; }
    void SetText(CString text) override { szTitle = text; }

    int ReadText(FILE* file, CString& line);

    // The outside address (szUrl) as the links to it give it: without the
    // blanks around it, and "#" in place of one that would run a script in
    // the learner's browser (SafeLinkAddress).
    CString OutsideAddress() const;

    CString szTitle;             // one line
    CString szText;              // multi-line HTML
    CString szLabel;             // one line; empty: the default label
    COLORREF clrLink = 0xFFFFFF; // background of the link on the course page
    int iValue1 = 0;             // kept for the editor
    int iValue2 = 0;
    CString szUrl;               // one line
    CString szUrl2;              // one line
    int iOption1 = 0;            // the editor's check boxes; the page writers read them
    int iOption2 = 0;
    int iOption3 = 0;

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix, bool withUrl);
};
