#include "platform/window/WaitCursor.h"
#include "platform/window/WndImpl.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

int g_waits = 0;
// Waits begun before the innermost pause: they do not show.
int g_paused = 0;
bool g_shown = false;

// Shows or lifts the cursor to match the counts: one override of the
// toolkit's cursor however deep the waits nest.
void Sync()
{
    const bool wanted = g_waits > g_paused;
    if (wanted == g_shown)
        return;
    EnsureToolkit();
    if (wanted)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
    g_shown = wanted;
}

} // namespace

CWaitCursor::CWaitCursor()
{
    ++g_waits;
    Sync();
}

CWaitCursor::~CWaitCursor()
{
    --g_waits;
    Sync();
}

void CWaitCursor::Restore() { Sync(); }

bool WaitCursorShown()
{
    const QCursor* cursor = QGuiApplication::instance() ? QGuiApplication::overrideCursor() : nullptr;
    return cursor && cursor->shape() == Qt::WaitCursor;
}

WaitCursorPause::WaitCursorPause() : m_outer(g_paused)
{
    g_paused = g_waits;
    Sync();
}

WaitCursorPause::~WaitCursorPause()
{
    g_paused = m_outer;
    Sync();
}
