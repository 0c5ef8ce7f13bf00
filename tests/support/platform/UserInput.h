#pragma once
// Input as a person gives it, for tests on the off-screen window system:
// every event enters the toolkit where the window system's would, so the
// toolkit itself finds the widget under the mouse, moves the focus, tells a
// double-click by its timing and offers a key to the shortcuts and an open
// menu first. A click first makes its window the active one, as a window
// manager does. Points are in the client coordinates of the window named.

#include "platform/core/CString.h"
#include "platform/core/WinTypes.h"
#include "platform/window/Geometry.h"

#include <functional>
#include <initializer_list>
#include <vector>

class CComboBox;
class CWnd;

namespace UserInput {

// A left (or right) press and release at `point` of `window`. Clicks come
// far enough apart in time never to make a double-click.
void Click(CWnd* window, POINT point, bool right = false);
// The same at the middle of the window.
void ClickMiddle(CWnd* window, bool right = false);
// The middle of a control of `dialog` clicked as a person who sees it
// does: a text field grown over it keeps every click aimed at it, so the
// person first clicks beside the fields, on the dialog's background, which
// shrinks the grown field.
void ClickShown(CWnd& dialog, CWnd& control);
// The shown control `id` inside `window` at any depth (a property sheet's
// page, a tool bar), or null.
CWnd* ShownControl(CWnd& window, UINT id);
// The entry `index` of a drop-down list chosen as a person does: the list
// opened (OpenList), arrows from the entry it marks to the entry, Return.
void Pick(CComboBox& list, int index);
// Two left clicks quick enough to make a double-click.
void DoubleClick(CWnd* window, POINT point);
// A press at `from`, the mouse moved to `to` in steps, the release there.
void Drag(CWnd* window, POINT from, POINT to);
// A key pressed and let go in the active window (its focused widget, or the
// menu that is open), with the modifiers FCONTROL, FSHIFT and FALT held; a
// letter or digit with Alt carries its character, as on the desktop.
void Key(UINT virtualKey, BYTE modifiers = 0);
// The characters of `text` typed one by one into the active window; a line
// break is typed as Return.
void Type(const CString& text);
// Clicks through the menu bar of `window`'s top-level window: the menu
// captioned path[0], then the item captioned path[1] in it (and so on for
// submenus). Captions are compared without their access-key '&'. Whether
// every caption was found.
bool ChooseMenu(CWnd* window, std::initializer_list<const char16_t*> path);
// The caption of the menu that is open (with its access-key '&'), empty
// while none is.
CString OpenMenu();
// The close box of a top-level window's title bar.
void CloseBox(CWnd* window);
// The close box of the modal window that is up, the toolkit's own dialog
// (a colour or font chooser) too.
void CloseModalBox();
// A click on a top-level window's title bar: the window manager makes the
// window the active one, and the control that had its keyboard has it again.
void TitleBar(CWnd* window);
// The window system's own file or folder dialog that is up (a live run of
// the modal script): clicks the first file its list shows (the first
// folder when it shows no file) once the list has read its folder.
// The name clicked, or empty when the list showed none in time.
CString ClickFirstFileDialogEntry();
// Whether the entry its list shows selected is named `name`.
bool FileDialogSelected(const CString& name);
// Double-clicks the entry its list shows as `name` once the list has read
// it; whether it showed one in time.
bool DoubleClickFileDialogEntry(const CString& name);
// A click on the push button captioned `caption` (compared without '&') of
// the modal window that is up; whether it has one shown.
bool ClickButton(const char16_t* caption);
// The top-level window the window system holds active (the one the person
// works in), or null.
CWnd* ActiveWindow();
// The layer's top-level windows that are shown.
std::vector<CWnd*> ShownWindows();
// The top-level windows made active while it lives, in order (a window
// that goes, or none of the layer's, is left out): a window that came in
// front of the one the person works in shows here, though a later
// activation hides it from ActiveWindow.
class ActivationTrail {
public:
    ActivationTrail();
    ~ActivationTrail();
    ActivationTrail(const ActivationTrail&) = delete;
    ActivationTrail& operator=(const ActivationTrail&) = delete;
    bool Holds(const CWnd* window) const;

private:
    struct Watch;
    Watch* m_watch;
};
// Delivers pending events until `done` holds, at most `timeoutMs`
// milliseconds of waiting; whether it held.
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 5000);

} // namespace UserInput
