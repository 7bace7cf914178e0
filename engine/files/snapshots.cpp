// Mixer and effect snapshot files and the backup snapshot.

#include "engine/mixcore.h"

WORD ZarnLoadMixerSnapShot(const char* /*path*/, int /*restoreOnError*/)
{
    // NOT BUILT YET: snapshots. Nothing is read and nothing changes.
    return VarimixStatusCannotOpen;
}

WORD ZarnSaveMixerSnapShot(const char* /*path*/)
{
    // NOT BUILT YET: snapshots. Nothing is written.
    return VarimixStatusBadFileOrCannotCreate;
}

void ZarnSaveMixerSnapShotSystemBackup()
{
    // NOT BUILT YET: snapshots.
}

void ZarnLoadMixerSnapShotSystemBackup(int /*restoreOnError*/)
{
    // NOT BUILT YET: snapshots.
}

WORD ZarnLoadEffectSnapshot(WORD /*effectId*/, const char* /*path*/)
{
    // NOT BUILT YET: snapshots. Nothing is read and nothing changes.
    return VarimixStatusCannotOpen;
}

WORD ZarnSaveEffectSnapshot(WORD /*effectId*/, const char* /*path*/)
{
    // NOT BUILT YET: snapshots. Nothing is written.
    return VarimixStatusBadFileOrCannotCreate;
}
