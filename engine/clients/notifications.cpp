#include "engine/clients/notifications.h"

#include "engine/files/backup_schedule.h"
#include "engine/model/engine_state.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"

void PostVarimixNotification(DWORD code, VarimixEventParam param)
{
    EngineSharedState& engine = Engine();
    if (engine.notificationsHeldBack) return;
    // Every change of the mixer is told here (a bulk change once, at its
    // end), so the backup learns of them all here. The card watcher's events
    // and the primary client's leaving change no mixer (and the watcher's
    // thread must not touch the main thread's timer).
    if (code != VarimixCardEnabled && code != VarimixCardDisabled && code != VarimixPrimaryClientGone)
        NoteMixerChanged();
    for (WORD slot = 0; slot < kMaxClients; ++slot) {
        const DWORD window = engine.clientWindows[slot];
        if (window == 0 || !engine.notificationEnabled[slot]) continue;
        // lParam carries the 32-bit parameter zero-extended, as receivers unpack it.
        PostMessage(HwndFromValue(window), WM_VARIMIX_NOTIFY, code, static_cast<LPARAM>(param));
    }
}

NotificationHoldBack::NotificationHoldBack() : wasHeld_(Engine().notificationsHeldBack.exchange(TRUE)) {}

NotificationHoldBack::~NotificationHoldBack()
{
    Engine().notificationsHeldBack = wasHeld_;
}
