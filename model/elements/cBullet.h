#pragma once
// A bulleted text of a page: an HTML fragment at an indentation level, shown
// with the level's bullet picture (level 0 is a paragraph without picture).

#include "model/elements/cElem.h"

struct GenContext;

class cBullet : public cElem {
    LXR_DECLARE_SERIAL(cBullet)
public:
    cBullet();
    explicit cBullet(CString text);

    void Serialize(CArchive& ar) override;
    void GetPlainText(int depth, CString* out, CTovrin1Doc* doc) override;
    BOOL GetTextFields(cTextFieldArray& fields) override;
    // A level outside 0 to 10 is saved, and kept, as 0.
    void WriteText(FILE* file) const override;
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    CString GetText() const override { return szText; }
    void SetText(CString text) override { szText = text; }

    int ReadText(FILE* file, CString& line);

    // Writes the cells of the bullet's row of a page's bullet table, which
    // has `columns` columns: the indentation cells, the picture cell and
    // the text cell (in the division layout only the picture and the text,
    // the page writer giving the list items).
    void WriteHtml(FILE* file, const GenContext& ctx, int columns);

    CString szText;      // the bullet's text, multi-line HTML
    int iLevel = 1;      // 0 no bullet picture, 1 to 6 indentation level
    int iKeepLines = 0;  // 1: every line break of the text breaks the line on the page

private:
    int TextPass(TextPassDlg* dlg, const CString& prefix);
};
