#pragma once
// Changes to a strip's insert chain that more than one window makes: the
// insert popup (removing, moving inserts) and an aux bus button (taking a
// dragged insert out of its chain before its bus sends to the effect).
// Through the document's engine wrappers; the windows follow the engine's
// InsertAdded and InsertRemoved events. UI thread.

#include "mixer/surface/inserts/effect_drag_record.h"

class CMixerEngineCalls;

// Removes the insert at `position` of strip (type, index): a mono analog
// strip's channel 0 insert (RemoveInsertEffect), on every other strip type
// the stereo insert (RemoveStereoEffect). TRUE when the engine did it.
BOOL RemoveInsertAt(CMixerEngineCalls& engine, WORD type, WORD index, WORD position);

// Takes the insert an ExistingInsert record names out of its chain, so that
// it can be used elsewhere (an aux bus). FALSE for a record of another
// origin or when the engine refused.
BOOL RemoveDraggedInsert(CMixerEngineCalls& engine, const EffectDragRecord& record);
