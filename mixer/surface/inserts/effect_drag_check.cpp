/*
 * Checks a dragged effect record against the engine's state at drop time, reading it only through
 * CMixerEngineCalls. A record from an existing insert is checked in turn for strip, position and
 * effect, and the first failure is returned. A record of any other origin is checked against the
 * effect's current free-input mask.
 */
#include "mixer/surface/inserts/effect_drag_check.h"

#include "mixer/app/engine_wrappers.h"

#include "varimix/varimix_ids.h"

BOOL StripExists(CMixerEngineCalls& engine, WORD type, WORD index)
{
    switch (type) {
    // An index at or past the count fails, e.g. index 2 with two mono strips.
    case StripMonoAnalog: return index < engine.GetMonoAnalogStripCount();
    case StripStereoDigital: return index < engine.GetStereoDigitalStripCount();
    case StripUser: return index < engine.GetUserStripCount();
    case StripWave:
    case StripMidi: return index == 0;
    default: return FALSE;
    }
}

EffectDragCheck CheckEffectDragRecord(CMixerEngineCalls* engine, const EffectDragRecord& record)
{
    if (!engine) return EffectDragCheck::NoEngine;
    if (record.origin == EffectDragFromExistingInsert) {
        if (!StripExists(*engine, record.stripType, record.stripIndex)) return EffectDragCheck::UnknownStrip;
        const WORD position = record.detail;
        // The position must lie below the channel 0 insert count: with 3 inserts only 0 to 2 pass.
        if (position >= engine->GetStripInsertCount(record.stripType, record.stripIndex, 0))
            return EffectDragCheck::StalePosition;
        if (engine->GetStripInsertedEffectAt(record.stripType, record.stripIndex, 0, position) != record.effect)
            return EffectDragCheck::WrongEffect;
        return EffectDragCheck::Valid;
    }
    // Starting at 0 means a call that writes nothing counts as no free inputs. The recorded inputs
    // must overlap the free ones: recorded 2 against free 1 gives 0, so the effect is unavailable.
    WORD freeInputs = 0;
    engine->IsEffectAvailableForMonoInsertion(record.effect, &freeInputs); // the mask says it either way
    if ((freeInputs & record.detail) == 0) return EffectDragCheck::EffectUnavailable;
    return EffectDragCheck::Valid;
}
