// The port service of the card driver device: the card configuration port
// and the AC97 codec's address and data ports, over the card's shared state.

#include "platform/card/card_device_internal.h"
#include "platform/card/card_device_testing.h"
#include "platform/card/card_report.h"
#include "platform/card/card_store.h"

#include <atomic>
#include <cstring>

namespace card_detail {
namespace {

std::atomic<DWORD> g_notReadyPolls{0};

// The width each port is reached with.
std::optional<WORD> PortWidth(WORD port)
{
    switch (port) {
    case CARD_PORT_CONFIG:
        return CARD_PORT_DWORD;
    case CARD_PORT_CODEC_DATA:
        return CARD_PORT_WORD;
    case CARD_PORT_CODEC_ADDRESS:
        return CARD_PORT_BYTE;
    default:
        return std::nullopt;
    }
}

bool IsWellFormed(const CardPortRequest& r)
{
    if (r.service != CARD_PORT_SERVICE || r.selector != CARD_PORT_SELECTOR) return false;
    if (r.reserved0 != 0 || r.reserved1 != 0 || r.reserved2 != 0) return false;
    if (r.operation != CARD_PORT_READ && r.operation != CARD_PORT_WRITE) return false;
    auto width = PortWidth(r.port);
    if (!width || *width != r.width) return false;
    if (r.operation == CARD_PORT_READ) return r.value == CARD_PORT_READ_VALUE;
    DWORD bits = 8 * CardPortWidthBytes(r.width);
    return bits == 32 || r.value < (DWORD{1} << bits); // a value wider than its port is refused
}

// True when the codec answers ready to this poll.
bool PollReady()
{
    DWORD held = g_notReadyPolls.load();
    while (held > 0)
        if (g_notReadyPolls.compare_exchange_weak(held, held - 1)) return false;
    return true;
}

DWORD Read(CardDeviceObject& device, const CardState& state, const CardPortRequest& r, void* out,
           DWORD outSize, DWORD* returned)
{
    DWORD bytes = CardPortWidthBytes(r.width);
    if (!out || outSize < bytes) return ERROR_INSUFFICIENT_BUFFER;
    BYTE address = device.codecAddress.load();
    DWORD value = 0;
    if (r.port == CARD_PORT_CONFIG)
        value = state.cardConfig;
    else if (r.port == CARD_PORT_CODEC_DATA)
        value = state.codec[(address & 0x7E) / 2];
    else
        value = (PollReady() ? CARD_CODEC_READY : 0) | address;
    std::memcpy(out, &value, bytes); // little-endian: the low bytes first
    *returned = bytes;
    return 0;
}

DWORD Write(CardDeviceObject& device, const CardPortRequest& r)
{
    if (r.port == CARD_PORT_CODEC_ADDRESS) {
        // The latch is the handle's, but selecting a register is still a
        // write to the card: refused like the data port's without one.
        DWORD error = 0;
        if (!CardForRequest(&error)) return error;
        device.codecAddress.store(static_cast<BYTE>(r.value & 0x7F));
        return 0;
    }
    BYTE reg = device.codecAddress.load() & 0x7E;
    std::string why;
    DWORD refused = 0; // the device error when the card cannot take the write
    DWORD code = CardUpdateState(
        [&](CardState& state) {
            if (!state.present || !state.enabled) {
                refused = state.present ? ERROR_NOT_READY : ERROR_DEV_NOT_EXIST;
                return CARD_ERR_NO_CARD;
            }
            if (r.port == CARD_PORT_CONFIG)
                state.cardConfig = r.value;
            else
                CardCodecWrite(state.codec, reg, static_cast<WORD>(r.value));
            return CARD_OK;
        },
        &why);
    if (code == CARD_OK) return 0;
    if (refused != 0) return refused;
    CardReportError(why);
    return ERROR_GEN_FAILURE;
}

} // namespace

DWORD ServePortRequest(CardDeviceObject& device, const CardPortRequest& request, void* out, DWORD outSize,
                       DWORD* returned)
{
    if (!IsWellFormed(request)) return ERROR_INVALID_PARAMETER;
    if (request.operation == CARD_PORT_WRITE) return Write(device, request);
    DWORD error = 0;
    auto state = CardForRequest(&error);
    if (!state) return error;
    return Read(device, *state, request, out, outSize, returned);
}

} // namespace card_detail

void CardCodecHoldNotReady(DWORD polls)
{
    card_detail::g_notReadyPolls.store(polls);
}
