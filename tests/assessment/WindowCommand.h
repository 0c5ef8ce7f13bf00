#pragma once
// A command sent to a window as its button or menu item sends it.

#include "platform/window/Wnd.h"

inline void Command(CWnd& window, UINT id)
{
    window.SendMessage(WM_COMMAND, id, 0);
}
