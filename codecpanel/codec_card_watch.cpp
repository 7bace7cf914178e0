/*
 * Runs one waiting thread between Start and Stop. Start makes two auto-reset events and registers
 * changed_ with the card layer, which hands back the status word pointer kept in status_. The
 * thread posts the message for each changed_ signal. Stop sets quit_ and joins the thread before
 * unregistering and closing both events. CardReady reads the status word through status_.
 */
#include "codecpanel/codec_card_watch.h"

#include "platform/card/card_events.h"
#include "platform/card/cardvxc.h"
#include "platform/os/handle.h"
#include "platform/os/sync.h"
#include "platform/win/core/message_queue.h"

CCodecCardWatch::~CCodecCardWatch()
{
    Stop();
}

bool CCodecCardWatch::Start(HWND target, UINT message)
{
    // A repeated Start first ends the previous thread and releases its events.
    Stop();
    changed_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    quit_ = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    DWORD code = 0;
    if (changed_ && quit_) status_ = CardEventsFollow(changed_, &code);
    if (!status_) {
        Stop();
        return false;
    }
    thread_ = std::thread([this, target, message] {
        // Quit first, so that a stop wins over a change signalled at the same time.
        const HANDLE events[2] = {quit_, changed_};
        // The wait returns the lowest signalled index, so quit_ wins. Any other result, including
        // a wait failure, also ends the loop, since only WAIT_OBJECT_0 + 1 keeps it going.
        while (WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0 + 1)
            PostMessage(target, message, 0, 0);
    });
    return true;
}

void CCodecCardWatch::Stop()
{
    if (thread_.joinable()) {
        SetEvent(quit_);
        thread_.join();
    }
    // status_ is non-null only after a successful registration, so only then is there something to
    // unregister.
    if (status_) CardEventsUnregister(changed_);
    status_ = nullptr;
    for (HANDLE* event : {&changed_, &quit_}) {
        if (*event) CloseHandle(*event);
        *event = nullptr;
    }
}

bool CCodecCardWatch::CardReady() const
{
    return !status_ || CardReadStatusWord(status_) == CARD_STATUS_ENABLED;
}
