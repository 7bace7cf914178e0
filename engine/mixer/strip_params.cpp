// Per-strip settings (level, pan, mute, inputs, tag, sends) and the two
// card-wide settings beside them: digital sources and analog gains.

#include "engine/mixcore.h"

WORD ZarnGetStripCount(WORD /*type*/)
{
    // NOT BUILT YET: strip parameters.
    return 0;
}

void ZarnSetStripLevel(WORD /*type*/, WORD /*index*/, WORD /*level*/)
{
    // NOT BUILT YET: strip parameters.
}

WORD ZarnGetStripLevel(WORD /*type*/, WORD /*index*/)
{
    // NOT BUILT YET: strip parameters.
    return 0;
}

void ZarnSetStripPan(WORD /*type*/, WORD /*index*/, WORD /*pan*/)
{
    // NOT BUILT YET: strip parameters.
}

WORD ZarnGetStripPan(WORD /*type*/, WORD /*index*/)
{
    // NOT BUILT YET: strip parameters.
    return 0;
}

void ZarnSetStripMute(WORD /*type*/, WORD /*index*/, int /*mute*/)
{
    // NOT BUILT YET: strip parameters.
}

int ZarnGetStripMute(WORD /*type*/, WORD /*index*/)
{
    // NOT BUILT YET: strip parameters.
    return 0;
}

int ZarnAssignPhysicalInputToStrip(WORD /*type*/, WORD /*index*/, WORD /*physicalIndex1*/,
                                   WORD /*physicalIndex2*/)
{
    // NOT BUILT YET: strip parameters.
    return 0;
}

WORD ZarnGetPhysicalInputToStrip(WORD /*type*/, WORD /*index*/, WORD /*channel*/)
{
    // NOT BUILT YET: strip parameters.
    return kNone;
}

void ZarnAssignDigitalSource(WORD /*index*/, WORD /*source*/)
{
    // NOT BUILT YET: strip parameters.
}

WORD ZarnGetAssignedDigitalSource(WORD /*index*/)
{
    // NOT BUILT YET: strip parameters.
    return kNone;
}

void ZarnSetAnalogInputGain(WORD /*analogInput*/, WORD /*gain*/)
{
    // NOT BUILT YET: strip parameters.
}

WORD ZarnGetAnalogInputGain(WORD /*analogInput*/)
{
    // NOT BUILT YET: strip parameters.
    return 0;
}

void ZarnSetStripUserTag(WORD /*type*/, WORD /*index*/, const char* /*tag*/)
{
    // NOT BUILT YET: strip parameters.
}

void ZarnGetStripUserTag(WORD /*type*/, WORD /*index*/, char* /*buffer*/, int /*size*/)
{
    // NOT BUILT YET: strip parameters.
}

void ZarnSetStripAuxBusSelect(WORD /*type*/, WORD /*index*/, WORD /*auxIndex*/, WORD /*auxBusSelect*/)
{
    // NOT BUILT YET: strip parameters.
}

WORD ZarnGetStripAuxBusSelect(WORD /*type*/, WORD /*index*/, WORD /*auxIndex*/)
{
    // NOT BUILT YET: strip parameters.
    return kNone;
}

void ZarnSetStripAuxSendAmount(WORD /*type*/, WORD /*index*/, WORD /*auxIndex*/, WORD /*sendAmount*/)
{
    // NOT BUILT YET: strip parameters.
}

WORD ZarnGetStripAuxSendAmount(WORD /*type*/, WORD /*index*/, WORD /*auxIndex*/)
{
    // NOT BUILT YET: strip parameters.
    return kNone;
}
