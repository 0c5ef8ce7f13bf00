/*
 * Shows a five-row window onto m_grid and moves text both ways between the edit controls and the
 * grid. CollectGrid and OnCellKillFocus take typed text in, and ShowRows writes learners out
 * starting at iTopRow, so a handler has to collect before it sorts, scrolls or deletes, or the
 * typed text is lost. pDoc must be set and LoadUserList called before the dialog runs, because
 * OnInitDialog builds controls for the columns the grid already has. Later MakeColumn adds
 * controls, OnDeleteColumn drops them, and Relayout places what lies to the right of the columns.
 */
#include "settings/UsrListDlg.h"

#include "document/CTovrin1Doc.h"
#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/window/Button.h"
#include "platform/window/Edit.h"
#include "platform/window/KeyState.h"
#include "platform/window/ScrollBar.h"
#include "resources/dialogs/courseforms.h"
#include "settings/CaptionIds.h"
#include "ui/ChoiceListDlg.h"
#include "ui/SpellDlg.h"

#include <algorithm>

namespace {

constexpr UINT kTooManyFields = 14691;
constexpr UINT kAskReplace = 14692;
constexpr UINT kNoFolder = 14694;
constexpr UINT kCannotWrite = 14696;
// Cell ids go row by row with 25 ids to a row, however many columns exist: row 2, column 3 is
// IDC_USR_CELL + 53 and the last cell is IDC_USR_CELL + 124.
constexpr UINT kLastCell = IDC_USR_CELL + 25 * UsrListDlg::kGridRows - 1;
constexpr COLORREF kHighlight = RGB(255, 255, 0);

// Rows of the layout, in client pixels before horizontal scrolling.
constexpr int kNameTop = 66;
constexpr int kLabelTop = 113;
constexpr int kGroupTop = 205;
constexpr int kGridTop = kGroupTop + 45;
// Top of the bottom row: 250 + 25 * 4 = 350. The scroll bar, the column delete buttons and the
// bottom buttons are placed from it.
constexpr int kFifthRow = kGridTop + 25 * (UsrListDlg::kGridRows - 1);
constexpr int kButtonsTop = kFifthRow + 100;

// Left edge before scrolling; callers subtract iHOffset. Column 5 starts at 510, and controls 90
// wide leave a gap of 10.
int ColumnX(int c)
{
    return 10 + 100 * c;
}

// Falls back to a visible marker when the filtered text is empty, so that no control is left
// without a caption.
CString FilteredCaption(UINT id)
{
    const CString text = FilterResString(LoadResString(id));
    return text.IsEmpty() ? CString(u"Missing   ***") : text;
}

CString Text(CWnd& w)
{
    CString text;
    w.GetWindowText(text);
    return text;
}

} // namespace

// The ranges cover the most columns that can exist, not those present, because the map is fixed
// while columns come and go. Each range handler gets its row or column by subtracting the first id
// of its range.
BEGIN_MESSAGE_MAP(UsrListDlg, BDlg)
    ON_WM_CLOSE()
    ON_WM_VSCROLL()
    ON_WM_HSCROLL()
    ON_BN_CLICKED(IDC_USR_SAVE, OnSaveClose)
    ON_BN_CLICKED(IDC_USR_CANCEL, OnCancelEdit)
    ON_BN_CLICKED(IDC_USR_ADD_ROW, OnAddRow)
    ON_BN_CLICKED(IDC_USR_ADD_COLUMN, OnAddColumn)
    ON_BN_CLICKED(IDC_USR_SPELLING, OnSpellLabels)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_USR_SORT, IDC_USR_SORT + UserListGrid::kColumns - 1, OnSortColumn)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_USR_DELETE_ROW, IDC_USR_DELETE_ROW + UsrListDlg::kGridRows - 1, OnDeleteRow)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_USR_DELETE_COLUMN, IDC_USR_DELETE_COLUMN + UserListGrid::kAdded - 1,
                     OnDeleteColumn)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_USR_CHOICES, IDC_USR_CHOICES + UserListGrid::kAdded - 1, OnColumnChoices)
    ON_CONTROL_RANGE(EN_KILLFOCUS, IDC_USR_CELL, kLastCell, OnCellKillFocus)
END_MESSAGE_MAP()

UsrListDlg::UsrListDlg(CWnd* parent) : BDlg(IDD_USER_LIST, parent)
{
    m_highlight.CreateSolidBrush(kHighlight);
}

UsrListDlg::~UsrListDlg() = default;

int UsrListDlg::LoadUserList()
{
    if (m_grid.Open(*pDoc) == UserListGrid::Load::NoFolder) {
        AfxMessageBox(LoadResString(kNoFolder), MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    // Only a notice: the list is still opened for editing, with the surplus left out.
    if (m_grid.truncated)
        AfxMessageBox(LoadResString(kTooManyFields), MB_OK | MB_ICONINFORMATION);
    return 0;
}

// Null for a column whose controls have not been made. The row must be below kGridRows and the
// column below kColumns.
CEdit* UsrListDlg::Cell(int row, int column) const
{
    return m_cols[static_cast<std::size_t>(column)].cells[static_cast<std::size_t>(row)].get();
}

// Null when the control is absent or of another class, so callers test the result.
CScrollBar* UsrListDlg::LearnerBar()
{
    return dynamic_cast<CScrollBar*>(GetDlgItem(IDC_USR_SCROLL));
}

BOOL UsrListDlg::OnInitDialog()
{
    BDlg::OnInitDialog();
    SetWindowText(LoadResString(IDS_USRLIST_TITLE));
    for (const UINT id : {IDC_USR_NAME_CAPTION, IDC_USR_LABEL_CAPTION, IDC_USR_OPTIONS_CAPTION, IDC_USR_CAPTION})
        SetDlgItemText(static_cast<int>(id), FilteredCaption(id));
    GetDlgItem(IDC_USR_NAME_CAPTION)->MoveWindow(10, kNameTop - 21, 480, 16);
    GetDlgItem(IDC_USR_LABEL_CAPTION)->MoveWindow(10, kLabelTop - 21, 480, 16);
    GetDlgItem(IDC_USR_OPTIONS_CAPTION)->MoveWindow(10, kLabelTop + 25, 490, 20);
    // Needs one entry for each of the four m_buttons, since the loop below indexes it by their
    // count. Only the spelling button takes its caption from an id other than its own.
    const struct {
        UINT id;
        UINT caption;
        int left;
    } buttons[] = {{IDC_USR_ADD_ROW, IDC_USR_ADD_ROW, 10},
                   {IDC_USR_SPELLING, kSpellingCaption, 155},
                   {IDC_USR_SAVE, IDC_USR_SAVE, 355},
                   {IDC_USR_CANCEL, IDC_USR_CANCEL, 500}};
    // Wide enough for "Close without saving" on one line.
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i].Bind(buttons[i].id, this);
        m_buttons[i].SetWindowText(FilteredCaption(buttons[i].caption));
        m_buttons[i].MoveWindow(buttons[i].left, kButtonsTop, 140, 30);
    }
    // Fits the gap between the spelling button, which ends at 295, and the save button, which
    // starts at 355.
    GetDlgItem(IDC_USR_COUNT)->MoveWindow(300, kButtonsTop + 7, 50, 20);
    m_group.SubclassDlgItem(IDC_USR_GROUP, this);
    m_group.SetWindowText(FilteredCaption(IDC_USR_GROUP));

    CFont* font = GetFont();
    // This place and those of the row delete buttons are provisional; Relayout moves them to the
    // right of the last column.
    m_addColumn.Create(LoadResString(IDC_USR_ADD_COLUMN), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                       CRect(0, 5, 110, 40), this, IDC_USR_ADD_COLUMN);
    m_addColumn.SetFont(font);
    for (int r = 0; r < kGridRows; ++r) {
        TextButton& remove = m_deleteRows[static_cast<std::size_t>(r)];
        const int top = kGridTop + 25 * r;
        remove.Create(LoadResString(IDC_USR_DELETE_ROW), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, top, 100, top + 20),
                      this, IDC_USR_DELETE_ROW + static_cast<UINT>(r));
        remove.SetFont(font);
    }
    for (int c = 0; c < m_grid.Columns(); ++c) {
        MakeColumn(c);
        ShowColumn(c, m_grid.szColHead[static_cast<std::size_t>(c)]);
    }
    ShowCount();
    // Must come before SortBy, which starts by collecting the cells: if they were still blank, the
    // first learners just loaded would be overwritten with empty text.
    ShowRows();
    SortBy(0);
    Relayout();
    return TRUE;
}

// Makes the controls of one column, empty; ShowColumn and ShowRows fill them. The grid must
// already count the column.
void UsrListDlg::MakeColumn(int c)
{
    Column& col = m_cols[static_cast<std::size_t>(c)];
    CFont* font = GetFont();
    const UINT n = static_cast<UINT>(c);
    // Takes off the current scroll distance, so that a column added while the dialog is scrolled
    // lines up with those already shifted.
    const int x = ColumnX(c) - iHOffset;
    const bool fixed = c < kUserListFixedColumns;
    const auto edit = [&](UINT id, int top, bool readOnly) {
        auto e = std::make_unique<CEdit>();
        e->Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0),
                  CRect(x, top, x + 90, top + 20), this, id);
        e->ModifyStyleEx(0, WS_EX_CLIENTEDGE);
        e->SetFont(font);
        return e;
    };
    col.name = edit(IDC_USR_NAME + n, kNameTop, fixed);
    // Columns 3 and 4 have fixed labels: CollectGrid does not read them back and Commit does not
    // store them.
    col.label = edit(IDC_USR_LABEL + n, kLabelTop, c == 3 || c == 4);
    col.sort = std::make_unique<TextButton>();
    col.sort->Create(LoadResString(IDC_USR_SORT), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                     CRect(x, kGroupTop + 20, x + 90, kGroupTop + 40), this, IDC_USR_SORT + n);
    col.sort->SetFont(font);
    // Cells start read-only; ShowRows unlocks the ones that have a learner behind them.
    for (int r = 0; r < kGridRows; ++r)
        col.cells[static_cast<std::size_t>(r)] = edit(IDC_USR_CELL + 25 * static_cast<UINT>(r) + n, kGridTop + 25 * r, true);
    // For the fixed columns option, choices and remove stay null, so code that touches them must
    // check the column number or the pointer first.
    if (fixed)
        return;
    const UINT k = n - kUserListFixedColumns;
    col.option = std::make_unique<CButton>();
    col.option->Create(LoadResString(IDC_USR_OPTION), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                       CRect(x, kLabelTop + 25, x + 90, kLabelTop + 45), this, IDC_USR_OPTION + k);
    col.option->SetFont(font);
    col.choices = std::make_unique<PictureBtn>();
    col.choices->Create(LoadResString(IDC_USR_CHOICES), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                        CRect(x, kLabelTop + 50, x + 90, kLabelTop + 80), this, IDC_USR_CHOICES + k);
    col.choices->iMode = 3;
    col.choices->szCaption = LoadResString(IDC_USR_CHOICES);
    col.choices->brFill.CreateSolidBrush(kHighlight);
    col.choices->clrBack1 = kHighlight;
    col.remove = std::make_unique<TextButton>();
    col.remove->Create(LoadResString(IDC_USR_DELETE_COLUMN),
                       WS_CHILD | WS_VISIBLE | BS_OWNERDRAW | BS_MULTILINE | BS_CENTER,
                       CRect(x, kFifthRow + 40, x + 90, kFifthRow + 85), this, IDC_USR_DELETE_COLUMN + k);
    col.remove->SetFont(font);
}

// The name comes from the caller because szColHead may hold the converted form, while the edit
// should keep showing what was typed.
void UsrListDlg::ShowColumn(int c, const CString& typedName)
{
    const auto n = static_cast<std::size_t>(c);
    Column& col = m_cols[n];
    col.name->SetWindowText(typedName);
    col.label->SetWindowText(m_grid.szColLabel[n]);
    if (c < kUserListFixedColumns)
        return;
    const std::size_t k = n - kUserListFixedColumns;
    col.option->SetCheck(m_grid.iColFlag[k] ? BST_CHECKED : BST_UNCHECKED);
    // Colours the button while a choice list is in use for the column.
    col.choices->iColorSet = m_grid.iColChoice[k] ? 1 : 0;
    col.choices->Invalidate();
}

// Overwrites all cells of the existing columns, so typed text must be in the grid beforehand. With
// 7 learners and iTopRow 2 it shows learners 2 to 6.
void UsrListDlg::ShowRows()
{
    for (int r = 0; r < kGridRows; ++r) {
        const int learner = iTopRow + r;
        const bool shown = learner < m_grid.Learners();
        for (int c = 0; c < m_grid.Columns(); ++c) {
            CEdit* cell = Cell(r, c);
            cell->SetWindowText(shown ? CString(m_grid.Field(learner, c)) : CString());
            cell->SetReadOnly(shown ? FALSE : TRUE);
            // A row without a learner holds nothing to type into: it takes
            // neither a click nor Tab, and looks it.
            cell->EnableWindow(shown ? TRUE : FALSE);
        }
        m_deleteRows[static_cast<std::size_t>(r)].EnableWindow(shown ? TRUE : FALSE);
    }
    if (CScrollBar* bar = LearnerBar())
        bar->SetScrollPos(iTopRow);
}

void UsrListDlg::ShowCount()
{
    CString count;
    count.Format(u"%d", m_grid.Learners());
    SetDlgItemText(IDC_USR_COUNT, count);
}

// The highest top row that still fills the grid: 12 learners give 7, showing 7 to 11, and five or
// fewer give 0. It leaves iTopRow alone, so a caller that removes learners has to clamp it
// afterwards.
void UsrListDlg::SetVerticalRange()
{
    iVMax = std::max(0, m_grid.Learners() - kGridRows);
    if (CScrollBar* bar = LearnerBar())
        bar->SetScrollRange(0, iVMax);
}

void UsrListDlg::SortBy(int c)
{
    // Typed text is stored under the old order first; once sorted, the same screen row stands for
    // another learner.
    CollectGrid();
    m_grid.Sort(c);
    m_sortedBy = c;
    for (int i = 0; i < m_grid.Columns(); ++i)
        m_cols[static_cast<std::size_t>(i)].sort->SetWindowText(LoadResString(IDC_USR_SORT) +
                                                                (i == c ? CString(u"  *V*") : CString()));
    iTopRow = 0;
    SetVerticalRange();
    ShowRows();
    SetScrollRange(SB_HORZ, 0, 100 * m_grid.AddedColumns() + 150);
}

void UsrListDlg::CollectGrid()
{
    // With 3 learners only rows 0 to 2 are read, as the cells below belong to nobody. iTopRow must
    // still be the value the cells were filled with, or the text goes to the wrong learners.
    const int shown = std::min(m_grid.Learners() - iTopRow, kGridRows);
    for (int r = 0; r < shown; ++r)
        for (int c = 0; c < m_grid.Columns(); ++c)
            m_grid.SetField(iTopRow + r, c, Text(*Cell(r, c)));
    for (int c = 0; c < m_grid.Columns(); ++c) {
        const auto n = static_cast<std::size_t>(c);
        const Column& col = m_cols[n];
        // The grid gets the converted name while the edit keeps the typed one, so repeated
        // collecting converts the typed text afresh.
        m_grid.szColHead[n] = UserListColumnName(Text(*col.name));
        if (c != 3 && c != 4)
            m_grid.szColLabel[n] = Text(*col.label);
        if (c >= kUserListFixedColumns)
            m_grid.iColFlag[n - kUserListFixedColumns] = col.option->GetCheck() == BST_CHECKED ? 1 : 0;
    }
}

void UsrListDlg::OrderTabs()
{
    // Columns are made one after the other, each with its five cells, and
    // Tab follows the making: it would run down a column. The cells follow
    // the column headers instead, a learner's row across, then the next.
    const Column& last = m_cols[static_cast<std::size_t>(m_grid.Columns() - 1)];
    // The last header control of the last column: its delete button, or its sort button when there
    // are no added columns.
    const CWnd* previous = last.remove ? static_cast<const CWnd*>(last.remove.get()) : last.sort.get();
    for (int r = 0; r < kGridRows; ++r)
        for (int c = 0; c < m_grid.Columns(); ++c) {
            CEdit* cell = Cell(r, c);
            // Each cell is chained behind the one before it, so the order depends on previous
            // moving along with the loop.
            cell->PlaceInTabOrderAfter(previous);
            previous = cell;
        }
}

// Places whatever depends on the number of columns. The columns' own controls are left alone:
// MakeColumn sets their place and scrolling shifts them.
void UsrListDlg::Relayout()
{
    OrderTabs();
    const int added = m_grid.AddedColumns();
    // Distance from the layout without added columns: two added columns scrolled by 40 give 200 -
    // 40 = 160.
    const int shift = 100 * added - iHOffset;
    m_addColumn.MoveWindow(490 + shift, 5, m_columnsChanged ? 100 : 110, 35);
    for (int r = 0; r < kGridRows; ++r)
        m_deleteRows[static_cast<std::size_t>(r)].MoveWindow(530 + shift, kGridTop + 25 * r, 100, 20);
    m_group.MoveWindow(CRect(5 - iHOffset, kGroupTop, 640 + shift, kFifthRow + 90));
    // Puts the frame behind the controls it surrounds; the flags keep the position and size just
    // set.
    m_group.SetWindowPos(&wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The top works out to 250, level with the first grid row.
    if (CScrollBar* bar = LearnerBar())
        bar->MoveWindow(509 + shift, kFifthRow + 23 - 123, 15, 123);
    GetDlgItem(IDC_USR_OPTIONS_CAPTION)->ShowWindow(added > 0 ? SW_SHOW : SW_HIDE);
    SetScrollRange(SB_HORZ, 0, 100 * added + 150);
    // The window widens by 100 for each added column, so two of them make it 850; its height and
    // position stay.
    CRect window;
    GetWindowRect(&window);
    SetWindowPos(nullptr, 0, 0, 650 + 100 * added, window.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

void UsrListDlg::OnSortColumn(UINT id)
{
    SortBy(static_cast<int>(id - IDC_USR_SORT));
}

void UsrListDlg::OnAddRow()
{
    // Stores what was typed and brings the display into the order that AddRow sorts by itself, by
    // the first column.
    SortBy(0);
    const int learner = m_grid.AddRow();
    // The new learner is the last one, so the grid is scrolled to the end: a sixth learner gives
    // iTopRow 1 and appears in row 4, where its first cell gets the keyboard.
    iTopRow = std::max(0, m_grid.Learners() - kGridRows);
    SetVerticalRange();
    ShowCount();
    ShowRows();
    if (learner - iTopRow < kGridRows)
        Cell(learner - iTopRow, 0)->SetFocus();
}

void UsrListDlg::OnDeleteRow(UINT id)
{
    // Collected before the deletion, because the learners below move up by one and the cells would
    // no longer match them.
    CollectGrid();
    if (m_grid.Learners() == 0)
        return;
    m_grid.DeleteRow(iTopRow + static_cast<int>(id - IDC_USR_DELETE_ROW));
    SetVerticalRange();
    ShowCount();
    // Needs the new iVMax from SetVerticalRange: going from 6 learners to 5 at top row 1 lowers
    // iVMax to 0 and brings the top row back to 0.
    iTopRow = std::clamp(iTopRow, 0, iVMax);
    ShowRows();
}

void UsrListDlg::OnAddColumn()
{
    CollectGrid();
    if (!m_grid.AddColumn()) {
        AfxMessageBox(LoadResString(IDS_USR_TOO_MANY_COLUMNS), MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Read after AddColumn has counted the new column, so this is its index.
    const int b = m_grid.Columns() - 1;
    MakeColumn(b);
    ShowColumn(b, CString());
    m_cols[static_cast<std::size_t>(b)].sort->SetWindowText(LoadResString(IDC_USR_SORT));
    m_columnsChanged = 1;
    // The new cells were made read-only and empty; this enables those with a learner.
    ShowRows();
    Relayout();
}

void UsrListDlg::OnDeleteColumn(UINT id)
{
    CollectGrid();
    const int k = static_cast<int>(id - IDC_USR_DELETE_COLUMN);
    const int last = m_grid.Columns() - 1;
    // The typed names are taken from the edits because the grid holds only their converted forms.
    // The deleted column's name is dropped and the rest are shown again one place to the left.
    std::vector<CString> typed;
    for (int c = 0; c <= last; ++c)
        typed.push_back(Text(*m_cols[static_cast<std::size_t>(c)].name));
    typed.erase(typed.begin() + kUserListFixedColumns + k);
    // The grid drops the column before its controls go, so a focus message from a vanishing cell
    // finds the column out of range in OnCellKillFocus.
    m_grid.DeleteColumn(k);
    // The last column's controls go, not those of the deleted one, which keeps ids and positions
    // without gaps: deleting column 5 of 5, 6 and 7 moves the contents of 6 and 7 into 5 and 6 and
    // frees the controls of 7.
    m_cols[static_cast<std::size_t>(last)] = Column();
    for (int c = kUserListFixedColumns + k; c < last; ++c)
        ShowColumn(c, typed[static_cast<std::size_t>(c)]);
    if (m_sortedBy == last)
        m_sortedBy = 0;
    m_columnsChanged = 1;
    ShowRows();
    Relayout();
}

// Reads and writes the grid directly; these settings are not held in any edit control, so there is
// nothing to collect first.
void UsrListDlg::OnColumnChoices(UINT id)
{
    const auto k = static_cast<std::size_t>(id - IDC_USR_CHOICES);
    ChoiceListDlg dialog(this);
    dialog.iUseList = m_grid.iColChoice[k];
    dialog.szChoices = m_grid.szColChoices[k];
    if (dialog.DoModal() == IDOK) {
        m_grid.iColChoice[k] = dialog.iUseList;
        m_grid.szColChoices[k] = dialog.szChoices;
    }
    PictureBtn& button = *m_cols[kUserListFixedColumns + k].choices;
    button.iColorSet = dialog.iUseList ? 1 : 0;
    button.Invalidate();
}

// Runs one pass for each label, left to right, and cancelling a pass ends the whole run. The
// passes target the edit controls, so the grid learns of a changed label only at the next
// CollectGrid.
void UsrListDlg::OnSpellLabels()
{
    SpellDlg spelling(this);
    spelling.SetPassCaption(CString());
    for (int c = 0; c < m_grid.Columns(); ++c) {
        spelling.pTargetWnd = m_cols[static_cast<std::size_t>(c)].label.get();
        if (spelling.DoModal() == IDCANCEL)
            break;
    }
}

void UsrListDlg::OnCellKillFocus(UINT id)
{
    // Undoes the id layout: IDC_USR_CELL + 57 is row 2, column 7.
    const int r = static_cast<int>(id - IDC_USR_CELL) / 25;
    const int c = static_cast<int>(id - IDC_USR_CELL) % 25;
    // Skips a cell whose column has been removed or whose row has no learner; the grid does no
    // range check of its own here.
    if (c < m_grid.Columns() && iTopRow + r < m_grid.Learners())
        m_grid.SetField(iTopRow + r, c, Text(*Cell(r, c)));
}

void UsrListDlg::OnVScroll(UINT code, UINT pos, CScrollBar* bar)
{
    if (!bar || bar->GetDlgCtrlID() != IDC_USR_SCROLL) {
        BDlg::OnVScroll(code, pos, bar);
        return;
    }
    // Using the scroll bar need not take the focus from a cell, so its text is stored here before
    // ShowRows replaces it. The other cells were stored when they lost the focus.
    if (CWnd* focus = GetFocus()) {
        const UINT id = static_cast<UINT>(focus->GetDlgCtrlID());
        if (id >= IDC_USR_CELL && id <= kLastCell)
            OnCellKillFocus(id);
    }
    int top = iTopRow;
    switch (code) {
    case SB_LINEUP: --top; break;
    case SB_LINEDOWN: ++top; break;
    // A page is one less than the rows shown, so one learner stays in view: from 0 to 4 the next
    // page is 4 to 8.
    case SB_PAGEUP: top -= 4; break;
    case SB_PAGEDOWN: top += 4; break;
    case SB_TOP: top = 0; break;
    // Negative with fewer than five learners; the clamp below brings it back to 0.
    case SB_BOTTOM: top = m_grid.Learners() - kGridRows; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: top = static_cast<int>(pos); break;
    default: return;
    }
    iTopRow = std::clamp(top, 0, iVMax);
    ShowRows();
}

BOOL UsrListDlg::PreTranslateMessage(MSG* msg)
{
    // Caught here, before the dialog's own keyboard handling moves the focus. A negative key state
    // means the key is down, so Ctrl+Tab is passed on.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB && GetKeyState(VK_CONTROL) >= 0) {
        const CWnd* focus = GetFocus();
        const UINT id = focus ? static_cast<UINT>(focus->GetDlgCtrlID()) : 0;
        const int last = m_grid.Columns() - 1;
        // The bottom row's last existing column, not the last possible id: with 7 columns it is
        // IDC_USR_CELL + 106.
        const UINT lastCell = IDC_USR_CELL + 25 * static_cast<UINT>(kGridRows - 1) + static_cast<UINT>(last);
        if (GetKeyState(VK_SHIFT) >= 0) {
            // With 6 learners and top row 0, one is still hidden below, so the grid scrolls to 1
            // and the keyboard goes to that learner's first cell. At the end of the list Tab goes
            // its normal way.
            if (id == lastCell && iTopRow + kGridRows < m_grid.Learners()) {
                ScrollToCell(1, kGridRows - 1, 0);
                return TRUE;
            }
        } else if (id == IDC_USR_CELL && iTopRow > 0) {
            ScrollToCell(-1, 0, last);
            return TRUE;
        }
    }
    return BDlg::PreTranslateMessage(msg);
}

void UsrListDlg::ScrollToCell(int rows, int row, int column)
{
    // SetFocus below would report the lost focus only after iTopRow has changed and the cells are
    // refilled, too late for the typed text, so it is stored now.
    if (CWnd* focus = GetFocus())
        OnCellKillFocus(static_cast<UINT>(focus->GetDlgCtrlID()));
    iTopRow = std::clamp(iTopRow + rows, 0, iVMax);
    ShowRows();
    CEdit* cell = Cell(row, column);
    cell->SetFocus();
    // Selects the whole text, as tabbing into an edit does.
    cell->SetSel(0, -1);
}

void UsrListDlg::OnHScroll(UINT code, UINT pos, CScrollBar* bar)
{
    // The window's own scroll bar arrives as null; a scroll bar control is left to the base class.
    if (bar) {
        BDlg::OnHScroll(code, pos, bar);
        return;
    }
    // Must match the range set in SortBy and Relayout: two added columns give 350.
    const int range = 100 * m_grid.AddedColumns() + 150;
    int target = iHPos;
    switch (code) {
    case SB_LINELEFT: target -= 40; break;
    case SB_LINERIGHT: target += 40; break;
    case SB_PAGELEFT: target -= 200; break;
    case SB_PAGERIGHT: target += 200; break;
    case SB_LEFT: target = 0; break;
    case SB_RIGHT: target = range; break;
    case SB_THUMBPOSITION: case SB_THUMBTRACK: target = static_cast<int>(pos); break;
    default: return;
    }
    target = std::clamp(target, 0, range);
    // Shifts the child controls by old minus new position: from 0 to 40 they move 40 to the left.
    ScrollWindow(iHPos - target, 0);
    // Keeps the offset that MakeColumn and Relayout subtract in step with the shift just made. It
    // and iHPos both start at 0 and change only here, so they stay equal.
    iHOffset += target - iHPos;
    iHPos = target;
    SetScrollPos(SB_HORZ, iHPos);
}

bool UsrListDlg::SaveUserList()
{
    // The cell being edited may still have the focus, and names, labels and options reach the grid
    // only through this call.
    CollectGrid();
    const CString path = UserListPath(*pDoc);
    // Asks only when there is a file to replace; any answer but OK counts as not saved, and the
    // caller leaves the dialog open.
    if (PathExists(path) && AfxMessageBox(LoadResString(kAskReplace), MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
        return false;
    if (!m_grid.Write(path)) {
        CString message;
        message.Format(LoadResString(kCannotWrite), path);
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Runs only after the file was written, so the course does not take on column definitions that
    // the file lacks.
    m_grid.Commit(*pDoc);
    return true;
}

void UsrListDlg::OnSaveClose()
{
    if (SaveUserList())
        EndDialog(IDOK);
}

void UsrListDlg::OnClose()
{
    OnSaveClose();
}

// The base version would end the dialog; the empty body keeps Enter in a cell from closing it
// without a save.
void UsrListDlg::OnOK() {}

// Escape arrives here, so it gets the same question as the cancel button instead of the base
// class's immediate close.
void UsrListDlg::OnCancel()
{
    OnCancelEdit();
}

void UsrListDlg::OnCancelEdit()
{
    // Ends with 0, which differs from the IDOK that a completed save returns, so the caller can
    // tell the two apart.
    if (AfxMessageBox(LoadResString(IDS_USR_ASK_CANCEL), MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        EndDialog(0);
}
