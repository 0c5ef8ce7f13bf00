#include "platform/window/ToolkitInput.h"

#include "platform/window/WndImpl.h"

#include <QWidget>
#include <QWindow>

void CloseByWindowManager(CWnd& window)
{
    const CWnd* top = window.GetTopLevelParent();
    const WidgetBackend* backend = top->GetImpl() ? top->GetImpl()->backend.get() : nullptr;
    if (!backend || !backend->Widget())
        return;
    QWidget* widget = backend->Widget()->window();
    // A window the toolkit has not given a platform window yet (never
    // shown) has no close box to click.
    if (QWindow* handle = widget->windowHandle())
        handle->close();
}
