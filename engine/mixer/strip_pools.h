#pragma once
// The strips as the mixer functions reach them: by StripType and index, with
// the index checked against the kind's count (the Wave and MIDI strips exist
// once, at index 0). Main thread only; null or 0 while the model is not built.

#include "engine/model/engine_records.h"

#include "platform/base/types.h"

// The number of strips of a kind: the pool count for types 0, 1 and 4, 1 for
// the Wave and MIDI strips, 0 for any other type.
WORD StripCountOf(WORD type);

// Whether strip `index` of `type` (0-4) exists.
bool StripExists(WORD type, WORD index);

// The record of an existing mono analog strip.
MonoStripRecord* ExistingMonoStrip(WORD index);

// The record of an existing stereo strip: digital (1), Wave (2), MIDI (3) or user (4).
StereoStripRecord* ExistingStereoStrip(WORD type, WORD index);

// Strip `index` of `type` is gone (its inserts removed first) and the strips
// behind it moved down by one: the effect ports their inserts hold tell their
// new index (inserts.cpp).
void EffectUsageFollowStripRemoval(WORD type, WORD index);

// Takes entry `index` out of a packed pool of `count` records: the entries
// behind it move down by one and the removed record goes to the end, so the
// pool keeps every record once.
template <typename Record> void RemoveFromPool(Record** pool, WORD count, WORD index)
{
    Record* removed = pool[index];
    for (WORD i = index; i + 1 < count; ++i)
        pool[i] = pool[i + 1];
    pool[count - 1] = removed;
}
