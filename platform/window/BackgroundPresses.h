#pragma once
// Presses beside a control that grew over its dialog: the control hears of
// them and shrinks back, while the press goes on where it was aimed.

#include <functional>

class CWnd;

// While watched, a left press on the background of `window`'s parent (the
// parent itself, one of its static texts or frames, which take no clicks,
// or the empty part of a tab strip the controls lie on) calls
// `pressed` before the press goes on: a grown control shrinks back when the
// author clicks beside it. A window watches until it stops or is destroyed.
void WatchBackgroundPresses(CWnd* window, std::function<void()> pressed);
void StopWatchingBackgroundPresses(CWnd* window);
