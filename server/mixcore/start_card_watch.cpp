/*
 * Registers an auto-reset event with the card driver at construction and checks it once in
 * GoneMeanwhile, which then ends the registration. End is shared with the destructor, and nulling
 * each handle means it is unregistered and closed once at most.
 */
#include "server/mixcore/start_card_watch.h"

#include "platform/card/cardhrm.h"
#include "platform/card/cardvxc.h"
#include "platform/os/handle.h"
#include "platform/os/sync.h"

namespace mixcore {

StartCardWatch::StartCardWatch()
{
    // With no hardware instance, status_ stays null and the watch is inactive.
    if (hrmGetHardwareInstances(1, &hardware_) == 0) return;
    changed_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    if (changed_) status_ = RegisterWin32Event(hardware_, changed_);
}

StartCardWatch::~StartCardWatch()
{
    End();
}

std::optional<VarimixCardGone> StartCardWatch::GoneMeanwhile()
{
    if (!status_) return std::nullopt;
    const bool changed = WaitForSingleObject(changed_, 0) == WAIT_OBJECT_0;
    const bool disabled = changed && CardReadStatusWord(status_) != CARD_STATUS_ENABLED;
    End();
    if (!disabled) return std::nullopt;
    // Zero hardware instances now means the card was unplugged, and any remaining instance means
    // it was disabled.
    return hrmGetHardwareInstances(0, nullptr) == 0 ? VarimixCardGoneUnplugged : VarimixCardGoneDisabled;
}

void StartCardWatch::End()
{
    if (status_) UnRegisterWin32Event(hardware_, changed_);
    status_ = nullptr;
    if (changed_) CloseHandle(changed_);
    changed_ = nullptr;
}

} // namespace mixcore
