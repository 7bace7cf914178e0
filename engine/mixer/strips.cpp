// The card's physical I/O, which parts of it are in use, and the creation and
// removal of the mono analog, stereo digital and user input strips.

#include "engine/mixcore.h"

WORD ZarnGetMaxMonoAnalogStripCount()
{
    return kMaxMonoAnalogStrips;
}
WORD ZarnGetMaxStereoDigitalStripCount()
{
    return kMaxStereoDigitalStrips;
}
WORD ZarnGetMaxUserStripCount()
{
    return kMaxUserStrips;
}
WORD ZarnGetPhysicalMonoAnalogInputCount()
{
    return kPhysicalAnalogInputs;
}
WORD ZarnGetPhysicalMonoAnalogOutputCount()
{
    return kPhysicalAnalogOutputs;
}
WORD ZarnGetPhysicalMonoDigitalInputCount()
{
    return kPhysicalDigitalInputs;
}
WORD ZarnGetPhysicalMonoDigitalOutputCount()
{
    return kPhysicalDigitalOutputs;
}

int ZarnIsPhysicalMonoAnalogInputFree(WORD /*physicalInputId*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

int ZarnIsPhysicalMonoAnalogOutputFree(WORD /*physicalOutputId*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

int ZarnIsPhysicalMonoDigitalInputFree(WORD /*physicalInputId*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

int ZarnIsPhysicalMonoDigitalOutputFree(WORD /*physicalOutputId*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

int ZarnFindWherePhysicalInputUsed(int /*digital*/, WORD /*physicalInputId*/, int* /*usedAsAuxReturn*/,
                                   WORD* /*index*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

int ZarnFindWherePhysicalOutputUsed(int /*digital*/, WORD /*physicalOutputId*/, int* /*usedAsAuxSend*/,
                                    WORD* /*index*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

WORD ZarnCreateMonoAnalogInputStrip(WORD /*freePhysicalAnalogInputId*/)
{
    // NOT BUILT YET: strips.
    return kNone;
}

WORD ZarnCreateStereoDigitalInputStrip(WORD /*leftPhysicalInputId*/, WORD /*rightPhysicalInputId*/)
{
    // NOT BUILT YET: strips.
    return kNone;
}

WORD ZarnCreateUserInputStrip(WORD /*leftSource*/, WORD /*rightSource*/)
{
    // NOT BUILT YET: strips.
    return kNone;
}

int ZarnRemoveMonoAnalogInputStrip(WORD /*index*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

int ZarnRemoveStereoDigitalInputStrip(WORD /*index*/)
{
    // NOT BUILT YET: strips.
    return 0;
}

int ZarnRemoveUserInputStrip(WORD /*index*/)
{
    // NOT BUILT YET: strips.
    return 0;
}
