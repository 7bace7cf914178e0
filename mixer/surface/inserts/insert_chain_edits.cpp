/*
 * Maps insert removals onto the engine wrappers. RemoveInsertAt chooses the call by strip type,
 * and RemoveDraggedInsert passes it a record's strip, index and position.
 */
#include "mixer/surface/inserts/insert_chain_edits.h"

#include "mixer/app/engine_wrappers.h"

#include "varimix/varimix_ids.h"

BOOL RemoveInsertAt(CMixerEngineCalls& engine, WORD type, WORD index, WORD position)
{
    if (type == StripMonoAnalog) return engine.RemoveInsertEffect(type, index, 0, position);
    return engine.RemoveStereoEffect(type, index, position);
}

BOOL RemoveDraggedInsert(CMixerEngineCalls& engine, const EffectDragRecord& record)
{
    if (record.origin != EffectDragFromExistingInsert) return FALSE;
    // For this origin, detail holds the insert's chain position.
    return RemoveInsertAt(engine, record.stripType, record.stripIndex, record.detail);
}
