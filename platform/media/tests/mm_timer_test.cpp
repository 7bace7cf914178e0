/*
 * Tests the multimedia timer on the test clock and on the monotonic clock. Record is the callback
 * for every timer; it reaches the fixture's TimerLog through g_log, which SetUp points at the log
 * and TearDown clears, and it stores the timer's user value as a one-letter name with the time it
 * fired. Take hands over what has fired since the last call.
 */
#include "platform/media/mm_timer.h"
#include "platform/testing/patience.h"
#include "platform/win/core/test_clock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>

namespace {

struct Fired {
    char name;
    DWORD time;
    bool operator==(const Fired&) const = default;
};

struct TimerLog {
    std::mutex mutex;
    std::vector<Fired> fired;
    std::vector<std::thread::id> threads;
    // When Record runs for this timer id it kills the timer from inside its own callback.
    UINT killInside = 0; // a timer that kills itself when it fires

    std::vector<Fired> Take()
    {
        std::lock_guard lock(mutex);
        return std::exchange(fired, {});
    }
};

TimerLog* g_log = nullptr;

void Record(UINT id, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR)
{
    std::lock_guard lock(g_log->mutex);
    g_log->fired.push_back({static_cast<char>(user), timeGetTime()});
    g_log->threads.push_back(std::this_thread::get_id());
    if (id == g_log->killInside) {
        EXPECT_EQ(timeKillEvent(id), TIMERR_NOERROR);
    }
}

class MultimediaTimer : public ::testing::Test {
  protected:
    void SetUp() override { g_log = &log; }
    void TearDown() override { g_log = nullptr; }
    TimerLog log;
};

// B is due every 100 ms from 1000 and C at 1250, A at 1300; the clock steps to 1149, 1199, 1249,
// 1299, 1349 and 1399, and each timer fires at the first step at or past its due time, so B's 1100
// fires at 1149 and its 1400 not yet.
TEST_F(MultimediaTimer, FiresOnTheTestClockInDueOrder)
{
    TestClock clock(1000);
    EXPECT_EQ(timeGetTime(), 1000u);
    UINT once = timeSetEvent(300, 1, Record, 'A', TIME_ONESHOT);
    UINT every = timeSetEvent(100, 1, Record, 'B', TIME_PERIODIC);
    ASSERT_NE(timeSetEvent(250, 1, Record, 'C', TIME_ONESHOT), 0u);
    ASSERT_NE(once, 0u);
    ASSERT_NE(every, 0u);

    clock.Advance(99);
    EXPECT_EQ(log.Take(), std::vector<Fired>{});
    for (int step = 0; step < 6; ++step)
        clock.Advance(50); // 1099 .. 1399
    // At 1300 the one-shot timer, scheduled first, goes before the periodic one.
    EXPECT_EQ(log.Take(),
              (std::vector<Fired>{{'B', 1149}, {'B', 1249}, {'C', 1299}, {'A', 1349}, {'B', 1349}}));
    // B's due times 1400, 1500, 1600 and 1700 are all passed by 1700, so it fires four times, each
    // reading 1700.
    clock.Advance(301); // a late periodic timer fires once for every period missed
    EXPECT_EQ(log.Take(), (std::vector<Fired>{{'B', 1700}, {'B', 1700}, {'B', 1700}, {'B', 1700}}));

    EXPECT_EQ(timeKillEvent(every), TIMERR_NOERROR);
    EXPECT_EQ(timeKillEvent(every), TIMERR_NOCANDO);
    EXPECT_EQ(timeKillEvent(once), TIMERR_NOCANDO); // a fired one-shot timer is gone
    clock.Advance(500);
    EXPECT_EQ(log.Take(), std::vector<Fired>{});
    // Every callback ran on one thread, and that thread is not the test's.
    for (auto& t : log.threads)
        EXPECT_EQ(t, log.threads[0]);
    EXPECT_NE(log.threads[0], std::this_thread::get_id());
}

TEST_F(MultimediaTimer, CallbackMayKillItsOwnTimer)
{
    TestClock clock;
    // The timer kills itself the first time it fires, at 100, so the nine periods missed by the
    // single advance are not caught up.
    log.killInside = timeSetEvent(10, 0, Record, 'K', TIME_PERIODIC);
    clock.Advance(100);
    EXPECT_EQ(log.Take(), (std::vector<Fired>{{'K', 100}}));
}

TEST_F(MultimediaTimer, RefusesWhatItCannotTime)
{
    struct Case {
        UINT delay;
        MMTIMERPROC proc;
        UINT flags;
    } cases[] = {
        {0, Record, TIME_ONESHOT},
        {kTimerMaxDelayMs + 1, Record, TIME_ONESHOT},
        {10, nullptr, TIME_PERIODIC},
        {10, Record, 0x0010 /* signal an event */},
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeSetEvent(c.delay, 1, c.proc, 0, c.flags), 0u) << c.delay;
    EXPECT_EQ(timeKillEvent(0), TIMERR_NOCANDO);
}

TEST_F(MultimediaTimer, RunsOnTheMonotonicClockWithoutATestClock)
{
    DWORD start = timeGetTime();
    timeSetEvent(20, 1, Record, 'R', TIME_ONESHOT);
    std::vector<Fired> fired;
    // Polls until the timer has fired; Eventually bounds the wait.
    testing_support::Eventually([&] { return !(fired = log.Take()).empty(); });
    ASSERT_EQ(fired.size(), 1u);
    // Unsigned subtraction of the two readings gives the elapsed milliseconds, which must be at
    // least the 20 ms delay.
    EXPECT_GE(fired[0].time - start, 20u);
}

} // namespace
