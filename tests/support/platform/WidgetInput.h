#pragma once
// Clicks on the toolkit's own widgets (a file widget's list and buttons),
// which have no window of the layer, entering where the window system's
// would, as UserInput's clicks do. For tests that look behind the layer.

#include "platform/core/WinTypes.h"

class QComboBox;
class QWidget;

namespace UserInput {

// A left (or right) press and release at `point` of the widget.
void Click(QWidget* widget, POINT point, bool right = false);
// Two left clicks quick enough to make a double-click.
void DoubleClick(QWidget* widget, POINT point);
// The list of a drop-down box opened by a click on its arrow. A release
// that comes late after the press (a busy machine) takes the entry under
// the mouse and closes the list, as the toolkit does for a slow click: the
// person then opens it with Alt+Down, never arrows through it closed,
// which would choose every entry on the way. Whether the list shows.
bool OpenList(QComboBox* box);

} // namespace UserInput
