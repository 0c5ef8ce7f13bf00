#pragma once
// The window layer's command user interface. The course document's command
// routing turns it into the CommandState its rules speak, so this header
// needs nothing of the window class; the functions live with the windows
// that carry the commands.

#include "platform/window/CommandState.h"

class CCmdTarget;
class CWnd;

// Idle-time update of one command's user interface (a tool-bar button, a
// menu item or a dialog control): the update handlers call Enable, SetCheck
// and SetText on it.
class CCmdUI : public CommandState {
public:
    void Enable(BOOL on = TRUE) override;
    void SetCheck(int check = 1) override;
    void SetText(const char16_t* text) override;
    // Runs the update handler of `target` for this command (following the
    // target's routing); with disableIfNoHandler, a command nobody handles
    // is disabled.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nIndex = 0;
    CWnd* m_pOther = nullptr;   // the control the command belongs to, if any
    BOOL m_bEnableChanged = FALSE;
};
