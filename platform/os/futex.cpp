#include "platform/os/futex.h"

#include <climits>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os_detail {

void FutexWait(std::uint32_t* word, std::uint32_t expected, int timeoutMs)
{
    struct timespec ts {};
    struct timespec* limit = nullptr;
    if (timeoutMs >= 0) {
        ts.tv_sec = timeoutMs / 1000;
        ts.tv_nsec = static_cast<long>(timeoutMs % 1000) * 1000000L;
        limit = &ts;
    }
    // EAGAIN (word changed), ETIMEDOUT and EINTR all send the caller back to
    // re-check its condition, which is all a wait loop needs.
    ::syscall(SYS_futex, word, FUTEX_WAIT, expected, limit, nullptr, 0);
}

void FutexWakeAll(std::uint32_t* word) { ::syscall(SYS_futex, word, FUTEX_WAKE, INT_MAX, nullptr, nullptr, 0); }

void Announce(WakeWord& w)
{
    Atomic(w.seq).fetch_add(1);
    if (Atomic(w.waiters).load() != 0) FutexWakeAll(&w.seq);
}

}  // namespace os_detail
