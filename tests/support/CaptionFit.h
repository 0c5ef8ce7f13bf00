#pragma once
// Whether the captions of a dialog's labels, check boxes, radio buttons,
// push buttons and group boxes show whole at the dialog's font: measured
// against the control, as the window layer draws it. A label tall enough
// for more lines may wrap its words; the others keep one line.

#include "platform/core/CString.h"

#include <functional>
#include <string>
#include <vector>

class CWnd;

// The texts a control shows: by default the caption it has now; a test
// may give more (the string a dialog's class gives the control, a caption
// it switches to).
using ShownTexts = std::function<std::vector<CString>(CWnd& control)>;
std::vector<CString> CurrentCaption(CWnd& control);

// One line per cut caption: where it is, what it says, what room it has.
// Hidden controls are measured only when `hiddenToo` (a template's
// controls, some of which the program shows later).
std::vector<std::string> CutCaptions(CWnd& dialog, const ShownTexts& texts = CurrentCaption, bool hiddenToo = false);
