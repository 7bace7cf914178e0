#pragma once
// The message clock: the monotonic clock in milliseconds, or the installed
// TestClock (test_clock.h).

#include <cstdint>

namespace win_detail {

std::uint64_t ClockNowMs();

// True while a TestClock is installed: waits then have no timer deadline and
// are woken by TestClock::Advance instead.
bool ClockIsManual();

// Called on the advancing thread after every TestClock::Advance, with the new
// time, so that layers timing on their own threads (the multimedia timer) can
// catch up before Advance returns. One hook per process; nullptr removes it.
using ClockAdvanceHook = void (*)(std::uint64_t nowMs);
void SetClockAdvanceHook(ClockAdvanceHook hook);

} // namespace win_detail
