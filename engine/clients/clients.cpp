// The client registry: registration of client windows and their notification flags.

#include "engine/clients/notifications.h"
#include "engine/files/backup_schedule.h"
#include "engine/files/mixer_loan.h"
#include "engine/mixcore.h"
#include "engine/model/engine_state.h"

namespace {

bool IsClientId(WORD client)
{
    return client < kMaxClients;
}

} // namespace

WORD ZarnRegisterVarimixClient(DWORD window, WORD clientType)
{
    EngineSharedState& engine = Engine();
    // A window of 0 would mark its slot free while the count rose, so the
    // count and the table would part ways and the engine never stop; refused.
    if (!engine.initialised || engine.clientCount >= kMaxClients || window == 0) return kNone;
    const bool primary = clientType == VarimixClientPrimary;
    if (primary && engine.primaryClientPresent) return kNone;
    const bool borrower = clientType == VarimixClientBorrower;
    if (borrower && (MixerBorrower() != kNone || !engine.modelBuilt)) return kNone;

    for (WORD slot = 0; slot < kMaxClients; ++slot) {
        if (engine.clientWindows[slot] != 0) continue;
        if (borrower) {
            LendMixer(slot);
            // The backup holds the user's mixer from now on, its latest change included.
            WriteBackupWhenChanged();
        }
        // The flag first: the card watcher may post as soon as the window is in.
        engine.notificationEnabled[slot] = TRUE;
        engine.clientWindows[slot] = window;
        ++engine.clientCount;
        if (primary) {
            engine.primaryClientPresent = TRUE;
            engine.primaryClientWindow = window;
        }
        return slot;
    }
    return kNone;
}

void ZarnUnRegisterVarimixClient(WORD client)
{
    EngineSharedState& engine = Engine();
    if (!IsClientId(client)) return;
    const DWORD window = engine.clientWindows[client];
    if (window == 0) return;

    if (engine.primaryClientPresent && window == engine.primaryClientWindow) {
        engine.primaryClientPresent = FALSE;
        engine.primaryClientWindow = 0;
        // The leaving primary is still registered here, so it is told too.
        PostVarimixNotification(VarimixPrimaryClientGone, 0);
    }
    engine.clientWindows[client] = 0;
    ReturnMixer(client); // the user's mixer comes back when this client borrowed it
    if (client != 0) ZarnSaveMixerSnapShotSystemBackup();
    --engine.clientCount;
}

void ZarnDisableNotification(WORD client)
{
    if (IsClientId(client)) Engine().notificationEnabled[client] = FALSE;
}

void ZarnEnableNotification(WORD client)
{
    if (IsClientId(client)) Engine().notificationEnabled[client] = TRUE;
}
