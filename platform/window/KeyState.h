#pragma once
// The keyboard as the input messages see it. GetKeyState tells whether Ctrl
// (VK_CONTROL), Shift (VK_SHIFT) or Alt (VK_MENU) was held at the key or
// mouse message being handled: the high bit is set when it was. The window
// system gives no state of the lock keys here, so VK_CAPITAL, VK_NUMLOCK and
// VK_SCROLL read as neither held nor toggled.

#include "platform/core/WinTypes.h"
#include "platform/core/WindowStyles.h"

#include <cstdint>

class CWnd;

std::int16_t GetKeyState(int virtualKey);

// A key pressed and let go on `window` as the keyboard would send it, with
// the modifiers FCONTROL, FSHIFT and FALT held: the windows from `window`
// up to its top level may take it first (accelerators, dialog keys), then
// `window` gets WM_KEYDOWN and WM_KEYUP. The modifiers are let go after.
void PressKey(CWnd* window, UINT virtualKey, BYTE modifiers = 0);
