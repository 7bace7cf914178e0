#pragma once
// The message clock: the monotonic clock in milliseconds, or the installed
// TestClock (test_clock.h).

#include <cstdint>

namespace win_detail {

std::uint64_t ClockNowMs();

// True while a TestClock is installed: waits then have no timer deadline and
// are woken by TestClock::Advance instead.
bool ClockIsManual();

} // namespace win_detail
