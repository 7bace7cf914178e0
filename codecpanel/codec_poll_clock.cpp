/*
 * Holds the process-wide clock WriteCodecRegister waits on: the installed one when set, otherwise
 * a static clock that spins on the steady clock and yields between checks.
 */
#include "codecpanel/codec_poll_clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace {

class SystemPollClock : public CodecPollClock {
  public:
    void Wait(DWORD ms) override
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
    }
};

// Atomic so that installing and reading the clock need no lock.
std::atomic<CodecPollClock*> g_installed{nullptr};

} // namespace

CodecPollClock& CurrentCodecPollClock()
{
    static SystemPollClock system;
    CodecPollClock* installed = g_installed.load();
    return installed ? *installed : system;
}

void SetCodecPollClock(CodecPollClock* clock)
{
    g_installed.store(clock);
}
