#include "platform/window/BackgroundPresses.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <map>
#include <vector>

namespace {

std::map<CWnd*, std::function<void()>>& Watchers()
{
    static std::map<CWnd*, std::function<void()>> watchers;
    return watchers;
}

QWidget* WidgetOfWindow(CWnd* window)
{
    return window && window->m_hWnd && window->GetImpl()->backend ? window->GetImpl()->backend->Widget() : nullptr;
}

// What a dialog's controls stand on, beside the dialog itself: its labels
// and frames, and a tab strip at the bottom of the stacking that an editor
// lays its fields over (the page editor's), whose empty part is the
// background the author sees. A field's own form tabs lie above the rest
// and are no background.
bool IsBackground(const CWnd& sibling, const CWnd& parent)
{
    const CString& kind = sibling.GetClassName();
    if (kind.CompareNoCase(u"STATIC") == 0 || IsGroupFrame(&sibling))
        return true;
    const std::vector<CWnd*>& stacking = parent.GetImpl()->children;
    return kind.CompareNoCase(u"SysTabControl32") == 0 && !stacking.empty() && stacking.back() == &sibling;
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
        std::vector<std::function<void()>> due;
        for (const auto& [window, pressed] : Watchers()) {
            CWnd* parent = window->m_hWnd ? window->GetParent() : nullptr;
            if (!parent || !hit)
                continue;
            if ((hit == parent || (hit->GetParent() == parent && IsBackground(*hit, *parent))) && WidgetOfWindow(parent))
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
    static BackgroundPressFilter* filter = [] {
        auto* f = new BackgroundPressFilter;
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filter;
    Watchers()[window] = std::move(pressed);
}

void StopWatchingBackgroundPresses(CWnd* window) { Watchers().erase(window); }
