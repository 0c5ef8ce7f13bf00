#include "platform/window/ControlAccessible.h"

#include "platform/core/Resources.h"
#include "platform/window/QtText.h"
#include "platform/window/TabCtrl.h"
#include "platform/window/ToolBar.h"
#include "platform/window/ToolTipCtrl.h"
#include "platform/window/WndImpl.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QVariant>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace {

bool Is(const CWnd* w, const char16_t* className) { return w->GetClassName().CompareNoCase(className) == 0; }

// The dialogs' own frames draw themselves and are frames all the same.
DWORD AccessibleButtonType(const CWnd* w)
{
    const DWORD type = ButtonTypeOfStyle(w->GetStyle());
    return IsGroupFrameType(type) ? BS_GROUPBOX : type;
}

bool IsGroupBox(const CWnd* w) { return Is(w, u"BUTTON") && AccessibleButtonType(w) == BS_GROUPBOX; }

bool IsCheckable(const CWnd* w)
{
    if (!Is(w, u"BUTTON"))
        return false;
    switch (AccessibleButtonType(w)) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return true;
    default: return false;
    }
}

// Statics that show text, not a picture, a frame or a filled rectangle.
bool IsTextStatic(const CWnd* w)
{
    if (!Is(w, u"STATIC"))
        return false;
    switch (w->GetStyle() & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return true;
    default: return false;
    }
}

// A caption as it is read: without the "&" that marks the access key, a
// doubled one kept as one.
CString ReadCaption(const CString& caption)
{
    CString read;
    for (int i = 0; i < caption.GetLength(); ++i) {
        if (caption[i] != u'&') {
            read += caption[i];
            continue;
        }
        if (i + 1 < caption.GetLength() && caption[i + 1] == u'&')
            read += caption[++i];
    }
    return read;
}

CString CaptionOf(const CWnd* w)
{
    const CString text = w->GetWindowText();
    return Is(w, u"STATIC") && (w->GetStyle() & SS_NOPREFIX) ? text : ReadCaption(text);
}

// How far a label stands from its control, at most.
constexpr int kLabelReach = 48;

// The gap between a label and the control it stands for: before it on its
// row, or above it, overlapping it across; none when it stands elsewhere or
// further than a label does.
std::optional<int> LabelGap(const CRect& label, const CRect& field)
{
    constexpr int slack = 2;
    std::optional<int> gap;
    if (label.right <= field.left + slack && label.top < field.bottom && label.bottom > field.top)
        gap = field.left - label.right;
    else if (label.bottom <= field.top + slack && label.left < field.right && label.right > field.left)
        gap = field.top - label.bottom;
    if (gap && *gap > kLabelReach)
        return std::nullopt;
    return gap;
}

QAccessible::Role RoleOf(const CWnd* w)
{
    if (Is(w, u"BUTTON")) {
        switch (AccessibleButtonType(w)) {
        case BS_GROUPBOX: return QAccessible::Grouping;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return QAccessible::RadioButton;
        default: return IsCheckable(w) ? QAccessible::CheckBox : QAccessible::PushButton;
        }
    }
    if (Is(w, u"STATIC")) {
        if (IsTextStatic(w))
            return QAccessible::StaticText;
        const DWORD type = w->GetStyle() & SS_TYPEMASK;
        if (type == SS_ETCHEDHORZ || type == SS_ETCHEDVERT)
            return QAccessible::Separator;
        return type == SS_ICON || type == SS_BITMAP || type == SS_ENHMETAFILE || type == SS_OWNERDRAW
                   ? QAccessible::Graphic
                   : QAccessible::Border;
    }
    if (Is(w, u"ToolbarWindow32"))
        return QAccessible::ToolBar;
    if (Is(w, u"SysTabControl32"))
        return QAccessible::PageTabList;
    if (Is(w, u"msctls_progress32"))
        return QAccessible::ProgressBar;
    if (Is(w, u"msctls_updown32"))
        return QAccessible::SpinBox;
    const bool child = (w->GetStyle() & WS_CHILD) != 0;
    if (Is(w, DIALOG_CLASS))
        return child ? QAccessible::Pane : QAccessible::Dialog;
    return child ? QAccessible::Client : QAccessible::Window;
}

// A tool-bar button or a tab of a strip: an item the control draws itself,
// described live from the control.
class ItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(QWidget* control, int index) : m_control(control), m_index(index) {}

    bool isValid() const override { return Control() && m_index < Count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_control ? m_control->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_control); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !isValid())
            return QString();
        if (CToolBar* bar = Bar()) {
            if (Separator())
                return QString();
            CRect r;
            bar->GetItemRect(m_index, &r);
            // Read as its tip, which names the command; without one, the tip
            // part of the command's prompt.
            CString name = ToolTipTextOf(bar, r.CenterPoint());
            if (name.IsEmpty()) {
                const CString prompt = LoadResString(bar->GetItemID(m_index));
                name = prompt.Mid(prompt.ReverseFind(u'\n') + 1);
            }
            return ToQString(name);
        }
        char16_t caption[256] = {};
        TCITEM item;
        item.mask = TCIF_TEXT;
        item.pszText = caption;
        item.cchTextMax = static_cast<int>(std::size(caption));
        Tabs()->GetItem(m_index, &item);
        return ToQString(ReadCaption(CString(caption)));
    }

    QAccessible::Role role() const override
    {
        if (Bar())
            return Separator() ? QAccessible::Separator : QAccessible::PushButton;
        return QAccessible::PageTab;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const CWnd* control = Control();
        s.disabled = !control->IsWindowEnabled();
        s.invisible = !control->IsWindowVisible();
        if (CToolBar* bar = Bar()) {
            const UINT style = bar->GetButtonStyle(m_index);
            s.disabled = s.disabled || (style & TBBS_DISABLED) != 0;
            s.invisible = s.invisible || (style & TBBS_HIDDEN) != 0;
            s.checkable = (style & TBBS_CHECKBOX) != 0;
            s.checked = (style & TBBS_CHECKED) != 0;
            s.pressed = (style & TBBS_PRESSED) != 0;
        } else {
            s.selectable = true;
            s.selected = Tabs()->GetCurSel() == m_index;
        }
        return s;
    }

    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        CRect r;
        if (CToolBar* bar = Bar())
            bar->GetItemRect(m_index, &r);
        else
            Tabs()->GetItemRect(m_index, &r);
        return QRect(m_control->mapToGlobal(QPoint(r.left, r.top)), QSize(r.Width(), r.Height()));
    }

    QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(QAccessible::Relation) const override { return {}; }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || (Bar() && Separator()))
            return {};
        return {pressAction()};
    }

    void doAction(const QString& name) override
    {
        if (!actionNames().contains(name) || state().disabled)
            return;
        if (CToolBar* bar = Bar())
            bar->ClickButton(bar->GetItemID(m_index));
        else
            Tabs()->ClickTab(m_index);
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    CWnd* Control() const { return m_control ? WindowOfWidget(m_control) : nullptr; }
    CToolBar* Bar() const { return dynamic_cast<CToolBar*>(Control()); }
    CTabCtrl* Tabs() const { return dynamic_cast<CTabCtrl*>(Control()); }
    bool Separator() const { return (Bar()->GetButtonStyle(m_index) & TBBS_SEPARATOR) != 0; }
    int Count() const
    {
        if (CToolBar* bar = Bar())
            return bar->GetCount();
        if (CTabCtrl* tabs = Tabs())
            return tabs->GetItemCount();
        return 0;
    }

    QPointer<QWidget> m_control;
    int m_index;
};

// A window the layer draws itself, read as the system's control of its
// class and style.
class ControlAccessible : public QAccessibleWidget {
public:
    explicit ControlAccessible(QWidget* widget) : QAccessibleWidget(widget) {}
    ~ControlAccessible() override
    {
        for (const QAccessible::Id id : m_items)
            if (QAccessible::accessibleInterface(id))
                QAccessible::deleteAccessibleInterface(id);
    }
    ControlAccessible(const ControlAccessible&) = delete;
    ControlAccessible& operator=(const ControlAccessible&) = delete;

    QAccessible::Role role() const override
    {
        const CWnd* w = Wnd();
        return w ? RoleOf(w) : QAccessible::Client;
    }

    QString text(QAccessible::Text t) const override
    {
        CWnd* w = Wnd();
        const bool asked = t == QAccessible::Name || t == QAccessible::Description;
        if (!w || !asked || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        if (t == QAccessible::Description)
            return ToQString(Tip(w));
        if (!(w->GetStyle() & WS_CHILD))
            return ToQString(w->GetWindowText());
        // A picture button says what it does in its tip, else its label does.
        if (Is(w, u"BUTTON") && w->GetWindowText().IsEmpty() && !IsGroupBox(w)) {
            const CString tip = Tip(w);
            return ToQString(tip.IsEmpty() ? LabelBefore(w) : tip);
        }
        if (Is(w, u"BUTTON") || IsTextStatic(w))
            return ToQString(CaptionOf(w));
        return ToQString(LabelBefore(w));
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        CWnd* w = Wnd();
        if (!w)
            return s;
        s.disabled = s.disabled || !w->IsWindowEnabled();
        if (IsCheckable(w)) {
            const LRESULT check = w->SendMessage(BM_GETCHECK);
            s.checkable = true;
            s.checked = check == BST_CHECKED;
            s.checkStateMixed = check == BST_INDETERMINATE;
        }
        if (Is(w, u"BUTTON") && AccessibleButtonType(w) == BS_DEFPUSHBUTTON)
            s.defaultButton = true;
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (const CWnd* w = Wnd(); w && Is(w, u"BUTTON") && !IsGroupBox(w))
            names.prepend(IsCheckable(w) ? toggleAction() : pressAction());
        return names;
    }

    void doAction(const QString& name) override
    {
        CWnd* w = Wnd();
        if (w && (name == pressAction() || name == toggleAction()) && Is(w, u"BUTTON") && !IsGroupBox(w)) {
            if (w->IsWindowEnabled())
                w->SendMessage(BM_CLICK);
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    // The items the control draws come first, then its child windows.
    int childCount() const override { return ItemCount() + QAccessibleWidget::childCount(); }

    QAccessibleInterface* child(int index) const override
    {
        const int items = ItemCount();
        if (index < 0)
            return nullptr;
        return index < items ? Item(index) : QAccessibleWidget::child(index - items);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int items = ItemCount();
        for (int i = 0; i < items && i < static_cast<int>(m_items.size()); ++i)
            if (QAccessible::accessibleInterface(m_items[static_cast<std::size_t>(i)]) == child)
                return i;
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? index : items + index;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (QAccessibleInterface* window = QAccessibleWidget::childAt(x, y))
            return window;
        for (int i = 0; i < ItemCount(); ++i)
            if (QAccessibleInterface* item = Item(i); item->rect().contains(x, y))
                return item;
        return nullptr;
    }

private:
    CWnd* Wnd() const { return isValid() ? WindowOfWidget(widget()) : nullptr; }

    static CString Tip(CWnd* w)
    {
        CRect r;
        w->GetClientRect(&r);
        return ToolTipTextOf(w, r.CenterPoint());
    }

    int ItemCount() const
    {
        CWnd* w = Wnd();
        if (auto* bar = dynamic_cast<CToolBar*>(w))
            return bar->GetCount();
        if (auto* tabs = dynamic_cast<CTabCtrl*>(w))
            return tabs->GetItemCount();
        return 0;
    }

    // Made when first asked for; the toolkit's registry keeps them by id.
    QAccessibleInterface* Item(int index) const
    {
        while (static_cast<int>(m_items.size()) <= index)
            m_items.push_back(QAccessible::registerAccessibleInterface(
                new ItemAccessible(widget(), static_cast<int>(m_items.size()))));
        return QAccessible::accessibleInterface(m_items[static_cast<std::size_t>(index)]);
    }

    mutable std::vector<QAccessible::Id> m_items;
};

// The classes whose widgets the layer draws; the others are the toolkit's
// own (fields, lists, trees, scroll bars) and keep its description.
bool DrawnByTheLayer(const CString& className)
{
    static const char16_t* const toolkits[] = {u"EDIT",          u"COMBOBOX",      u"LISTBOX",
                                               u"COMBOLBOX",     u"SCROLLBAR",     u"SysTreeView32",
                                               u"SysListView32", u"RICHEDIT",      u"RichEdit20W",
                                               u"tooltips_class32"};
    return std::none_of(std::begin(toolkits), std::end(toolkits),
                        [&className](const char16_t* c) { return className.CompareNoCase(c) == 0; });
}

constexpr const char* kNamedByLabel = "namedByLabel";
constexpr const char* kRenamePending = "renamePending";
constexpr const char* kLabelledField = "labelledField";

// Names a toolkit field after its label now, unless the program named it.
void NameAfterLabel(QWidget* widget)
{
    if (!widget->accessibleName().isEmpty() && !widget->property(kNamedByLabel).toBool())
        return;
    if (const CWnd* field = WindowOfWidget(widget)) {
        widget->setAccessibleName(ToQString(LabelBefore(field)));
        widget->setProperty(kNamedByLabel, true);
    }
}

// Once the turn's layout is done (the labels move in the same pass as
// their fields, maybe after them), and once however often it is asked.
void NameLater(QWidget* widget, const std::function<void()>& name)
{
    if (widget->property(kRenamePending).toBool())
        return;
    widget->setProperty(kRenamePending, true);
    QTimer::singleShot(0, widget, [widget, name] {
        widget->setProperty(kRenamePending, false);
        name();
    });
}

// Names the toolkit's fields after their labels as they show, move and
// take the focus (a screen reader reads the name then).
class FieldNamer : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::FocusIn)
            return false;
        auto* widget = static_cast<QWidget*>(object);
        if (type != QEvent::Move)
            NameAfterLabel(widget);
        if (type != QEvent::FocusIn)
            NameLater(widget, [widget] { NameAfterLabel(widget); });
        return false;
    }
};

// A label shown, hidden or moved may now name another field, or none: the
// fields beside it are named again.
class LabelWatcher : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Hide || type == QEvent::Move)
            if (const CWnd* label = WindowOfWidget(static_cast<QWidget*>(object)))
                LabelChanged(label);
        return false;
    }
};

} // namespace

CString LabelBefore(const CWnd* control)
{
    const CWnd* parent = (control->GetStyle() & WS_CHILD) ? control->GetParent() : nullptr;
    if (!parent)
        return CString();
    CRect field;
    control->GetWindowRect(&field);
    const auto rectOf = [](const CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        return r;
    };
    // In the template's order: the static text just before the control,
    // past pictures and frames, when it stands where a label does; a group
    // box around it names it too.
    const std::vector<CWnd*>& siblings = parent->Children();
    auto it = std::find(siblings.begin(), siblings.end(), control);
    while (it != siblings.begin()) {
        const CWnd* before = *--it;
        if (IsTextStatic(before) && before->IsWindowVisible() && LabelGap(rectOf(before), field))
            return CaptionOf(before);
        CRect around;
        if (IsGroupBox(before) && around.IntersectRect(rectOf(before), field) && around == field)
            return CaptionOf(before);
        if (!Is(before, u"STATIC"))
            break;
    }
    // Controls laid out at run time are often made after all their labels:
    // then the nearest static text that stands where a label does.
    const CWnd* nearest = nullptr;
    int nearestGap = kLabelReach + 1;
    for (const CWnd* sibling : siblings) {
        if (!IsTextStatic(sibling) || !sibling->IsWindowVisible())
            continue;
        const std::optional<int> gap = LabelGap(rectOf(sibling), field);
        if (gap && *gap < nearestGap) {
            nearest = sibling;
            nearestGap = *gap;
        }
    }
    return nearest ? CaptionOf(nearest) : CString();
}

void DescribeWidget(QWidget* widget, const CString& className)
{
    // Registered before anyone asks: the toolkit would otherwise describe
    // the widget as a plain one of its own, an unnamed filler.
    if (DrawnByTheLayer(className)) {
        QAccessible::registerAccessibleInterface(new ControlAccessible(widget));
        if (className.CompareNoCase(u"STATIC") == 0) {
            static LabelWatcher* watcher = new LabelWatcher;
            widget->installEventFilter(watcher);
        }
        return;
    }
    // The toolkit's fields read their name when asked, without asking us:
    // each is named after its label whenever it shows, moves or takes the
    // focus, and whenever a label beside it changes.
    static FieldNamer* namer = new FieldNamer;
    widget->setProperty(kLabelledField, true);
    widget->installEventFilter(namer);
}

void LabelChanged(const CWnd* label)
{
    const CWnd* parent = label && (label->GetStyle() & WS_CHILD) ? label->GetParent() : nullptr;
    QWidget* area = parent && parent->m_hWnd && parent->GetImpl()->backend ? parent->GetImpl()->backend->Widget() : nullptr;
    if (!area || !IsTextStatic(label))
        return;
    NameLater(area, [area] {
        const CWnd* owner = WindowOfWidget(area);
        if (!owner)
            return;
        for (const CWnd* child : owner->Children()) {
            QWidget* widget = child->m_hWnd && child->GetImpl()->backend ? child->GetImpl()->backend->Widget() : nullptr;
            if (widget && widget->property(kLabelledField).toBool())
                NameAfterLabel(widget);
        }
    });
}
