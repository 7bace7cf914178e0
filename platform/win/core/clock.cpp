/*
 * Supplies the message clock: milliseconds from the monotonic clock, or, while a TestClock object
 * exists, a manual time kept in process-wide atomics. Constructing a TestClock switches to manual
 * time and its destructor switches back. Each switch and each Advance wakes every message queue so
 * waiting threads re-check their deadlines. Advance calls the registered hook with the new time
 * before that wake.
 */
#include "platform/win/core/clock.h"

#include "platform/win/core/test_clock.h"
#include "platform/win/core/window_system.h"

#include <atomic>
#include <stdexcept>
#include <time.h>

namespace win_detail {
namespace {

std::atomic<bool> g_manual{false};
std::atomic<std::uint64_t> g_manualNow{0};
std::atomic<ClockAdvanceHook> g_advanceHook{nullptr};

} // namespace

std::uint64_t ClockNowMs()
{
    if (g_manual.load(std::memory_order_acquire)) return g_manualNow.load(std::memory_order_acquire);
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Seconds and nanoseconds become whole milliseconds: 2 s and 7,500,000 ns give 2007.
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

bool ClockIsManual()
{
    return g_manual.load(std::memory_order_acquire);
}

void SetClockAdvanceHook(ClockAdvanceHook hook)
{
    g_advanceHook.store(hook, std::memory_order_release);
}

} // namespace win_detail

TestClock::TestClock(std::uint64_t startMs)
{
    // exchange makes a second TestClock throw while leaving the flag set for the first one.
    if (win_detail::g_manual.exchange(true)) throw std::logic_error("a TestClock is already installed");
    win_detail::g_manualNow.store(startMs, std::memory_order_release);
    win_detail::WindowSystem::Get().WakeAllQueues();
}

TestClock::~TestClock()
{
    win_detail::g_manual.store(false, std::memory_order_release);
    win_detail::WindowSystem::Get().WakeAllQueues();
}

void TestClock::Advance(std::uint64_t ms)
{
    // fetch_add answers the old time, so ms is added back: at 1000, Advance(250) hands 1250 to the
    // hook.
    std::uint64_t now = win_detail::g_manualNow.fetch_add(ms, std::memory_order_acq_rel) + ms;
    if (auto hook = win_detail::g_advanceHook.load(std::memory_order_acquire)) hook(now);
    win_detail::WindowSystem::Get().WakeAllQueues();
}

std::uint64_t TestClock::Now() const
{
    return win_detail::g_manualNow.load(std::memory_order_acquire);
}
