/*
 * Connects a window's widget to a COleDropTarget. Register puts a DropFilter on the widget; the
 * filter turns the toolkit's drag events into OnDragEnter, OnDragOver, OnDragLeave and OnDrop, and
 * writes the target's answer back into the event. The dragged data is copied into the filter on
 * entering and passed to the target by pointer until the drag leaves or drops. Revoke undoes the
 * registration and also runs from the destructor. The Simulate functions send the same events by
 * hand, in the order enter, move, then leave or drop.
 */
#include "platform/window/OleDropTarget.h"
#include "platform/window/OleDataObjectImpl.h"
#include "platform/window/Wnd.h"
#include "platform/window/WndImpl.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

namespace {

// The widget's property naming the target it drops into.
constexpr const char* kTargetProperty = "lxrDropTarget";

// Null for a missing or not yet created window, which lets Register and the Simulate functions
// refuse both with one test.
QWidget* WidgetOf(const CWnd* wnd)
{
    if (!wnd || !wnd->m_hWnd)
        return nullptr;
    CWnd::Impl* impl = wnd->GetImpl();
    return impl && impl->backend ? impl->backend->Widget() : nullptr;
}

DWORD KeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    DWORD state = 0;
    if (buttons & Qt::LeftButton)
        state |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        state |= MK_RBUTTON;
    if (modifiers & Qt::ShiftModifier)
        state |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        state |= MK_CONTROL;
    return state;
}

Qt::MouseButtons ButtonsOf(DWORD keyState)
{
    Qt::MouseButtons buttons;
    if (keyState & MK_LBUTTON)
        buttons |= Qt::LeftButton;
    if (keyState & MK_RBUTTON)
        buttons |= Qt::RightButton;
    return buttons;
}

Qt::KeyboardModifiers ModifiersOf(DWORD keyState)
{
    Qt::KeyboardModifiers modifiers;
    if (keyState & MK_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (keyState & MK_CONTROL)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// One action has to be chosen when several bits are set, and move goes before copy, copy before
// link: DROPEFFECT_COPY | DROPEFFECT_MOVE, which is 3, gives MoveAction.
Qt::DropAction ActionOf(DROPEFFECT effect)
{
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    if (effect & DROPEFFECT_COPY)
        return Qt::CopyAction;
    if (effect & DROPEFFECT_LINK)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

DROPEFFECT EffectOf(Qt::DropAction action)
{
    switch (action) {
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}

} // namespace

// Turns the widget's drag events into the target's calls. Installed after
// the window's own filter, so it sees them first.
class DropFilter : public QObject {
public:
    explicit DropFilter(COleDropTarget* target) : m_target(target) {}
    bool eventFilter(QObject* obj, QEvent* event) override;

private:
    // Not owned: the target owns this filter through its Impl and so outlives it.
    COleDropTarget* m_target;
    COleDataObject m_data;   // what is being dragged, for the drag's duration
};

struct COleDropTarget::Impl {
    CWnd* wnd = nullptr;
    // Becomes null by itself when the widget is destroyed; GetWindow and Revoke depend on that to
    // avoid touching a dead widget.
    QPointer<QWidget> widget;
    std::unique_ptr<DropFilter> filter;
};

bool DropFilter::eventFilter(QObject* obj, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return false;
    CWnd* wnd = m_target->GetWindow();
    if (!wnd || obj != WidgetOf(wnd))
        return false;
    // Handled before the cast below, because a leave event is not a QDropEvent and carries neither
    // position nor data.
    if (type == QEvent::DragLeave) {
        m_data.Clear();
        m_target->OnDragLeave(wnd);
        event->accept();
        return true;
    }
    auto* de = static_cast<QDropEvent*>(event);
    // Moves reuse the copy made here, so the offer is not copied again for each mouse movement.
    if (type == QEvent::DragEnter && de->mimeData())
        SetDataObjectMime(m_data, *de->mimeData());
    const QPoint pos = de->position().toPoint();
    const CPoint point(pos.x(), pos.y());
    const DWORD keys = KeyState(de->buttons(), de->modifiers());
    if (type == QEvent::DragEnter) {
        const DROPEFFECT effect = m_target->OnDragEnter(wnd, &m_data, keys, point);
        // Accepted whatever the effect, so that every move is asked again.
        if (effect != DROPEFFECT_NONE)
            de->setDropAction(ActionOf(effect));
        de->accept();
        return true;
    }
    // Asked for a move and for a drop alike, so the effect handed to OnDrop belongs to the drop's
    // own point and keys, not to the last move.
    const DROPEFFECT effect = m_target->OnDragOver(wnd, &m_data, keys, point);
    if (type == QEvent::DragMove) {
        if (effect == DROPEFFECT_NONE) {
            de->ignore();
        } else {
            de->setDropAction(ActionOf(effect));
            de->accept();
        }
        return true;
    }
    // A drop: the data as it arrives, the effect asked at the drop point.
    if (de->mimeData())
        SetDataObjectMime(m_data, *de->mimeData());
    const bool taken = effect != DROPEFFECT_NONE && m_target->OnDrop(wnd, &m_data, effect, point);
    // A drop at a point that gives no effect ends the drag without OnDrop, so the target hears a
    // leave instead and can remove its drag feedback. If OnDrop is called and declines, no leave
    // follows.
    if (effect == DROPEFFECT_NONE)
        m_target->OnDragLeave(wnd);
    m_data.Clear();
    if (taken) {
        de->setDropAction(ActionOf(effect));
        de->accept();
    } else {
        de->ignore();
    }
    return true;
}

COleDropTarget::COleDropTarget() : m_impl(std::make_unique<Impl>()) {}

COleDropTarget::~COleDropTarget() { Revoke(); }

BOOL COleDropTarget::Register(CWnd* wnd)
{
    QWidget* widget = WidgetOf(wnd);
    // Refuses a window without a widget, a target that is still registered and a widget that
    // carries another target's mark. A target must be revoked before it is registered again, even
    // if its old widget is gone.
    if (!widget || m_impl->wnd || widget->property(kTargetProperty).isValid())
        return FALSE;
    m_impl->wnd = wnd;
    m_impl->widget = widget;
    m_impl->filter = std::make_unique<DropFilter>(this);
    widget->setProperty(kTargetProperty, QVariant::fromValue(reinterpret_cast<quintptr>(this)));
    widget->installEventFilter(m_impl->filter.get());
    // The toolkit sends drag events only to widgets that accept drops; the filter alone would see
    // none.
    widget->setAcceptDrops(true);
    return TRUE;
}

void COleDropTarget::Revoke()
{
    // The filter comes off the widget before it is destroyed, and the invalid variant removes the
    // mark so another target can register. A second call finds no widget and changes nothing.
    if (QWidget* widget = m_impl->widget.data()) {
        widget->removeEventFilter(m_impl->filter.get());
        widget->setProperty(kTargetProperty, QVariant());
    }
    m_impl->filter.reset();
    m_impl->widget.clear();
    m_impl->wnd = nullptr;
}

CWnd* COleDropTarget::GetWindow() const
{
    // The window's widget going away ends the registration.
    return m_impl->widget ? m_impl->wnd : nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, CPoint point)
{
    // Goes through the virtual call, so a target that overrides only OnDragOver also answers the
    // enter.
    return OnDragOver(wnd, data, keyState, point);
}

DROPEFFECT COleDropTarget::OnDragOver(CWnd*, COleDataObject*, DWORD, CPoint) { return DROPEFFECT_NONE; }

void COleDropTarget::OnDragLeave(CWnd*) {}

BOOL COleDropTarget::OnDrop(CWnd*, COleDataObject*, DROPEFFECT, CPoint) { return FALSE; }

namespace {

constexpr Qt::DropActions kOffered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

// Enters the widget and moves to the point; the move's answer.
DROPEFFECT EnterAndMove(QWidget* widget, const QMimeData* mime, CPoint point, DWORD keyState)
{
    const QPoint pos(point.x, point.y);
    QDragEnterEvent enter(pos, kOffered, mime, ButtonsOf(keyState), ModifiersOf(keyState));
    // Events start out accepted; ignoring them first means that an accepted event was accepted by
    // a handler.
    enter.ignore();
    QCoreApplication::sendEvent(widget, &enter);
    if (!enter.isAccepted())
        return DROPEFFECT_NONE;
    QDragMoveEvent move(pos, kOffered, mime, ButtonsOf(keyState), ModifiersOf(keyState));
    move.ignore();
    QCoreApplication::sendEvent(widget, &move);
    // The target's effect comes back by way of the event: DROPEFFECT_COPY is set as CopyAction by
    // the filter and read here as DROPEFFECT_COPY again.
    return move.isAccepted() ? EffectOf(move.dropAction()) : DROPEFFECT_NONE;
}

} // namespace

DROPEFFECT SimulateDragOver(CWnd* wnd, const COleDataObject& data, CPoint point, DWORD keyState)
{
    QWidget* widget = WidgetOf(wnd);
    if (!widget)
        return DROPEFFECT_NONE;
    // The events only point to this copy, so it has to live until the last one is sent.
    const std::unique_ptr<QMimeData> mime(DataObjectMimeCopy(data));
    const DROPEFFECT effect = EnterAndMove(widget, mime.get(), point, keyState);
    // Sent whatever the answer was, so the filter drops its copy of the data and the target is not
    // left in mid-drag.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(widget, &leave);
    return effect;
}

BOOL SimulateDrop(CWnd* wnd, const COleDataObject& data, CPoint point, DWORD keyState)
{
    QWidget* widget = WidgetOf(wnd);
    if (!widget)
        return FALSE;
    const std::unique_ptr<QMimeData> mime(DataObjectMimeCopy(data));
    if (EnterAndMove(widget, mime.get(), point, keyState) == DROPEFFECT_NONE) {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(widget, &leave);
        return FALSE;
    }
    // With the default OnDragEnter, a completed drop asks OnDragOver three times: for the enter,
    // the move and the drop itself.
    QDropEvent drop(QPointF(point.x, point.y), kOffered, mime.get(), ButtonsOf(keyState), ModifiersOf(keyState));
    drop.ignore();
    QCoreApplication::sendEvent(widget, &drop);
    return drop.isAccepted() ? TRUE : FALSE;
}
