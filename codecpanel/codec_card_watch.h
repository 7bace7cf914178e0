#pragma once
// CCodecCardWatch: follows the card driver's status for the panel. A thread
// of its own waits for the driver's signal (card_events.h) and posts a
// message to the panel's window at every change, so the panel learns at once
// that the card was unplugged or disabled, and that it is back, however it
// changed (zarn-card, another program). It follows the card from before it
// is plugged in too, for a panel started without it.

#include "platform/base/types.h"
#include "platform/win/core/window_types.h"

#include <thread>

class CCodecCardWatch {
  public:
    CCodecCardWatch() = default;
    ~CCodecCardWatch();
    CCodecCardWatch(const CCodecCardWatch&) = delete;
    CCodecCardWatch& operator=(const CCodecCardWatch&) = delete;

    // Starts following; every change of the driver's status posts `message`
    // to `target`. False when the status cannot be followed (the card layer
    // says why on standard error): the watch then takes the card for present.
    bool Start(HWND target, UINT message);
    // Stops the thread; no message is posted after it returns.
    void Stop();

    // Whether the card is plugged in and its driver enabled, as the driver
    // last said; true while the watch does not follow the driver.
    bool CardReady() const;

  private:
    HANDLE changed_ = nullptr;
    HANDLE quit_ = nullptr;
    DWORD* status_ = nullptr;
    std::thread thread_;
};
