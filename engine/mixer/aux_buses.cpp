// The stereo mix (level, mute, routing to physical outputs) and the four aux
// buses (send and return routing, return level).

#include "engine/mixcore.h"

void ZarnSetStereoMixLevel(WORD /*channel*/, WORD /*level*/)
{
    // NOT BUILT YET: aux buses.
}

WORD ZarnGetStereoMixLevel(WORD /*channel*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

void ZarnSetStereoMixMute(int /*mute*/)
{
    // NOT BUILT YET: aux buses.
}

int ZarnGetStereoMixMute()
{
    // NOT BUILT YET: aux buses.
    return 0;
}

void ZarnRouteStereoMixPhysicalOutput(int /*digital*/, WORD /*leftPhysicalOutput*/,
                                      WORD /*rightPhysicalOutput*/)
{
    // NOT BUILT YET: aux buses.
}

void ZarnRouteStereoToNothing()
{
    // NOT BUILT YET: aux buses.
}

int ZarnIsStereoMixRoutedToAnything()
{
    // NOT BUILT YET: aux buses.
    return 0;
}

int ZarnIsStereoMixRoutedToDigitalOutputs()
{
    // NOT BUILT YET: aux buses.
    return 0;
}

WORD ZarnGetStereoMixLeftPhysicalOutput()
{
    // NOT BUILT YET: aux buses.
    return kNone;
}

WORD ZarnGetStereoMixRightPhysicalOutput()
{
    // NOT BUILT YET: aux buses.
    return kNone;
}

int ZarnAssignAuxBusToStereoEffect(WORD /*auxBusId*/, WORD /*effectId*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

int ZarnAssignAuxBusToPhysicalOutputPair(WORD /*auxBusId*/, int /*digitalOuts*/, WORD /*physOutput1*/,
                                         WORD /*physOutput2*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

int ZarnAssignAuxBusReturnToPhysicalInputPair(WORD /*auxBusId*/, int /*digitalIns*/, WORD /*physInput1*/,
                                              WORD /*physInput2*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

void ZarnAssignAuxBusToNothing(WORD /*auxBusId*/)
{
    // NOT BUILT YET: aux buses.
}

void ZarnAssignAuxBusReturnToNothing(WORD /*auxBusId*/)
{
    // NOT BUILT YET: aux buses.
}

int ZarnIsAuxBusConnectedToNothing(WORD /*auxBusId*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

int ZarnIsAuxBusReturnConnectedToNothing(WORD /*auxBusId*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

int ZarnIsAuxBusConnectedToEffect(WORD /*auxBusId*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

WORD ZarnGetAuxBusEffect(WORD /*auxBusId*/)
{
    // NOT BUILT YET: aux buses.
    return kNone;
}

int ZarnIsAuxBusConnectedToPhysicalOutput(WORD /*auxBusId*/, int* /*isDigital*/, WORD* /*physOutput1*/,
                                          WORD* /*physOutput2*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

int ZarnIsAuxBusReturnConnectedToPhysicalInput(WORD /*auxBusId*/, int* /*isDigital*/, WORD* /*physInput1*/,
                                               WORD* /*physInput2*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}

void ZarnSetAuxBusReturnLevel(WORD /*auxBusId*/, WORD /*level*/)
{
    // NOT BUILT YET: aux buses.
}

WORD ZarnGetAuxBusReturnLevel(WORD /*auxBusId*/)
{
    // NOT BUILT YET: aux buses.
    return 0;
}
