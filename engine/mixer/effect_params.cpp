// Values, types, ranges and steps of the effects' parameters, with the
// engine's cache of the values clients last put.

#include "engine/mixcore.h"

// The parameter counts that snapshots and the default mixer use are the
// engine's own table; this export has always answered 0.
WORD ZarnGetEffectParamCount(WORD /*effectId*/)
{
    return 0;
}

WORD ZarnGetEffectParamType(WORD /*effectId*/, WORD /*paramIndex*/)
{
    // NOT BUILT YET: effect parameters. The answer while the effects are not loaded.
    return 0;
}

void ZarnSetEffectParam(WORD /*effectId*/, WORD /*paramIndex*/, double /*value*/, int /*notify*/)
{
    // NOT BUILT YET: effect parameters.
}

double ZarnGetEffectParam(WORD /*effectId*/, WORD /*paramIndex*/)
{
    // NOT BUILT YET: effect parameters.
    return 0.0;
}

void ZarnGetEffectParamRange(WORD /*effectId*/, WORD /*paramIndex*/, double* /*minValue*/,
                             double* /*maxValue*/)
{
    // NOT BUILT YET: effect parameters.
}

double ZarnGetEffectParamIncDecAmount(WORD /*effectId*/, WORD /*paramIndex*/)
{
    // NOT BUILT YET: effect parameters.
    return 0.0;
}
