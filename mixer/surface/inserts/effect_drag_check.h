#pragma once
// The drop's check of a dragged record against the engine as it is now: a
// record read well (effect_drag_record.h) may still be stale, because the
// chain or the effect's use changed while it was dragged, or made up by
// another program. Every drop target asks here before it acts.
//   - origin ExistingInsert: the strip (type, index) exists, its chain
//     (channel 0) has an insert at the recorded position, and that insert is
//     the recorded effect;
//   - origin EffectsList: at least one of the recorded free inputs of the
//     effect is still free (IsEffectAvailableForMonoInsertion).
// UI thread; engine reads through the document's wrappers only.

#include "mixer/surface/inserts/effect_drag_record.h"

class CMixerEngineCalls;

EffectDragCheck CheckEffectDragRecord(CMixerEngineCalls* engine, const EffectDragRecord& record);

// Whether strip (type, index) exists in the engine: types 0, 1 and 4 by
// their strip counts, the Wave and MIDI strips (2, 3) at index 0 only.
BOOL StripExists(CMixerEngineCalls& engine, WORD type, WORD index);
