/*
 * Drives timers on a virtual clock that moves only when told to, so no test waits for real time.
 * The first tests take the scheduler by itself, the last two the Timer built on it.
 */
#include "core/Scheduler.h"
#include "core/VirtualScheduler.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kasomir;

TEST(VirtualScheduler, RunsTimersInTimeOrderOnlyWhenAdvanced)
{
    VirtualScheduler s;
    std::vector<int> fired;
    s.singleShot(300, [&] { fired.push_back(300); });
    s.singleShot(100, [&] { fired.push_back(100); });
    // Due at the same moment as the one before; 101 only marks it as the second, since equal times
    // run in the order they were set.
    s.singleShot(100, [&] { fired.push_back(101); });
    s.advance(99);
    EXPECT_TRUE(fired.empty());
    s.advance(1);
    EXPECT_EQ(fired, (std::vector<int>{100, 101}));
    s.advance(1000);
    EXPECT_EQ(fired, (std::vector<int>{100, 101, 300}));
    EXPECT_EQ(s.nowMs(), 1100);
}

TEST(VirtualScheduler, PeriodicTimerRepeatsUntilCancelledFromItsOwnHandler)
{
    VirtualScheduler s;
    std::vector<std::int64_t> at;
    // Declared before the handler, which captures it by reference to cancel its own timer. It is
    // assigned by the time the handler runs, as that happens only in advance.
    TimerId id = 0;
    id = s.periodic(3000, [&] {
        at.push_back(s.nowMs());
        if (at.size() == 4)
            s.cancel(id);
    });
    s.advance(60000);
    // During a handler the clock shows that timer's due time, not the 60000 that advance is
    // heading for.
    EXPECT_EQ(at, (std::vector<std::int64_t>{3000, 6000, 9000, 12000}));
    EXPECT_EQ(s.pendingTimers(), 0u);
}

TEST(VirtualScheduler, PauseMovesTheClockWithoutRunningTimers)
{
    VirtualScheduler s(QDateTime(QDate(2025, 3, 5), QTime(14, 7)));
    int fired = 0;
    s.singleShot(50, [&] { ++fired; });
    // Passes the due time 50, yet the overdue timer waits until runDue.
    s.pause(100);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(s.nowMs(), 100);
    EXPECT_EQ(s.currentDateTime(), QDateTime(QDate(2025, 3, 5), QTime(14, 7, 0, 100)));
    s.runDue();
    EXPECT_EQ(fired, 1);
}

TEST(Timer, EnablingAnEnabledTimerKeepsItsPeriod)
{
    VirtualScheduler s;
    Timer t(s, 3000);
    int ticks = 0;
    t.setHandler([&] { ++ticks; });
    t.setEnabled(true);
    s.advance(2000);
    // Starting a new period here would move the tick from 3000 to 5000. restart does begin anew:
    // from 3000 the next tick comes at 6000.
    t.setEnabled(true);
    s.advance(1000);
    EXPECT_EQ(ticks, 1);
    t.restart();
    s.advance(2999);
    EXPECT_EQ(ticks, 1);
    s.advance(1);
    EXPECT_EQ(ticks, 2);
}

TEST(Timer, SingleShotTimerIsDisabledAfterItFires)
{
    VirtualScheduler s;
    Timer t(s, 3000, false);
    int ticks = 0;
    t.setHandler([&] {
        ++ticks;
        // The timer is already disabled when its handler is called, not just after it returns.
        EXPECT_FALSE(t.enabled());
    });
    t.setEnabled(true);
    s.advance(10000);
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(t.enabled());
}
