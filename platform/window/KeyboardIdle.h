#pragma once
// How long the keyboard has been still, on the clock window timers run on
// (a SimulatedClock while one lives). A box the program raises on its own,
// from a timer, waits while the author types: it would take the focus, and
// the next typed space would press its button unread and the words after
// it would go nowhere.

#include <cstdint>

// Milliseconds since the last key press anywhere in the program; a key
// pressed on another clock than the one timers run on now, or none at all,
// counts as long ago.
std::uint64_t KeyboardIdleMs();

// Starts noting key presses; the window layer calls it once the toolkit is
// up.
void WatchKeyPresses();
