#pragma once
// The icon a top-level window shows in its title bar and task switcher.

#include "platform/window/Gdi.h"

class CWnd;

// Sets the icon of the window `window` belongs to; null clears it.
void SetWindowIcon(CWnd& window, HICON icon);
// The icon last set on that window; null when none.
HICON GetWindowIcon(const CWnd& window);
