#pragma once
// What the tip box and the it's-true box share: one HTML text shown in a
// highlighted block with a picture, a heading label and a colour of the
// course head, written into pages by one writer. Each box gives its label,
// picture slot, colour and the pieces of markup in which the two differ.

#include "model/elements/cElem.h"
#include "platform/core/WinTypes.h"

struct GenContext;
class cClassHead;

class cBoxElem : public cElem {
public:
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

    CString szText;  // the box's text, multi-line HTML

    // The pieces of a box's markup that differ from one box to the other.
    struct BoxMarkup {
        const char16_t* name;             // the class of its spans; "<name>div" that of its block
        const char16_t* tableComment;     // table layout: before the table
        const char16_t* tableCells;       // after the table's colour, up to the picture
        const char16_t* pictureOpen;      // around the picture when classes are used
        const char16_t* pictureClose;
        const char16_t* tableAltGap;      // between the picture's source and its alt text
        const char16_t* divisionComment;  // division layout: before the box
        const char16_t* divisionAltGap;
        const char16_t* textEnd;          // after the text, inside its spans
        const char16_t* tableClose;       // after the text's cell, before the block closes
        const char16_t* tableTail;        // after the block
    };

    // What tells the two boxes apart.
    struct BoxKind {
        const char16_t* siteTextTag;  // the site text that rewords the label
        UINT labelId;                 // the label otherwise, and the passes' caption
        UINT fieldId;                 // the label of the text field
        const char16_t* rule;         // the plain text's rule above the box
        int pictureSlot;              // the box picture in the graphics set
        COLORREF cClassHead::*colour; // the box colour of the course head
        BoxMarkup markup;
    };

    // The box as a page shows it, in the run's layout.
    void WriteHtml(FILE* file, const GenContext& ctx) const;

protected:
    explicit cBoxElem(const BoxKind& kind) : m_kind(kind) {}

private:
    // The parts of a box as its writer puts them into a page.
    struct BoxHtml {
        CString text;     // the text with paragraph breaks
        CString label;    // the heading label, one line
        CString picture;  // the picture's path from the page
        CString colour;   // "#rrggbb"
    };

    BoxHtml PrepareHtml(const GenContext& ctx) const;
    int TextPass(TextPassDlg* dlg, const CString& prefix);

    const BoxKind& m_kind;
};
