#pragma once
// A left click given on to a window at a point: a control that had grown
// over its neighbours shrinks back and lets the press it took reach the
// control beneath, as if that control had been clicked. The part of the
// window at the point (the window itself, or a part of it such as a text
// box's viewport) takes the focus when clicks give it focus, then gets a
// press and a release there.

#include "platform/window/Geometry.h"

#include <functional>

class CWnd;

// `point` is in the client coordinates of `window`.
void ClickThrough(CWnd* window, POINT point);

// While watched, a left press on the background of `window`'s parent (the
// parent itself or one of its static texts, which take no clicks) calls
// `pressed` before the press goes on: a grown control shrinks back when the
// author clicks beside it. A window watches until it stops or is destroyed.
void WatchBackgroundPresses(CWnd* window, std::function<void()> pressed);
void StopWatchingBackgroundPresses(CWnd* window);
