#pragma once
// Which parts of a reply the driver object may use, per request: one row for
// every function code it sends. A transfer is judged first by its byte count
// (asio_transfer.h); an incomplete one is never used. A complete one with a
// non-zero status still carries results for some functions (the card driver
// fills them in whatever it answers) and not for others.

#include "platform/card/card_asio_protocol.h"

#include <iterator>

enum class AsioReplyUse {
    StatusOnly,    // the reply carries nothing beyond status and error
    WhenSucceeded, // results are taken only from a reply with status 0
    WhenComplete,  // results are taken from every complete reply, whatever its status
};

struct AsioRequestRule {
    AsioDriverFunction function;
    AsioReplyUse use;
};

inline constexpr AsioRequestRule kAsioRequestRules[] = {
    {ASIOFN_CLOSE_INSTANCE, AsioReplyUse::StatusOnly},
    {ASIOFN_OPEN_INSTANCE, AsioReplyUse::WhenSucceeded}, // and only an id that is not 0
    {ASIOFN_GET_DRIVER_NAME, AsioReplyUse::WhenSucceeded},
    {ASIOFN_GET_DRIVER_VERSION, AsioReplyUse::WhenComplete},
    {ASIOFN_START, AsioReplyUse::StatusOnly},
    {ASIOFN_STOP, AsioReplyUse::StatusOnly},
    {ASIOFN_GET_CHANNELS, AsioReplyUse::WhenComplete},
    {ASIOFN_GET_LATENCIES, AsioReplyUse::WhenComplete},
    {ASIOFN_GET_BUFFER_SIZE, AsioReplyUse::WhenComplete},
    {ASIOFN_CAN_SAMPLE_RATE, AsioReplyUse::StatusOnly},
    {ASIOFN_GET_SAMPLE_RATE, AsioReplyUse::WhenComplete},
    {ASIOFN_SET_SAMPLE_RATE, AsioReplyUse::StatusOnly},
    {ASIOFN_GET_CLOCK_SOURCES, AsioReplyUse::WhenComplete},
    {ASIOFN_SET_CLOCK_SOURCE, AsioReplyUse::StatusOnly},
    {ASIOFN_GET_SAMPLE_POSITION, AsioReplyUse::WhenComplete},
    {ASIOFN_GET_CHANNEL_INFO, AsioReplyUse::WhenComplete},
    {ASIOFN_CREATE_BUFFERS, AsioReplyUse::WhenSucceeded},
    {ASIOFN_DISPOSE_BUFFERS, AsioReplyUse::StatusOnly},
    {ASIOFN_OUTPUT_READY, AsioReplyUse::StatusOnly},
    {ASIOFN_WAIT_EVENT, AsioReplyUse::WhenSucceeded},
    {ASIOFN_RELEASE_WAIT, AsioReplyUse::StatusOnly},
    {ASIOFN_SET_LATENCY, AsioReplyUse::StatusOnly},
};

// The rule of a function code; StatusOnly for a code the driver never sends.
constexpr AsioReplyUse AsioReplyUseOf(AsioDriverFunction function)
{
    for (const AsioRequestRule& rule : kAsioRequestRules)
        if (rule.function == function) return rule.use;
    return AsioReplyUse::StatusOnly;
}

consteval bool EveryFunctionHasOneRule()
{
    for (const AsioRequestRule& a : kAsioRequestRules) {
        int rows = 0;
        for (const AsioRequestRule& b : kAsioRequestRules)
            rows += a.function == b.function ? 1 : 0;
        if (rows != 1) return false;
    }
    return std::size(kAsioRequestRules) == 22; // codes 1-25 but 5, 18 and 19
}
static_assert(EveryFunctionHasOneRule());

// Whether the results of a transfer of `function` may be used.
constexpr bool AsioResultsUsable(AsioDriverFunction function, bool complete, ASIOError status)
{
    switch (AsioReplyUseOf(function)) {
    case AsioReplyUse::WhenSucceeded:
        return complete && status == ASE_OK;
    case AsioReplyUse::WhenComplete:
        return complete;
    default:
        return false;
    }
}
