#pragma once
// The clock window timers run on. Normally the window system's: a timer set
// with CWnd::SetTimer fires while the message loop runs. While a
// SimulatedClock object lives, timers set (or set again) run on it instead:
// nothing fires until the owner advances it, and then every timer that fell
// due fires in time order, as often as its period fits, with WM_TIMER sent
// to its window. Only one simulated clock exists at a time.

#include "platform/window/WindowMessages.h"

#include <cstdint>

class CWnd;

class SimulatedClock {
public:
    SimulatedClock();
    ~SimulatedClock();
    SimulatedClock(const SimulatedClock&) = delete;
    SimulatedClock& operator=(const SimulatedClock&) = delete;

    // Milliseconds since the clock was made.
    std::uint64_t Now() const;
    // Moves the clock on by `ms`, firing the timers that fall due meanwhile.
    // A handler may set or kill timers and destroy windows.
    void Advance(std::uint64_t ms);
    // Number of timers running on this clock.
    int TimerCount() const;
};

// The window layer's side: whether a simulated clock is running, and the
// timers of a window on it.
bool SimulatedClockActive();
// The running simulated clock's time; only while one is active.
std::uint64_t SimulatedClockNow();
// Which clock timers run on: 0 for the window system's, else a number no
// other simulated clock of the process had.
std::uint64_t SimulatedClockEpoch();
void SimulatedClockSet(CWnd* wnd, UINT_PTR id, UINT periodMs);
bool SimulatedClockKill(CWnd* wnd, UINT_PTR id);
void SimulatedClockForget(CWnd* wnd);
