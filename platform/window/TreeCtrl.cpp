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

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QWheelEvent>

// The tree's items live in nodes of our own: every handle, text, image,
// datum, state and walk is answered from them. The widget holds items only
// for the nodes it can show (the children of the root and of every node
// opened so far) and for the nodes a call needs on screen (selection,
// scrolling, rectangles, editing); the others are made when their parent
// opens. A large outline opens without an item and a picture per node.
struct _TREEITEM {
    // Kept as given; the widget gets a copy when it asks, which it does only
    // for nodes with an item (a large outline's closed chapters have none).
    std::u16string text;
    qlonglong data = 0;
    int image = 0;
    int selectedImage = 0;
    // -1 while no font was set; the item then uses the tree's own.
    signed char bold = -1;
    // The state while the node has no item; the item's own once it has one.
    bool expanded = false;
    // Its children have items.
    bool populated = false;
    _TREEITEM* parent = nullptr;
    _TREEITEM* first = nullptr;
    _TREEITEM* last = nullptr;
    _TREEITEM* prev = nullptr;
    _TREEITEM* next = nullptr;
    int children = 0;
    QTreeWidgetItem* qt = nullptr;
    // The text laid out for painting, in the font it was laid out in; made
    // when the node is first painted and again when its text or font
    // changes.
    struct Label {
        QStaticText text;
        QFont font;
    };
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

// A node's text for the widget, as it stands: the UTF-16 decoder would look
// at every character (and drop a leading byte-order mark).
QStringView NodeText(const Node* node) { return QStringView(node->text); }

// The item shows its node's text and its picture without keeping a value
// of its own for either.
class NodeItem : public QTreeWidgetItem {
public:
    NodeItem(Node* n, QIcon icon) : QTreeWidgetItem(QTreeWidgetItem::UserType), node(n), m_icon(std::move(icon)) {}
    QVariant data(int column, int role) const override
    {
        if (column == 0 && (role == Qt::DisplayRole || role == Qt::EditRole))
            return NodeText(node).toString();
        if (column == 0 && role == Qt::DecorationRole)
            return m_icon;
        return QTreeWidgetItem::data(column, role);
    }
    // The node's text changed: the view shows it again.
    void TextChanged() { emitDataChanged(); }
    bool HasIcon() const { return !m_icon.isNull(); }
    void SetIcon(QIcon icon)
    {
        m_icon = std::move(icon);
        emitDataChanged();
    }
    Node* node;

private:
    QIcon m_icon;
};

Node* NodeOf(QTreeWidgetItem* item) { return item ? static_cast<NodeItem*>(item)->node : nullptr; }
HTREEITEM Handle(QTreeWidgetItem* item) { return NodeOf(item); }
Node* Item(HTREEITEM h)
{
    if (!h || h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT)
        return nullptr;
    return h;
}

bool Expanded(const Node* node) { return node->qt ? node->qt->isExpanded() : node->expanded; }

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
    for (; node; node = node->parent)
        if (node == ancestor)
            return true;
    return false;
}

class TreeWidget;

// Rows as high as the image list's pictures when they are taller than
// the text, as the tree's items are. A row is painted as the style paints
// an item (its panel, picture, text and focus frame, where the style puts
// them), but its text is laid out once and kept with its node: the style
// lays a row's text out several times at every paint.
class RowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // While the view looks for its widest row (each row's size plus its
    // indent), a row that cannot be wider than the widest measured so far
    // is not laid out: only its bound is given.
    void StartWidest()
    {
        m_widestActive = true;
        m_widest = 0;
    }
    void EndWidest() { m_widestActive = false; }
    int rowHeight = 0;

private:
    // Where the style puts a row's picture and text, relative to the row,
    // for rows of one height, picture size, font and direction.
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
    mutable Places m_places;
    // What every row's size depends on besides its own text, font and
    // picture; a change starts a new measuring round.
    struct Measuring {
        QFont font;
        QSize decoration;
        const QStyle* style = nullptr;
        int rowHeight = 0;
        unsigned round = 0;
    };
    unsigned MeasuringRound(const QStyleOptionViewItem& option) const;
    int IndentOf(const Node* node) const;
    int WidthBound(const QStyleOptionViewItem& option, const QModelIndex& index, const Node* node) const;
    mutable Measuring m_measuring;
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
    int ContentWidth() const
    {
        rows->StartWidest();
        const int width = sizeHintForColumn(0);
        rows->EndWidest();
        return width;
    }
    int verticalOffset() const override { return QTreeWidget::verticalOffset(); }
    // The items laid out now, with the scroll range they fill.
    void LayOut()
    {
        executeDelayedItemsLayout();
        updateGeometries();
    }
    QTreeWidgetItem* ItemOf(const QModelIndex& index) const { return itemFromIndex(index); }
    // Items opened from now until the next layout are noted rather than
    // laid out one by one.
    void DelayLayout() { scheduleDelayedItemsLayout(); }
    CTreeCtrl* Tree() const { return static_cast<CTreeCtrl*>(WindowOfWidget(this)); }
    RowDelegate* rows;
    // Set while a key the user typed is moving the current item.
    bool byKeyboard = false;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        byKeyboard = true;
        QTreeWidget::keyPressEvent(e);
        byKeyboard = false;
    }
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

unsigned RowDelegate::MeasuringRound(const QStyleOptionViewItem& option) const
{
    Measuring& m = m_measuring;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    if (m.round == 0 || m.font != option.font || m.decoration != option.decorationSize || m.style != style ||
        m.rowHeight != rowHeight) {
        m.font = option.font;
        m.decoration = option.decorationSize;
        m.style = style;
        m.rowHeight = rowHeight;
        ++m.round;
    }
    return m.round;
}

int RowDelegate::IndentOf(const Node* node) const
{
    auto* view = static_cast<const TreeWidget*>(parent());
    int level = view->rootIsDecorated() ? 1 : 0;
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
    if (node->bold >= 0 || node->text.empty() || !node->qt)
        return -1;
    const unsigned round = MeasuringRound(option);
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
        qreal& known = m_advances[ch];
        if (std::isnan(known))
            known = metrics.horizontalAdvance(QChar(ch));
        advance += known;
    }
    int& besides = m_besidesText[static_cast<NodeItem*>(node->qt)->HasIcon() ? 1 : 0];
    if (besides < 0) {
        QStyleOptionViewItem sample = option;
        initStyleOption(&sample, index);
        sample.text = QStringLiteral("x");
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const int width = style->sizeFromContents(QStyle::CT_ItemViewItem, &sample, QSize(), widget).width();
        besides = width - static_cast<int>(std::ceil(metrics.horizontalAdvance(QChar(u'x'))));
    }
    return besides + static_cast<int>(std::ceil(advance * 1.05)) + 2;
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* view = static_cast<const TreeWidget*>(parent());
    Node* node = NodeOf(view->ItemOf(index));
    const unsigned round = MeasuringRound(option);
    const int indent = node && m_widestActive ? IndentOf(node) : 0;
    if (node && node->measuredIn != round && m_widestActive) {
        const int bound = WidthBound(option, index, node);
        if (bound >= 0 && bound + indent <= m_widest)
            return QSize(bound, rowHeight);
    }
    if (!node || node->measuredIn != round) {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (rowHeight > 0)
            size.setHeight(rowHeight);
        if (!node)
            return size;
        node->measured = size;
        node->measuredIn = round;
    }
    if (m_widestActive)
        m_widest = std::max(m_widest, node->measured.width() + indent);
    return node->measured;
}

const RowDelegate::Places& RowDelegate::PlacesFor(const QStyleOptionViewItem& option) const
{
    Places& p = m_places;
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
    p.picture = picture.translated(-option.rect.topLeft());
    p.textLeft = text.left() - option.rect.left();
    p.textRightMargin = option.rect.right() - text.right();
    return p;
}

void RowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto* view = static_cast<const TreeWidget*>(parent());
    Node* node = NodeOf(view->ItemOf(index));
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    if (!node || opt.direction != Qt::LeftToRight || (opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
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
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect inner = textRect.adjusted(margin, 0, -margin, 0);
    if (!node->label || node->label->text.text() != opt.text || node->label->font != opt.font) {
        QStaticText text(opt.text);
        text.setTextFormat(Qt::PlainText);
        text.prepare(QTransform(), opt.font);
        node->label = _TREEITEM::Label{std::move(text), opt.font};
    }
    const QStaticText& label = node->label->text;
    const QSizeF size = label.size();
    if (size.width() <= inner.width()) {
        painter->drawStaticText(QPointF(inner.left(), inner.top() + (inner.height() - size.height()) / 2), label);
    } else {
        const QString elided = QFontMetrics(opt.font).elidedText(opt.text, opt.textElideMode, inner.width());
        painter->drawText(inner, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, elided);
    }
    if (opt.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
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
        if (m_free.empty())
            Grow();
        void* at = m_free.back();
        m_free.pop_back();
        return new (at) Node;
    }
    void Free(Node* node)
    {
        node->~Node();
        m_free.push_back(node);
    }
    // Once every node is freed, the next ones come in address order again.
    void Restart()
    {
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
        for (std::size_t i = kBlock; i-- > 0;)
            m_free.push_back(&block[i]);
    }
    void Grow()
    {
        m_blocks.emplace_back(new Slot[kBlock]);
        PushFree(m_blocks.back().get());
    }
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    std::vector<void*> m_free;
};

class TreeBackend : public WidgetBackend {
public:
    TreeBackend(CWnd* wnd, QWidget* parent) : WidgetBackend(wnd), m_tree(new TreeWidget(parent))
    {
        root.populated = true;
        // The user opens an item with the keyboard: its children get items.
        QObject::connect(m_tree, &QTreeWidget::itemExpanded, m_tree, [this](QTreeWidgetItem* item) {
            if (Node* node = NodeOf(item)) {
                node->expanded = true;
                Populate(node);
                if (m_tree->byKeyboard)
                    ExpandedByKeyboard(node, TVE_EXPAND);
            }
        });
        QObject::connect(m_tree, &QTreeWidget::itemCollapsed, m_tree, [this](QTreeWidgetItem* item) {
            if (Node* node = NodeOf(item)) {
                node->expanded = false;
                if (m_tree->byKeyboard)
                    ExpandedByKeyboard(node, TVE_COLLAPSE);
            }
        });
        QObject::connect(m_tree, &QTreeWidget::currentItemChanged, m_tree,
                         [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                             if (m_tree->byKeyboard)
                                 SelectedByKeyboard(NodeOf(current), NodeOf(previous));
                         });
    }
    // The user moved the selection with the arrow keys: the parent hears of
    // it as it does of a click.
    void SelectedByKeyboard(Node* current, Node* previous);
    // The user opened or closed an item with the keyboard: the parent hears
    // TVN_ITEMEXPANDED, as after a click on its button.
    void ExpandedByKeyboard(Node* node, UINT action);
    ~TreeBackend() override { FreeChildren(&root); }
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

    // One picture per image of the list, made once: items share it.
    QIcon IconFor(int image)
    {
        if (!images || image < 0 || image >= images->GetImageCount())
            return QIcon();
        CBitmap bmp;
        images->GetImage(image, bmp);
        const QImage* img = BitmapImage(bmp);
        if (!img)
            return QIcon();
        if (icons.size() <= static_cast<std::size_t>(image))
            icons.resize(static_cast<std::size_t>(image) + 1);
        // The list's image shares its pixels with the copy, so the key
        // tells whether the image was replaced since.
        Icon& icon = icons[static_cast<std::size_t>(image)];
        if (icon.key != img->cacheKey() || icon.icon.isNull())
            icon = {img->cacheKey(), QIcon(QPixmap::fromImage(*img))};
        return icon.icon;
    }
    void Decorate(Node* node)
    {
        node->measuredIn = 0;
        static_cast<NodeItem*>(node->qt)->SetIcon(IconFor(node->image));
    }
    void ApplyFont(Node* node) const
    {
        node->measuredIn = 0;
        QFont f = node->qt->font(0);
        f.setBold(node->bold > 0);
        node->qt->setFont(0, f);
    }
    // A node with children but no items for them yet still shows its button.
    static void ShowButton(Node* node)
    {
        if (node->qt)
            node->qt->setChildIndicatorPolicy(!node->populated && node->children > 0
                                                  ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    // The node's item, with `icon` as its picture.
    QTreeWidgetItem* MakeItem(Node* node, const QIcon& icon)
    {
        auto* item = new NodeItem(node, icon);
        node->qt = item;
        if (node->bold >= 0)
            ApplyFont(node);
        if (node == dropHilite)
            item->setBackground(0, DropBrush());
        if (node->children > 0)
            item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
        return item;
    }
    static QBrush DropBrush() { return ToQColor(GetSysColor(COLOR_HIGHLIGHT)).lighter(170); }
    // Gives the node's children their items (the node has its own, or is
    // the root), and so on down through the open ones. The items are made
    // whole before they join the tree, which hears of them in one insertion.
    void Populate(Node* node)
    {
        if (node->populated)
            return;
        node->populated = true;
        // The nodes mostly share a few pictures: each is looked up once.
        std::vector<std::pair<int, QIcon>> icons;
        QList<QTreeWidgetItem*> items;
        items.reserve(node->children);
        for (Node* c = node->first; c; c = c->next)
            items.append(MakeItemWithOpen(c, icons));
        {
            const QSignalBlocker block(m_tree);
            if (node == &root)
                m_tree->addTopLevelItems(items);
            else
                node->qt->addChildren(items);
            ShowButton(node);
        }
        ShowOpen(node);
    }
    // The node's item, its picture from `icons`, with the items of its
    // children when it is open (and so on down). The item is in no tree
    // yet: a child joins it one by one at no cost.
    QTreeWidgetItem* MakeItemWithOpen(Node* node, std::vector<std::pair<int, QIcon>>& icons)
    {
        auto known = std::find_if(icons.begin(), icons.end(), [node](const auto& icon) { return icon.first == node->image; });
        if (known == icons.end())
            known = icons.insert(icons.end(), {node->image, IconFor(node->image)});
        QTreeWidgetItem* item = MakeItem(node, known->second);
        if (node->expanded && !node->populated) {
            node->populated = true;
            for (Node* c = node->first; c; c = c->next)
                item->addChild(MakeItemWithOpen(c, icons));
            ShowButton(node);
        }
        return item;
    }
    // Opens the items of the open nodes under the node, now in the tree (an
    // item not in a tree keeps no state of its own). Each is reached by its
    // row: an item finds its own row by a search among its siblings.
    void ShowOpen(Node* node)
    {
        const QSignalBlocker block(m_tree);
        bool delayed = false;
        const QAbstractItemModel* model = m_tree->model();
        std::vector<std::pair<Node*, QModelIndex>> pending;
        pending.reserve(static_cast<std::size_t>(node->children) + 1);
        pending.emplace_back(node, node == &root ? QModelIndex() : m_tree->IndexOf(node->qt));
        while (!pending.empty()) {
            const auto [n, index] = pending.back();
            pending.pop_back();
            int row = 0;
            for (Node* c = n->first; c; c = c->next, ++row)
                if (c->expanded && c->qt) {
                    if (!delayed)
                        m_tree->DelayLayout();
                    delayed = true;
                    const QModelIndex child = model->index(row, 0, index);
                    m_tree->setExpanded(child, true);
                    pending.emplace_back(c, child);
                }
        }
    }
    // While drawing is off, an empty tree being filled makes no items: its
    // nodes get them, all at once, when drawing is back on.
    void RedrawChanged(bool on) override
    {
        held = !on;
        if (held && count == 0)
            root.populated = false;
        if (!held)
            Populate(&root);
    }
    // The node's item, made with those of its siblings and ancestors.
    QTreeWidgetItem* Materialize(Node* node)
    {
        if (!node || node == &root)
            return nullptr;
        if (!node->qt) {
            Materialize(node->parent);
            Populate(node->parent);
        }
        return node->qt;
    }
    void SetExpanded(Node* node, bool open)
    {
        node->expanded = open;
        if (!node->qt)
            return;
        if (open)
            Populate(node);
        node->qt->setExpanded(open);
    }
    void FreeChildren(Node* node)
    {
        std::vector<Node*> pending;
        for (Node* c = node->first; c; c = c->next)
            pending.push_back(c);
        while (!pending.empty()) {
            Node* n = pending.back();
            pending.pop_back();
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
        node->next = after ? after->next : parent->first;
        (node->next ? node->next->prev : parent->last) = node;
        (after ? after->next : parent->first) = node;
        ++parent->children;
    }
    // Sorts as the widget does (by text, case-sensitive, stable), so nodes
    // and items keep one order.
    static void SortNodes(Node* parent, bool deep)
    {
        std::vector<Node*> kids;
        kids.reserve(static_cast<std::size_t>(parent->children));
        for (Node* c = parent->first; c; c = c->next)
            kids.push_back(c);
        std::stable_sort(kids.begin(), kids.end(),
                         [](const Node* a, const Node* b) { return a->text < b->text; });
        Node* prev = nullptr;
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
    NodePool pool;
    Node root;
    UINT count = 0;
    bool held = false;
    struct Icon {
        qint64 key = 0;
        QIcon icon;
    };
    std::vector<Icon> icons;
    CImageList* images = nullptr;
    Node* dropHilite = nullptr;
    CEdit* labelEdit = nullptr;
    Node* editing = nullptr;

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
                    if (NodeOf(item)->children > 0)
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
            nm.itemNew.lParam = static_cast<LPARAM>(NodeOf(item)->data);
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

void FillItem(const Node* node, TVITEM& out)
{
    out.hItem = const_cast<Node*>(node);
    out.lParam = node ? static_cast<LPARAM>(node->data) : 0;
    out.iImage = node ? node->image : 0;
    out.iSelectedImage = node ? node->selectedImage : 0;
}

Node* SelectedNode(TreeBackend* b)
{
    const QList<QTreeWidgetItem*> sel = b->Tree()->selectedItems();
    return sel.isEmpty() ? nullptr : NodeOf(sel.front());
}

void TreeBackend::SelectedByKeyboard(Node* current, Node* previous)
{
    auto* tree = static_cast<CTreeCtrl*>(Wnd());
    NMTREEVIEW nm;
    nm.action = TVC_BYKEYBOARD;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(previous, nm.itemOld);
    FillItem(current, nm.itemNew);
    NotifyParent(tree, &nm.hdr, TVN_SELCHANGING);
    if (tree->m_hWnd)
        NotifyParent(tree, &nm.hdr, TVN_SELCHANGED);
}

void TreeBackend::ExpandedByKeyboard(Node* node, UINT action)
{
    NMTREEVIEW nm;
    nm.action = action;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(node, nm.itemNew);
    nm.itemNew.state = action == TVE_EXPAND ? TVIS_EXPANDED : 0;
    NotifyParent(static_cast<CTreeCtrl*>(Wnd()), &nm.hdr, TVN_ITEMEXPANDED);
}

// Selection by the user or by a call: asks the parent, then tells it.
bool ChangeSelection(CTreeCtrl* tree, TreeBackend* b, Node* node, UINT action)
{
    Node* old = NodeOf(b->Tree()->currentItem());
    if (old && !(old->qt && old->qt->isSelected()))
        old = nullptr;
    if (old == node)
        return true;
    NMTREEVIEW nm;
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(old, nm.itemOld);
    FillItem(node, nm.itemNew);
    if (NotifyParent(tree, &nm.hdr, TVN_SELCHANGING) != 0 || !tree->m_hWnd)
        return false;
    {
        QTreeWidgetItem* item = b->Materialize(node);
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
    if (!insert)
        return nullptr;
    const TVITEM& in = insert->item;
    return InsertNode(*insert, (in.mask & TVIF_TEXT) && in.pszText ? std::u16string(in.pszText) : std::u16string());
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, CString&& text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM param, HTREEITEM parent, HTREEITEM after)
{
    const TVINSERTSTRUCT ins = Insertion(mask & ~TVIF_TEXT, nullptr, image, selectedImage, state, stateMask, param,
                                         parent, after);
    return InsertNode(ins, (mask & TVIF_TEXT) ? std::move(text.str()) : std::u16string());
}

HTREEITEM CTreeCtrl::InsertNode(const TVINSERTSTRUCT& insert, std::u16string&& text)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return nullptr;
    Node* parent = Item(insert.hParent);
    if (!parent)
        parent = &b->root;
    const TVITEM& in = insert.item;
    Node* node = b->pool.Make();
    node->text = std::move(text);
    node->data = (in.mask & TVIF_PARAM) ? in.lParam : 0;
    node->image = (in.mask & TVIF_IMAGE) ? in.iImage : 0;
    node->selectedImage = (in.mask & TVIF_SELECTEDIMAGE) ? in.iSelectedImage : 0;
    if ((in.mask & TVIF_STATE) && (in.stateMask & TVIS_BOLD))
        node->bold = (in.state & TVIS_BOLD) != 0 ? 1 : 0;
    // Where it goes: after `after` (null: first), at `at` among its siblings.
    Node* after = parent->last;
    int at = parent->children;
    if (insert.hInsertAfter == TVI_FIRST) {
        after = nullptr;
        at = 0;
    } else if (insert.hInsertAfter == TVI_SORT) {
        after = nullptr;
        at = 0;
        for (Node* c = parent->first; c && NodeText(c).compare(NodeText(node), Qt::CaseInsensitive) <= 0;
             c = c->next) {
            after = c;
            ++at;
        }
    } else if (Node* sibling = Item(insert.hInsertAfter); sibling && sibling->parent == parent) {
        after = sibling;
        at = 1;
        for (Node* c = parent->first; c != sibling; c = c->next)
            ++at;
    }
    b->LinkAfter(node, parent, after);
    ++b->count;
    const bool open = (in.mask & TVIF_STATE) && (in.stateMask & TVIS_EXPANDED) && (in.state & TVIS_EXPANDED);
    const QSignalBlocker block(b->Tree());
    if (parent->populated) {
        QTreeWidgetItem* item = b->MakeItem(node, b->IconFor(node->image));
        if (parent == &b->root)
            b->Tree()->insertTopLevelItem(at, item);
        else
            parent->qt->insertChild(at, item);
    } else {
        TreeBackend::ShowButton(parent);
    }
    if (open)
        b->SetExpanded(node, true);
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
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    if (h == TVI_ROOT)
        return DeleteAllItems();
    Node* node = Item(h);
    if (!node)
        return FALSE;
    if (b->dropHilite && Within(b->dropHilite, node))
        b->dropHilite = nullptr;
    if (b->editing && Within(b->editing, node))
        b->editing = nullptr;
    Node* parent = node->parent;
    b->Unlink(node);
    {
        const QSignalBlocker block(b->Tree());
        delete node->qt;
    }
    TreeBackend::ShowButton(parent);
    b->FreeChildren(node);
    b->pool.Free(node);
    --b->count;
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    const QSignalBlocker block(b->Tree());
    b->dropHilite = nullptr;
    b->editing = nullptr;
    b->Tree()->clear();
    b->FreeChildren(&b->root);
    b->pool.Restart();
    b->root.populated = !b->held;
    return TRUE;
}

UINT CTreeCtrl::GetCount() const
{
    TreeBackend* b = BackendOf(this);
    return b ? b->count : 0;
}

CString CTreeCtrl::GetItemText(HTREEITEM h) const
{
    Node* node = Item(h);
    return node ? CString(node->text) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM h, const char16_t* text)
{
    Node* node = Item(h);
    if (!node)
        return FALSE;
    node->text = text ? text : u"";
    node->measuredIn = 0;
    if (node->qt)
        static_cast<NodeItem*>(node->qt)->TextChanged();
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
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    node->image = image;
    node->selectedImage = selectedImage;
    if (node->qt)
        b->Decorate(node);
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM h, UINT stateMask) const
{
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    if (!b || !node)
        return 0;
    UINT state = 0;
    if (node->qt && node->qt->isSelected())
        state |= TVIS_SELECTED;
    if (Expanded(node))
        state |= TVIS_EXPANDED;
    if (node->bold > 0)
        state |= TVIS_BOLD;
    if (b->dropHilite == node)
        state |= TVIS_DROPHILITED;
    return state & stateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM h, UINT state, UINT stateMask)
{
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    if (stateMask & TVIS_BOLD) {
        node->bold = (state & TVIS_BOLD) != 0 ? 1 : 0;
        if (node->qt)
            b->ApplyFont(node);
    }
    if (stateMask & TVIS_EXPANDED)
        b->SetExpanded(node, (state & TVIS_EXPANDED) != 0);
    if (stateMask & TVIS_SELECTED) {
        if (state & TVIS_SELECTED)
            b->Materialize(node)->setSelected(true);
        else if (node->qt)
            node->qt->setSelected(false);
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
        out->cChildren = node->children > 0 ? 1 : 0;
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
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    return b && node && node->parent != &b->root ? node->parent : nullptr;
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
    return b ? SelectedNode(b) : nullptr;
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    TreeBackend* b = BackendOf(this);
    return b ? b->dropHilite : nullptr;
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return nullptr;
    QTreeWidgetItem* item = b->Tree()->itemAt(1, 1);
    return item ? NodeOf(item) : b->root.first;
}

// A node without an item is hidden under a closed ancestor.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    return b && node && node->qt ? Handle(b->Tree()->itemBelow(node->qt)) : nullptr;
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM h) const
{
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    return b && node && node->qt ? Handle(b->Tree()->itemAbove(node->qt)) : nullptr;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM h) const
{
    Node* node = Item(h);
    return node && node->children > 0 ? TRUE : FALSE;
}

BOOL CTreeCtrl::Expand(HTREEITEM h, UINT code)
{
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    b->SetExpanded(node, code == TVE_EXPAND || (code == TVE_TOGGLE && !Expanded(node)));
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
    if (b->dropHilite && b->dropHilite->qt)
        b->dropHilite->qt->setBackground(0, QBrush());
    b->dropHilite = Item(h);
    if (b->dropHilite && b->dropHilite->qt)
        b->dropHilite->qt->setBackground(0, TreeBackend::DropBrush());
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    if (!b || !node)
        return FALSE;
    std::vector<Node*> ancestors;
    for (Node* p = node->parent; p && p != &b->root; p = p->parent)
        ancestors.push_back(p);
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        b->Materialize(*it);
        b->SetExpanded(*it, true);
    }
    b->Tree()->scrollToItem(b->Materialize(node));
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

CSize CTreeCtrl::GetContentSize() const
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return CSize(0, 0);
    TreeWidget* tree = b->Tree();
    tree->LayOut();
    // The rows end with the last one shown: the last item, or its last
    // child while it is open.
    QTreeWidgetItem* last = tree->topLevelItemCount() ? tree->topLevelItem(tree->topLevelItemCount() - 1) : nullptr;
    while (last && last->isExpanded() && last->childCount() > 0)
        last = last->child(last->childCount() - 1);
    const int frame = 2 * tree->frameWidth();
    const int rows = last ? tree->visualItemRect(last).bottom() + 1 + tree->verticalOffset() : 0;
    return CSize(tree->ContentWidth() + frame, rows + frame);
}

BOOL CTreeCtrl::SortChildren(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    if (!b)
        return FALSE;
    if (Node* node = Item(h)) {
        TreeBackend::SortNodes(node, false);
        if (node->qt && node->populated)
            node->qt->sortChildren(0, Qt::AscendingOrder);
    } else {
        TreeBackend::SortNodes(&b->root, true);
        b->Tree()->sortItems(0, Qt::AscendingOrder);
    }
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
    QTreeWidgetItem* item = b ? b->Materialize(Item(h)) : nullptr;
    if (!item || !rect)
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
    b->icons.clear();
    if (images) {
        const int height = images->GetImageSize().cy;
        b->Tree()->setIconSize(QSize(images->GetImageSize().cx, height));
        const int text = b->Tree()->fontMetrics().height() + 4;
        b->Tree()->rows->rowHeight = height > text ? height : 0;
        b->Tree()->doItemsLayout();
    }
    for (QTreeWidgetItemIterator it(b->Tree()); *it; ++it)
        b->Decorate(NodeOf(*it));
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
    Node* node = Item(h);
    if (!b || !node || b->labelEdit)
        return nullptr;
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    FillItem(node, info.item);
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
    TreeBackend* b = BackendOf(this);
    return b ? b->labelEdit : nullptr;
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    TreeBackend* b = BackendOf(this);
    if (!b || !b->labelEdit)
        return FALSE;
    CEdit* edit = b->labelEdit;
    Node* node = b->editing;
    b->labelEdit = nullptr;
    b->editing = nullptr;
    std::u16string typed = edit->GetWindowText().str();
    NMTVDISPINFO info;
    info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
    FillItem(node, info.item);
    info.item.pszText = cancel ? nullptr : typed.data();
    edit->DestroyWindow();
    if (NotifyParent(this, &info.hdr, TVN_ENDLABELEDIT) != 0 && !cancel && node)
        SetItemText(node, typed.c_str());
    SetFocus();
    return TRUE;
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    QTreeWidgetItem* item = b ? b->Materialize(Item(h)) : nullptr;
    if (!item)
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
    if (Node* node = Item(h))
        ChangeSelection(this, b, node, TVC_BYMOUSE);
}

void CTreeCtrl::DoubleClickItem(HTREEITEM h)
{
    NMHDR hdr;
    if (NotifyParent(this, &hdr, NM_DBLCLK) == 0 && m_hWnd && Item(h) && ItemHasChildren(h))
        ToggleByUser(h);
}

BOOL CTreeCtrl::ToggleByUser(HTREEITEM h)
{
    TreeBackend* b = BackendOf(this);
    Node* node = Item(h);
    if (!b || !node || node->children == 0)
        return FALSE;
    NMTREEVIEW nm;
    nm.action = Expanded(node) ? TVE_COLLAPSE : TVE_EXPAND;
    nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    FillItem(node, nm.itemNew);
    nm.itemNew.state = GetItemState(h, 0xFFFFFFFFu);
    if (NotifyParent(this, &nm.hdr, TVN_ITEMEXPANDING) != 0 || !m_hWnd)
        return FALSE;
    b->SetExpanded(node, nm.action == TVE_EXPAND);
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
