// Engine start and stop and the hardware queries.

#include "engine/lifecycle/lifecycle.h"

#include "engine/files/backup_schedule.h"
#include "engine/files/mixer_loan.h"
#include "engine/lifecycle/card_settings_batch.h"
#include "engine/lifecycle/card_watcher.h"
#include "engine/lifecycle/engine_link_steps.h"
#include "engine/mixcore.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"
#include "engine/model/tracked_alloc.h"

#include "platform/card/cardhrm.h"
#include "platform/os/places.h"

#include <cstdio>
#include <string>

namespace {

constexpr WORD kFirstStartStereoMixLevel = 1000;

bool g_running = false;

DWORD CardMixerHandle()
{
    DWORD mixer = 0;
    mxrGetHardwareInstances(1, &mixer);
    return mixer;
}

// Loads the backup snapshot; a first start (no backup yet) gets the default
// mixer with the stereo mix at 1000/1000 unmuted and writes the backup, a bad
// backup gets the default mixer again.
void RestoreBackup(EngineSharedState& engine)
{
    std::string path;
    if (!GetSystemBackupPath(&path)) {
        std::fprintf(stderr,
                     "mixcore: the backup snapshot's path %s/%s is longer than %zu characters; "
                     "the engine runs without a backup\n",
                     places::SystemDir().c_str(), kBackupFileName, kBackupPathCapacity - 1);
        engine.backupPath.clear();
        return;
    }
    engine.backupPath = path;

    engine.loadingBackup = TRUE;
    const WORD status = ZarnLoadMixerSnapShot(path.c_str(), 0);
    engine.loadingBackup = FALSE;

    if (status == VarimixStatusCannotOpen) {
        ZarnSetStereoMixLevel(0, kFirstStartStereoMixLevel);
        ZarnSetStereoMixLevel(1, kFirstStartStereoMixLevel);
        ZarnSetStereoMixMute(0);
        ZarnSaveMixerSnapShot(path.c_str());
    } else if (status == VarimixStatusBadFileOrCannotCreate) {
        if (ZarnInitialiseToDefaultMixer()) engine.mixerBuilt = TRUE;
    }
    engine.automaticBackup = TRUE;
}

} // namespace

BOOL GetSystemBackupPath(std::string* path)
{
    *path = (places::SystemDir() / kBackupFileName).string();
    if (path->size() < kBackupPathCapacity) return TRUE;
    path->clear();
    return FALSE;
}

BOOL IsEngineRunning()
{
    return g_running ? TRUE : FALSE;
}

int ZarnInitializeVarimix()
{
    EngineSharedState& engine = Engine();
    // Running for its clients, or running at all: a second start would leave
    // the first watcher and the first applets behind.
    if (engine.clientCount > 0 || g_running) return 1;

    const DWORD instances = hrmGetHardwareInstances(0, nullptr);
    engine.cardEnabled = instances != 0 ? TRUE : FALSE;
    if (instances == 0) return 0;

    // Without the watcher the engine still runs; it just does not follow the driver.
    StartCardWatcher();
    if (!BuildEngineModel()) {
        std::fprintf(stderr, "mixcore: the mixer model cannot be built (out of memory)\n");
        StopCardWatcher();
        return 0;
    }

    const EngineLinkSteps& steps = CurrentEngineLinkSteps();
    engine.effectsLoaded = FALSE;
    if (engine.cardEnabled) {
        engine.effectsLoaded = steps.linkEffectsHost() ? TRUE : FALSE;
        steps.bindEffectParameters();
    }
    engine.initialised = TRUE;
    g_running = true;
    {
        // The routing, the default mixer and the backup set hundreds of card
        // settings, many of them twice: the card takes the result in one write.
        CardSettingsBatch cardSettings("the start");
        steps.applyStartupRouting();

        engine.automaticBackup = FALSE;
        const BOOL built = ZarnInitialiseToDefaultMixer() ? TRUE : FALSE;
        engine.initialised = built;
        engine.mixerBuilt = built;
        RestoreBackup(engine);
    }
    return 1;
}

int ZarnUninitializeVarimix()
{
    EngineSharedState& engine = Engine();
    if (!g_running) return 1;
    ZarnSaveMixerSnapShotSystemBackup();
    // Registered clients keep the applets, the model and the watcher.
    if (engine.clientCount != 0) return 1;

    StopBackupSchedule(); // the backup was just written
    ForgetMixerLoan();    // no client is left to borrow it
    FreeTrackedAllocations();
    if (engine.effectsLoaded) CurrentEngineLinkSteps().unlinkEffectsHost(engine.cardEnabled != FALSE);
    engine.effectsLoaded = FALSE;
    StopCardWatcher();
    // Nothing may reach the freed model or the released applets after the stop.
    engine.initialised = FALSE;
    engine.mixerBuilt = FALSE;
    g_running = false;
    return 1;
}

int ZarnVarimixInitialisedOk()
{
    const EngineSharedState& engine = Engine();
    return engine.initialised && engine.effectsLoaded ? 1 : 0;
}

int ZarnTesselVxDEnabled()
{
    return Engine().cardEnabled ? 1 : 0;
}

int ZarnTesselFXLoadedOk()
{
    return Engine().effectsLoaded ? 1 : 0;
}

int ZarnHardwareDetect(WORD hardwareId)
{
    const DWORD mixer = CardMixerHandle();
    switch (hardwareId) {
    case HardwareCard:
        return hrmGetHardwareInstances(0, nullptr) != 0 ? 1 : 0;
    case HardwareDriveBay:
        return mxrGetControlValue(mixer, CARD_CONTROL_FRONT_UNIT) != 0 ? 1 : 0;
    case HardwareMultiOutCard:
        return mxrGetControlValue(mixer, CARD_CONTROL_MULTI_OUT) != 0 ? 1 : 0;
    default:
        return 0;
    }
}

int ZarnIsDriveBayConnected()
{
    return ZarnHardwareDetect(HardwareDriveBay);
}

void ZarnHardwareSerialNumber(WORD /*hardwareId*/, char* buffer, int size)
{
    // A negative size would reach the card library as a huge buffer.
    if (!buffer || size <= 0) return;
    mxrGetControlDisplayString(CardMixerHandle(), CARD_CONTROL_SERIAL, static_cast<DWORD>(size), buffer);
}
