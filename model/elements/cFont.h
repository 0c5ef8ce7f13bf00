#pragma once
// A font setting of the generated pages: the opening and closing font markup
// put around texts while the pages use font markup, and four colours for
// the style sheet. FONT is the page text's, FONT2 the side bar's and the
// glossary index's, FONT3 the menu's.

#include "model/elements/ElemType.h"
#include "model/elements/cElem.h"

class cFont : public cElem {
    LXR_DECLARE_SERIAL(cFont)
public:
    explicit cFont(int type = FONT);

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;
    // The opening markup.
    CString GetText() const override { return szOpen; }
    void SetText(CString text) override { szOpen = text; }
    // The closing markup.
    virtual CString GetText2() const { return szClose; }
    virtual void SetText2(CString text) { szClose = text; }

    int ReadText(FILE* file, CString& line);

    // Back to the defaults, to be saved; the type stays.
    void Reset();

    CString szOpen;
    CString szClose;
    COLORREF clrText = 0;
    COLORREF clrLink = 0;
    COLORREF clrVisited = 0;
    COLORREF clrHover = 0;
    int iMarkup = 0;  // 1: font markup in the pages even with a style sheet
};
