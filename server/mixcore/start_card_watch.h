#pragma once
// The card's driver status followed over the server's start. The engine
// tells its client windows when the card is disabled, but until the server's
// window has become the engine's primary client no window hears it: a card
// disabled in that stretch would leave the server running on a disabled card.
// This watch registers with the driver before the engine starts; once the
// window is registered, GoneMeanwhile tells whether the driver's status
// changed since and is not "enabled" now (when the engine posts the card's
// disabling), and how the card went, which then ends the server as that
// notification would have.
// A card already disabled when the server starts is no change: the server
// runs, as it would have without the watch.

#include "varimix/varimix_events.h"

#include "platform/base/types.h"

#include <optional>

namespace mixcore {

class StartCardWatch {
  public:
    StartCardWatch(); // registers an event with the driver; inactive without a card
    ~StartCardWatch();
    StartCardWatch(const StartCardWatch&) = delete;
    StartCardWatch& operator=(const StartCardWatch&) = delete;

    bool active() const { return status_ != nullptr; }
    // How the card went when the driver's status changed since the watch
    // began and is not "enabled" now (unplugged or disabled, as the engine
    // tells it); nullopt otherwise. Ends the watch.
    std::optional<VarimixCardGone> GoneMeanwhile();

  private:
    void End();

    DWORD hardware_ = 0;
    HANDLE changed_ = nullptr;
    DWORD* status_ = nullptr;
};

} // namespace mixcore
