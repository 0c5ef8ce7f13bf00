#pragma once
// A key going down that no window on its way took (the focused window, its
// parents, the owners of a modeless window: PreTranslateMessage each) is
// offered last to the program, with the top-level window where its way
// ended and whether that window runs modally. The program gives the keys of
// its editors' windows, which have no parent frame, to the course they
// edit. The handler returns true when it took the key; then the focused
// widget never sees it.

#include "platform/core/WinTypes.h"

#include <functional>

class CWnd;

using UntakenKeyHandler = std::function<bool(CWnd& topLevel, UINT virtualKey, bool modal)>;

// Installs the handler; an empty one takes nothing.
void SetUntakenKeyHandler(UntakenKeyHandler handler);
