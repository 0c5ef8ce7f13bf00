#pragma once
// A text control of a dialog that shows all of a text however long: a word
// wider than a line (a path, a file name) is cut over several lines, and
// when the lines need more height than the control has, the control grows
// and the controls under it and the dialog make room.

#include "platform/window/Gdi.h"

#include <initializer_list>

class CString;
class CWnd;

// The control's rectangle in the dialog's client coordinates.
CRect RectInDialog(CWnd& dialog, CWnd& control);

// Shows `text` in `control` of `dialog`. The controls `below` it move down
// by what the control grows; the dialog grows by as much and moves up by
// half of it, to stay centred.
void ShowGrowingText(CWnd& dialog, CWnd& control, const CString& text, std::initializer_list<CWnd*> below);
