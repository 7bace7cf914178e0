#pragma once
// Internal: the object behind a card device handle and the two services the
// device routes its requests to.

#include "platform/card/card_device.h"
#include "platform/card/card_state.h"
#include "platform/os/kernel_object.h"

#include <atomic>
#include <optional>

namespace card_detail {

class CardDeviceObject : public os_detail::KernelObject {
  public:
    CardDeviceObject() = default;
    // Closes the ASIO instances opened through this handle.
    ~CardDeviceObject() override;

    // The codec register number last written to the address port.
    std::atomic<BYTE> codecAddress{0};
};

// The card as the device sees it: the state of a plugged-in, enabled card,
// or nullopt with the error a request fails with.
std::optional<CardState> CardForRequest(DWORD* error);

// The port service. `request` is a whole packet. Answers 0 or the error.
DWORD ServePortRequest(CardDeviceObject& device, const CardPortRequest& request, void* out, DWORD outSize,
                       DWORD* returned);

// The ASIO service: fills `reply` (zeroed by the caller) for a whole request
// that came through `device`'s handle. May block (ASIOFN_WAIT_EVENT, which
// does not use `device` and is served after the caller let go of it).
void ServeAsioRequest(const CardDeviceObject* device, const AsioDriverRequest& request,
                      AsioDriverReply& reply);

// Closes every ASIO instance `device` opened.
void CloseAsioInstancesOf(const CardDeviceObject* device);

} // namespace card_detail
