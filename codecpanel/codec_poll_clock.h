#pragma once
// What WriteCodecRegister waits on between two polls of a busy codec. The
// system's clock busy-waits on the monotonic tick count, as a driver
// handshake on the user-interface thread does; tests install a clock of
// their own so that they never wait.

#include "platform/base/types.h"

class CodecPollClock {
  public:
    virtual ~CodecPollClock() = default;
    // Returns once `ms` milliseconds have passed.
    virtual void Wait(DWORD ms) = 0;
};

// The clock in use: the system's unless one was installed.
CodecPollClock& CurrentCodecPollClock();

// Installs `clock` for this process (not owned); nullptr brings back the system's.
void SetCodecPollClock(CodecPollClock* clock);
