#pragma once
// A message clock that tests move by hand. While a TestClock exists, timers
// (SetTimer) and message times run on it instead of the monotonic clock, and
// a waiting GetMessage is woken whenever it advances, so timer tests never
// sleep. One TestClock at a time per process; it is installed by its
// constructor and removed by its destructor.

#include "platform/base/types.h"

#include <cstdint>

class TestClock {
  public:
    explicit TestClock(std::uint64_t startMs = 0);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // Moves the clock forward and wakes every thread's message loop.
    void Advance(std::uint64_t ms);
    std::uint64_t Now() const;
};
