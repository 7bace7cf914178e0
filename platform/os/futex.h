#pragma once
// Internal: sleeping and waking on 32-bit words, in process memory or in a
// mapping shared between processes (the futex calls are not process-private
// so that both work). Shared records are plain integers accessed through
// std::atomic_ref, so they can be laid out and initialised as file bytes.

#include <atomic>
#include <cstdint>

namespace os_detail {

// A sequence word that waiters sleep on and changers bump after a change.
// `waiters` counts the sleepers so that a change with nobody waiting costs no
// system call.
struct WakeWord {
    std::uint32_t seq;
    std::uint32_t waiters;
};

inline std::atomic_ref<std::uint32_t> Atomic(std::uint32_t& v) { return std::atomic_ref<std::uint32_t>(v); }

// Sleeps while *word == expected, at most timeoutMs (negative: no limit).
// Returns at a wake, a timeout, a signal or when the word already differs.
void FutexWait(std::uint32_t* word, std::uint32_t expected, int timeoutMs);
void FutexWakeAll(std::uint32_t* word);

// Called after a change that may satisfy a waiter of w.
void Announce(WakeWord& w);

// Counts the caller among the waiters of a word for its lifetime. A waiter
// reads seq (Snapshot), checks its condition, and sleeps on the snapshot: a
// change made after the check bumps seq and either wakes it or stops it from
// sleeping.
class WaiterScope {
public:
    explicit WaiterScope(WakeWord& w) : w_(w) { Atomic(w_.waiters).fetch_add(1); }
    ~WaiterScope() { Atomic(w_.waiters).fetch_sub(1); }
    WaiterScope(const WaiterScope&) = delete;
    WaiterScope& operator=(const WaiterScope&) = delete;

    std::uint32_t Snapshot() const { return Atomic(w_.seq).load(); }
    void Sleep(std::uint32_t snapshot, int timeoutMs) { FutexWait(&w_.seq, snapshot, timeoutMs); }

private:
    WakeWord& w_;
};

}  // namespace os_detail
