#pragma once
// How tests wait for what another thread or process makes happen. A test
// waits for the event itself, never for a time: CI runs on a shared, slow
// machine where a process start can take seconds. The limit of every wait is
// kPatience, far beyond what the slowest machine needs, so reaching it means
// the awaited thing will not happen; it only keeps a broken test from
// hanging until the test runner's limit.

#include <algorithm>
#include <chrono>
#include <thread>

namespace testing_support {

inline constexpr std::chrono::milliseconds kPatience = std::chrono::seconds(60);

// The limit of a wait for what follows at once from what the test did (a
// window given the keyboard, a key's effect, a call bounded by a deadline of
// a few hundred milliseconds): far beyond what the slowest machine needs for
// it, and short enough that a fault fails its test in seconds. Only a
// failing test waits it.
inline constexpr std::chrono::milliseconds kPromptly = std::chrono::seconds(5);

// Checks done() until it holds, looking again after pauses that grow from
// 1 ms to 20 ms (a check may be costly: a walk of /proc, a call to a
// server); false when it still does not hold after `limit`.
template <typename Done> bool Eventually(Done&& done, std::chrono::milliseconds limit = kPatience)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::chrono::milliseconds pause(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace testing_support
