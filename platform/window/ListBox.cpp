/*
 * Backs the "LISTBOX" window class with a QListWidget. CListBox stores no items itself: its
 * methods fetch the backend with BackendOf and work on the widget, and those with a result answer
 * LB_ERR when there is no backend. In the other direction the backend turns Qt's selection and
 * double-click signals into LBN_ notifications to the parent. Methods that may disturb the
 * selection hold a Silence while they work, so the parent does not hear of its own changes.
 */
#include "platform/window/ListBox.h"
#include "platform/window/ListItems.h"
#include "platform/window/WndImpl.h"
#include "platform/window/QtText.h"

#include <QListWidget>

namespace {

class ListBackend : public WidgetBackend {
public:
    ListBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_list(new QListWidget(parent))
    {
        const DWORD style = wnd->GetStyle();
        // Either multiple-selection style gives Qt's extended mode. The mode is chosen once, at
        // construction, whereas LBS_NOTIFY is looked up at every signal.
        m_list->setSelectionMode((style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? QAbstractItemView::ExtendedSelection
                                                                                : QAbstractItemView::SingleSelection);
        m_list->setFocusPolicy(Qt::StrongFocus);
        // Qt emits this signal for changes made by code too, hence the m_silent test; a
        // double-click comes from the user and needs none.
        QObject::connect(m_list, &QListWidget::itemSelectionChanged, m_list, [this] {
            if (!m_silent && Wnd() && Wnd()->m_hWnd && (Wnd()->GetStyle() & LBS_NOTIFY))
                NotifyParent(Wnd(), LBN_SELCHANGE);
        });
        QObject::connect(m_list, &QListWidget::itemDoubleClicked, m_list, [this](QListWidgetItem*) {
            if (Wnd() && Wnd()->m_hWnd && (Wnd()->GetStyle() & LBS_NOTIFY))
                NotifyParent(Wnd(), LBN_DBLCLK);
        });
    }
    QWidget* Widget() const override { return m_list; }
    QListWidget* List() const { return m_list; }
    CString ItemText(int i) const { return CString(m_list->item(i)->text().toStdU16String()); }
    // Changes made by calls are not the user's: they notify nobody.
    bool m_silent = false;

private:
    QListWidget* m_list;
};

// Silences the backend for one scope, early returns included. Scopes must not be nested, since the
// end of the inner one would switch notifications back on for the rest of the outer one.
struct Silence {
    explicit Silence(ListBackend* b) : backend(b) { backend->m_silent = true; }
    ~Silence() { backend->m_silent = false; }
    ListBackend* backend;
};

} // namespace

std::unique_ptr<WidgetBackend> MakeListBoxBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<ListBackend>(wnd, parent);
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"LISTBOX", u"", style, rect, parent, id);
}

int CListBox::AddString(const char16_t* text)
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b)
        return LB_ERR;
    const CString t = text ? CString(text) : CString();
    int index = b->List()->count();
    // The place is worked out against the rows already there, before the new one goes in.
    // InsertString does not look at LBS_SORT and can therefore break the order.
    if (GetStyle() & LBS_SORT)
        index = SortedInsertIndex(b->List()->count(), t, [b](int i) { return b->ItemText(i); });
    Silence s(b);
    b->List()->insertItem(index, ToQString(t));
    return index;
}

int CListBox::InsertString(int index, const char16_t* text)
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b)
        return LB_ERR;
    const int count = b->List()->count();
    // An index out of range appends: with 3 rows, -1 and 7 both become 3.
    if (index < 0 || index > count)
        index = count;
    Silence s(b);
    b->List()->insertItem(index, ToQString(text));
    return index;
}

int CListBox::DeleteString(UINT index)
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b || static_cast<int>(index) >= b->List()->count())
        return LB_ERR;
    Silence s(b);
    // takeItem hands the item over to the caller, so it has to be deleted here. The result is the
    // number of rows left, not the index.
    delete b->List()->takeItem(static_cast<int>(index));
    return b->List()->count();
}

void CListBox::ResetContent()
{
    if (ListBackend* b = BackendOf<ListBackend>(this)) {
        Silence s(b);
        b->List()->clear();
    }
}

int CListBox::GetCount() const
{
    ListBackend* b = BackendOf<ListBackend>(this);
    return b ? b->List()->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b)
        return LB_ERR;
    // Asks for the selection, not Qt's current row, because a row can be current without being
    // selected. With several rows selected the first in Qt's list counts, which need not be the
    // topmost.
    const QList<QListWidgetItem*> sel = b->List()->selectedItems();
    return sel.isEmpty() ? LB_ERR : b->List()->row(sel.front());
}

int CListBox::SetCurSel(int index)
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b)
        return LB_ERR;
    Silence s(b);
    // Clearing with -1 ends here too, so LB_ERR is also the answer to a deliberate deselection.
    // Selection and current row are separate in Qt and are both reset.
    if (index < 0 || index >= b->List()->count()) {
        b->List()->clearSelection();
        b->List()->setCurrentRow(-1);
        return LB_ERR;
    }
    // ClearAndSelect leaves just this row selected, in multiple-selection lists as well.
    b->List()->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return index;
}

int CListBox::GetText(int index, CString& text) const
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b || index < 0 || index >= b->List()->count()) {
        // The caller's text is emptied on failure so that no old content remains. An empty row
        // gives length 0, which differs from LB_ERR.
        text.Empty();
        return LB_ERR;
    }
    text = b->ItemText(index);
    return text.GetLength();
}

int CListBox::FindString(int startAfter, const char16_t* text) const
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b)
        return LB_ERR;
    // FindStringExact makes the same call with only the flag changed; in both, null is searched
    // for as an empty text.
    return FindListItem(b->List()->count(), startAfter, CString(text ? text : u""), false, [b](int i) { return b->ItemText(i); });
}

int CListBox::FindStringExact(int startAfter, const char16_t* text) const
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b)
        return LB_ERR;
    return FindListItem(b->List()->count(), startAfter, CString(text ? text : u""), true, [b](int i) { return b->ItemText(i); });
}

int CListBox::SetItemData(int index, std::uintptr_t data)
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b || index < 0 || index >= b->List()->count())
        return LB_ERR;
    // Stored as a 64-bit unsigned number and read back the same way in GetItemData, so a
    // pointer-sized value survives the trip.
    b->List()->item(index)->setData(kItemDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

std::uintptr_t CListBox::GetItemData(int index) const
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b || index < 0 || index >= b->List()->count())
        return static_cast<std::uintptr_t>(LB_ERR);
    // A stored value with the same bits as LB_ERR cannot be told from a failure.
    return static_cast<std::uintptr_t>(b->List()->item(index)->data(kItemDataRole).toULongLong());
}

int CListBox::GetSel(int index) const
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b || index < 0 || index >= b->List()->count())
        return LB_ERR;
    return b->List()->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    ListBackend* b = BackendOf<ListBackend>(this);
    if (!b)
        return LB_ERR;
    Silence s(b);
    // A negative index means every row: SetSel(-1, FALSE) clears the whole selection.
    if (index < 0) {
        for (int i = 0; i < b->List()->count(); ++i)
            b->List()->item(i)->setSelected(select != FALSE);
        return 0;
    }
    if (index >= b->List()->count())
        return LB_ERR;
    b->List()->item(index)->setSelected(select != FALSE);
    return 0;
}
