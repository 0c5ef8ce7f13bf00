#pragma once
// Author data for the learning-management packages, typed in the reporting
// dialog. One per course, in the course list; leaving the author empty in
// that dialog removes it.

#include "model/elements/cElem.h"

class cAuthor : public cElem {
    LXR_DECLARE_SERIAL(cAuthor)
public:
    cAuthor();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    void WriteText(FILE* file) const override;
    // Both passes show the note only.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    short iAuthorNum = 0;
    CString szAuthor;      // one line
    CString szAuthor2;     // one line
    CString szAuthorNote;  // multi-line
};
