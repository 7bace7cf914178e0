#pragma once
// The ASIO interface's records as an ASIO host hands them to the driver.
// Numbers keep the interface's 32-bit widths, so the records the card driver
// sends back can be copied over them; only ASIOBufferInfo differs from its
// wire form, since its two buffer addresses are pointers here
// (AsioWireBufferInfo in platform/card/card_asio_protocol.h carries tokens).

#include "platform/card/card_asio_protocol.h"

using ASIOBool = LONG;
constexpr ASIOBool ASIOFalse = 0;
constexpr ASIOBool ASIOTrue = 1;

using ASIOSampleRate = double;

// 64-bit numbers as two 32-bit halves, the high half first.
struct ASIOSamples {
    DWORD hi = 0;
    DWORD lo = 0;
};

struct ASIOTimeStamp {
    DWORD hi = 0;
    DWORD lo = 0;
};

struct ASIOClockSource {
    LONG index = 0;
    LONG associatedChannel = 0;
    LONG associatedGroup = 0;
    ASIOBool isCurrentSource = ASIOFalse;
    char name[32] = {};
};

struct ASIOChannelInfo {
    LONG channel = 0;
    ASIOBool isInput = ASIOFalse;
    ASIOBool isActive = ASIOFalse;
    LONG channelGroup = 0;
    LONG type = 0;
    char name[32] = {};
};

struct ASIOBufferInfo {
    ASIOBool isInput = ASIOFalse;
    LONG channelNum = 0;
    void* buffers[2] = {nullptr, nullptr};
};

static_assert(sizeof(ASIOSamples) == 8 && sizeof(ASIOTimeStamp) == 8);
static_assert(sizeof(ASIOClockSource) == sizeof(AsioWireClockSource));
static_assert(sizeof(ASIOChannelInfo) == sizeof(AsioWireChannelInfo));
