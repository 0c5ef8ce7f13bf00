#include "support/platform/InputEvents.h"
#include "platform/window/Dialog.h"
#include "platform/window/FrameWnd.h"
#include "platform/window/WndImpl.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <optional>

// The toolkit tells the events of the window system (spontaneous ones)
// from those a program sends: only the former travel on to a widget's
// parents when the widget leaves them, as a wheel turn does. Its own test
// library marks events as the window system's through a class of this
// name, which the event class lets do so.
class QSpontaneKeyEvent {
public:
    static void Mark(QEvent& event) { event.setSpontaneous(); }
};

namespace {

// Hands an event on as the window system would: sending would mark it as
// the program's again, so it goes to the application's dispatch directly.
void Deliver(QObject* receiver, QEvent& event)
{
    QSpontaneKeyEvent::Mark(event);
    QCoreApplication::instance()->notify(receiver, &event);
}

QWidget* WindowWidget(const CWnd& window)
{
    const CWnd::Impl* impl = window.GetImpl();
    return window.m_hWnd && impl && impl->backend ? impl->backend->Widget() : nullptr;
}

// The shown top-level widget and a point of the window in its coordinates.
struct Place {
    QWidget* top = nullptr;
    QWindow* handle = nullptr;
    QPoint at;
};

std::optional<Place> PlaceOf(CWnd& window, CPoint point)
{
    QWidget* widget = WindowWidget(window);
    if (!widget)
        return std::nullopt;
    Place p;
    p.top = widget->window();
    p.handle = p.top->windowHandle();
    if (!p.handle || !p.top->isVisible())
        return std::nullopt;
    p.at = widget->mapTo(p.top, QPoint(point.x, point.y));
    return p;
}

CPoint Centre(const CWnd& window)
{
    CRect r;
    window.GetClientRect(&r);
    return r.CenterPoint();
}

QString KeyText(int key, bool shift)
{
    if (key == Qt::Key_Return)
        return QStringLiteral("\r");
    if (key == Qt::Key_Space)
        return QStringLiteral(" ");
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) {
        const QChar c(key);
        return shift ? QString(c) : QString(c.toLower());
    }
    return QString();
}

} // namespace

namespace InputEvents {

bool ClickAt(CWnd& window, CPoint point)
{
    const std::optional<Place> p = PlaceOf(window, point);
    if (!p)
        return false;
    const QPointF at(p->at);
    const QPointF global(p->top->mapToGlobal(p->at));
    QMouseEvent press(QEvent::MouseButtonPress, at, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    Deliver(p->handle, press);
    // The press may have closed the window.
    const std::optional<Place> still = PlaceOf(window, point);
    QWindow* handle = still ? still->handle : p->handle;
    QMouseEvent release(QEvent::MouseButtonRelease, at, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    Deliver(handle, release);
    return true;
}

bool Click(CWnd& window) { return ClickAt(window, Centre(window)); }

bool KeyWith(CWnd& window, UINT virtualKey, BYTE modifiers)
{
    const std::optional<Place> p = PlaceOf(window, CPoint(0, 0));
    const int key = ToolkitKey(virtualKey);
    if (!p || !key)
        return false;
    const bool shift = (modifiers & FSHIFT) != 0;
    Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
    if (modifiers & FCONTROL)
        mods |= Qt::ControlModifier;
    if (modifiers & FALT)
        mods |= Qt::AltModifier;
    const int sent = key == Qt::Key_Tab && shift ? Qt::Key_Backtab : key;
    const QString text = (modifiers & FCONTROL) && key != Qt::Key_Return ? QString() : KeyText(key, shift);
    QKeyEvent down(QEvent::KeyPress, sent, mods, text);
    Deliver(p->handle, down);
    if (const std::optional<Place> still = PlaceOf(window, CPoint(0, 0))) {
        QKeyEvent up(QEvent::KeyRelease, sent, mods, text);
        Deliver(still->handle, up);
    }
    return true;
}

bool Key(CWnd& window, UINT virtualKey, bool shift) { return KeyWith(window, virtualKey, shift ? FSHIFT : 0); }

bool Wheel(CWnd& window, int delta)
{
    const std::optional<Place> p = PlaceOf(window, Centre(window));
    if (!p)
        return false;
    // The window system's wheel goes to the widget under the pointer, and
    // from there up to its parents while none takes it.
    QWidget* target = p->top->childAt(p->at);
    if (!target)
        target = p->top;
    const QPointF at(target->mapFrom(p->top, p->at));
    QWheelEvent wheel(at, p->top->mapToGlobal(QPointF(p->at)), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    Deliver(target, wheel);
    return true;
}

CString AccessibleName(CWnd& window)
{
    QWidget* widget = window.m_hWnd && window.GetImpl()->backend ? window.GetImpl()->backend->Widget() : nullptr;
    QAccessibleInterface* a = widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
    return a ? CString(a->text(QAccessible::Name).toStdU16String()) : CString();
}

CWnd* WindowAt(CWnd& window, CPoint point)
{
    const std::optional<Place> p = PlaceOf(window, point);
    if (!p)
        return nullptr;
    for (QWidget* w = p->top->childAt(p->at); w; w = w->parentWidget())
        if (CWnd* found = WindowOfWidget(w))
            return found;
    return WindowOfWidget(p->top);
}

CommandTap::CommandTap(bool frames)
{
    SetCommandTap([this, frames](CWnd* window, WPARAM wp, LPARAM) {
        if (frames ? !dynamic_cast<CFrameWnd*>(window) : !dynamic_cast<CDialog*>(window))
            return false;
        arrivals.push_back({window, LOWORD(static_cast<DWORD>(wp)), HIWORD(static_cast<DWORD>(wp))});
        return true;
    });
}

CommandTap::~CommandTap() { SetCommandTap(nullptr); }

} // namespace InputEvents
