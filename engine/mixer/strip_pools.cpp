/*
 * Answers the strip count and existence for each kind and finds the record for an index; every
 * lookup returns 0 or null until the model is built. ExistingMonoStrip and ExistingStereoStrip
 * call StripExists, which checks against StripCountOf. Record arrays are therefore read only below
 * the current count, and Wave and MIDI only at index 0.
 */
#include "engine/mixer/strip_pools.h"

#include "engine/model/engine_state.h"

WORD StripCountOf(WORD type)
{
    const EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return 0;
    switch (type) {
    case StripMonoAnalog:
        return engine.monoStripCount;
    case StripStereoDigital:
        return engine.digitalStripCount;
    case StripWave:
    case StripMidi:
        return 1;
    case StripUser:
        return engine.userStripCount;
    default:
        return 0;
    }
}

bool StripExists(WORD type, WORD index)
{
    return type <= StripUser && index < StripCountOf(type);
}

MonoStripRecord* ExistingMonoStrip(WORD index)
{
    return StripExists(StripMonoAnalog, index) ? Engine().monoStrips[index] : nullptr;
}

StereoStripRecord* ExistingStereoStrip(WORD type, WORD index)
{
    if (!StripExists(type, index)) return nullptr;
    EngineSharedState& engine = Engine();
    switch (type) {
    case StripStereoDigital:
        return engine.digitalStrips[index];
    case StripWave:
        return &engine.waveStrip->strip;
    case StripMidi:
        return engine.midiStrip;
    case StripUser:
        return engine.userStrips[index];
    default:
        return nullptr;
    }
}
