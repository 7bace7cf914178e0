#pragma once
// The ASIO driver's transfers over the card driver's request protocol
// (platform/card/card_asio_protocol.h): building a request, sending it,
// judging the reply by its byte count, and moving values between the wire
// and the host's ASIO records.
//
// Every transfer uses its own request and reply records, so the host's
// thread and the callback thread never share one. Thread-safe.

#include "asio/asio_types.h"

#include <atomic>
#include <span>

// The last error an incomplete transfer leaves.
constexpr DWORD kAsioIncompleteTransfer = 2;

// A request of `function` for `instance`: service 0x00BA, every other field 0.
AsioDriverRequest MakeAsioDriverRequest(AsioDriverFunction function, DWORD instance);

// The rate in whole hertz in the request's first data word (for
// ASIOFN_CAN_SAMPLE_RATE and ASIOFN_SET_SAMPLE_RATE).
void SetAsioRequestRate(AsioDriverRequest& request, ASIOSampleRate rate);

// The host's channel record as the request's data (ASIOFN_GET_CHANNEL_INFO).
void SetAsioRequestChannelInfo(AsioDriverRequest& request, const ASIOChannelInfo& info);

// ASIOFN_CREATE_BUFFERS: param0 = the number of records, param1 = the buffer
// size, the records in the data with empty buffer tokens. False, leaving the
// request as it was, for more than CARD_ASIO_MAX_BUFFER_INFOS records.
bool SetAsioRequestBuffers(AsioDriverRequest& request, std::span<const ASIOBufferInfo> infos,
                           DWORD bufferSize);

struct AsioTransferResult {
    bool complete = false;             // exactly one whole reply came back
    ASIOError status = ASE_NotPresent; // the reply's status; ASE_NotPresent when incomplete
    bool usable = false;               // the reply's results may be used (asio_request_rules.h)
    bool Succeeded() const { return complete && status == ASE_OK; }
};

// Sends the request to `device` with control code CardDriverIoctl::ASIO and
// judges it: complete only when the device reports exactly
// sizeof(AsioDriverReply) bytes (whether the call itself succeeded is not
// consulted). Incomplete: *lastError becomes kAsioIncompleteTransfer and the
// reply must not be used. Complete with a non-zero status: *lastError becomes
// the reply's error. Complete with status 0: *lastError stays. `usable` is
// the request's function's rule applied to the outcome. *lastError is
// written with one store, so another thread may read it meanwhile.
AsioTransferResult AsioTransfer(HANDLE device, const AsioDriverRequest& request, AsioDriverReply& reply,
                                std::atomic<DWORD>* lastError);
AsioTransferResult AsioTransfer(HANDLE device, const AsioDriverRequest& request, AsioDriverReply& reply,
                                DWORD* lastError);

// Conversions. A rate goes out as whole hertz, truncated toward zero
// (44099.9 → 44099); rates below 0, NaN and rates beyond 32 bits go out as 0,
// a rate no card has.
DWORD AsioRateToWire(ASIOSampleRate rate);
ASIOSampleRate AsioRateFromWire(DWORD hertz);

// The 32-bit word at a reply offset (8 and 12 carry single results).
DWORD AsioReplyWord(const AsioDriverReply& reply, size_t offset);

// ASIOFN_GET_SAMPLE_POSITION: the position as it stands (offset 8 high,
// offset 12 low) and the time stamp, `value1` milliseconds as nanoseconds.
ASIOSamples AsioReplySamplePosition(const AsioDriverReply& reply);
ASIOTimeStamp AsioTimeStampFromMs(DWORD ms);

// ASIOFN_GET_DRIVER_NAME: the zero-terminated name from the data, cut to the
// host's buffer of kAsioDriverNameSize bytes (terminator included).
constexpr size_t kAsioDriverNameSize = 32;
void AsioReplyDriverName(const AsioDriverReply& reply, char* name);

// ASIOFN_GET_CHANNEL_INFO: the completed record over the host's.
void AsioReplyChannelInfo(const AsioDriverReply& reply, ASIOChannelInfo& info);

// ASIOFN_GET_CLOCK_SOURCES: copies value0 records, never more than the host's
// `capacity` nor than the reply holds, and answers value0.
DWORD AsioReplyClockSources(const AsioDriverReply& reply, ASIOClockSource* clocks, DWORD capacity);

// ASIOFN_CREATE_BUFFERS: the host's records from the reply, each buffer token
// turned into its address in this process (null for a token that names no
// buffer).
void AsioReplyBuffers(const AsioDriverReply& reply, std::span<ASIOBufferInfo> infos);
