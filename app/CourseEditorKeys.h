#pragma once
// The course's keys in the windows of its editors, which have no parent
// frame. After the editor's own keys, a key of the course window's
// accelerators runs its command through that course, whichever course is
// the active one: Ctrl+S saves it (its open editors storing first). The
// text keys (undo, select all, copy, paste, clear) stay with the field that
// has the focus. While an editor runs modally the rest of the program waits
// behind it, as the menus do, so only Save reaches the course from there;
// that holds for the title page a course shows while it is being opened,
// before its window is ready.

#include "platform/core/WinTypes.h"

class CWnd;

// The untaken-key handler (platform/window/UntakenKeys.h) of the program:
// whether the key was taken for the course of the editor `window`.
bool CourseKeyInEditor(CWnd& window, UINT virtualKey, bool modal);
