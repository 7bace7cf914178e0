#pragma once
// The card driver's ASIO service: one 532-byte AsioDriverRequest in and one
// 1688-byte AsioDriverReply out per DeviceIoControl call with control code
// CardDriverIoctl::ASIO. Shared by the simulated driver (card_device.h) and
// the ASIO driver (asio/). Little-endian records without gaps; fields a
// function does not name carry zeros.
//
// Records inside `data` keep the ASIO interface's published 32-bit layout. A
// buffer address does not fit its 32-bit field on a 64-bit host, so the wire
// carries a 32-bit buffer token instead, which CardAsioBufferAddress
// (card_device.h) turns into the address in this process.

#include "platform/base/types.h"

#include <cstddef>

// ASIO results, as the ASIO interface defines them.
using ASIOError = LONG;
constexpr ASIOError ASE_OK = 0;
constexpr ASIOError ASE_SUCCESS = 0x3F4847A0;
constexpr ASIOError ASE_NotPresent = -1000;
constexpr ASIOError ASE_HWMalfunction = -999;
constexpr ASIOError ASE_InvalidParameter = -998;
constexpr ASIOError ASE_InvalidMode = -997;
constexpr ASIOError ASE_SPNotAdvancing = -996;
constexpr ASIOError ASE_NoClock = -995;
constexpr ASIOError ASE_NoMemory = -994;

constexpr WORD CARD_ASIO_SERVICE = 0x00BA;

enum AsioDriverFunction : WORD {
    ASIOFN_CLOSE_INSTANCE = 1,
    ASIOFN_OPEN_INSTANCE = 2,
    ASIOFN_GET_DRIVER_NAME = 3,
    ASIOFN_GET_DRIVER_VERSION = 4,
    ASIOFN_START = 6,
    ASIOFN_STOP = 7,
    ASIOFN_GET_CHANNELS = 8,
    ASIOFN_GET_LATENCIES = 9,
    ASIOFN_GET_BUFFER_SIZE = 10,
    ASIOFN_CAN_SAMPLE_RATE = 11,
    ASIOFN_GET_SAMPLE_RATE = 12,
    ASIOFN_SET_SAMPLE_RATE = 13,
    ASIOFN_GET_CLOCK_SOURCES = 14,
    ASIOFN_SET_CLOCK_SOURCE = 15,
    ASIOFN_GET_SAMPLE_POSITION = 16,
    ASIOFN_GET_CHANNEL_INFO = 17,
    ASIOFN_CREATE_BUFFERS = 20,
    ASIOFN_DISPOSE_BUFFERS = 21,
    ASIOFN_OUTPUT_READY = 22,
    ASIOFN_WAIT_EVENT = 23,
    ASIOFN_RELEASE_WAIT = 24,
    ASIOFN_SET_LATENCY = 25,
};

// Event codes of a WAIT_EVENT reply (offset 8). ASIOEV_NONE answers a wait
// that RELEASE_WAIT ended.
enum AsioDriverEvent : DWORD {
    ASIOEV_NONE = 0,
    ASIOEV_BUFFER_SWITCH = 1, // value0: the half buffer to process, 0 or 1
    ASIOEV_SAMPLE_RATE_CHANGED = 2,
    ASIOEV_ASIO_MESSAGE = 3, // value0: selector, value2: value
};

// The selector of the ASIO message a running instance gets first after the
// card was away (taken out or disabled, and back): the buffers of that time
// were lost and the sample position jumps (the ASIO interface's resync
// request).
constexpr DWORD CARD_ASIO_MESSAGE_RESYNC = 5;

// The simulated driver's own codes in a reply's `error` field.
constexpr DWORD CARD_ASIO_ERR_BAD_SERVICE = 1;   // `service` is not CARD_ASIO_SERVICE
constexpr DWORD CARD_ASIO_ERR_BAD_FUNCTION = 2;  // no such function code
constexpr DWORD CARD_ASIO_ERR_NO_INSTANCE = 3;   // `instance` names no open instance
constexpr DWORD CARD_ASIO_ERR_TOO_MANY = 4;      // every instance slot is taken
constexpr DWORD CARD_ASIO_ERR_BAD_PARAMETER = 5; // a parameter or record out of range
constexpr DWORD CARD_ASIO_ERR_STATE = 6;         // not in this state (no buffers, running, ...)
constexpr DWORD CARD_ASIO_ERR_CLOSED = 7;        // the instance closed while the wait was pending
constexpr DWORD CARD_ASIO_ERR_NOT_OWNER = 8;     // `instance` was opened through another handle
constexpr DWORD CARD_ASIO_ERR_CARD_AWAY = 9;     // the card went away while the wait was pending

constexpr size_t CARD_ASIO_REQUEST_DATA = 512;
constexpr size_t CARD_ASIO_REPLY_DATA = 1664;

struct AsioDriverRequest {
    WORD service = CARD_ASIO_SERVICE;
    WORD function = 0;
    DWORD reserved = 0;
    DWORD instance = 0;
    DWORD param0 = 0;
    DWORD param1 = 0;
    BYTE data[CARD_ASIO_REQUEST_DATA] = {};
};

struct AsioDriverReply {
    ASIOError status = ASE_OK;
    DWORD error = 0;
    BYTE data[CARD_ASIO_REPLY_DATA] = {}; // single results at reply offsets 8 and 12
    DWORD value0 = 0;
    DWORD value1 = 0;
    DWORD value2 = 0;
    DWORD value3 = 0;
};

static_assert(sizeof(AsioDriverRequest) == 532);
static_assert(offsetof(AsioDriverRequest, data) == 20);
static_assert(sizeof(AsioDriverReply) == 1688);
static_assert(offsetof(AsioDriverReply, data) == 8);
static_assert(offsetof(AsioDriverReply, value0) == 1672);

// The ASIO records as they travel inside `data`.
struct AsioWireClockSource {
    LONG index = 0;
    LONG associatedChannel = -1;
    LONG associatedGroup = -1;
    LONG isCurrentSource = 0;
    char name[32] = {};
};

struct AsioWireChannelInfo {
    LONG channel = 0;
    LONG isInput = 0;
    LONG isActive = 0;
    LONG channelGroup = 0;
    LONG type = 0;
    char name[32] = {};
};

struct AsioWireBufferInfo {
    LONG isInput = 0;
    LONG channelNum = 0;
    DWORD buffers[2] = {}; // buffer tokens, 0 before the driver filled them in
};

static_assert(sizeof(AsioWireClockSource) == 48);
static_assert(sizeof(AsioWireChannelInfo) == 52);
static_assert(sizeof(AsioWireBufferInfo) == 16);

constexpr size_t CARD_ASIO_MAX_BUFFER_INFOS = CARD_ASIO_REQUEST_DATA / sizeof(AsioWireBufferInfo); // 32
constexpr size_t CARD_ASIO_MAX_CLOCK_SOURCES = CARD_ASIO_REPLY_DATA / sizeof(AsioWireClockSource); // 34

// The sample format of every channel: 32-bit little-endian integers (the
// ASIO interface's ASIOSTInt32LSB).
constexpr LONG CARD_ASIO_SAMPLE_TYPE = 18;
constexpr DWORD CARD_ASIO_SAMPLE_BYTES = 4;
