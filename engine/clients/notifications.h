#pragma once
// Posting the engine's notifications to its registered clients.
//
// PostVarimixNotification runs on the engine server's thread (every change a
// client can see) and on the card watcher thread (events 0 and 1). It reads
// the client table without a lock: a registration racing with a post may or
// may not receive it. Posting never blocks: a client whose process is stuck
// has its messages queued by the window layer (or dropped when that queue is
// full), one whose process is gone simply loses them.

#include "varimix/varimix_events.h"

#include "platform/base/types.h"

// Posts WM_VARIMIX_NOTIFY (wParam code, lParam param) to every registered
// client whose notifications are enabled, in slot order. While notifications
// are held back the event is dropped, not queued. Results of the posts are not
// examined: a client that cannot be reached only loses the message.
void PostVarimixNotification(DWORD code, VarimixEventParam param);

// Holds notifications back for its lifetime, for a function that makes many
// changes in a row and then posts one summary event (after this is gone).
// Main thread only. Holders nest: each gives back the state it found.
class NotificationHoldBack {
  public:
    NotificationHoldBack();
    ~NotificationHoldBack();
    NotificationHoldBack(const NotificationHoldBack&) = delete;
    NotificationHoldBack& operator=(const NotificationHoldBack&) = delete;

  private:
    BOOL wasHeld_;
};
