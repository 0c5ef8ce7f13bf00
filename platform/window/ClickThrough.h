#pragma once
// A left click given on to whatever lies at a point of a window now: a
// control that had grown over its neighbours shrinks back and lets the press
// it took reach the control beneath, as if that control had been clicked.
// The control there takes the focus when clicks give it focus, then gets a
// press and a release at the point.

#include "platform/window/Geometry.h"

class CWnd;

// `point` is in the client coordinates of `window`; nothing when no window
// of ours lies there.
void ClickThrough(CWnd* window, POINT point);
