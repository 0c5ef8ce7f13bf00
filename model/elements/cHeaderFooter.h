#pragma once
// The header and the footer of the generated pages: one HTML fragment each,
// written at the top or the bottom of every page. One of each per course, in
// the course list. Both share their record, reader and archive form.

#include "model/elements/cElem.h"

class cHeaderFooter : public cElem {
public:
    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    // An empty text still writes its line, so the record always has one.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    // Every line after the header is the text.
    int ReadText(FILE* file, CString& line);

    CString szText;  // multi-line HTML

    // What tells the two apart.
    struct Kind {
        UINT plainLabelId;        // the label of the plain text
        const char16_t* plainEnd; // what follows the text in the plain text
        UINT captionId;           // the caption of the passes
    };

protected:
    explicit cHeaderFooter(const Kind& kind) : m_kind(kind) {}

private:
    int TextPass(TextPassDlg* dlg);

    const Kind& m_kind;
};

class cHeader : public cHeaderFooter {
    LXR_DECLARE_SERIAL(cHeader)
public:
    cHeader();
};

class cFooter : public cHeaderFooter {
    LXR_DECLARE_SERIAL(cFooter)
public:
    cFooter();
};
