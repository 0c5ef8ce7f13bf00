#pragma once
// One answer of a test question: its text, its region on the question's
// picture (picture kinds) and the list it belongs to (kinds with two lists).
// Answers of one list are numbered 1, 2, ... and lettered A, B, ... in
// course-list order.

#include "model/elements/cElem.h"

struct GenContext;

class cTstAns : public cElem {
    LXR_DECLARE_SERIAL(cTstAns)
public:
    cTstAns();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // A final CR of the text becomes LF in place.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    int ReadText(FILE* file, CString& line);

    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    // The text ready for a test page: CRs removed, picture paths of the
    // printable version moved to the site's top, blank lines of scripts
    // collapsed and every empty line turned into a paragraph break.
    CString GetHtmlText(const GenContext& ctx) const;

    CString szText;    // HTML fragment; kind 12: a script expression
    int iLeft = -1;    // region on the picture, pixels (kinds 6, 7, 10)
    int iTop = -1;
    int iWidth = -1;
    int iHeight = -1;
    int iList = 0;     // 0 first list, 1 second list (kinds 9, 10, 11)
};
