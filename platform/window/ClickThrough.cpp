/*
 * Sends made-up left clicks to the widget under a point, and reports presses that land beside a
 * watched window. The two halves meet in Qt's event delivery: the press ClickThrough sends passes
 * the application-wide filter as well, so it can set off a watcher. The watchers live in one map
 * shared by the filter and the two watch functions.
 */
#include "platform/window/ClickThrough.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <map>
#include <vector>

void ClickThrough(CWnd* window, POINT point)
{
    QWidget* base = window && window->m_hWnd && window->GetImpl()->backend ? window->GetImpl()->backend->Widget() : nullptr;
    if (!base)
        return;
    const QPoint at(point.x, point.y);
    // QPointer turns null if a handler run by the focus change or the press deletes the widget;
    // the checks below rely on that.
    QPointer<QWidget> target = base->childAt(at);
    if (!target)
        target = base;
    // The toolkit moves the focus only for presses from the window system.
    for (QWidget* w = target; w; w = w == base ? nullptr : w->parentWidget()) {
        // The climb from the widget at the point ends with the base, so a parent outside the
        // window cannot take the focus.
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

namespace {

// The keys are plain pointers that the filter dereferences, so an entry must be gone before its
// window object is destroyed.
std::map<CWnd*, std::function<void()>>& Watchers()
{
    static std::map<CWnd*, std::function<void()>> watchers;
    return watchers;
}

QWidget* WidgetOfWindow(CWnd* window)
{
    return window && window->m_hWnd && window->GetImpl()->backend ? window->GetImpl()->backend->Widget() : nullptr;
}

class BackgroundPressFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress || Watchers().empty())
            return false;
        auto* target = qobject_cast<QWidget*>(obj);
        if (!target || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        CWnd* hit = WindowOfWidget(target);
        // The callbacks are copied out first, because erasing an entry during the loop would
        // invalidate its iterator.
        std::vector<std::function<void()>> due;
        for (const auto& [window, pressed] : Watchers()) {
            CWnd* parent = window->m_hWnd ? window->GetParent() : nullptr;
            if (!parent || !hit)
                continue;
            const bool background = hit == parent ||
                                    (hit->GetParent() == parent && hit->GetClassName().CompareNoCase(u"STATIC") == 0);
            if (background && WidgetOfWindow(parent))
                due.push_back(pressed);
        }
        // A callback may stop its own watch.
        for (const auto& pressed : due)
            pressed();
        return false;
    }
};

} // namespace

void WatchBackgroundPresses(CWnd* window, std::function<void()> pressed)
{
    // Installed once, at the first watch, so the application object must exist by then.
    static BackgroundPressFilter* filter = [] {
        auto* f = new BackgroundPressFilter;
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filter;
    // A second watch on the same window replaces its callback.
    Watchers()[window] = std::move(pressed);
}

void StopWatchingBackgroundPresses(CWnd* window) { Watchers().erase(window); }
