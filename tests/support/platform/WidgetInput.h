#pragma once
// Clicks on the toolkit's own widgets (a file widget's list and buttons),
// which have no window of the layer, entering where the window system's
// would, as UserInput's clicks do. For tests that look behind the layer.

#include "platform/core/WinTypes.h"

class QWidget;

namespace UserInput {

// A left (or right) press and release at `point` of the widget.
void Click(QWidget* widget, POINT point, bool right = false);
// Two left clicks quick enough to make a double-click.
void DoubleClick(QWidget* widget, POINT point);

} // namespace UserInput
