#pragma once
// Test controls of the card driver device (card_device.h) in this process:
// the requests it received, faults for its next replies, a codec that takes
// its time to become ready, the ASIO service's configuration and a manual
// clock for its buffer switches. Thread-safe.

#include "platform/card/card_device.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One DeviceIoControl call as the device received it, whatever its handle:
// the sizes the caller claimed, and the request's bytes only when `inSize`
// was the size of the service's request (the device never reads more than
// that, whatever a caller claims). `device` tells whether the handle was a
// device handle.
struct CardDeviceRequest {
    DWORD code = 0;
    std::vector<BYTE> in;
    DWORD inSize = 0;
    DWORD outSize = 0;
    bool device = true;
};

// The newest 256 calls, oldest first.
std::vector<CardDeviceRequest> CardDeviceRequests();
// The names of the newest 256 CreateFile calls, opened or refused.
std::vector<std::string> CardDeviceOpenAttempts();
// Forgets both.
void CardDeviceClearRequests();

// A fault for the next request with one control code: the call fails
// without being served, or the request is served and the fault changes
// what comes back.
struct CardDeviceFault {
    bool failCall = false;               // fails with ERROR_GEN_FAILURE, nothing served or written
    std::optional<DWORD> bytesReturned;  // the byte count reported instead of the true one
    std::optional<ASIOError> asioStatus; // ASIO: the reply's status and error are replaced,
    DWORD asioError = 0;                 // its results stay
    std::optional<WORD> asioFunction;    // ASIO: for the next request of this function only
};
void CardDeviceInjectFault(CardDriverIoctl code, const CardDeviceFault& fault);

// The next `polls` reads of the codec address port answer "not ready".
void CardCodecHoldNotReady(DWORD polls);

// The ASIO service's card. Changing it closes no instance; it applies to
// what is asked next.
struct CardAsioConfig {
    DWORD driverVersion = 1;
    std::string driverName = "Qor Zarn ASIO";
    DWORD inputs = 8;
    DWORD outputs = 8;
    DWORD inputExtraLatency = 32; // samples on top of the buffer size
    DWORD outputExtraLatency = 64;
    DWORD minBufferSize = 64;
    DWORD maxBufferSize = 8192;
    DWORD granularity = 16;
    std::vector<DWORD> rates{44100, 48000};
    DWORD rate = 48000; // one of `rates`
    std::vector<std::string> clockSources{"Internal", "S/PDIF In"};
    DWORD clockSource = 0;
};
CardAsioConfig CardAsioCurrentConfig();
void CardAsioConfigure(const CardAsioConfig& config);

// Queues an event for an open instance's next WAIT_EVENT; false when the
// instance is not open.
bool CardAsioPostEvent(DWORD instance, AsioDriverEvent event, DWORD value0, DWORD value2);

// True while a WAIT_EVENT of the open instance blocks with no event queued
// for it: whoever took the events posted before has handled them and waits
// again.
bool CardAsioWaitsWithNothingQueued(DWORD instance);

// The clock of the buffer switches: the monotonic clock, or a manual clock
// that only CardAsioAdvanceClock moves (it wakes pending waits).
void CardAsioUseManualClock();
void CardAsioAdvanceClock(std::uint64_t ns);
void CardAsioUseRealClock();

// The instances open now.
std::vector<DWORD> CardAsioOpenInstances();
