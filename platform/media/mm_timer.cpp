// timeSetEvent and its kin over the timer thread.

#include "platform/media/mm_timer.h"

#include "platform/media/timer_service.h"

using media_detail::TimerService;

DWORD timeGetTime()
{
    // The 64-bit clock is cut to a DWORD, so the value wraps.
    return static_cast<DWORD>(TimerService::Get().NowMs());
}

UINT timeSetEvent(UINT delayMs, UINT /*resolutionMs*/, MMTIMERPROC proc, DWORD_PTR user, UINT flags)
{
    // Refusals answer 0, which is never a timer id.
    if (!proc || delayMs < kTimerMinDelayMs || delayMs > kTimerMaxDelayMs) return 0;
    constexpr UINT kKnownFlags = TIME_PERIODIC | TIME_KILL_SYNCHRONOUS;
    if (flags & ~kKnownFlags) return 0; // event-signalling callbacks are not offered
    bool periodic = (flags & TIME_PERIODIC) != 0;
    auto& service = TimerService::Get();
    return service.Schedule(service.NowMs() + delayMs,
                            [=](std::uint32_t id, std::uint64_t due) -> std::uint64_t {
                                proc(id, 0, user, 0, 0);
                                // The next due time counts from the last due time, not from now,
                                // so lateness adds no drift. Example: due 1000 with a 50 ms delay
                                // gives 1050. Returning 0 ends a one-shot timer.
                                return periodic ? due + delayMs : 0;
                            });
}

MMRESULT timeKillEvent(UINT timerId)
{
    return TimerService::Get().Cancel(timerId) ? TIMERR_NOERROR : TIMERR_NOCANDO;
}
