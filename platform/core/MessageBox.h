#pragma once
// The one entry point of every message box of the program, with the standard
// type flags and result codes. The application installs the handler that
// shows the box; without one the text goes to stderr and the box answers
// with its default button.

#include "platform/core/CString.h"

#include <functional>

// Button sets (bits 0 to 3).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;

// Icons (bits 4 to 7).
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;

// Default button (bits 8 to 11).
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;

// Results.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows the text; returns the result of the button pressed.
int AfxMessageBox(const CString& text, UINT type = MB_OK, UINT helpId = 0);
// The text is the resource module's string of that id.
int AfxMessageBox(UINT textId, UINT type = MB_OK, UINT helpId = 0);

// Shows one box and returns its result: the text, the MB_ flags, the help id.
using MessageBoxHandler = std::function<int(const CString& text, UINT type, UINT helpId)>;

// The box shown while no handler is installed: the text on stderr, the
// default button's result.
int StandardErrorMessageBox(const CString& text, UINT type, UINT helpId);

// Installs the handler that shows every box from now on (an empty one brings
// back the stderr fallback); returns the handler it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The result of the default button of a box of that type: the first, second
// or third button of its set as MB_DEFBUTTON asks, the first when the set has
// fewer buttons.
int DefaultMessageBoxResult(UINT type);
