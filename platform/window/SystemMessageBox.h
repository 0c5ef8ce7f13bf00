#pragma once
// The window system's own message box, for the one message that cannot wait
// for the program's windows: start-up failing before any of them exists.

#include "platform/core/CString.h"

// True when a box can be shown at all: a display is named (DISPLAY or
// WAYLAND_DISPLAY) and the window system is not the off-screen one
// (QT_QPA_PLATFORM=offscreen). Without one a box would wait for a click that
// can never come.
bool SystemMessageBoxAvailable();

// Shows the text under the caption with a warning icon and an OK button,
// owned by no window, and returns when it is closed.
void SystemWarningBox(const CString& text, const CString& caption);
