#pragma once
// The extra columns of the learner user list that the registration form asks
// for: each column has a form field name, a caption and, for a column that
// offers a fixed list of choices, the choices separated by "|". One per
// course, in the course list.

#include "model/elements/cElem.h"

#include <array>

class cUsrList : public cElem {
    LXR_DECLARE_SERIAL(cUsrList)
public:
    static constexpr int kMaxColumns = 20;

    cUsrList();

    void Serialize(CArchive& ar) override;
    void WriteText(FILE* file) const override;
    // Both passes show the caption of every column in use, then its choices
    // when it is a list column.
    int SpellCheck(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;
    int EditText(TextPassDlg* dlg, CTovrin1Doc* doc, CString prefix) override;

    // A column count beyond the tables, or a list line that names no column
    // of the tables, is taken no further than the tables reach.
    int ReadText(FILE* file, CString& line);

    // iColCount within 0..kMaxColumns.
    int ColumnsInUse() const;

    short iColCount = 0;  // columns in use
    std::array<CString, kMaxColumns> szColName;     // the form field's name
    std::array<CString, kMaxColumns> szColTitle;    // the caption on the form
    std::array<int, kMaxColumns> iColOpt{};         // kept for the user-list editor
    std::array<int, kMaxColumns> iColList{};        // 1: a selection box of szColChoices
    std::array<CString, kMaxColumns> szColChoices;  // the choices, separated by "|"

private:
    int TextPass(TextPassDlg* dlg);
};
