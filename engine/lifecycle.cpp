// Engine start and stop, the card watcher and the hardware queries.

#include "engine/mixcore.h"

#include "engine/engine_state.h"

int ZarnInitializeVarimix()
{
    // NOT BUILT YET: lifecycle. Nothing is started, so the server sees "no card".
    return 0;
}

int ZarnUninitializeVarimix()
{
    // NOT BUILT YET: lifecycle. ZarnInitializeVarimix starts nothing yet, so
    // there is nothing to stop; 1 is the only result this call has.
    return 1;
}

int ZarnVarimixInitialisedOk()
{
    // NOT BUILT YET: lifecycle.
    return 0;
}

int ZarnTesselVxDEnabled()
{
    return Engine().cardEnabled ? 1 : 0;
}

int ZarnTesselFXLoadedOk()
{
    return Engine().effectsLoaded ? 1 : 0;
}

int ZarnHardwareDetect(WORD /*hardwareId*/)
{
    // NOT BUILT YET: lifecycle.
    return 0;
}

int ZarnIsDriveBayConnected()
{
    // NOT BUILT YET: lifecycle.
    return 0;
}

void ZarnHardwareSerialNumber(WORD /*hardwareId*/, char* /*buffer*/, int /*size*/)
{
    // NOT BUILT YET: lifecycle.
}
