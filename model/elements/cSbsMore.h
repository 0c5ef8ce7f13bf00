#pragma once
// The closing text of a step-by-step page, below the steps.

#include "model/elements/cElem.h"

struct GenContext;

class cSbsMore : public cElem {
    LXR_DECLARE_SERIAL(cSbsMore)
public:
    cSbsMore();

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    // Every line after the header is the text.
    int ReadText(FILE* file, CString& line);

    // Writes the text with paragraph breaks, in its own division in class
    // layout; an empty text writes nothing.
    void WriteHtml(FILE* file, const GenContext& ctx) const;

    CString szText;  // multi-line HTML

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
