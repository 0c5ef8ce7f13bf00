/*
 * Keeps the application's other top-level windows disabled from Begin to End. Begin takes the
 * candidates from TopLevelWindows, disables those still enabled and keeps their widgets in State;
 * End walks that list and enables what is left of it. The destructor calls End, so a span cannot
 * outlast its object.
 */
#include "platform/window/ModelessBusy.h"
#include "platform/window/WndImpl.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

std::vector<CWnd*> TopLevelWindows()
{
    std::vector<CWnd*> windows;
    if (!QApplication::instance())
        return windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        CWnd* wnd = WindowOfWidget(widget);
        if (wnd && wnd->m_hWnd && !wnd->GetParent())
            windows.push_back(wnd);
    }
    return windows;
}

struct ModelessBusy::State {
    bool active = false;
    // By widget: a window destroyed meanwhile loses its widget, and one made
    // again in the same object gets a new one, which Begin never disabled.
    std::vector<QPointer<QWidget>> disabled;
};

ModelessBusy::ModelessBusy() : m_state(std::make_unique<State>()) {}

ModelessBusy::~ModelessBusy() { End(); }

void ModelessBusy::Begin(const CWnd* busyWindow)
{
    End();
    m_state->active = true;
    for (CWnd* wnd : TopLevelWindows()) {
        if (wnd == busyWindow || !wnd->IsWindowEnabled())
            continue;
        wnd->EnableWindow(FALSE);
        m_state->disabled.emplace_back(wnd->GetImpl()->backend->Widget());
    }
}

void ModelessBusy::End()
{
    if (!m_state->active)
        return;
    m_state->active = false;
    // The list is taken out and the flag dropped before a window is enabled, so a Begin or End
    // reached from inside EnableWindow meets a finished span, not a half-walked list.
    const std::vector<QPointer<QWidget>> disabled = std::move(m_state->disabled);
    m_state->disabled.clear();
    for (const QPointer<QWidget>& widget : disabled)
        if (widget)
            if (CWnd* wnd = WindowOfWidget(widget))
                wnd->EnableWindow(TRUE);
}

bool ModelessBusy::Active() const { return m_state->active; }
