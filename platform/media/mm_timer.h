#pragma once
// The multimedia timer: callbacks at millisecond times on the message clock
// (platform/win/core/clock.h), so that under a TestClock they fire, in due order,
// inside TestClock::Advance. All callbacks run on one timer thread.

#include "platform/media/mm_types.h"

using MMTIMERPROC = void (*)(UINT timerId, UINT msg, DWORD_PTR user, DWORD_PTR reserved1,
                             DWORD_PTR reserved2);

constexpr UINT TIME_ONESHOT = 0x0000;
constexpr UINT TIME_PERIODIC = 0x0001;
constexpr UINT TIME_CALLBACK_FUNCTION = 0x0000;
constexpr UINT TIME_KILL_SYNCHRONOUS = 0x0100; // always the case here

constexpr MMRESULT TIMERR_NOERROR = 0;
constexpr MMRESULT TIMERR_NOCANDO = 97;

// Shortest and longest delay timeSetEvent accepts, in milliseconds.
constexpr UINT kTimerMinDelayMs = 1;
constexpr UINT kTimerMaxDelayMs = 1000000;

// Milliseconds of the message clock (wraps after 49.7 days).
DWORD timeGetTime();

// Calls proc(id, 0, user, 0, 0) after delayMs, once (TIME_ONESHOT) or every
// delayMs (TIME_PERIODIC; a late timer catches up, each period fires once).
// resolutionMs is accepted and ignored: times are exact on the message clock.
// Answers the timer id (never 0), or 0 for a delay outside the accepted range,
// a null proc or a callback kind other than TIME_CALLBACK_FUNCTION. A one-shot
// timer's id is free once its callback has run.
UINT timeSetEvent(UINT delayMs, UINT resolutionMs, MMTIMERPROC proc, DWORD_PTR user, UINT flags);

// Cancels a timer; once it returns, its callback is not running and will not
// run again (a callback may kill its own timer). TIMERR_NOCANDO for an unknown id.
MMRESULT timeKillEvent(UINT timerId);
