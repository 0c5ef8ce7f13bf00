#pragma once
// Input as a person gives it, for tests on the off-screen display: the
// toolkit's own mouse, key and wheel events handed to the top-level window,
// which finds the widget under the pointer or with the focus as it does for
// a real click or key. The event then takes the whole route (the layer's
// filters, PreTranslateMessage, the window's handlers, the widget), where a
// message sent to a handler proves only the handler.

#include "platform/window/Wnd.h"

#include <vector>

namespace InputEvents {

// A press and release of the left button at a point of the window's client
// area, or at its centre. False when the window has no shown top level.
bool ClickAt(CWnd& window, CPoint point);
bool Click(CWnd& window);
// A key (VK_TAB, VK_RETURN, VK_ESCAPE, VK_SPACE, the arrows, letters,
// digits) pressed and released in the window's top level, which gives it
// to its focused widget; Shift held when asked.
bool Key(CWnd& window, UINT virtualKey, bool shift = false);
// The same with the modifiers FCONTROL, FSHIFT and FALT held; a letter or
// digit carries its character, as the window system gives it with Alt.
bool KeyWith(CWnd& window, UINT virtualKey, BYTE modifiers);
// A turn of the wheel (120 a notch, positive away from the person) with
// the pointer at the window's centre.
bool Wheel(CWnd& window, int delta);
// The window whose widget the toolkit finds at a point of the window's
// client area (the window itself, a child, or another window over it).
CWnd* WindowAt(CWnd& window, CPoint point);

// The name a screen reader reads for the window (its accessible name).
CString AccessibleName(CWnd& window);

// While one exists, each command (WM_COMMAND) that reaches a dialog (or,
// made for frames, a frame window) is noted and kept from the window's
// handlers: a sweep presses every button or menu item and sees where its
// command arrives without running what it does (ending the dialog,
// opening another).
class CommandTap {
public:
    struct Arrival {
        CWnd* window;
        UINT id;
        UINT code;
    };
    explicit CommandTap(bool frames = false);
    ~CommandTap();
    CommandTap(const CommandTap&) = delete;
    CommandTap& operator=(const CommandTap&) = delete;
    std::vector<Arrival> arrivals;
};

} // namespace InputEvents
