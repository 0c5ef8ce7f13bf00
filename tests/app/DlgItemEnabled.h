#pragma once
// Whether a dialog's control takes input, for tests that check which
// controls a choice turns on and off.

#include "platform/window/Wnd.h"

inline bool Enabled(CWnd& w, UINT id)
{
    return w.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE;
}
