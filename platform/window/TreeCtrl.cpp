/*
 * Implements the tree control on a Qt view. CTreeCtrl's calls change linked nodes held by a
 * TreeBackend, which keeps a flat RowModel of the rows on show in step; RowDelegate measures and
 * paints those rows. Mouse messages enter through ControlMessage and keys through
 * TreeView::keyPressEvent, and both end in ToggleByUser or ChangeSelection, which ask the parent
 * before a change and tell it afterwards. Calls that need positions run EnsureRows first, because
 * rows may be held back while drawing is off, and then LayOut. Rows must leave the model before
 * their nodes are freed.
 */
#include "platform/window/TreeCtrl.h"
#include "platform/window/GdiImpl.h"
#include "platform/window/WndImpl.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWheelEvent>

// The tree's items live in nodes of our own: every handle, text, image,
// datum, state and walk is answered from them. The view is shown a flat
// list of the rows that can be seen (the children of the root, and of every
// open node whose row is shown), in order; a row paints its own indent,
// button and branch lines. Opening or closing a node inserts or removes the
// rows under it in one step, so the view keeps nothing per node: a large
// outline or glossary costs the view a pointer per row shown.
struct _TREEITEM {
    std::u16string text;
    qlonglong data = 0;
    int image = 0;
    // Stored and handed back to callers; a row paints `image` whether it is selected or not.
    int selectedImage = 0;
    // -1 while no font was set; the row then uses the tree's own.
    signed char bold = -1;
    // May be set on a node that has no children, by an insert or a call. Tests for an open item
    // therefore also ask for children > 0, and the first child added later shows at once.
    bool expanded = false;
    // It has a row in the list shown, last known at `row`.
    bool shown = false;
    // Only a hint once rows have moved: read it through RowModel::RowOf, which checks it against
    // the list.
    int row = -1;
    // The links make the tree. A top-level item's parent is the backend's own root node, and the
    // root's parent is null, so loops that climb end there. `children` counts direct children and
    // has to change together with the links, as LinkAfter and Unlink do.
    _TREEITEM* parent = nullptr;
    _TREEITEM* first = nullptr;
    _TREEITEM* last = nullptr;
    _TREEITEM* prev = nullptr;
    _TREEITEM* next = nullptr;
    int children = 0;
    // The text laid out for painting, in the font it was laid out in; made
    // when the node is first painted and again when its text or font
    // changes.
    struct Label {
        QStaticText text;
        QFont font;
    };
    // Empty until the row is first painted. Changing the node's text does not clear it: PaintItem
    // compares the text and font kept here with those it is about to paint.
    std::optional<Label> label;
    // The row's size as the style measures it, kept from the measuring
    // round `measuredIn` of the tree's rows (0: never measured); its text,
    // font or picture changing clears it. Measuring lays the text out: the
    // widest of a thousand rows is asked for at every paint of an outline.
    QSize measured;
    unsigned measuredIn = 0;
};

namespace {

using Node = _TREEITEM;

// Turns a handle into its node. The TVI_ values are markers, not addresses, so they give null just
// as a null handle does, and callers decide what null means (the root, or failure). Any other
// value is used as a node pointer without a lookup, so a handle must not be used after its item is
// deleted.
Node* Item(HTREEITEM h)
{
    if (!h || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT)
        return nullptr;
    return h;
}

// Packs the loose arguments of the InsertItem overloads into one struct. The const_cast only fits
// the text to the field's type: InsertItem copies the text into the node and does not write
// through the pointer.
TVINSERTSTRUCT Insertion(UINT mask, const char16_t* text, int image, int selectedImage, UINT state, UINT stateMask,
                         LPARAM param, HTREEITEM parent, HTREEITEM after)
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
    return ins;
}

bool Within(const Node* node, const Node* ancestor)
{
    // A node counts as within itself, and a null node is within nothing. The walk climbs parents,
    // so it costs the node's depth and not the size of the branch.
    for (; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

// The rows an open node shows under its own, depth first.
void AppendOpen(Node* node, std::vector<Node*>& out)
{
    // The node's own `expanded` flag is not asked, so this serves the root, whose flag stays
    // false, and a node that is about to open. With A open over A1 and A2, and B closed over B1,
    // the root gives A, A1, A2, B.
    for (Node* c = node->first; c; c = c->next) {
        out.push_back(c);
        if (c->expanded)
            AppendOpen(c, out);
    }
}

// The last row of the node's own and those it shows under it.
Node* LastShownUnder(Node* node)
{
    // Follows last children for as long as they are open. This reads the flags and links as they
    // are now, so callers must ask before they close or unlink the node. The test of `last` ends
    // the walk at an open node without children.
    while (node->expanded && node->last)
        node = node->last;
    return node;
}

class TreeBackend;
void FillItem(const Node* node, TVITEM& out);
bool ChangeSelection(CTreeCtrl* tree, TreeBackend* b, Node* node, UINT action);

// The rows shown, as a list: each row's index points at its node. A node
// finds its row from the number it keeps; numbers from `m_validFrom` on
// are set again when one is asked for after rows moved.
class RowModel : public QAbstractItemModel {
public:
    explicit RowModel(TreeBackend* backend) : m_backend(backend) {}
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || column != 0 || row < 0 || row >= static_cast<int>(m_rows.size()))
            return QModelIndex();
        // The index carries the node's address, so NodeAt gets back to the node without searching.
        // The address stays good only while the node lives, which is why rows are removed before
        // nodes are freed.
        return createIndex(row, 0, m_rows[static_cast<std::size_t>(row)]);
    }
    QModelIndex parent(const QModelIndex&) const override { return QModelIndex(); }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    int columnCount(const QModelIndex& = QModelIndex()) const override { return 1; }
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override
    {
        return !parent.isValid() && !m_rows.empty();
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        // To the view this is a flat list: the tree's depth exists only in the nodes and in the
        // indent the delegate paints, so no row may claim children here.
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
    }
    QVariant data(const QModelIndex& index, int role) const override;

    static Node* NodeAt(const QModelIndex& index) { return static_cast<Node*>(index.internalPointer()); }
    // The node's row shows a picture.
    bool HasPicture(const Node* node) const;
    QModelIndex IndexOf(Node* node) const
    {
        const int row = RowOf(node);
        return row < 0 ? QModelIndex() : createIndex(row, 0, node);
    }
    int RowOf(Node* node) const
    {
        if (!node || !node->shown)
            return -1;
        const auto at = static_cast<std::size_t>(node->row);
        // The kept number is proved by looking: if the list holds this node at that place, it is
        // right and no renumbering is needed.
        if (node->row >= 0 && at < m_rows.size() && m_rows[at] == node)
            return node->row;
        // Example: rows A, B, C are numbered 0, 1, 2 and X is inserted at 1. X gets 1 and
        // m_validFrom becomes 2, while B still says 1. Asking for B finds X at place 1, so the
        // rows from 2 on are numbered again: B is 2 and C is 3. A run of inserts thus pays for
        // renumbering only when a moved row is asked for.
        for (std::size_t i = m_validFrom; i < m_rows.size(); ++i)
            m_rows[i]->row = static_cast<int>(i);
        m_validFrom = m_rows.size();
        return node->row;
    }
    const std::vector<Node*>& Rows() const { return m_rows; }
    void Insert(int at, const std::vector<Node*>& nodes)
    {
        if (nodes.empty())
            return;
        // Qt wants the announcement before the list changes, with the last row inclusive: two
        // nodes at 4 are rows 4 to 5. An empty range is not valid there, hence the early return.
        beginInsertRows(QModelIndex(), at, at + static_cast<int>(nodes.size()) - 1);
        const auto from = static_cast<std::size_t>(at);
        m_rows.insert(m_rows.begin() + at, nodes.begin(), nodes.end());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->shown = true;
            nodes[i]->row = static_cast<int>(from + i);
        }
        if (from + nodes.size() < m_rows.size())
            m_validFrom = std::min(m_validFrom, from + nodes.size());
        else
            m_validFrom = std::max(m_validFrom, m_rows.size());
        endInsertRows();
    }
    void Remove(int at, int count)
    {
        if (count <= 0)
            return;
        beginRemoveRows(QModelIndex(), at, at + count - 1);
        const auto first = m_rows.begin() + at;
        // The nodes lose their mark while the list still holds them. They have to be alive here,
        // so a branch is taken out of the list before it is freed.
        for (auto it = first; it != first + count; ++it)
            (*it)->shown = false;
        m_rows.erase(first, first + count);
        // The rows behind the gap moved up and still carry their old numbers, so the numbers are
        // in doubt from the gap on.
        m_validFrom = std::min(m_validFrom, static_cast<std::size_t>(at));
        endRemoveRows();
    }
    // Every row anew, as one change the view lays out once.
    void Reset(std::vector<Node*> rows)
    {
        beginResetModel();
        // Touches the nodes of the old list, so they must still be alive: clear the rows first and
        // free the nodes afterwards. Clearing before marking also lets a node be in both the old
        // and the new list.
        for (Node* n : m_rows)
            n->shown = false;
        m_rows = std::move(rows);
        for (std::size_t i = 0; i < m_rows.size(); ++i) {
            m_rows[i]->shown = true;
            m_rows[i]->row = static_cast<int>(i);
        }
        m_validFrom = m_rows.size();
        endResetModel();
    }
    // The nodes are gone: no row may point at them any more.
    void Clear() { Reset({}); }
    void Changed(Node* node)
    {
        // A node without a row has nothing to repaint, so callers need not check whether it is
        // shown.
        const QModelIndex index = IndexOf(node);
        if (index.isValid())
            emit dataChanged(index, index);
    }
    void ChangedAll()
    {
        if (!m_rows.empty())
            emit dataChanged(index(0, 0), index(static_cast<int>(m_rows.size()) - 1, 0));
    }

private:
    TreeBackend* m_backend;
    std::vector<Node*> m_rows;
    mutable std::size_t m_validFrom = 0;
};

class TreeView;

// Rows as high as the image list's pictures when they are taller than
// the text. A row is painted as the style paints a tree's item: its indent
// with the branch lines and button the style draws, then its panel,
// picture, text and focus frame where the style puts them; but its text is
// laid out once and kept with its node: the style lays a row's text out
// several times at every paint.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // While the view looks for its widest row (each row's size with its
    // indent), a row that cannot be wider than the widest measured so far
    // is not laid out: only its bound is given.
    void StartWidest()
    {
        // Pairs with EndWidest, and ContentWidth wraps the view's own column measuring in the two.
        // Outside that pair sizeHint does not answer with a bound, since a bound may be wider than
        // the row really is.
        m_widestActive = true;
        m_widest = 0;
    }
    void EndWidest() { m_widestActive = false; }
    // Every row is measured again (its picture changed with the list).
    void Remeasure() { ++m_epoch; }
    int IndentOf(const Node* node) const;
    int rowHeight = 0;

private:
    void PaintBranches(QPainter* painter, const QStyleOptionViewItem& option, const Node* node, int indent) const;
    void PaintItem(QPainter* painter, QStyleOptionViewItem opt, const QModelIndex& index, Node* node) const;
    // Where the style puts a row's picture and text, relative to the row,
    // for rows of one height, picture size, font and direction, with a
    // picture and without.
    struct Places {
        int height = -1;
        QSize decoration;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRect picture;
        int textLeft = 0;
        int textRightMargin = 0;
    };
    const Places& PlacesFor(const QStyleOptionViewItem& option) const;
    // Slot 0 is for rows without a picture, slot 1 for rows with one, so a tree that mixes both
    // does not measure again at each change between them.
    mutable Places m_places[2];
    // What every row's size depends on besides its own text, font and
    // picture; a change starts a new measuring round.
    struct Measuring {
        QFont font;
        QSize decoration;
        const QStyle* style = nullptr;
        int rowHeight = 0;
        unsigned epoch = 0;
        unsigned round = 0;
    };
    unsigned MeasuringRound(const QStyleOptionViewItem& option) const;
    int WidthBound(const QStyleOptionViewItem& option, const QModelIndex& index, const Node* node) const;
    mutable Measuring m_measuring;
    unsigned m_epoch = 0;
    // The advance of each character the bounds take (NaN: not asked yet),
    // and the part of a row's width besides its text's, with and without a
    // picture (-1: not measured yet), in the measuring round `m_boundsRound`.
    static constexpr char16_t kBoundedChars = 0x300;
    mutable std::vector<qreal> m_advances;
    mutable int m_besidesText[2] = {-1, -1};
    mutable unsigned m_boundsRound = 0;
    mutable bool m_widestActive = false;
    mutable int m_widest = 0;
};

class TreeView : public QTreeView {
public:
    TreeView(QWidget* parent, RowModel* model) : QTreeView(parent), rows(new RowDelegate(this))
    {
        setModel(model);
        setItemDelegate(rows);
        // The view may take one row's height for all of them. That holds because sizeHint gives
        // the rows the same height whenever the pictures set it.
        setUniformRowHeights(true);
        setHeaderHidden(true);
        // The rows paint their own indent and buttons.
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setDragEnabled(false);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setExpandsOnDoubleClick(false);
        setFocusPolicy(Qt::StrongFocus);
    }
    int ContentWidth() const
    {
        // The widest row sets m_widest as the view goes through the rows, and later rows that
        // cannot beat it answer with their bound. The bound is not above m_widest, so the maximum
        // the view finds is still a measured width.
        rows->StartWidest();
        const int width = sizeHintForColumn(0);
        rows->EndWidest();
        return width;
    }
    // Made public because the delegate and GetContentSize need the offset, which is protected in
    // the base class.
    int verticalOffset() const override { return QTreeView::verticalOffset(); }
    // The rows laid out now, with the scroll range they fill.
    void LayOut()
    {
        // Qt puts off laying out after a model change. Positions, hit tests and the scroll range
        // are read right after edits here, so the pending work is done first.
        executeDelayedItemsLayout();
        updateGeometries();
    }
    CTreeCtrl* Tree() const { return static_cast<CTreeCtrl*>(WindowOfWidget(this)); }
    RowDelegate* rows;
    // The top-level rows have an indent and button of their own.
    bool decorateRoot = false;

protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override
    {
        // The button's message selected or opened the item already
        // (TreeBackend); the parent hears of the click.
        CTreeCtrl* tree = Tree();
        // The base class is not called, so the view does not select or open anything by itself: a
        // selection has to pass ChangeSelection, where the parent can refuse it.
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
            // Accepting the event keeps Qt from passing it on to the parent widget, where the same
            // turn of the wheel could scroll a second time.
            e->accept();
            return;
        }
        QTreeView::wheelEvent(e);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        CTreeCtrl* tree = Tree();
        if (!tree || e->button() != Qt::LeftButton)
            return;
        tree->DoubleClickItem(RowModel::NodeAt(indexAt(e->position().toPoint())));
    }
};

unsigned RowDelegate::MeasuringRound(const QStyleOptionViewItem& option) const
{
    Measuring& m = m_measuring;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    // Round 0 is left for "never measured": nodes start with measuredIn 0, and the first call here
    // moves the round to 1. Setting a node's measuredIn to 0 therefore makes just that row measure
    // again, while a new round does it for all rows without visiting any node.
    if (m.round == 0 || m.font != option.font || m.decoration != option.decorationSize || m.style != style ||
        m.rowHeight != rowHeight || m.epoch != m_epoch) {
        m.font = option.font;
        m.decoration = option.decorationSize;
        m.style = style;
        m.rowHeight = rowHeight;
        m.epoch = m_epoch;
        ++m.round;
    }
    return m.round;
}

int RowDelegate::IndentOf(const Node* node) const
{
    auto* view = static_cast<const TreeView*>(parent());
    int level = view->decorateRoot ? 1 : 0;
    // Counts the ancestors below the root node; the root is left out because it has no parent.
    // With an indentation of 20, an item two levels under a top-level one has an indent of 40, or
    // 60 when the top-level rows are decorated too.
    for (const Node* p = node->parent; p && p->parent; p = p->parent)
        ++level;
    return level * view->indentation();
}

// At least the row's width, without laying its text out: the row without
// text (measured once a round on a one-letter text, whose width is its
// advance) and the advances of its characters, with room for kerning and
// ligatures. -1 where no such bound is taken (a font of the row's own,
// characters outside the Latin, Greek and Cyrillic letters, where shaping
// may change much).
int RowDelegate::WidthBound(const QStyleOptionViewItem& option, const QModelIndex& index, const Node* node) const
{
    if (node->bold >= 0 || node->text.empty())
        return -1;
    const unsigned round = MeasuringRound(option);
    // The advances and the width beside the text hold for one font, style and picture size only,
    // so a new round throws them away.
    if (m_boundsRound != round) {
        m_advances.assign(kBoundedChars, std::numeric_limits<qreal>::quiet_NaN());
        m_besidesText[0] = m_besidesText[1] = -1;
        m_boundsRound = round;
    }
    const QFontMetricsF metrics(option.font);
    qreal advance = 0;
    for (const char16_t ch : node->text) {
        if (ch < 0x20 || ch >= kBoundedChars || (ch >= 0x7F && ch < 0xA0))
            return -1;
        // NaN marks a character not asked yet; zero could not, because it is a possible advance.
        // The test above keeps `ch` below kBoundedChars, the size of the table.
        qreal& known = m_advances[ch];
        if (std::isnan(known))
            known = metrics.horizontalAdvance(QChar(ch));
        advance += known;
    }
    auto* rows = static_cast<const RowModel*>(index.model());
    int& besides = m_besidesText[rows->HasPicture(node) ? 1 : 0];
    // The sample takes its picture from this row, so the result fits only rows like it in that
    // respect; this is why there is one slot for each case. Taking the advance of the "x" off
    // again leaves the margins, the gap and the picture.
    if (besides < 0) {
        QStyleOptionViewItem sample = option;
        initStyleOption(&sample, index);
        sample.text = QStringLiteral("x");
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const int width = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget).width();
        besides = width - static_cast<int>(std::ceil(metrics.horizontalAdvance(QChar(u'x'))));
    }
    // Example: 30 pixels beside the text and advances that add up to 101.5 give 30 + ceil(106.575)
    // + 2 = 139. It must not come out below the true width, or ContentWidth would pass over the
    // widest row; being too large merely costs one more measuring.
    return besides + static_cast<int>(std::ceil(advance * 1.05)) + 2;
}

// A row's size is its item's, as the style measures it, with its indent.
QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Node* node = RowModel::NodeAt(index);
    if (!node)
        return QStyledItemDelegate::sizeHint(option, index);
    const unsigned round = MeasuringRound(option);
    const int indent = IndentOf(node);
    // Only a row not yet measured in this round is worth a bound. The result is not stored in the
    // node, so the row is still measured properly when its real size is wanted.
    if (node->measuredIn != round && m_widestActive) {
        const int bound = WidthBound(option, index, node);
        if (bound >= 0 && bound + indent <= m_widest)
            return QSize(bound + indent, rowHeight);
    }
    if (node->measuredIn != round) {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A row height of 0 means the pictures are no taller than the text, and the style's own
        // height stands.
        if (rowHeight > 0)
            size.setHeight(rowHeight);
        node->measured = size;
        node->measuredIn = round;
    }
    // The indent counts too: a short label deep in the tree can be the widest row. It is added
    // here and not kept in `measured`, so the same measured size serves whatever indent the row
    // has.
    if (m_widestActive)
        m_widest = std::max(m_widest, node->measured.width() + indent);
    return QSize(node->measured.width() + indent, node->measured.height());
}

const RowDelegate::Places& RowDelegate::PlacesFor(const QStyleOptionViewItem& option) const
{
    // The option must have been through initStyleOption, which sets the picture feature, and its
    // rect must already be without the indent, as PaintItem hands it over.
    Places& p = m_places[(option.features & QStyleOptionViewItem::HasDecoration) ? 1 : 0];
    if (p.height == option.rect.height() && p.decoration == option.decorationSize && p.font == option.font &&
        p.direction == option.direction)
        return p;
    p.height = option.rect.height();
    p.decoration = option.decorationSize;
    p.font = option.font;
    p.direction = option.direction;
    // Measured on a stand-in text: the places do not depend on the text.
    QStyleOptionViewItem sample = option;
    sample.text = QStringLiteral("X");
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect picture = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &sample, widget);
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &sample, widget);
    // Kept relative to the row, so one measuring serves rows at any height in the view. With a row
    // from 40 to 199 and the style's text from 62 to 195, textLeft is 22 and textRightMargin is 4.
    p.picture = picture.translated(-option.rect.topLeft());
    p.textLeft = text.left() - option.rect.left();
    p.textRightMargin = option.rect.right() - text.right();
    return p;
}

// The indent, one step a level: the node's own step holds its button and
// the lines to it and its siblings, the outer steps the lines of the
// ancestors that have siblings below.
void RowDelegate::PaintBranches(QPainter* painter, const QStyleOptionViewItem& option, const Node* node,
                                int indent) const
{
    auto* view = static_cast<const TreeView*>(parent());
    const QStyle* style = view->style();
    const int step = view->indentation();
    QStyle::State extra = QStyle::State_None;
    if (view->isEnabled())
        extra |= QStyle::State_Enabled;
    if (view->hasFocus())
        extra |= QStyle::State_Active;
    if (option.state & QStyle::State_Selected)
        extra |= QStyle::State_Selected;
    QStyleOptionViewItem opt = option;
    // The selection reaches over the indent where the style says so.
    opt.rect = QRect(option.rect.left(), option.rect.top(), indent, option.rect.height());
    if (style->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &opt, view))
        style->drawPrimitive(QStyle::PE_PanelItemViewRow, &opt, painter, view);
    opt.features &= ~QStyleOptionViewItem::Alternate;
    // A style's patterned lines start from the brush origin. When the view scrolls by pixels the
    // origin follows the scroll offset, so the pattern of one row meets that of the next. The old
    // origin is put back at the end because the painter goes on to other drawing.
    const QPoint origin = painter->brushOrigin();
    if (view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel)
        painter->setBrushOrigin(QPoint(0, view->verticalOffset()));
    // The node's own step is the innermost one. With an indent of 60 and a step of 20, the button
    // and its lines go at 40, the parent's line at 20 and the grandparent's at 0; the next step
    // would start at -20, which ends the loop.
    QRect primitive(option.rect.left() + indent - step, option.rect.top(), step, option.rect.height());
    opt.rect = primitive;
    opt.state = QStyle::State_Item | extra | (node->next ? QStyle::State_Sibling : QStyle::State_None) |
                (node->children > 0 ? QStyle::State_Children : QStyle::State_None) |
                (node->expanded && node->children > 0 ? QStyle::State_Open : QStyle::State_None);
    style->drawPrimitive(QStyle::PE_IndicatorBranch, &opt, painter, view);
    // The test on the left edge ends the walk before the ancestors run out when the top-level rows
    // have no step of their own. An outer step draws a line only if that ancestor has a sibling
    // further down.
    for (const Node* p = node->parent; primitive.left() - step >= option.rect.left() && p; p = p->parent) {
        primitive.moveLeft(primitive.left() - step);
        opt.rect = primitive;
        opt.state = extra | (p->next ? QStyle::State_Sibling : QStyle::State_None);
        style->drawPrimitive(QStyle::PE_IndicatorBranch, &opt, painter, view);
    }
    painter->setBrushOrigin(origin);
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    Node* node = RowModel::NodeAt(index);
    if (!node) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int indent = IndentOf(node);
    QStyleOptionViewItem opt = option;
    // These states go into both the branches and the item. PaintItem picks the icon's On or Off
    // variant from the open state.
    if (node->expanded && node->children > 0)
        opt.state |= QStyle::State_Open;
    if (node->children > 0)
        opt.state |= QStyle::State_Children;
    if (node->next)
        opt.state |= QStyle::State_Sibling;
    if (indent > 0)
        PaintBranches(painter, opt, node, indent);
    // Moves only the left edge; the right edge stays, so the text gets what is left of the row
    // after the indent.
    opt.rect.setLeft(option.rect.left() + indent);
    PaintItem(painter, opt, index, node);
}

void RowDelegate::PaintItem(QPainter* painter, QStyleOptionViewItem opt, const QModelIndex& index, Node* node) const
{
    // Kept as it came in, because the base class fills in the option itself when the row is handed
    // to it below.
    const QStyleOptionViewItem given = opt;
    initStyleOption(&opt, index);
    // The places and the drawing below assume text that runs from left to right and no check box.
    // Other rows go to the base class, with the indent already taken off.
    if (opt.direction != Qt::LeftToRight || (opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, given, index);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const Places& places = PlacesFor(opt);
    const bool enabled = opt.state & QStyle::State_Enabled;
    const bool selected = opt.state & QStyle::State_Selected;
    const QPalette::ColorGroup group = !enabled ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    // Draws the background as well: the brush that data() returns for a drop target reached `opt`
    // through initStyleOption and is painted here, with the selection.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    if (opt.features & QStyleOptionViewItem::HasDecoration) {
        const QIcon::Mode mode = !enabled ? QIcon::Disabled : selected ? QIcon::Selected : QIcon::Normal;
        const QIcon::State state = (opt.state & QStyle::State_Open) ? QIcon::On : QIcon::Off;
        opt.icon.paint(painter, places.picture.translated(opt.rect.topLeft()), opt.decorationAlignment, mode, state);
    }
    const QRect textRect(opt.rect.left() + places.textLeft, opt.rect.top(),
                         opt.rect.width() - places.textLeft - places.textRightMargin, opt.rect.height());
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // The focus frame's margin plus one on both sides. With a margin of 2 the text starts 3 pixels
    // inside textRect, and a textRect 134 wide leaves 128 for the text.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect inner = textRect.adjusted(margin, 0, -margin, 0);
    // The text and font are compared at each paint, so changing either needs no call to drop the
    // label; the first paint after the change lays it out again.
    if (!node->label || node->label->text.text() != opt.text || node->label->font != opt.font) {
        QStaticText text(opt.text);
        // Without this QStaticText guesses the format, and a label that looks like markup would be
        // shown as rich text.
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), opt.font);
        node->label = _TREEITEM::Label{std::move(text), opt.font};
    }
    const QStaticText& label = node->label->text;
    const QSizeF size = label.size();
    // Only text that fits uses the kept layout. Shortened text depends on the width at hand, so it
    // is worked out at each paint and drawn directly.
    if (size.width() <= inner.width()) {
        painter->drawStaticText(QPointF(inner.left(), inner.top() + (inner.height() - size.height()) / 2), label);
    } else {
        const QString elided = QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, inner.width());
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the base part (rect, state, palette and the like), so the focus option keeps
        // its own type and version, by which styles recognise it.
        focus.QStyleOption::operator=(opt);
        focus.rect = textRect;
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = opt.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

// The tree's nodes come from blocks of their own, handed out in address
// order: a large outline makes thousands at once and walks them in the
// order it made them.
class NodePool {
public:
    Node* Make()
    {
        // The free list is a stack of raw slots. The node is built in place in its slot, so a
        // reused slot starts with the default fields again.
        if (m_free.empty())
            Grow();
        void* at = m_free.back();
        m_free.pop_back();
        return new (at) Node;
    }
    void Free(Node* node)
    {
        // The destructor must run by hand, for the text and the kept label own memory; the slot
        // itself stays with its block. A node must already be unlinked, or its whole branch be on
        // the way out, when it gets here.
        node->~Node();
        m_free.push_back(node);
    }
    // Once every node is freed, the next ones come in address order again.
    void Restart()
    {
        // Lists the slots of all blocks as free, so it may be called only when no node is in use;
        // a live node's slot would otherwise be handed out again. Blocks are pushed last to first,
        // which puts the first block on top of the stack.
        m_free.clear();
        for (auto block = m_blocks.rbegin(); block != m_blocks.rend(); ++block)
            PushFree(block->get());
    }

private:
    static constexpr std::size_t kBlock = 256;
    struct alignas(Node) Slot {
        std::byte bytes[sizeof(Node)];
    };
    void PushFree(Slot* block)
    {
        // Pushed from the highest slot to the lowest, because Make takes from the end: slot 0 of a
        // new block goes out first, then slot 1, up to slot 255.
        for (std::size_t i = kBlock; i-- > 0;)
            m_free.push_back(&block[i]);
    }
    void Grow()
    {
        m_blocks.emplace_back(new Slot[kBlock]);
        PushFree(m_blocks.back().get());
    }
    // Blocks are given back only with the pool, and as plain bytes: no node destructor runs then.
    // This is why the backend frees the nodes before its pool goes.
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::vector<void*> m_free;
};

class TreeBackend : public WidgetBackend {
public:
    TreeBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_model(this), m_view(new TreeView(parent, &m_model))
    {
    }
    ~TreeBackend() override
    {
        // No row may point at the nodes freed here.
        m_model.Clear();
        FreeChildren(&root);
    }
    QWidget* Widget() const override { return m_view; }
    TreeView* View() const { return m_view; }
    RowModel& Rows() { return m_model; }
    void StyleChanged() override
    {
        const DWORD style = Wnd()->GetStyle();
        const bool decorateRoot = (style & TVS_LINESATROOT) != 0;
        if (m_view->decorateRoot != decorateRoot) {
            m_view->decorateRoot = decorateRoot;
            m_view->rows->Remeasure();
            m_view->viewport()->update();
        }
        m_view->setFrameShape((style & WS_BORDER) || (Wnd()->GetExStyle() & WS_EX_CLIENTEDGE) ? QFrame::StyledPanel : QFrame::NoFrame);
        const bool ownerScrolls = (style & TVS_NOSCROLL) != 0;
        m_view->setVerticalScrollBarPolicy(ownerScrolls ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        // This sets the unit of the scroll bar as well: pixels when the owner scrolls, rows
        // otherwise. SetScrollOffset and GetScrollOffset pass the bar's value through as it is, so
        // their numbers change meaning with the style.
        m_view->setVerticalScrollMode(ownerScrolls ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
        m_view->setAutoScroll(!ownerScrolls);
        m_view->setHorizontalScrollBarPolicy((style & (TVS_NOSCROLL | TVS_NOHSCROLL)) ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    }

    // One picture per image of the list, made once: rows share it.
    QIcon IconFor(int image)
    {
        // A node may carry any image number, even while there is no list; such a row simply has no
        // picture.
        if (!images || image < 0 || image >= images->GetImageCount())
            return QIcon();
        CBitmap bmp;
        images->GetImage(image, bmp);
        const QImage* img = BitmapImage(bmp);
        if (!img)
            return QIcon();
        // The vector grows before the reference below is taken, since growing would leave the
        // reference dangling.
        if (icons.size() <= static_cast<std::size_t>(image))
            icons.resize(static_cast<std::size_t>(image) + 1);
        // The list's image shares its pixels with the copy, so the key
        // tells whether the image was replaced since.
        Icon& icon = icons[static_cast<std::size_t>(image)];
        if (icon.key != img->cacheKey() || icon.icon.isNull())
            icon = {img->cacheKey(), QIcon(QPixmap::fromImage(*img))};
        return icon.icon;
    }
    static QBrush DropBrush() { return ToQColor(GetSysColor(COLOR_HIGHLIGHT)).lighter(170); }

    // While drawing is off, a tree emptied is filled without rows: they are
    // made all at once when drawing is back on, or when a call needs them.
    void RedrawChanged(bool on) override
    {
        // Only an empty tree goes without rows. If it has items when drawing is turned off, its
        // rows follow each change as usual, unless DeleteAllItems empties it in the meantime and
        // the waiting starts there.
        held = !on;
        if (held && count == 0)
            deferred = true;
        if (!held)
            EnsureRows();
    }
    void EnsureRows()
    {
        if (!deferred)
            return;
        // Cleared first, because ShowSelection at the end does nothing while rows are deferred.
        // `count` includes items under closed nodes, so the reserve is an upper limit.
        deferred = false;
        std::vector<Node*> rows;
        rows.reserve(count);
        AppendOpen(&root, rows);
        m_model.Reset(std::move(rows));
        ShowSelection();
    }
    // The rows anew after their order changed, the view left where it was.
    void Rebuild()
    {
        if (deferred)
            return;
        // The reset makes the view forget its place. The layout has to be done before the value is
        // set again, for a scroll bar cuts a value to the range it has at that moment.
        const int scrolled = m_view->verticalScrollBar()->value();
        // Marks the rows as missing just to make EnsureRows build them from the links once more.
        // When they were already missing there is nothing to do: they will be built in the new
        // order later.
        deferred = true;
        EnsureRows();
        m_view->LayOut();
        m_view->verticalScrollBar()->setValue(scrolled);
    }
    // The view's current row and selection follow the selected node while
    // its row is shown.
    void ShowSelection()
    {
        if (deferred)
            return;
        QItemSelectionModel* selection = m_view->selectionModel();
        // A selected node under a closed parent has no row, so the view shows no selection, but
        // `selected` keeps the node and the row is marked again when the branch opens.
        const QModelIndex index = m_model.IndexOf(selected);
        if (index.isValid())
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        else
            selection->clearSelection();
    }
    // The node's row (the node was put in its place among its siblings).
    void ShowInserted(Node* node)
    {
        Node* parent = node->parent;
        // A node under a closed or hidden parent gets no row now; opening the parent later
        // collects it from the links.
        if (deferred || (parent != &root && !(parent->shown && parent->expanded)))
            return;
        int at = 0;
        // The row goes after everything the sibling before it shows. With that sibling at row 3
        // and its open children at 4 and 5, the new row is 6. A first child goes right under its
        // parent, and a first top-level item at 0.
        if (node->prev)
            at = m_model.RowOf(LastShownUnder(node->prev)) + 1;
        else if (parent != &root)
            at = m_model.RowOf(parent) + 1;
        std::vector<Node*> rows{node};
        if (node->expanded)
            AppendOpen(node, rows);
        m_model.Insert(at, rows);
    }
    // Removes the node's row and those under it.
    void HideRows(Node* node)
    {
        if (!node->shown)
            return;
        // Both ends are read from the links and flags, so this has to run before the node is
        // unlinked or its children are freed. A node at row 4 whose last shown descendant is at 7
        // removes 7 - 4 + 1 = 4 rows.
        const int from = m_model.RowOf(node);
        m_model.Remove(from, m_model.RowOf(LastShownUnder(node)) - from + 1);
    }
    void SetExpanded(Node* node, bool open)
    {
        if (node->expanded == open)
            return;
        // Without a row or without children there is nothing to insert or remove; the flag alone
        // is kept and takes effect when rows are next collected.
        if (node->shown && node->children > 0) {
            if (open) {
                node->expanded = true;
                std::vector<Node*> rows;
                AppendOpen(node, rows);
                m_model.Insert(m_model.RowOf(node) + 1, rows);
            } else {
                // The rows are counted while the node still says it is open. With the node at 2
                // and its branch at 3 to 6, from is 3 and to is 6, so 4 rows go. If the flag were
                // cleared first, LastShownUnder would stop at the node itself, to would be 2 and
                // no row would be removed.
                const int from = m_model.RowOf(node) + 1;
                const int to = m_model.RowOf(LastShownUnder(node));
                // The flags further down are left alone, so opening the node again brings back the
                // branch as it was.
                node->expanded = false;
                m_model.Remove(from, to - from + 1);
            }
            m_model.Changed(node);
            ShowSelection();
        } else {
            node->expanded = open;
        }
    }
    void FreeChildren(Node* node)
    {
        // Uses a list of its own instead of recursion, so a very deep branch does not use up the
        // call stack. The node passed in stays, with its links to parent and siblings; DeleteItem
        // frees it separately and counts it off itself.
        std::vector<Node*> pending;
        for (Node* c = node->first; c; c = c->next)
            pending.push_back(c);
        while (!pending.empty()) {
            Node* n = pending.back();
            pending.pop_back();
            // The children are noted before their parent is freed, because the links are gone with
            // it.
            for (Node* c = n->first; c; c = c->next)
                pending.push_back(c);
            pool.Free(n);
            --count;
        }
        node->first = node->last = nullptr;
        node->children = 0;
    }
    void Unlink(Node* node)
    {
        // `parent` is left set, but the node's siblings and the parent's first and last links no
        // longer lead to it. Whoever needs the old place, as DeleteItem needs the parent, still
        // has to read it before the node is freed.
        Node* p = node->parent;
        (node->prev ? node->prev->next : p->first) = node->next;
        (node->next ? node->next->prev : p->last) = node->prev;
        node->prev = node->next = nullptr;
        --p->children;
    }
    void LinkAfter(Node* node, Node* parent, Node* after)
    {
        node->parent = parent;
        node->prev = after;
        // Read before any neighbour is changed: it is the one link that still tells what follows
        // the gap. A null `after` puts the node in front. Putting B after A in A, C takes C as
        // next, then sets C's prev and A's next to B.
        node->next = after ? after->next : parent->first;
        (node->next ? node->next->prev : parent->last) = node;
        (after ? after->next : parent->first) = node;
        ++parent->children;
    }
    // Sorts by text, case-sensitive and stable.
    static void SortNodes(Node* parent, bool deep)
    {
        std::vector<Node*> kids;
        kids.reserve(static_cast<std::size_t>(parent->children));
        for (Node* c = parent->first; c; c = c->next)
            kids.push_back(c);
        // Compares the raw code units, so capital Latin letters come before small ones: b, A, a, B
        // become A, B, a, b. InsertNode's TVI_SORT ignores case, so the two orders can differ.
        std::stable_sort(kids.begin(), kids.end(),
                         [](const Node* a, const Node* b) { return a->text < b->text; });
        Node* prev = nullptr;
        // Only the links are set anew. The rows on show keep the old order until the caller runs
        // Rebuild.
        for (Node* c : kids) {
            c->prev = prev;
            c->next = nullptr;
            (prev ? prev->next : parent->first) = c;
            prev = c;
            if (deep)
                SortNodes(c, true);
        }
        parent->last = prev;
    }
    // A node about to go: nothing may keep it.
    void Forget(Node* node)
    {
        // The test takes in descendants too, as the whole branch goes. It climbs from the kept
        // node to its ancestors, so it must run while the links are still whole.
        if (dropHilite && Within(dropHilite, node))
            dropHilite = nullptr;
        // labelEdit stays open without its node; EndEditLabelNow copes with a null node and then
        // has no text to set.
        if (editing && Within(editing, node))
            editing = nullptr;
        if (selected && Within(selected, node))
            selected = nullptr;
        if (m_press && Within(m_press, node))
            m_press = nullptr;
    }
    void ForgetAll()
    {
        dropHilite = editing = selected = m_press = nullptr;
    }
    NodePool pool;
    // Stands above the top-level items and is not one itself: it has no row, is not counted and
    // does not come from the pool, so it must not be passed to Free or given out as a handle.
    Node root;
    UINT count = 0;
    bool held = false;
    // The rows wait for drawing to be back on (see RedrawChanged).
    bool deferred = false;
    struct Icon {
        qint64 key = 0;
        QIcon icon;
    };
    std::vector<Icon> icons;
    // Held as a plain pointer: the tree does not free the list, and the caller of SetImageList has
    // to keep it alive while it is set here.
    CImageList* images = nullptr;
    Node* dropHilite = nullptr;
    Node* selected = nullptr;
    CEdit* labelEdit = nullptr;
    Node* editing = nullptr;

    // The node under a point of the window (null: none), and where on its
    // row: its indent, picture, label or the rest.
    Node* NodeAt(QPoint point, UINT* part)
    {
        EnsureRows();
        m_view->LayOut();
        // The point counts from the window's corner, while the view's positions count from its
        // viewport, which lies inside the frame.
        const QPoint vp = m_view->viewport()->mapFrom(m_view, point);
        Node* node = RowModel::NodeAt(m_view->indexAt(vp));
        if (!node) {
            *part = TVHT_NOWHERE;
            return nullptr;
        }
        const QRect r = ItemRect(node);
        // Example with pictures 16 wide, an item at 40 and a label width of 50: x below 40 is the
        // indent, 40 to 59 the picture, 60 to 109 the label, and the rest of the row is to its
        // right. GetItemRect uses the same sums for the text rectangle, so keep both in step.
        const int iconWidth = IconFor(node->image).isNull() ? 0 : m_view->iconSize().width() + 4;
        if (vp.x() < r.left())
            *part = TVHT_ONITEMINDENT;
        else if (vp.x() < r.left() + iconWidth)
            *part = TVHT_ONITEMICON;
        else if (vp.x() < r.left() + iconWidth + LabelWidth(node))
            *part = TVHT_ONITEMLABEL;
        else
            *part = TVHT_ONITEMRIGHT;
        return node;
    }
    // The node's item in viewport coordinates: its row without its indent
    // (empty while it has no row).
    QRect ItemRect(Node* node)
    {
        const QModelIndex index = m_model.IndexOf(node);
        if (!index.isValid())
            return QRect();
        QRect r = m_view->visualRect(index);
        r.setLeft(r.left() + m_view->rows->IndentOf(node));
        return r;
    }
    int LabelWidth(Node* node) const
    {
        return m_view->fontMetrics().horizontalAdvance(QString::fromStdU16String(node->text)) + 6;
    }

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
            UINT part = 0;
            Node* node = NodeAt(point, &part);
            // Noted before the click is handled: if the parent deletes the item while it is being
            // told, Forget clears m_press, and no drag can start from a node that is gone.
            m_press = node;
            m_pressPos = point;
            m_dragSent = false;
            // The left button opens or closes an item by its button, and
            // selects it anywhere else on its row.
            if (message == WM_LBUTTONDOWN && node) {
                auto* tree = static_cast<CTreeCtrl*>(Wnd());
                // Telling the parent may end in the window being destroyed, and this backend with
                // it. The copy of the shared flag outlives both, so it can be read afterwards
                // before any member is touched.
                const std::shared_ptr<bool> alive = tree->GetImpl()->alive;
                if (part == TVHT_ONITEMINDENT) {
                    if (node->children > 0)
                        tree->ToggleByUser(node);
                } else {
                    tree->ClickItem(node);
                }
                if (!*alive || !tree->m_hWnd)
                    return true;
            }
            break;
        }
        case WM_MOUSEMOVE: {
            if (!m_press || m_dragSent || !(wp & (MK_LBUTTON | MK_RBUTTON)))
                break;
            // With a drag distance of 10, a move by 6 and 3 makes 9 and is still a click; 6 and 4
            // makes 10 and starts the drag.
            if ((point - m_pressPos).manhattanLength() < QApplication::startDragDistance())
                break;
            if (Wnd()->GetStyle() & TVS_DISABLEDRAGDROP)
                break;
            // Set before the parent is told, so mouse moves that arrive while it handles the
            // message do not report the drag again.
            m_dragSent = true;
            NMTREEVIEW nm;
            nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
            nm.itemNew.hItem = m_press;
            nm.itemNew.lParam = static_cast<LPARAM>(m_press->data);
            // The drag is reported from where the button went down, not from where the mouse is
            // now.
            nm.ptDrag = CPoint(m_pressPos.x(), m_pressPos.y());
            NotifyParent(Wnd(), &nm.hdr, (wp & MK_LBUTTON) ? TVN_BEGINDRAG : TVN_BEGINRDRAG);
            break;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            m_press = nullptr;
            break;
        default:
            break;
        }
        return false;
    }

private:
    RowModel m_model;
    TreeView* m_view;
    Node* m_press = nullptr;
    QPoint m_pressPos;
    bool m_dragSent = false;
};

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    const Node* node = NodeAt(index);
    if (!node)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::fromStdU16String(node->text);
    case Qt::DecorationRole: {
        const QIcon icon = m_backend->IconFor(node->image);
        // An invalid value, not an empty icon, tells the style that there is no picture, so the
        // text is not moved aside for one.
        return icon.isNull() ? QVariant() : QVariant(icon);
    }
    case Qt::FontRole:
        if (node->bold >= 0) {
            // Only the weight is set on this font; Qt fills the other attributes from the tree's
            // font when it merges the two. A `bold` of 0 is a plain weight asked for explicitly,
            // unlike -1, which gives no font at all.
            QFont font;
            font.setBold(node->bold > 0);
            return font;
        }
        return QVariant();
    case Qt::BackgroundRole:
        return node == m_backend->dropHilite ? QVariant(TreeBackend::DropBrush()) : QVariant();
    default:
        return QVariant();
    }
}

bool RowModel::HasPicture(const Node* node) const
{
    const CImageList* images = m_backend->images;
    // The same range test as in IconFor, without making the icon, since WidthBound asks it for
    // many rows.
    return images && node->image >= 0 && node->image < images->GetImageCount();
}

void FillItem(const Node* node, TVITEM& out)
{
    // A null node gives a null handle and zeros, which is how a change from or to no selection is
    // reported. The mask and the state are the caller's to set.
    out.hItem = const_cast<Node*>(node);
    out.lParam = node ? static_cast<LPARAM>(node->data) : 0;
    out.iImage = node ? node->image : 0;
    out.iSelectedImage = node ? node->selectedImage : 0;
}

// Selection by the user or by a call: asks the parent, then tells it.
bool ChangeSelection(CTreeCtrl* tree, TreeBackend* b, Node* node, UINT action)
{
    Node* old = b->selected;
    // No change means no message to the parent, but the view is still put right, for its current
    // row may have moved away.
    if (old == node) {
        b->ShowSelection();
        return true;
    }
    NMTREEVIEW nm;
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(old, nm.itemOld);
    FillItem(node, nm.itemNew);
    // A result other than 0 refuses the change. The keyboard has moved the view's current row by
    // then, so it is set back to the selected node. A handler may also have destroyed the window,
    // and then `b` must not be used.
    if (NotifyParent(tree, &nm.hdr, TVN_SELCHANGING) != 0 || !tree->m_hWnd) {
        if (tree->m_hWnd)
            b->ShowSelection();
        return false;
    }
    b->selected = node;
    b->ShowSelection();
    NotifyParent(tree, &nm.hdr, TVN_SELCHANGED);
    return true;
}

// The keys move the selection as the view moves its current row (arrows,
// pages, Home, End, typing a label's first letters), asking the parent;
// the arrows across and +, - and * open and close items as their buttons do.
void TreeView::keyPressEvent(QKeyEvent* e)
{
    CTreeCtrl* tree = Tree();
    TreeBackend* b = tree ? BackendOf<TreeBackend>(tree) : nullptr;
    if (!b) {
        QTreeView::keyPressEvent(e);
        return;
    }
    // A key may arrive while rows are deferred, and the current index means nothing until they
    // exist.
    b->EnsureRows();
    Node* node = RowModel::NodeAt(currentIndex());
    const bool canOpen = node && node->children > 0;
    const std::shared_ptr<bool> alive = tree->GetImpl()->alive;
    switch (e->key()) {
    case Qt::Key_Plus:
        if (canOpen && !node->expanded)
            tree->ToggleByUser(node);
        // Returns even if nothing was opened, so that the view's own handling of the key and its
        // search by typed letters do not see it. The other keys handled here do the same.
        return;
    case Qt::Key_Minus:
        if (canOpen && node->expanded)
            tree->ToggleByUser(node);
        return;
    case Qt::Key_Asterisk:
        if (canOpen) {
            // Opens the whole branch one node at a time, asking the parent for each. A node whose
            // opening is refused is skipped together with what lies under it; a node already open
            // is just passed through.
            std::vector<Node*> pending{node};
            while (!pending.empty() && *alive && tree->m_hWnd) {
                Node* n = pending.back();
                pending.pop_back();
                if (n->children > 0 && !n->expanded && !tree->ToggleByUser(n))
                    continue;
                // Pushed from last to first, so the first child is taken next and the branch opens
                // from top to bottom.
                for (Node* c = n->last; c; c = c->prev)
                    pending.push_back(c);
            }
        }
        return;
    case Qt::Key_Right:
        if (canOpen && !node->expanded)
            tree->ToggleByUser(node);
        else if (canOpen)
            ChangeSelection(tree, b, node->first, TVC_BYKEYBOARD);
        return;
    case Qt::Key_Left:
        if (canOpen && node->expanded)
            tree->ToggleByUser(node);
        else if (node && node->parent != &b->root)
            ChangeSelection(tree, b, node->parent, TVC_BYKEYBOARD);
        return;
    default:
        break;
    }
    // The view moves its current row first and the parent is asked afterwards; if it refuses,
    // ChangeSelection moves the row back.
    QTreeView::keyPressEvent(e);
    if (!*alive || !tree->m_hWnd)
        return;
    Node* now = RowModel::NodeAt(currentIndex());
    if (now && now != b->selected)
        ChangeSelection(tree, b, now, TVC_BYKEYBOARD);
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
    if (!insert)
        return nullptr;
    const TVITEM& in = insert->item;
    return InsertNode(*insert, (in.mask & TVIF_TEXT) && in.pszText ? std::u16string(in.pszText) : std::u16string());
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, CString&& text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM param, HTREEITEM parent, HTREEITEM after)
{
    // TVIF_TEXT is taken out of the mask because the text goes separately, moved and not copied
    // into the node.
    const TVINSERTSTRUCT ins = Insertion(mask & ~TVIF_TEXT, nullptr, image, selectedImage, state, stateMask, param,
                                         parent, after);
    return InsertNode(ins, (mask & TVIF_TEXT) ? std::move(text.str()) : std::u16string());
}

HTREEITEM CTreeCtrl::InsertNode(const TVINSERTSTRUCT& insert, std::u16string&& text)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return nullptr;
    Node* parent = Item(insert.hParent);
    if (!parent)
        parent = &b->root;
    const TVITEM& in = insert.item;
    Node* node = b->pool.Make();
    // The text arrives as its own argument, so the pointer in `insert.item` is not read here.
    // Fields whose mask bit is missing get 0, whatever the struct holds.
    node->text = std::move(text);
    node->data = (in.mask & TVIF_PARAM) ? in.lParam : 0;
    node->image = (in.mask & TVIF_IMAGE) ? in.iImage : 0;
    node->selectedImage = (in.mask & TVIF_SELECTEDIMAGE) ? in.iSelectedImage : 0;
    if ((in.mask & TVIF_STATE) && (in.stateMask & TVIS_BOLD))
        node->bold = (in.state & TVIS_BOLD) != 0 ? 1 : 0;
    node->expanded = (in.mask & TVIF_STATE) && (in.stateMask & TVIS_EXPANDED) && (in.state & TVIS_EXPANDED);
    // Where it goes: after `after` (null: first).
    Node* after = parent->last;
    if (insert.hInsertAfter == TVI_FIRST) {
        after = nullptr;
    } else if (insert.hInsertAfter == TVI_SORT) {
        after = nullptr;
        const QStringView text16(node->text);
        // Stops at the first sibling that sorts later, so it relies on the children being in order
        // already. Equal texts are passed over: "berry" put into apple, Berry, cherry goes after
        // Berry.
        for (Node* c = parent->first; c && QStringView(c->text).compare(text16, Qt::CaseInsensitive) <= 0; c = c->next)
            after = c;
    } else if (Node* sibling = Item(insert.hInsertAfter); sibling && sibling->parent == parent) {
        after = sibling;
    }
    // Asked before LinkAfter raises the count.
    const bool firstChild = parent->children == 0;
    // Linked first, since ShowInserted finds the row from the siblings.
    b->LinkAfter(node, parent, after);
    ++b->count;
    b->ShowInserted(node);
    // The parent's button shows with its first child.
    if (firstChild && parent != &b->root)
        b->Rows().Changed(parent);
    return node;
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
    const TVINSERTSTRUCT ins = Insertion(mask, text, image, selectedImage, state, stateMask, param, parent, after);
    return InsertItem(&ins);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return FALSE;
    if (h == TVI_ROOT)
        return DeleteAllItems();
    Node* node = Item(h);
    if (!node)
        return FALSE;
    // The order matters: the references are dropped and the rows removed while the links and flags
    // still describe the branch, then the node is unlinked, and only then is memory freed.
    b->Forget(node);
    b->HideRows(node);
    Node* parent = node->parent;
    b->Unlink(node);
    b->FreeChildren(node);
    b->pool.Free(node);
    --b->count;
    if (parent != &b->root && parent->children == 0) {
        // Its button goes with its last child.
        parent->expanded = false;
        b->Rows().Changed(parent);
    }
    // Removing rows can move the view's current row to a neighbour, so it is made to match
    // `selected` again; if the deleted branch held the selection, it is cleared without a message
    // to the parent.
    b->ShowSelection();
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return FALSE;
    b->ForgetAll();
    // The rows go before the nodes, because Clear still writes to them.
    b->Rows().Clear();
    b->FreeChildren(&b->root);
    b->pool.Restart();
    // With drawing off the tree now waits for EnsureRows, so refilling it costs no row updates.
    b->deferred = b->held;
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    return b ? b->count : 0;
}

CString CTreeCtrl::GetItemText(HTREEITEM h) const
{
    Node* node = Item(h);
    return node ? CString(node->text) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM h, const char16_t* text)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    node->text = text ? text : u"";
    // The new text makes the stored size stale; 0 matches no round.
    node->measuredIn = 0;
    b->Rows().Changed(node);
    return TRUE;
}

std::uintptr_t CTreeCtrl::GetItemData(HTREEITEM h) const
{
    Node* node = Item(h);
    return node ? static_cast<std::uintptr_t>(node->data) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM h, std::uintptr_t data)
{
    Node* node = Item(h);
    if (!node)
        return FALSE;
    // Nothing on the row depends on this value, so there is no repaint.
    node->data = static_cast<qlonglong>(data);
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM h, int& image, int& selectedImage) const
{
    Node* node = Item(h);
    if (!node)
        return FALSE;
    image = node->image;
    selectedImage = node->selectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM h, int image, int selectedImage)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    node->image = image;
    node->selectedImage = selectedImage;
    node->measuredIn = 0;
    b->Rows().Changed(node);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM h, UINT stateMask) const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return 0;
    UINT state = 0;
    if (b->selected == node)
        state |= TVIS_SELECTED;
    if (node->expanded && node->children > 0)
        state |= TVIS_EXPANDED;
    if (node->bold > 0)
        state |= TVIS_BOLD;
    if (b->dropHilite == node)
        state |= TVIS_DROPHILITED;
    return state & stateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT stateMask)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    if (stateMask & TVIS_BOLD) {
        // Taking the bit away stores 0 and not -1, so from then on the row has a font of its own
        // and WidthBound gives no bound for it.
        node->bold = (state & TVIS_BOLD) != 0 ? 1 : 0;
        node->measuredIn = 0;
        b->Rows().Changed(node);
    }
    if (stateMask & TVIS_EXPANDED)
        b->SetExpanded(node, (state & TVIS_EXPANDED) != 0);
    if (stateMask & TVIS_SELECTED) {
        // Sets the selection directly: unlike SelectItem, the parent is neither asked nor told.
        if (state & TVIS_SELECTED)
            b->selected = node;
        else if (b->selected == node)
            b->selected = nullptr;
        b->ShowSelection();
    }
    if (stateMask & TVIS_DROPHILITED)
        SelectDropTarget((state & TVIS_DROPHILITED) ? h : nullptr);
    return TRUE;
}
BOOL CTreeCtrl::GetItem(TVITEM* out) const
{
    Node* node = out ? Item(out->hItem) : nullptr;
    if (!node)
        return FALSE;
    if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
        const CString t = GetItemText(out->hItem);
        // One place is kept for the closing zero: with room for 4, "Hello" becomes "Hel".
        const int n = std::min(t.GetLength(), out->cchTextMax - 1);
        for (int i = 0; i < n; ++i)
            out->pszText[i] = t[i];
        out->pszText[n] = 0;
    }
    if (out->mask & TVIF_PARAM)
        out->lParam = static_cast<LPARAM>(GetItemData(out->hItem));
    if (out->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))
        GetItemImage(out->hItem, out->iImage, out->iSelectedImage);
    // A state mask of 0 is read as a wish for all bits.
    if (out->mask & TVIF_STATE)
        out->state = GetItemState(out->hItem, out->stateMask ? out->stateMask : 0xFFFFFFFFu);
    if (out->mask & TVIF_CHILDREN)
        out->cChildren = node->children > 0 ? 1 : 0;
    return TRUE;
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    return b ? b->root.first : nullptr;
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM h) const
{
    if (h == TVI_ROOT || !h)
        return GetRootItem();
    Node* node = Item(h);
    return node ? node->first : nullptr;
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM h) const
{
    Node* node = Item(h);
    return node ? node->next : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM h) const
{
    Node* node = Item(h);
    return node ? node->prev : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    // A top-level item reports null, so the root node does not leak out as a handle.
    return b && node && node->parent != &b->root ? node->parent : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    return b ? b->selected : nullptr;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    return b ? b->dropHilite : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return nullptr;
    b->EnsureRows();
    b->View()->LayOut();
    // A point just inside the corner of the viewport. If no row lies there, the first top-level
    // item is returned, which is null for an empty tree.
    Node* node = RowModel::NodeAt(b->View()->indexAt(QPoint(1, 1)));
    return node ? node : b->root.first;
}

// A node without a row is hidden under a closed ancestor.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return nullptr;
    b->EnsureRows();
    // "Visible" here means having a row, whether or not it is scrolled into view. A hidden item
    // has row -1 and the last one has no successor; both give null.
    const int row = b->Rows().RowOf(node);
    const std::vector<Node*>& rows = b->Rows().Rows();
    return row >= 0 && static_cast<std::size_t>(row) + 1 < rows.size() ? rows[static_cast<std::size_t>(row) + 1]
                                                                         : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return nullptr;
    b->EnsureRows();
    const int row = b->Rows().RowOf(node);
    return row > 0 ? b->Rows().Rows()[static_cast<std::size_t>(row) - 1] : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const
{
    Node* node = Item(h);
    return node && node->children > 0 ? TRUE : FALSE;
}

BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    // A node without children counts as closed, so toggling it stores the open flag for children
    // still to come. No message goes to the parent, in contrast to ToggleByUser.
    const bool open = node->expanded && node->children > 0;
    b->SetExpanded(node, code == TVE_EXPAND || (code == TVE_TOGGLE && !open));
    return TRUE;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return FALSE;
    // A null handle clears the selection, and the parent can refuse that like any other change.
    return ChangeSelection(this, b, Item(h), TVC_UNKNOWN) ? TRUE : FALSE;
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return FALSE;
    Node* old = b->dropHilite;
    // Changed before the rows are told, because data() compares each node with it. The old and the
    // new row are both repainted, one to lose the mark and one to gain it.
    b->dropHilite = Item(h);
    if (old)
        b->Rows().Changed(old);
    if (b->dropHilite)
        b->Rows().Changed(b->dropHilite);
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    b->EnsureRows();
    std::vector<Node*> ancestors;
    for (Node* p = node->parent; p && p != &b->root; p = p->parent)
        ancestors.push_back(p);
    // The list was gathered from the inside out, so it is walked backwards: each ancestor has its
    // row by the time it is opened. After the last one the node has a row to scroll to. The parent
    // is not asked.
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        b->SetExpanded(*it, true);
    b->View()->scrollTo(b->Rows().IndexOf(node));
    return TRUE;
}

int CTreeCtrl::SetScrollOffset(int y)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return 0;
    b->EnsureRows();
    b->View()->LayOut();
    QScrollBar* bar = b->View()->verticalScrollBar();
    // Returns the value really reached: with a range of 0 to 300, a request for 500 gives 300.
    bar->setValue(std::clamp(y, bar->minimum(), bar->maximum()));
    return bar->value();
}

int CTreeCtrl::GetScrollOffset() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    return b ? b->View()->verticalScrollBar()->value() : 0;
}

CSize CTreeCtrl::GetContentSize() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return CSize(0, 0);
    b->EnsureRows();
    TreeView* view = b->View();
    view->LayOut();
    const std::vector<Node*>& rows = b->Rows().Rows();
    const int frame = 2 * view->frameWidth();
    // Positions count from the top of the viewport, so adding the scroll offset gives the distance
    // from the top of the content. A last row ending at 399 with an offset of 200 makes 600, to
    // which the frame is added.
    const int height =
        rows.empty() ? 0 : view->visualRect(b->Rows().IndexOf(rows.back())).bottom() + 1 + view->verticalOffset();
    return CSize(view->ContentWidth() + frame, height + frame);
}

BOOL CTreeCtrl::SortChildren(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return FALSE;
    Node* node = Item(h);
    // Without an item (null or TVI_ROOT) the whole tree is sorted at all levels; with one, only
    // its direct children are.
    TreeBackend::SortNodes(node ? node : &b->root, node == nullptr);
    // Rows need rebuilding only if the sorted children are on show; otherwise the new order is
    // picked up when they next get rows.
    if (!node || (node->shown && node->expanded))
        b->Rebuild();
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
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b || !info)
        return nullptr;
    CRect client;
    GetClientRect(&client);
    info->hItem = nullptr;
    if (info->pt.y < 0) {
        info->flags = TVHT_ABOVE;
        return nullptr;
    }
    // The client rectangle's bottom is exclusive, so a point at exactly that height is already
    // below.
    if (info->pt.y >= client.bottom) {
        info->flags = TVHT_BELOW;
        return nullptr;
    }
    info->hItem = b->NodeAt(QPoint(info->pt.x, info->pt.y), &info->flags);
    return info->hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM h, LPRECT rect, BOOL textOnly) const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node || !rect)
        return FALSE;
    b->EnsureRows();
    b->View()->LayOut();
    TreeView* view = b->View();
    QRect r = b->ItemRect(node);
    if (r.isEmpty())
        return FALSE;
    r.moveTopLeft(view->viewport()->mapTo(view, r.topLeft()));
    if (textOnly) {
        const int iconWidth = b->IconFor(node->image).isNull() ? 0 : view->iconSize().width() + 4;
        // With an item at 40, a picture 16 wide and a label width of 50, the left edge becomes 60
        // and Qt's right edge 109. Qt counts the last pixel as inside and CRect does not, so 1 is
        // added below and the result ends at 110.
        r.setLeft(r.left() + iconWidth);
        r.setWidth(b->LabelWidth(node));
    } else {
        r.setLeft(0);
        r.setRight(view->width() - 1);
    }
    *rect = CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* images, int)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return nullptr;
    CImageList* old = b->images;
    b->images = images;
    // The icons are kept by image number, and the same numbers now stand for pictures of another
    // list.
    b->icons.clear();
    TreeView* view = b->View();
    if (images) {
        const int height = images->GetImageSize().cy;
        view->setIconSize(QSize(images->GetImageSize().cx, height));
        const int text = view->fontMetrics().height() + 4;
        // Text with a height of 16 needs 20: pictures 32 high set the row height to 32, while
        // pictures 16 high leave it at 0, the style's own.
        view->rows->rowHeight = height > text ? height : 0;
        view->doItemsLayout();
    }
    view->rows->Remeasure();
    b->Rows().ChangedAll();
    return old;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    // One label is edited at a time; a second call fails until the first edit has ended.
    if (!b || !node || b->labelEdit)
        return nullptr;
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    FillItem(node, info.item);
    // A copy, so the parent gets a buffer it may write to without changing the item.
    std::u16string text = node->text;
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
    b->editing = node;
    return edit;
}
CEdit* CTreeCtrl::GetEditControl() const
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    return b ? b->labelEdit : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b || !b->labelEdit)
        return FALSE;
    CEdit* edit = b->labelEdit;
    Node* node = b->editing;
    // Cleared before the window is destroyed and the parent is told, so a call that comes back
    // here during either finds no edit and returns FALSE.
    b->labelEdit = nullptr;
    b->editing = nullptr;
    // Read while the edit window still exists.
    std::u16string typed = edit->GetWindowText().str();
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    FillItem(node, info.item);
    info.item.pszText = cancel ? nullptr : typed.data();
    edit->DestroyWindow();
    // Here a result other than 0 accepts the new text, the reverse of the other questions put to
    // the parent. A cancelled edit is still reported, with a null text, but changes nothing.
    if (NotifyParent(this, &info.hdr, TVN_ENDLABELEDIT) != 0 && !cancel && node)
        SetItemText(node, typed.c_str());
    SetFocus();
    return TRUE;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node)
        return nullptr;
    TreeView* view = b->View();
    const QIcon icon = b->IconFor(node->image);
    const QString text = QString::fromStdU16String(node->text);
    const QFontMetrics fm = view->fontMetrics();
    const int iconWidth = icon.isNull() ? 0 : view->iconSize().width() + 2;
    // With a picture 16 wide and text 50 wide: 18 + 50 + 4 = 72, with the text drawn from 20 on,
    // so 2 pixels stay free on either side of it.
    const int w = iconWidth + fm.horizontalAdvance(text) + 4;
    const int h2 = std::max(fm.height(), view->iconSize().height()) + 2;
    QImage img(w, h2, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is passed on.
        QPainter p(&img);
        if (iconWidth)
            icon.paint(&p, QRect(0, 1, view->iconSize().width(), view->iconSize().height()));
        p.setFont(view->font());
        p.setPen(Qt::black);
        p.drawText(QRect(iconWidth + 2, 0, w - iconWidth - 2, h2), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    auto* list = new CImageList;
    list->Create(w, h2, ILC_COLOR32, 1, 0);
    CBitmap bmp;
    SetBitmapImage(bmp, img);
    list->Add(&bmp, CLR_INVALID);
    // The tree keeps no pointer to the list, so it is the caller's to delete.
    return list;
}

void CTreeCtrl::ClickItem(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    if (!b)
        return;
    // A click ends a running edit and offers its text to the parent, as Return does. A null handle
    // after that leaves the selection as it is.
    if (b->labelEdit)
        EndEditLabelNow(FALSE);
    if (Node* node = Item(h))
        ChangeSelection(this, b, node, TVC_BYMOUSE);
}

void CTreeCtrl::DoubleClickItem(HTREEITEM h)
{
    NMHDR hdr;
    // The parent hears of the double click first and can keep the item from toggling with a result
    // other than 0. The window is checked before the item, since the handler may have destroyed
    // it.
    if (NotifyParent(this, &hdr, NM_DBLCLK) == 0 && m_hWnd && Item(h) && ItemHasChildren(h))
        ToggleByUser(h);
}

BOOL CTreeCtrl::ToggleByUser(HTREEITEM h)
{
    TreeBackend* b = BackendOf<TreeBackend>(this);
    Node* node = Item(h);
    if (!b || !node || node->children == 0)
        return FALSE;
    NMTREEVIEW nm;
    // Decided once, before the parent is asked, and used again for the change itself, so both
    // messages name the same action.
    nm.action = node->expanded ? TVE_COLLAPSE : TVE_EXPAND;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(node, nm.itemNew);
    nm.itemNew.state = GetItemState(h, 0xFFFFFFFFu);
    if (NotifyParent(this, &nm.hdr, TVN_ITEMEXPANDING) != 0 || !m_hWnd)
        return FALSE;
    b->SetExpanded(node, nm.action == TVE_EXPAND);
    // Read again, so the second message carries the state after the change and the first the one
    // before it.
    nm.itemNew.state = GetItemState(h, 0xFFFFFFFFu);
    NotifyParent(this, &nm.hdr, TVN_ITEMEXPANDED);
    return TRUE;
}

BOOL CTreeCtrl::PreTranslateMessage(MSG* msg)
{
    if (!msg || msg->message != WM_KEYDOWN || !GetEditControl())
        return FALSE;
    // Taken here before the edit gets the key. Return accepts the text and Escape drops it; other
    // keys go on to the edit.
    if (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE) {
        EndEditLabelNow(msg->wParam == VK_ESCAPE);
        return TRUE;
    }
    return FALSE;
}
