#pragma once
// What the text blocks of the tell-me-more, try-this and drill-down pages
// share: one HTML text with a line-break switch, its record and its writer.
// Each text kind gives its labels and its plain-text form.

#include "model/elements/cElem.h"

class cActivityTxt : public cElem {
public:
    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    // The header's number is the line-break switch (0 when missing); every
    // line after it is the text.
    int ReadText(FILE* file, CString& line);

    CString szText;       // multi-line HTML
    int iLineBreaks = 0;  // 1: every line break shows; 0: blank lines separate paragraphs

    // What tells the text kinds apart.
    struct TextKind {
        UINT fieldId;                // label of the text field
        UINT passId;                 // caption of the text passes
        const char16_t* plainFormat; // the plain text, around the text
    };

protected:
    explicit cActivityTxt(const TextKind& kind) : m_kind(kind) {}

    // Writes the block and a LF: with line breaks on, each LF (but a final
    // one) becomes "<br/>" and a LF; otherwise each blank line becomes
    // `paragraphBreak`. No tags or font markup of its own.
    void WriteBlock(FILE* file, const char16_t* paragraphBreak) const;

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);

    const TextKind& m_kind;
};
