#pragma once
// The grid editor of the student user list: five learners at a time, one
// edit per cell, the column names and their labels above, the added
// columns' options and choice lists beside; columns come and go while it
// runs. Saving (the save button and the close box) writes the file and only
// then keeps the labels and column definitions in the course; a refused or
// failed write keeps the dialog open with every edit. The cancel button and
// Escape ask before dropping the edits; Enter ends nothing.

#include "settings/UserListGrid.h"
#include "ui/BDlg.h"
#include "ui/GroupBox.h"
#include "ui/PictureBtn.h"
#include "ui/TextButton.h"

#include <array>
#include <memory>

class CButton;
class CEdit;
class CScrollBar;
class CTovrin1Doc;

class UsrListDlg : public BDlg {
public:
    static constexpr int kGridRows = 5;

    explicit UsrListDlg(CWnd* parent = nullptr);
    ~UsrListDlg() override;

    // Before the dialog runs: 0, or -1 when the list cannot be edited (the
    // author was told).
    int LoadUserList();
    BOOL OnInitDialog() override;

    CTovrin1Doc* pDoc = nullptr;

    UserListGrid& Grid() { return m_grid; }
    int TopRow() const { return iTopRow; }
    CEdit* Cell(int row, int column) const;

    void OnVScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    // The grid shows five learners at a time: Tab past the bottom row's last
    // cell goes on to the next learner, scrolled into view, and Shift+Tab
    // before the top row's first cell back to the learner above.
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    void OnOK() override;
    void OnCancel() override;
    void OnClose();
    void OnSaveClose();
    void OnCancelEdit();
    // Scrolls the grid by `rows` learners and puts the keyboard in a cell.
    void ScrollToCell(int rows, int row, int column);
    void OnAddRow();
    void OnAddColumn();
    void OnSpellLabels();
    void OnSortColumn(UINT id);
    void OnDeleteRow(UINT id);
    void OnDeleteColumn(UINT id);
    void OnColumnChoices(UINT id);
    void OnCellKillFocus(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    struct Column {
        std::unique_ptr<CEdit> name;
        std::unique_ptr<CEdit> label;
        std::unique_ptr<TextButton> sort;
        std::array<std::unique_ptr<CEdit>, kGridRows> cells;
        std::unique_ptr<CButton> option;
        std::unique_ptr<PictureBtn> choices;
        std::unique_ptr<TextButton> remove;
    };

    void MakeColumn(int c);
    void ShowColumn(int c, const CString& typedName);
    void ShowRows();
    void ShowCount();
    void SortBy(int c);
    void CollectGrid();
    void OrderTabs();
    void Relayout();
    void SetVerticalRange();
    bool SaveUserList();
    CScrollBar* LearnerBar();

    UserListGrid m_grid;
    std::array<Column, UserListGrid::kColumns> m_cols;
    std::array<TextButton, kGridRows> m_deleteRows;
    TextButton m_addColumn;
    std::array<TextButton, 4> m_buttons;
    GroupBox m_group;
    CBrush m_highlight;
    int iTopRow = 0;
    int iVMax = 0;
    int iHPos = 0;
    int iHOffset = 0;
    int m_sortedBy = 0;
    int m_columnsChanged = 0;
};
