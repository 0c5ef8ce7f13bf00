#pragma once
// Links of a page. cLink is the plain link, kept from older courses and
// shown only on drill-down sub-pages; cNetLink, the link the link editor
// makes, is one row of a page's link table. Both have the same fields and
// record; a net link has no run-time class of its own, so the clipboard
// stores it as a cLink.

#include "model/elements/cElem.h"
#include "platform/core/CObList.h"

struct GenContext;

class cLink : public cElem {
    LXR_DECLARE_SERIAL(cLink)
public:
    cLink();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    // Both passes show the display text alone under the link-text label.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    CString GetLinkText() const { return szText; }
    void SetLinkText(CString text) { szText = text; }
    CString GetUrl() const { return szUrl; }
    void SetUrl(CString url) { szUrl = url; }
    void SetTarget(int target) { iTarget = target; }
    int GetTarget() const { return iTarget; }

    virtual int ReadText(FILE* file, CString& line);
    // The plain link of a drill-down sub-page.
    virtual void WriteHtml(FILE* file);

    // One row of a page's link table, for a net link. `counter` counts the
    // rows of the table (its new value is the row's access key); when the
    // element at `next` in `list` is no net link, the row also closes the
    // table.
    void WriteHtmlRow(FILE* file, int* counter, POSITION next, const CObList* list, const GenContext& ctx);

    int iTarget = 0;  // 0: the link opens a new browser window
    CString szUrl;    // the address, one line
    CString szText;   // the display text, may span lines

private:
    int TextPass(TextPassDlg* dlg);
    void CloseLinkTable(FILE* file, const GenContext& ctx);
};

class cNetLink : public cLink {
public:
    cNetLink();

    // Labelled as a web address rather than a link address.
    BOOL GetTextFields(cTextFieldArray& fields) override;
};
