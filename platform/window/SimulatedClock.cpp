/*
 * Keeps a table of window timers on a time that moves only in Advance, which sends WM_TIMER for
 * the ones that fall due. One global state, made and deleted by the SimulatedClock object, serves
 * its methods and the free functions alike. SimulatedClockSet and SimulatedClockNow need a living
 * clock; SimulatedClockKill and SimulatedClockForget do nothing without one. The table holds plain
 * window pointers, so a window's timers must be removed before it is gone.
 */
#include "platform/window/SimulatedClock.h"

#include "platform/window/Wnd.h"

#include <algorithm>
#include <vector>

namespace {

struct SimTimer {
    CWnd* wnd;
    UINT_PTR id;
    std::uint64_t period;
    std::uint64_t due;
    std::uint64_t order;   // setting order: ties fire in the order they were set
};

struct ClockState {
    std::uint64_t now = 0;
    std::uint64_t nextOrder = 0;
    std::vector<SimTimer> timers;
};

ClockState* g_clock = nullptr;
// Kept outside ClockState so that the count goes on from one clock to the next. The first clock
// gets 1, which leaves 0 to mean none.
std::uint64_t g_epoch = 0;

}  // namespace

SimulatedClock::SimulatedClock()
{
    g_clock = new ClockState;
    ++g_epoch;
}

SimulatedClock::~SimulatedClock()
{
    delete g_clock;
    g_clock = nullptr;
}

std::uint64_t SimulatedClock::Now() const
{
    return g_clock->now;
}

int SimulatedClock::TimerCount() const
{
    return static_cast<int>(g_clock->timers.size());
}

void SimulatedClock::Advance(std::uint64_t ms)
{
    const std::uint64_t end = g_clock->now + ms;
    // Searches afresh each round, since a handler may have changed the table. With periods of 30
    // and 50, an advance of 100 from 0 fires at 30, 50, 60, 90 and 100.
    for (;;) {
        auto next = std::min_element(g_clock->timers.begin(), g_clock->timers.end(),
                                     [](const SimTimer& a, const SimTimer& b) {
                                         return a.due != b.due ? a.due < b.due : a.order < b.order;
                                     });
        if (next == g_clock->timers.end() || next->due > end)
            break;
        // Time stands at the due moment while the handler runs, so a timer set there counts from
        // it and can still fire within this advance.
        g_clock->now = next->due;
        // Rearmed before the message goes out, so the handler can kill it. The new order number
        // puts it behind timers already waiting for the same moment.
        next->due += next->period;
        next->order = g_clock->nextOrder++;
        CWnd* wnd = next->wnd;
        const UINT_PTR id = next->id;
        // The handler may change the table; nothing of it is used afterwards.
        wnd->SendMessage(WM_TIMER, id);
    }
    g_clock->now = end;
}

bool SimulatedClockActive()
{
    return g_clock != nullptr;
}

std::uint64_t SimulatedClockNow()
{
    return g_clock->now;
}

std::uint64_t SimulatedClockEpoch()
{
    return g_clock ? g_epoch : 0;
}

void SimulatedClockSet(CWnd* wnd, UINT_PTR id, UINT periodMs)
{
    // Setting a timer again replaces it, so a window and id have one entry at most, with its
    // period started anew.
    SimulatedClockKill(wnd, id);
    // A zero period would fire forever within one advance; the window
    // system treats it as the shortest period, so does this clock.
    const std::uint64_t period = std::max<UINT>(periodMs, 1);
    g_clock->timers.push_back({wnd, id, period, g_clock->now + period, g_clock->nextOrder++});
}

bool SimulatedClockKill(CWnd* wnd, UINT_PTR id)
{
    if (!g_clock)
        return false;
    auto& timers = g_clock->timers;
    const auto it = std::find_if(timers.begin(), timers.end(),
                                 [&](const SimTimer& t) { return t.wnd == wnd && t.id == id; });
    if (it == timers.end())
        return false;
    timers.erase(it);
    return true;
}

void SimulatedClockForget(CWnd* wnd)
{
    if (!g_clock)
        return;
    std::erase_if(g_clock->timers, [wnd](const SimTimer& t) { return t.wnd == wnd; });
}
