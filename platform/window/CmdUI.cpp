/*
 * Passes a command's new state on to its control, if it has one, after asking the target for that
 * state.
 */
#include "platform/window/CmdUI.h"
#include "platform/window/Wnd.h"

void CCmdUI::Enable(BOOL on)
{
    if (m_pOther)
        m_pOther->EnableWindow(on);
    // Set even without a control, so that DoUpdate knows a handler has already decided.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    if (m_pOther)
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}

void CCmdUI::SetText(const char16_t* text)
{
    if (m_pOther)
        m_pOther->SetWindowText(text);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    if (!target)
        return FALSE;
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this);
    // Without an update handler a command is available when something handles it.
    if (!handled && disableIfNoHandler && !m_bEnableChanged)
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, nullptr, true));
    // Tells whether an update handler was found, not whether the command is enabled.
    return handled;
}
