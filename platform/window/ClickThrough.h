#pragma once
// A left click given on to a window at a point: a control that had grown
// over its neighbours shrinks back and lets the press it took reach the
// control beneath, as if that control had been clicked. The part of the
// window at the point (the window itself, or a part of it such as a text
// box's viewport) takes the focus when clicks give it focus, then gets a
// press and a release there.

#include "platform/window/Geometry.h"

class CWnd;

// `point` is in the client coordinates of `window`.
void ClickThrough(CWnd* window, POINT point);
