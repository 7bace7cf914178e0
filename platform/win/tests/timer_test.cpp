/*
 * Tests window timers driven by the test clock: WM_TIMER messages queued in due order, missed
 * periods collapsing into one message, posted messages retrieved ahead of timers, KillTimer and
 * DestroyWindow stopping timers, thread timers that call their procedure, timers refused for other
 * threads' windows, and a blocked loop woken by a clock advance. Each case runs on the fixture's
 * fresh window system with logged windows. Timer messages appear only as the clock advances and
 * are taken with PeekMessage through DueTimers, or with RunLoop. When timers fall due together,
 * the older timer comes first.
 */
#include "platform/os/errors.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/tests/win_fixture.h"

#include <thread>

using namespace win_tests;

namespace {

using Timers = WinTest;

// The timer ids of the WM_TIMER messages waiting now, in retrieval order.
std::vector<WPARAM> DueTimers()
{
    // Every waiting message is removed here, so any message other than WM_TIMER also fails the
    // test.
    std::vector<WPARAM> ids;
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        EXPECT_EQ(m.message, WM_TIMER);
        ids.push_back(m.wParam);
    }
    return ids;
}

TEST_F(Timers, FireOnTheTestClockInDueOrder)
{
    // The clock starts at 1000, so "+250" in the comments below means a clock reading of 1250.
    TestClock clock(1000);
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    EXPECT_EQ(SetTimer(hwnd, 1, 300, nullptr), 1u);
    EXPECT_EQ(SetTimer(hwnd, 2, 100, nullptr), 2u);
    EXPECT_EQ(SetTimer(hwnd, 3, 200, nullptr), 3u);
    EXPECT_EQ(SetTimer(hwnd, 4, 200, nullptr), 4u); // due with 3: the older timer goes first

    EXPECT_EQ(DueTimers(), std::vector<WPARAM>{});
    // At +99 no timer is due yet; the earliest falls due at +100.
    clock.Advance(99);
    EXPECT_EQ(DueTimers(), std::vector<WPARAM>{});
    clock.Advance(151); // +250: timer 2 (due +100) and timers 3, 4 (due +200)
    EXPECT_EQ(DueTimers(), (std::vector<WPARAM>{2, 3, 4}));
    clock.Advance(50); // +300: timer 1; the others next fall due at +350 and +450
    EXPECT_EQ(DueTimers(), (std::vector<WPARAM>{1}));
    // At +350 only timer 2 is due again, because its period counts from +250 when it fired; timers
    // 3 and 4 wait until +450.
    clock.Advance(50);
    EXPECT_EQ(DueTimers(), (std::vector<WPARAM>{2}));
}

TEST_F(Timers, MissedPeriodsAreNotMadeUp)
{
    TestClock clock;
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    SetTimer(hwnd, 7, 100, nullptr);
    // Ten periods pass without retrieval, yet only one WM_TIMER for timer 7 waits.
    clock.Advance(1000);
    MSG m;
    // PM_NOREMOVE leaves the message in place, so DueTimers still takes it.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(DueTimers(), (std::vector<WPARAM>{7}));
    // The next period counts from when the timer fired at 1000, so at 1099 nothing is due and at
    // 1100 it fires.
    clock.Advance(99);
    EXPECT_EQ(DueTimers(), std::vector<WPARAM>{});
    clock.Advance(1);
    EXPECT_EQ(DueTimers(), (std::vector<WPARAM>{7}));
}

TEST_F(Timers, PostedMessagesComeBeforeTimers)
{
    TestClock clock;
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    SetTimer(hwnd, 1, 10, nullptr);
    clock.Advance(10);
    // The message is posted after the timer fell due, yet it is retrieved first.
    PostMessage(hwnd, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.hwnd, hwnd);
    // m.time carries the test clock: it starts at 0 here and was advanced by 10.
    EXPECT_EQ(m.time, 10u);
    // With no timer procedure, dispatch goes to the logging window procedure, which has no
    // handler, so DefWindowProc answers 0.
    EXPECT_EQ(DispatchMessage(&m), 0);
    EXPECT_EQ(log.Count(WM_TIMER), 1);
}

TEST_F(Timers, KillTimerAndDestroyWindowStopThem)
{
    TestClock clock;
    WindowLog log;
    HWND a = CreateLogged(&log);
    HWND b = CreateLogged(&log);
    SetTimer(a, 1, 10, nullptr);
    SetTimer(a, 2, 10, nullptr);
    SetTimer(b, 1, 10, nullptr);
    EXPECT_TRUE(KillTimer(a, 2));
    // Killing an id that is already gone fails and sets ERROR_INVALID_PARAMETER.
    EXPECT_FALSE(KillTimer(a, 2));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // b's timer has the same id 1 as one of a's, but destroying b removes only b's timer.
    DestroyWindow(b);
    clock.Advance(10);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, a);
    EXPECT_EQ(m.wParam, 1u);
    // After the advance only a's timer 1 has queued a message.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

// Counts WM_TIMER calls to CountingTimerProc; the test that uses it resets the count first.
int g_procCalls = 0;
void CountingTimerProc(HWND, UINT msg, UINT_PTR, DWORD)
{
    if (msg == WM_TIMER) ++g_procCalls;
}

TEST_F(Timers, ThreadTimersCallTheirProcedureAndNothingElse)
{
    TestClock clock;
    g_procCalls = 0;
    // A thread timer gets a fresh nonzero id, and the two ids differ.
    UINT_PTR first = SetTimer(nullptr, 0, 20, CountingTimerProc);
    UINT_PTR second = SetTimer(nullptr, 0, 20, CountingTimerProc);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    // Setting the existing id again changes its period to 50 ms, so at +20 only second is due.
    EXPECT_EQ(SetTimer(nullptr, first, 50, CountingTimerProc), first); // replaces, keeps its id

    clock.Advance(20);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_EQ(m.wParam, second);
    // lParam carries the timer procedure, which DispatchMessage calls for this thread timer.
    EXPECT_EQ(m.lParam, reinterpret_cast<LPARAM>(&CountingTimerProc));
    DispatchMessage(&m);
    EXPECT_EQ(g_procCalls, 1);

    // A WM_TIMER whose lParam names no timer's procedure calls nothing.
    MSG forged = m;
    forged.wParam = 999;
    DispatchMessage(&forged);
    EXPECT_EQ(g_procCalls, 1);
    // Once second is killed, its own message, which still names it and its procedure, calls
    // nothing.
    KillTimer(nullptr, second);
    DispatchMessage(&m);
    EXPECT_EQ(g_procCalls, 1);
}

TEST_F(Timers, TimersOnlyForWindowsOfTheCallingThread)
{
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    std::thread([&] {
        // From another thread SetTimer returns 0 with ERROR_WINDOW_OF_OTHER_THREAD. Below, a
        // destroyed handle gives ERROR_INVALID_WINDOW_HANDLE.
        EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WINDOW_OF_OTHER_THREAD));
    }).join();
    DestroyWindow(hwnd);
    EXPECT_EQ(SetTimer(hwnd, 1, 10, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Timers, AdvancingTheClockWakesAWaitingLoop)
{
    TestClock clock;
    WindowLog log;
    // The handler kills the timer before quitting so no second WM_TIMER is queued;
    // PostQuitMessage(3) makes RunLoop return 3.
    log.handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_TIMER) {
            KillTimer(hwnd, 1);
            PostQuitMessage(3);
        }
        return std::nullopt;
    };
    HWND hwnd = CreateLogged(&log);
    SetTimer(hwnd, 1, 500, nullptr);
    // RunLoop blocks in GetMessage with nothing due, so this advance from another thread has to
    // wake it.
    std::thread advancer([&] { clock.Advance(500); });
    EXPECT_EQ(RunLoop(), 3);
    advancer.join();
    EXPECT_EQ(log.Count(WM_TIMER), 1);
}

TEST_F(Timers, TheMonotonicClockDrivesTimersWithoutATestClock)
{
    WindowLog log;
    log.handler = [](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_TIMER) {
            KillTimer(hwnd, 1);
            PostQuitMessage(0);
        }
        return std::nullopt;
    };
    HWND hwnd = CreateLogged(&log);
    // With no TestClock the message clock follows real time, so the timer fires after at least
    // USER_TIMER_MINIMUM ms have passed.
    DWORD start = GetMessageClock();
    SetTimer(hwnd, 1, USER_TIMER_MINIMUM, nullptr);
    RunLoop();
    EXPECT_GE(GetMessageClock() - start, USER_TIMER_MINIMUM);
    EXPECT_EQ(log.Count(WM_TIMER), 1);
}

} // namespace
