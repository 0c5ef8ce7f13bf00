#include "platform/window/ClickThrough.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

void ClickThrough(CWnd* window, POINT point)
{
    QWidget* base = window && window->m_hWnd && window->GetImpl()->backend ? window->GetImpl()->backend->Widget() : nullptr;
    if (!base)
        return;
    const QPoint at(point.x, point.y);
    QPointer<QWidget> target = base->childAt(at);
    if (!target)
        target = base;
    // The toolkit moves the focus only for presses from the window system.
    for (QWidget* w = target; w; w = w == base ? nullptr : w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) {
            w->setFocus(Qt::MouseFocusReason);
            break;
        }
    }
    if (!target)
        return;
    const QPoint local = target->mapFrom(base, at);
    const QPoint global = target->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    if (!target)
        return;
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}
