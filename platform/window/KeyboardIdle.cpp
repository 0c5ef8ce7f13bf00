/*
 * Measures the time since the last key press, on the simulated clock when one is active and on the
 * steady clock otherwise. A filter on the application object stamps presses with the time and the
 * clock's epoch, and KeyboardIdleMs subtracts only if that epoch still holds.
 */
#include "platform/window/KeyboardIdle.h"

#include "platform/window/SimulatedClock.h"

#include <QApplication>
#include <QEvent>

#include <chrono>
#include <limits>

namespace {

struct LastPress {
    bool seen = false;
    std::uint64_t clock = 0;
    std::uint64_t at = 0;
};

LastPress g_lastPress;

std::uint64_t SteadyNowMs()
{
    using namespace std::chrono;
    return static_cast<std::uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint64_t TimerClockNow()
{
    return SimulatedClockActive() ? SimulatedClockNow() : SteadyNowMs();
}

// Every key press, whichever widget it goes to; it is never taken.
class KeyPressFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            g_lastPress = {true, SimulatedClockEpoch(), TimerClockNow()};
        return false;
    }
};

} // namespace

std::uint64_t KeyboardIdleMs()
{
    const std::uint64_t now = TimerClockNow();
    // The last test guards the unsigned subtraction: a press at 8 read at 5 would wrap round.
    if (!g_lastPress.seen || g_lastPress.clock != SimulatedClockEpoch() || g_lastPress.at > now)
        return std::numeric_limits<std::uint64_t>::max();
    return now - g_lastPress.at;
}

void WatchKeyPresses()
{
    // The static initialiser runs once, so repeated calls install a single filter.
    static KeyPressFilter* filter = [] {
        auto* f = new KeyPressFilter;
        qApp->installEventFilter(f);
        return f;
    }();
    (void)filter;
}
