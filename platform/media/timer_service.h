#pragma once
// The timer thread behind timeSetEvent and media playback: runs functions at
// due times on the message clock, earliest first (equal times in scheduling
// order). Under a TestClock, TestClock::Advance returns only after everything
// due by the new time has run, so tests see a finished step.

#include <cstdint>
#include <functional>

namespace media_detail {

class TimerService {
  public:
    static TimerService& Get();

    // Runs task(id, dueMs) at dueMs (at once when past). A task answers the
    // next due time to run again then, or 0 to end. Answers the id (never 0).
    // Under a TestClock a task already due has run when Schedule returns
    // (unless called on the timer thread), as if the clock had just advanced.
    using Task = std::function<std::uint64_t(std::uint32_t id, std::uint64_t dueMs)>;
    std::uint32_t Schedule(std::uint64_t dueMs, Task task);

    // Removes a task; waits while it runs unless called from inside it.
    // False when the id is unknown (never scheduled or already ended).
    bool Cancel(std::uint32_t id);

    std::uint64_t NowMs() const;

  private:
    TimerService();
    // The clock hook: waits until the timer thread has caught up with Advance.
    static void CatchUp(std::uint64_t nowMs);
    struct State;
    State* state_;
};

} // namespace media_detail
