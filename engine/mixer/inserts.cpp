// Insert chains of the strip channels, the effect catalogue and who uses each
// effect input and output.

#include "engine/mixcore.h"

WORD ZarnGetStripInsertCount(WORD /*type*/, WORD /*index*/, WORD /*channel*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

WORD ZarnGetStripInsertedEffectAt(WORD /*type*/, WORD /*index*/, WORD /*channel*/, WORD /*insertIndex*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

WORD ZarnGetStripInsertedEffectInput(WORD /*type*/, WORD /*index*/, WORD /*channel*/, WORD /*insertIndex*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

WORD ZarnGetStripInsertedEffectOutput(WORD /*type*/, WORD /*index*/, WORD /*channel*/, WORD /*insertIndex*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

int ZarnAddInsertEffect(WORD /*type*/, WORD /*index*/, WORD /*channel*/, WORD /*insertIndex*/,
                        WORD /*effectId*/, WORD /*effectInputToRouteTo*/, WORD /*effectOutputToRouteFrom*/)
{
    // NOT BUILT YET: inserts.
    return 0;
}

int ZarnRemoveInsertEffect(WORD /*type*/, WORD /*index*/, WORD /*channel*/, WORD /*insertIndex*/)
{
    // NOT BUILT YET: inserts.
    return 0;
}

int ZarnInsertStereoEffect(WORD /*type*/, WORD /*index*/, WORD /*insertIndex*/, WORD /*effectId*/)
{
    // NOT BUILT YET: inserts.
    return 0;
}

int ZarnRemoveStereoEffect(WORD /*type*/, WORD /*index*/, WORD /*insertIndex*/)
{
    // NOT BUILT YET: inserts.
    return 0;
}

void ZarnSetInsertBypassState(WORD /*type*/, WORD /*index*/, WORD /*channel*/, WORD /*insertIndex*/,
                              int /*bypass*/)
{
    // NOT BUILT YET: inserts.
}

int ZarnGetInsertBypassState(WORD /*type*/, WORD /*index*/, WORD /*channel*/, WORD /*insertIndex*/)
{
    // NOT BUILT YET: inserts. Where there is no insert the answer is non-zero.
    return 1;
}

DWORD ZarnGetEffectCount()
{
    return kEffectCount;
}

int ZarnIsStereoEffect(WORD effectId)
{
    return effectId < kEffectCount ? 1 : 0;
}

int ZarnEffectInputInUse(WORD /*effectId*/, WORD /*inputId*/)
{
    // NOT BUILT YET: inserts. "In use" refuses the port, as for an unknown effect.
    return 1;
}

WORD ZarnGetEffectInputUsageType(WORD /*effectId*/, WORD /*inputId*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

WORD ZarnGetEffectInputUsageTypeIndex(WORD /*effectId*/, WORD /*inputId*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

WORD ZarnGetEffectInputUsageTypeChnlIndex(WORD /*effectId*/, WORD /*inputId*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

int ZarnEffectOuputInUse(WORD /*effectId*/, WORD /*outputId*/)
{
    // NOT BUILT YET: inserts. "In use" refuses the port, as for an unknown effect.
    return 1;
}

WORD ZarnGetEffectOutputUsageType(WORD /*effectId*/, WORD /*outputId*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

WORD ZarnGetEffectOutputUsageTypeIndex(WORD /*effectId*/, WORD /*outputId*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

WORD ZarnGetEffectOutputUsageTypeChnlIndex(WORD /*effectId*/, WORD /*outputId*/)
{
    // NOT BUILT YET: inserts.
    return kNone;
}

int ZarnIsEffectAvailableForStereoInsertion(WORD /*effectId*/)
{
    // NOT BUILT YET: inserts.
    return 0;
}

int ZarnIsEffectAvailableForMonoInsertion(WORD /*effectId*/, WORD* /*whichInputs*/)
{
    // NOT BUILT YET: inserts.
    return 0;
}
