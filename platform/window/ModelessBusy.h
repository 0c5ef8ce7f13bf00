#pragma once
// Long work that holds the one thread and pumps the application's messages
// through a modeless window (a progress window) would otherwise let the
// person use every other window meanwhile. While a ModelessBusy is active
// the other top-level windows take no input, as under a modal run.
//
// Begin disables every enabled top-level window except the busy one (which
// may still be unmade: then all of them); End enables again exactly the
// windows Begin disabled that still exist. A window disabled before Begin
// stays disabled, and one made after Begin is left alone. Begin while
// active ends the earlier span first; the destructor ends it.

#include "platform/window/Wnd.h"

#include <memory>
#include <vector>

// The application's open top-level windows (those without a parent), in no
// particular order.
std::vector<CWnd*> TopLevelWindows();

class ModelessBusy {
public:
    ModelessBusy();
    ~ModelessBusy();
    ModelessBusy(const ModelessBusy&) = delete;
    ModelessBusy& operator=(const ModelessBusy&) = delete;

    void Begin(const CWnd* busyWindow);
    void End();
    bool Active() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};
