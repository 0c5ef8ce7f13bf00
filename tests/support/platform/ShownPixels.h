#pragma once
// What the screen shows of a window: the pixels its top level last painted
// into its backing store, not a fresh rendering. A paint that was asked for
// and never carried out shows here as the old look.

#include "platform/window/Gdi.h"
#include "platform/window/Wnd.h"

namespace ShownPixels {

// The darkest colour shown in an area of the window's client area;
// CLR_INVALID when its top level is not shown.
COLORREF Darkest(CWnd& window, const CRect& area);

} // namespace ShownPixels
