/*
 * Shows a "SysListView32" list as a QTreeWidget with one top-level item per row. CListCtrl keeps
 * no rows: its methods reach the tree through the backend. Mouse presses travel the other way,
 * from the widget into ClickItem, which selects through SetItemState, which in turn sends
 * LVN_ITEMCHANGED for rows whose state really changed. Row insertions, deletions and state changes
 * block the tree's own signals while they work; the parent is told by explicit NotifyParent calls
 * instead.
 */
#include "platform/window/ListCtrl.h"
#include "platform/window/ListItems.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QTreeWidget>

namespace {

class ListViewWidget : public QTreeWidget {
public:
    explicit ListViewWidget(QWidget* parent) : QTreeWidget(parent)
    {
        setRootIsDecorated(false);
        setColumnCount(0);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFocusPolicy(Qt::StrongFocus);
        header()->setSectionsClickable(true);
        // Without this Qt would stretch the last column over the free space and ignore the width
        // given to InsertColumn.
        header()->setStretchLastSection(false);
    }
    CListCtrl* List() const { return static_cast<CListCtrl*>(WindowOfWidget(this)); }

protected:
    // The base class is not called, so Qt does not alter the selection on its own. The row is
    // selected before the click is reported, so the parent's handler already finds the new
    // selection. A right click reports its row without selecting it, and a press beside the rows
    // reports -1.
    void mousePressEvent(QMouseEvent* e) override
    {
        CListCtrl* list = List();
        if (!list)
            return;
        QTreeWidgetItem* item = itemAt(e->position().toPoint());
        const int row = item ? indexOfTopLevelItem(item) : -1;
        if (e->button() == Qt::LeftButton && row >= 0)
            list->ClickItem(row);
        NMLISTVIEW nm;
        nm.iItem = row;
        NotifyParent(list, &nm.hdr, e->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK);
    }
    // Leaves the selection alone, because the first press of the pair has already gone through
    // mousePressEvent.
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        CListCtrl* list = List();
        if (!list)
            return;
        QTreeWidgetItem* item = itemAt(e->position().toPoint());
        NMLISTVIEW nm;
        nm.iItem = item ? indexOfTopLevelItem(item) : -1;
        NotifyParent(list, &nm.hdr, NM_DBLCLK);
    }
};

class ListViewBackend : public WidgetBackend {
public:
    ListViewBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_list(new ListViewWidget(parent))
    {
        QObject::connect(m_list->header(), &QHeaderView::sectionClicked, m_list,
                         [this](int column) { static_cast<CListCtrl*>(Wnd())->ClickColumn(column); });
    }
    QWidget* Widget() const override { return m_list; }
    QTreeWidget* List() const { return m_list; }
    void StyleChanged() override
    {
        const DWORD style = Wnd()->GetStyle();
        m_list->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
        m_list->setSelectionMode((style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
    }
    // Gives null for an index out of range, so callers need only one test for a bad row.
    QTreeWidgetItem* Row(int i) const { return i >= 0 && i < m_list->topLevelItemCount() ? m_list->topLevelItem(i) : nullptr; }
    // InsertItem reads this to decide whether a new row starts with a check box.
    DWORD exStyle = 0;

private:
    ListViewWidget* m_list;
};

// Sends the state before and after, so a handler can tell a row gaining LVIS_SELECTED from one
// losing it.
void NotifyChanged(CListCtrl* list, int item, UINT oldState, UINT newState, LPARAM param)
{
    NMLISTVIEW nm;
    nm.iItem = item;
    nm.uOldState = oldState;
    nm.uNewState = newState;
    nm.uChanged = LVIF_STATE;
    nm.lParam = param;
    NotifyParent(list, &nm.hdr, LVN_ITEMCHANGED);
}

} // namespace

std::unique_ptr<WidgetBackend> MakeListViewBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ListViewBackend>(wnd, parent);
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysListView32", u"", style, rect, parent, id);
}

// The tree can only grow at its right end, so a column is added there and the texts are moved
// over. Inserting at 1 into A, B, C moves C to 3 and B to 2, then writes the new heading at 1. A
// column beyond the end is appended.
int CListCtrl::InsertColumn(int column, const char16_t* heading, int format, int width, int)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    if (!b || column < 0)
        return -1;
    QTreeWidget* l = b->List();
    const int count = l->columnCount();
    const int at = std::min(column, count);
    QTreeWidgetItem* head = l->headerItem();
    l->setColumnCount(count + 1);
    // Runs from right to left; the other way would overwrite texts before they were copied.
    for (int c = count; c > at; --c)
        head->setText(c, head->text(c - 1));
    for (int r = 0; r < l->topLevelItemCount(); ++r) {
        QTreeWidgetItem* row = l->topLevelItem(r);
        for (int c = count; c > at; --c)
            row->setText(c, row->text(c - 1));
        // This cell still holds the text that was just copied to its right.
        row->setText(at, QString());
    }
    head->setText(at, ToQString(heading));
    head->setTextAlignment(at, format == LVCFMT_RIGHT ? Qt::AlignRight : format == LVCFMT_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    if (width >= 0)
        l->setColumnWidth(at, width);
    return at;
}

// The reverse of InsertColumn: deleting 1 from A, B, C copies C to 1 and cuts off the third
// column. Copying runs from left to right so that each text is read before it is replaced.
BOOL CListCtrl::DeleteColumn(int column)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    if (!b || column < 0 || column >= b->List()->columnCount())
        return FALSE;
    QTreeWidget* l = b->List();
    const int count = l->columnCount();
    QTreeWidgetItem* head = l->headerItem();
    for (int c = column; c + 1 < count; ++c)
        head->setText(c, head->text(c + 1));
    for (int r = 0; r < l->topLevelItemCount(); ++r)
        for (int c = column; c + 1 < count; ++c)
            l->topLevelItem(r)->setText(c, l->topLevelItem(r)->text(c + 1));
    // Has to come last, since the column being cut is the source of the final copy.
    l->setColumnCount(count - 1);
    return TRUE;
}

int CListCtrl::InsertItem(int item, const char16_t* text)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    if (!b)
        return -1;
    QTreeWidget* l = b->List();
    const int at = (item < 0 || item > l->topLevelItemCount()) ? l->topLevelItemCount() : item;
    auto* row = new QTreeWidgetItem;
    // The row is filled before it belongs to the tree, so setting its text and check state raises
    // no signals.
    row->setText(0, ToQString(text));
    if (b->exStyle & LVS_EX_CHECKBOXES)
        row->setCheckState(0, Qt::Unchecked);
    const QSignalBlocker block(l);
    l->insertTopLevelItem(at, row);
    return at;
}

BOOL CListCtrl::DeleteItem(int item)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    if (!row)
        return FALSE;
    const QSignalBlocker block(b->List());
    // A QTreeWidgetItem takes itself out of its tree when deleted, so no separate removal is
    // needed.
    delete row;
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    if (!b)
        return FALSE;
    const QSignalBlocker block(b->List());
    b->List()->clear();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    // Zero, not an error code, without a backend, so loops over the rows simply do not run.
    return b ? b->List()->topLevelItemCount() : 0;
}

CString CListCtrl::GetItemText(int item, int subItem) const
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    return row ? CString(row->text(subItem).toStdU16String()) : CString();
}

BOOL CListCtrl::SetItemText(int item, int subItem, const char16_t* text)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    // Column 0 is allowed even before any column exists, matching InsertItem, which writes its
    // text there too.
    if (!row || subItem < 0 || subItem >= std::max(1, b->List()->columnCount()))
        return FALSE;
    row->setText(subItem, ToQString(text));
    return TRUE;
}

std::uintptr_t CListCtrl::GetItemData(int item) const
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    // A missing row gives 0, the same as a row whose stored data is 0.
    return row ? static_cast<std::uintptr_t>(row->data(0, kItemDataRole).toLongLong()) : 0;
}

BOOL CListCtrl::SetItemData(int item, std::uintptr_t data)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    if (!row)
        return FALSE;
    // The signed type keeps all 64 bits: a value of all ones is stored as -1 and comes back as all
    // ones.
    row->setData(0, kItemDataRole, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data)));
    return TRUE;
}

UINT CListCtrl::GetItemState(int item, UINT mask) const
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    if (!row)
        return 0;
    UINT state = 0;
    if (row->isSelected())
        state |= LVIS_SELECTED;
    // Focus is Qt's current item, which is independent of selection: a row may have either one
    // alone.
    if (b->List()->currentItem() == row)
        state |= LVIS_FOCUSED;
    return state & mask;
}

BOOL CListCtrl::SetItemState(int item, UINT state, UINT mask)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    if (!b)
        return FALSE;
    // A negative item covers the whole list: with 5 rows the range is 0 to 4. For an empty list it
    // is 0 to -1, so nothing happens and the result is TRUE.
    const int first = item < 0 ? 0 : item;
    const int last = item < 0 ? GetItemCount() - 1 : item;
    for (int i = first; i <= last; ++i) {
        QTreeWidgetItem* row = b->Row(i);
        if (!row)
            return FALSE;
        const UINT old = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        {
            // The block ends with this scope, before the parent is notified, so its handler runs
            // with the tree's signals working again.
            const QSignalBlocker block(b->List());
            // Focus can be given but not taken away here; a row loses it when another becomes
            // current. NoUpdate keeps this step from changing the selection, which the next test
            // handles.
            if (mask & LVIS_FOCUSED && (state & LVIS_FOCUSED))
                b->List()->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
            if (mask & LVIS_SELECTED)
                row->setSelected((state & LVIS_SELECTED) != 0);
        }
        const UINT now = GetItemState(i, LVIS_SELECTED | LVIS_FOCUSED);
        // Setting a state the row already has sends nothing.
        if (now != old)
            NotifyChanged(this, i, old, now, static_cast<LPARAM>(GetItemData(i)));
    }
    return TRUE;
}

BOOL CListCtrl::EnsureVisible(int item, BOOL)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    if (!row)
        return FALSE;
    b->List()->scrollToItem(row);
    return TRUE;
}

BOOL CListCtrl::GetCheck(int item) const
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    // A row without a check box reads as unchecked.
    return row && row->checkState(0) == Qt::Checked ? TRUE : FALSE;
}

BOOL CListCtrl::SetCheck(int item, BOOL check)
{
    ListViewBackend* b = BackendOf<ListViewBackend>(this);
    QTreeWidgetItem* row = b ? b->Row(item) : nullptr;
    if (!row)
        return FALSE;
    // Setting the state also gives a check box to a row that had none.
    row->setCheckState(0, check ? Qt::Checked : Qt::Unchecked);
    return TRUE;
}

void CListCtrl::ClickItem(int item)
{
    if (item < 0 || item >= GetItemCount())
        return;
    // Other rows are deselected first, so the parent hears of the losses before the gain: with row
    // 2 selected, a click on row 4 reports 2, then 4. The count is read again at each turn because
    // a handler may have removed rows.
    for (int i = 0; i < GetItemCount(); ++i)
        if (i != item && GetItemState(i, LVIS_SELECTED))
            SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void CListCtrl::ClickColumn(int column)
{
    NMLISTVIEW nm;
    // No row is involved in a header click; the column travels in iSubItem.
    nm.iItem = -1;
    nm.iSubItem = column;
    NotifyParent(this, &nm.hdr, LVN_COLUMNCLICK);
}
