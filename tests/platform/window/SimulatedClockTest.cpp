// Window timers on a clock the test moves: due timers fire in time order, as
// often as their period fits, and stop with KillTimer or the window.

#include "platform/window/SimulatedClock.h"
#include "platform/window/Wnd.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Fired = std::vector<std::pair<std::uint64_t, UINT_PTR>>;

class ClockedWnd : public CWnd {
public:
    ClockedWnd(const SimulatedClock& clock, Fired& log) : clock(clock), log(log) {}
    void OnTimer(UINT_PTR id)
    {
        log.emplace_back(clock.Now(), id);
        if (id == killOnFire)
            KillTimer(id);
    }
    UINT_PTR killOnFire = 0;

private:
    const SimulatedClock& clock;
    Fired& log;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClockedWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class SimulatedClockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(wnd.Create(u"TimerWnd", u"", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0)); }
    SimulatedClock clock;
    Fired log;
    ClockedWnd wnd{clock, log};
};

TEST_F(SimulatedClockTest, DueTimersFireInTimeOrderAsOftenAsThePeriodFits)
{
    wnd.SetTimer(1, 300);
    wnd.SetTimer(2, 200);
    clock.Advance(199);
    EXPECT_TRUE(log.empty());
    clock.Advance(401);
    EXPECT_EQ(log, (Fired{{200, 2}, {300, 1}, {400, 2}, {600, 1}, {600, 2}}));
    EXPECT_EQ(clock.Now(), 600u);
}

TEST_F(SimulatedClockTest, KilledTimersAndDestroyedWindowsStopFiring)
{
    wnd.SetTimer(1, 100);
    wnd.SetTimer(2, 100);
    wnd.killOnFire = 2;
    clock.Advance(250);
    EXPECT_EQ(log, (Fired{{100, 1}, {100, 2}, {200, 1}}));
    // Setting an id again restarts its period.
    clock.Advance(40);
    wnd.SetTimer(1, 100);
    clock.Advance(90);
    EXPECT_EQ(log.size(), 3u);
    wnd.DestroyWindow();
    EXPECT_EQ(clock.TimerCount(), 0);
    clock.Advance(1000);
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
