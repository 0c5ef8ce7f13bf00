#pragma once
// Input that reaches a window the way the window system delivers it, for
// tests that prove a route a person takes rather than the handler at its
// end.

class CWnd;

// Clicks the close box of the window's top-level window as the window
// manager does: the toolkit's platform window is asked to close and the
// close event travels to the window from there.
void CloseByWindowManager(CWnd& window);
