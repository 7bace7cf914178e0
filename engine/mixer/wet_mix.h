#pragma once
// The four effects whose programs hold their wet mix in one parameter. An aux
// bus runs such an effect fully wet on the DSP; an insert puts back the wet
// mix a client last chose (the engine's cached value).

#include "engine/engine_ids.h"

// The wet mix an aux bus's effect runs at on the DSP.
constexpr double kFullyWet = 100.0;

// The "Wet Mix" parameter index of an effect, kNone for effects without one.
constexpr WORD WetMixParamIndex(WORD effect)
{
    switch (effect) {
    case EffectChorus:
    case EffectFlanger:
        return 6;
    case EffectStereoEcho:
        return 4;
    case EffectPitchShifter:
        return 2;
    default:
        return kNone;
    }
}
