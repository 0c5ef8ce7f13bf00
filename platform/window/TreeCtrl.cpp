#include "platform/window/TreeCtrl.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kSelImageRole = Qt::UserRole + 3;

HTREEITEM Handle(QTreeWidgetItem* item) { return reinterpret_cast<HTREEITEM>(item); }
QTreeWidgetItem* Item(HTREEITEM h)
{
    if (!h || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT)
        return nullptr;
    return reinterpret_cast<QTreeWidgetItem*>(h);
}

// Rows as high as the image list's pictures when they are taller than
// the text, as the tree's items are.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (rowHeight > 0)
            size.setHeight(rowHeight);
        return size;
    }
    int rowHeight = 0;
};

class TreeWidget : public QTreeWidget {
public:
    explicit TreeWidget(QWidget* parent) : QTreeWidget(parent), rows(new RowDelegate(this))
    {
        setItemDelegate(rows);
        setUniformRowHeights(true);
        setHeaderHidden(true);
        setColumnCount(1);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setDragEnabled(false);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setExpandsOnDoubleClick(false);
        setFocusPolicy(Qt::StrongFocus);
    }
    QModelIndex IndexOf(QTreeWidgetItem* item) const { return indexFromItem(item); }
    // The items laid out now, with the scroll range they fill.
    void LayOut()
    {
        executeDelayedItemsLayout();
        updateGeometries();
    }
    QTreeWidgetItem* ItemOf(const QModelIndex& index) const { return itemFromIndex(index); }
    CTreeCtrl* Tree() const { return static_cast<CTreeCtrl*>(WindowOfWidget(this)); }
    RowDelegate* rows;

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        // The button's message selected or opened the item already
        // (TreeBackend); the parent hears of the click.
        CTreeCtrl* tree = Tree();
        if (!tree)
            return;
        NMHDR hdr;
        NotifyParent(tree, &hdr, e->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK);
    }
    // Drags are told from the window's mouse messages (TreeBackend).
    void mouseMoveEvent(QMouseEvent*) override {}
    void mouseReleaseEvent(QMouseEvent*) override {}
    // Without a scroll bar of its own the owner scrolls the tree; the wheel
    // went to the owner as the window's message.
    void wheelEvent(QWheelEvent* e) override
    {
        if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) {
            e->accept();
            return;
        }
        QTreeWidget::wheelEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        CTreeCtrl* tree = Tree();
        if (!tree || e->button() != Qt::LeftButton)
            return;
        QTreeWidgetItem* item = itemAt(e->position().toPoint());
        tree->DoubleClickItem(Handle(item));
    }
};

class TreeBackend : public WidgetBackend {
public:
    TreeBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_tree(new TreeWidget(parent)) {}
    QWidget* Widget() const override { return m_tree; }
    TreeWidget* Tree() const { return m_tree; }
    void StyleChanged() override
    {
        const DWORD style = Wnd()->GetStyle();
        m_tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0);
        m_tree->setItemsExpandable(true);
        m_tree->setFrameShape((style & WS_BORDER) || (Wnd()->GetExStyle() & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel : QFrame::NoFrame);
        const bool ownerScrolls = (style & TVS_NOSCROLL) != 0;
        m_tree->setVerticalScrollBarPolicy(ownerScrolls ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        m_tree->setVerticalScrollMode(ownerScrolls ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
        m_tree->setAutoScroll(!ownerScrolls);
        m_tree->setHorizontalScrollBarPolicy((style & (TVS_NOSCROLL | TVS_NOHSCROLL)) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }
    void Decorate(QTreeWidgetItem* item) const
    {
        const int image = item->data(0, kImageRole).toInt();
        if (images && image >= 0 && image < images->GetImageCount()) {
            CBitmap bmp;
            images->GetImage(image, bmp);
            if (const QImage* img = BitmapImage(bmp))
                item->setIcon(0, QIcon(QPixmap::fromImage(*img)));
        } else {
            item->setIcon(0, QIcon());
        }
    }
    CImageList* images = nullptr;
    QTreeWidgetItem* dropHilite = nullptr;
    CEdit* labelEdit = nullptr;
    QTreeWidgetItem* editing = nullptr;

    // The default processing of the mouse messages tells a drag: a button
    // pressed on an item, then a move with it held beyond the drag distance
    // sends TVN_BEGINDRAG (TVN_BEGINRDRAG for the right button) once.
    bool ControlMessage(UINT message, WPARAM wp, LPARAM lp, LRESULT& result) override
    {
        const QPoint point(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        switch (message) {
        case WM_MOUSEWHEEL:
            // The owner scrolls a tree without a scroll bar of its own.
            if ((Wnd()->GetStyle() & TVS_NOSCROLL) && Wnd()->GetParent()) {
                result = Wnd()->GetParent()->SendMessage(message, wp, lp);
                return true;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN: {
            const QPoint vp = m_tree->viewport()->mapFrom(m_tree, point);
            QTreeWidgetItem* item = m_tree->itemAt(vp);
            m_press = item ? QPersistentModelIndex(m_tree->IndexOf(item)) : QPersistentModelIndex();
            m_pressPos = point;
            m_dragSent = false;
            // The left button opens or closes an item by its button, and
            // selects it anywhere else on its row.
            if (message == WM_LBUTTONDOWN && item) {
                auto* tree = static_cast<CTreeCtrl*>(Wnd());
                const std::shared_ptr<bool> alive = tree->GetImpl()->alive;
                if (vp.x() < m_tree->visualItemRect(item).left()) {
                    if (item->childCount() > 0)
                        tree->ToggleByUser(Handle(item));
                } else {
                    tree->ClickItem(Handle(item));
                }
                if (!*alive || !tree->m_hWnd)
                    return true;
            }
            break;
        }
        case WM_MOUSEMOVE: {
            QTreeWidgetItem* item = m_press.isValid() ? m_tree->ItemOf(m_press) : nullptr;
            if (!item || m_dragSent || !(wp & (MK_LBUTTON | MK_RBUTTON)))
                break;
            if ((point - m_pressPos).manhattanLength() < QApplication::startDragDistance())
                break;
            if (Wnd()->GetStyle() & TVS_DISABLEDRAGDROP)
                break;
            m_dragSent = true;
            NMTREEVIEW nm;
            nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
            nm.itemNew.hItem = Handle(item);
            nm.itemNew.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
            nm.ptDrag = CPoint(m_pressPos.x(), m_pressPos.y());
            NotifyParent(Wnd(), &nm.hdr, (wp & MK_LBUTTON) ? TVN_BEGINDRAG : TVN_BEGINRDRAG);
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            m_press = QPersistentModelIndex();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TreeWidget* m_tree;
    QPersistentModelIndex m_press;
    QPoint m_pressPos;
    bool m_dragSent = false;
};

TreeBackend* BackendOf(const CWnd* wnd)
{
    return wnd->GetImpl() && wnd->GetImpl()->backend ? static_cast<TreeBackend*>(wnd->GetImpl()->backend.get()) : nullptr;
}

void FillItem(const QTreeWidgetItem* item, TVITEM& out)
{
    out.hItem = Handle(const_cast<QTreeWidgetItem*>(item));
    out.lParam = item ? static_cast<LPARAM>(item->data(0, kDataRole).toLongLong()) : 0;
    out.iImage = item ? item->data(0, kImageRole).toInt() : 0;
    out.iSelectedImage = item ? item->data(0, kSelImageRole).toInt() : 0;
}

// Selection by the user or by a call: asks the parent, then tells it.
bool ChangeSelection(CTreeCtrl* tree, TreeBackend* b, QTreeWidgetItem* item, UINT action)
{
    QTreeWidgetItem* old = b->Tree()->currentItem();
    if (!b->Tree()->selectedItems().contains(old))
        old = nullptr;
    if (old == item)
        return true;
    NMTREEVIEW nm;
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(old, nm.itemOld);
    FillItem(item, nm.itemNew);
    if (NotifyParent(tree, &nm.hdr, TVN_SELCHANGING) != 0 || !tree->m_hWnd)
        return false;
    {
        const QSignalBlocker block(b->Tree());
        b->Tree()->clearSelection();
        if (item) {
            b->Tree()->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    NotifyParent(tree, &nm.hdr, TVN_SELCHANGED);
    return true;
}

} // namespace

std::unique_ptr<WidgetBackend> MakeTreeBackend(CWnd* wnd, QWidget* parent)
{
    return std::make_unique<TreeBackend>(wnd, parent);
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysTreeView32", u"", style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(const TVINSERTSTRUCT* insert)
{
    TreeBackend* b = BackendOf(this);
    if (!b || !insert)
        return nullptr;
    QTreeWidgetItem* parent = Item(insert->hParent);
    const TVITEM& in = insert->item;
    auto* item = new QTreeWidgetItem;
    item->setText(0, QString::fromUtf16((in.mask & TVIF_TEXT) && in.pszText ? in.pszText : u""));
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>((in.mask & TVIF_PARAM) ? in.lParam : 0));
    item->setData(0, kImageRole, (in.mask & TVIF_IMAGE) ? in.iImage : 0);
    item->setData(0, kSelImageRole, (in.mask & TVIF_SELECTEDIMAGE) ? in.iSelectedImage : 0);
    const int count = parent ? parent->childCount() : b->Tree()->topLevelItemCount();
    int at = count;
    if (insert->hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (insert->hInsertAfter == TVI_SORT) {
        at = 0;
        while (at < count) {
            QTreeWidgetItem* sibling = parent ? parent->child(at) : b->Tree()->topLevelItem(at);
            if (QString::compare(sibling->text(0), item->text(0), Qt::CaseInsensitive) > 0)
                break;
            ++at;
        }
    } else if (QTreeWidgetItem* after = Item(insert->hInsertAfter)) {
        const int i = parent ? parent->indexOfChild(after) : b->Tree()->indexOfTopLevelItem(after);
        at = i >= 0 ? i + 1 : count;
    }
    const QSignalBlocker block(b->Tree());
    if (parent)
        parent->insertChild(at, item);
    else
        b->Tree()->insertTopLevelItem(at, item);
    b->Decorate(item);
    if ((in.mask & TVIF_STATE) && (in.stateMask & TVIS_BOLD)) {
        QFont f = item->font(0);
        f.setBold((in.state & TVIS_BOLD) != 0);
        item->setFont(0, f);
    }
    if ((in.mask & TVIF_STATE) && (in.stateMask & TVIS_EXPANDED) && (in.state & TVIS_EXPANDED))
        item->setExpanded(true);
    return Handle(item);
}

HTREEITEM CTreeCtrl::InsertItem(const char16_t* text, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(const char16_t* text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, const char16_t* text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM param, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCT ins;
    ins.hParent = parent;
    ins.hInsertAfter = after;
    ins.item.mask = mask;
    ins.item.pszText = const_cast<char16_t*>(text);
    ins.item.iImage = image;
    ins.item.iSelectedImage = selectedImage;
    ins.item.state = state;
    ins.item.stateMask = stateMask;
    ins.item.lParam = param;
    return InsertItem(&ins);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    if (h == TVI_ROOT)
        return DeleteAllItems();
    QTreeWidgetItem* item = Item(h);
    if (!item)
        return FALSE;
    if (b->dropHilite && (b->dropHilite == item || item->indexOfChild(b->dropHilite) >= 0))
        b->dropHilite = nullptr;
    const QSignalBlocker block(b->Tree());
    delete item;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    const QSignalBlocker block(b->Tree());
    b->dropHilite = nullptr;
    b->Tree()->clear();
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return 0;
    UINT n = 0;
    for (QTreeWidgetItemIterator it(b->Tree()); *it; ++it)
        ++n;
    return n;
}

CString CTreeCtrl::GetItemText(HTREEITEM h) const
{
    QTreeWidgetItem* item = Item(h);
    return item ? CString(item->text(0).toStdU16String()) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM h, const char16_t* text)
{
    QTreeWidgetItem* item = Item(h);
    if (!item)
        return FALSE;
    item->setText(0, QString::fromUtf16(text ? text : u""));
    return TRUE;
}

std::uintptr_t CTreeCtrl::GetItemData(HTREEITEM h) const
{
    QTreeWidgetItem* item = Item(h);
    return item ? static_cast<std::uintptr_t>(item->data(0, kDataRole).toLongLong()) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM h, std::uintptr_t data)
{
    QTreeWidgetItem* item = Item(h);
    if (!item)
        return FALSE;
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data)));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& selectedImage) const
{
    QTreeWidgetItem* item = Item(h);
    if (!item)
        return FALSE;
    image = item->data(0, kImageRole).toInt();
    selectedImage = item->data(0, kSelImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM h, int image, int selectedImage)
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item)
        return FALSE;
    item->setData(0, kImageRole, image);
    item->setData(0, kSelImageRole, selectedImage);
    b->Decorate(item);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM h, UINT stateMask) const
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item)
        return 0;
    UINT state = 0;
    if (item->isSelected())
        state |= TVIS_SELECTED;
    if (item->isExpanded())
        state |= TVIS_EXPANDED;
    if (item->font(0).bold())
        state |= TVIS_BOLD;
    if (b->dropHilite == item)
        state |= TVIS_DROPHILITED;
    return state & stateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT stateMask)
{
    QTreeWidgetItem* item = Item(h);
    if (!item)
        return FALSE;
    if (stateMask & TVIS_BOLD) {
        QFont f = item->font(0);
        f.setBold((state & TVIS_BOLD) != 0);
        item->setFont(0, f);
    }
    if (stateMask & TVIS_EXPANDED)
        item->setExpanded((state & TVIS_EXPANDED) != 0);
    if (stateMask & TVIS_SELECTED)
        item->setSelected((state & TVIS_SELECTED) != 0);
    if (stateMask & TVIS_DROPHILITED)
        SelectDropTarget((state & TVIS_DROPHILITED) ? h : nullptr);
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* out) const
{
    QTreeWidgetItem* item = out ? Item(out->hItem) : nullptr;
    if (!item)
        return FALSE;
    if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const CString t = GetItemText(out->hItem);
        const int n = std::min(t.GetLength(), out->cchTextMax - 1);
        for (int i = 0; i < n; ++i)
            out->pszText[i] = t[i];
        out->pszText[n] = 0;
    }
    if (out->mask & TVIF_PARAM)
        out->lParam = static_cast<LPARAM>(GetItemData(out->hItem));
    if (out->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        GetItemImage(out->hItem, out->iImage, out->iSelectedImage);
    if (out->mask & TVIF_STATE)
        out->state = GetItemState(out->hItem, out->stateMask ? out->stateMask : 0xFFFFFFFFu);
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = item->childCount() > 0 ? 1 : 0;
    return TRUE;
}

BOOL CTreeCtrl::SetItem(const TVITEM* in)
{
    if (!in || !Item(in->hItem))
        return FALSE;
    if ((in->mask & TVIF_TEXT) && in->pszText)
        SetItemText(in->hItem, in->pszText);
    if (in->mask & TVIF_PARAM)
        SetItemData(in->hItem, static_cast<std::uintptr_t>(in->lParam));
    if (in->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) {
        int image = 0, selected = 0;
        GetItemImage(in->hItem, image, selected);
        SetItemImage(in->hItem, (in->mask & TVIF_IMAGE) ? in->iImage : image,
                     (in->mask & TVIF_SELECTEDIMAGE) ? in->iSelectedImage : selected);
    }
    if (in->mask & TVIF_STATE)
        SetItemState(in->hItem, in->state, in->stateMask);
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    TreeBackend* b = BackendOf(this);
    return b && b->Tree()->topLevelItemCount() > 0 ? Handle(b->Tree()->topLevelItem(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const
{
    if (h == TVI_ROOT || !h)
        return GetRootItem();
    QTreeWidgetItem* item = Item(h);
    return item && item->childCount() > 0 ? Handle(item->child(0)) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item)
        return nullptr;
    if (QTreeWidgetItem* p = item->parent()) {
        const int i = p->indexOfChild(item);
        return i + 1 < p->childCount() ? Handle(p->child(i + 1)) : nullptr;
    }
    const int i = b->Tree()->indexOfTopLevelItem(item);
    return i + 1 < b->Tree()->topLevelItemCount() ? Handle(b->Tree()->topLevelItem(i + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item)
        return nullptr;
    if (QTreeWidgetItem* p = item->parent()) {
        const int i = p->indexOfChild(item);
        return i > 0 ? Handle(p->child(i - 1)) : nullptr;
    }
    const int i = b->Tree()->indexOfTopLevelItem(item);
    return i > 0 ? Handle(b->Tree()->topLevelItem(i - 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const
{
    QTreeWidgetItem* item = Item(h);
    return item ? Handle(item->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM h, UINT code) const
{
    switch (code) {
    case TVGN_ROOT: return GetRootItem();
    case TVGN_NEXT: return GetNextSiblingItem(h);
    case TVGN_PREVIOUS: return GetPrevSiblingItem(h);
    case TVGN_PARENT: return GetParentItem(h);
    case TVGN_CHILD: return GetChildItem(h);
    case TVGN_FIRSTVISIBLE: return GetFirstVisibleItem();
    case TVGN_NEXTVISIBLE: return GetNextVisibleItem(h);
    case TVGN_PREVIOUSVISIBLE: return GetPrevVisibleItem(h);
    case TVGN_DROPHILITE: return GetDropHilightItem();
    case TVGN_CARET: return GetSelectedItem();
    default: return nullptr;
    }
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return nullptr;
    const QList<QTreeWidgetItem*> sel = b->Tree()->selectedItems();
    return sel.isEmpty() ? nullptr : Handle(sel.front());
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    TreeBackend* b = BackendOf(this);
    return b ? Handle(b->dropHilite) : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return nullptr;
    QTreeWidgetItem* item = b->Tree()->itemAt(1, 1);
    return Handle(item ? item : (b->Tree()->topLevelItemCount() ? b->Tree()->topLevelItem(0) : nullptr));
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    return b && item ? Handle(b->Tree()->itemBelow(item)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    return b && item ? Handle(b->Tree()->itemAbove(item)) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const
{
    QTreeWidgetItem* item = Item(h);
    return item && item->childCount() > 0 ? TRUE : FALSE;
}

BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code)
{
    QTreeWidgetItem* item = Item(h);
    if (!item)
        return FALSE;
    const bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !item->isExpanded());
    item->setExpanded(open);
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    return ChangeSelection(this, b, Item(h), TVC_UNKNOWN) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    if (b->dropHilite)
        b->dropHilite->setBackground(0, QBrush());
    b->dropHilite = Item(h);
    if (b->dropHilite)
        b->dropHilite->setBackground(0, ToQColor(GetSysColor(COLOR_HIGHLIGHT)).lighter(170));
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item)
        return FALSE;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    b->Tree()->scrollToItem(item);
    return TRUE;
}

int CTreeCtrl::SetScrollOffset(int y)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return 0;
    b->Tree()->LayOut();
    QScrollBar* bar = b->Tree()->verticalScrollBar();
    bar->setValue(std::clamp(y, bar->minimum(), bar->maximum()));
    return bar->value();
}

int CTreeCtrl::GetScrollOffset() const
{
    TreeBackend* b = BackendOf(this);
    return b ? b->Tree()->verticalScrollBar()->value() : 0;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    if (QTreeWidgetItem* item = Item(h))
        item->sortChildren(0, Qt::AscendingOrder);
    else
        b->Tree()->sortItems(0, Qt::AscendingOrder);
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info;
    info.pt = point;
    HTREEITEM h = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return h;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const
{
    TreeBackend* b = BackendOf(this);
    if (!b || !info)
        return nullptr;
    const QPoint vp = b->Tree()->viewport()->mapFrom(b->Tree(), QPoint(info->pt.x, info->pt.y));
    CRect client;
    GetClientRect(&client);
    info->hItem = nullptr;
    if (info->pt.y < 0) {
        info->flags = TVHT_ABOVE;
        return nullptr;
    }
    if (info->pt.y >= client.bottom) {
        info->flags = TVHT_BELOW;
        return nullptr;
    }
    QTreeWidgetItem* item = b->Tree()->itemAt(vp);
    if (!item) {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    const QRect r = b->Tree()->visualItemRect(item);
    const int iconWidth = item->icon(0).isNull() ? 0 : b->Tree()->iconSize().width() + 4;
    if (vp.x() < r.left())
        info->flags = TVHT_ONITEMINDENT;
    else if (vp.x() < r.left() + iconWidth)
        info->flags = TVHT_ONITEMICON;
    else if (vp.x() < r.left() + iconWidth + b->Tree()->fontMetrics().horizontalAdvance(item->text(0)) + 6)
        info->flags = TVHT_ONITEMLABEL;
    else
        info->flags = TVHT_ONITEMRIGHT;
    info->hItem = Handle(item);
    return info->hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM h, LPRECT rect, BOOL textOnly) const
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item || !rect)
        return FALSE;
    QRect r = b->Tree()->visualItemRect(item);
    if (r.isEmpty())
        return FALSE;
    r.moveTopLeft(b->Tree()->viewport()->mapTo(b->Tree(), r.topLeft()));
    if (textOnly) {
        const int iconWidth = item->icon(0).isNull() ? 0 : b->Tree()->iconSize().width() + 4;
        r.setLeft(r.left() + iconWidth);
        r.setWidth(b->Tree()->fontMetrics().horizontalAdvance(item->text(0)) + 6);
    } else {
        r.setLeft(0);
        r.setRight(b->Tree()->width() - 1);
    }
    *rect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return nullptr;
    CImageList* old = b->images;
    b->images = images;
    if (images) {
        const int height = images->GetImageSize().cy;
        b->Tree()->setIconSize(QSize(images->GetImageSize().cx, height));
        const int text = b->Tree()->fontMetrics().height() + 4;
        b->Tree()->rows->rowHeight = height > text ? height : 0;
        b->Tree()->doItemsLayout();
    }
    for (QTreeWidgetItemIterator it(b->Tree()); *it; ++it)
        b->Decorate(*it);
    return old;
}

CImageList* CTreeCtrl::GetImageList(int) const
{
    TreeBackend* b = BackendOf(this);
    return b ? b->images : nullptr;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item || b->labelEdit)
        return nullptr;
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    FillItem(item, info.item);
    std::u16string text = item->text(0).toStdU16String();
    info.item.pszText = text.data();
    if (NotifyParent(this, &info.hdr, TVN_BEGINLABELEDIT) != 0 || !m_hWnd)
        return nullptr;
    CRect r;
    GetItemRect(h, &r, TRUE);
    r.right = std::max(r.right, r.left + 120);
    auto* edit = new CEdit;
    edit->GetImpl()->placeholder = true;
    if (!edit->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, r, this, 1)) {
        delete edit;
        return nullptr;
    }
    edit->SetWindowText(GetItemText(h));
    edit->SetSel(0, -1);
    edit->SetFocus();
    b->labelEdit = edit;
    b->editing = item;
    return edit;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    TreeBackend* b = BackendOf(this);
    return b ? b->labelEdit : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    TreeBackend* b = BackendOf(this);
    if (!b || !b->labelEdit)
        return FALSE;
    CEdit* edit = b->labelEdit;
    QTreeWidgetItem* item = b->editing;
    b->labelEdit = nullptr;
    b->editing = nullptr;
    std::u16string typed = edit->GetWindowText().str();
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    FillItem(item, info.item);
    info.item.pszText = cancel ? nullptr : typed.data();
    edit->DestroyWindow();
    if (NotifyParent(this, &info.hdr, TVN_ENDLABELEDIT) != 0 && !cancel && item)
        item->setText(0, QString::fromStdU16String(typed));
    SetFocus();
    return TRUE;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = Item(h);
    if (!b || !item)
        return nullptr;
    const QFontMetrics fm = b->Tree()->fontMetrics();
    const int iconWidth = item->icon(0).isNull() ? 0 : b->Tree()->iconSize().width() + 2;
    const int w = iconWidth + fm.horizontalAdvance(item->text(0)) + 4;
    const int h2 = std::max(fm.height(), b->Tree()->iconSize().height()) + 2;
    QImage img(w, h2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        if (iconWidth)
            item->icon(0).paint(&p, QRect(0, 1, b->Tree()->iconSize().width(), b->Tree()->iconSize().height()));
        p.setFont(b->Tree()->font());
        p.setPen(Qt::black);
        p.drawText(QRect(iconWidth + 2, 0, w - iconWidth - 2, h2), Qt::AlignVCenter | Qt::AlignLeft, item->text(0));
    }
    auto* list = new CImageList;
    list->Create(w, h2, ILC_COLOR32, 1, 0);
    CBitmap bmp;
    SetBitmapImage(bmp, img);
    list->Add(&bmp, CLR_INVALID);
    return list;
}

void CTreeCtrl::ClickItem(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return;
    if (b->labelEdit)
        EndEditLabelNow(FALSE);
    if (QTreeWidgetItem* item = Item(h))
        ChangeSelection(this, b, item, TVC_BYMOUSE);
}

void CTreeCtrl::DoubleClickItem(HTREEITEM h)
{
    NMHDR hdr;
    if (NotifyParent(this, &hdr, NM_DBLCLK) == 0 && m_hWnd && Item(h) && ItemHasChildren(h))
        ToggleByUser(h);
}

BOOL CTreeCtrl::ToggleByUser(HTREEITEM h)
{
    QTreeWidgetItem* item = Item(h);
    if (!item || item->childCount() == 0)
        return FALSE;
    NMTREEVIEW nm;
    nm.action = item->isExpanded() ? TVE_COLLAPSE : TVE_EXPAND;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(item, nm.itemNew);
    nm.itemNew.state = GetItemState(h, 0xFFFFFFFFu);
    if (NotifyParent(this, &nm.hdr, TVN_ITEMEXPANDING) != 0 || !m_hWnd)
        return FALSE;
    item->setExpanded(nm.action == TVE_EXPAND);
    nm.itemNew.state = GetItemState(h, 0xFFFFFFFFu);
    NotifyParent(this, &nm.hdr, TVN_ITEMEXPANDED);
    return TRUE;
}

BOOL CTreeCtrl::PreTranslateMessage(MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN || !GetEditControl())
        return FALSE;
    if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
        EndEditLabelNow(msg->wParam == VK_ESCAPE);
        return TRUE;
    }
    return FALSE;
}
