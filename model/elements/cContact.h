#pragma once
// One entry of the course's contacts: a text and, optionally, a link.

#include "model/elements/cElem.h"

class cContact : public cElem {
    LXR_DECLARE_SERIAL(cContact)
public:
    cContact();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    // A contact without a link has no fields, whatever its text.
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    // Passes the text only; the link is an address, not prose.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    short iHasLink = 0;  // the kind: 0 e-mail, 1 web, 2 file transfer, 3 news, 4 other
    CString szLink;      // the link address, one line
    CString szText;      // the contact's text, multi-line

private:
    int TextPass(TextPassDlg* dlg);
};
