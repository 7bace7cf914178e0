#pragma once
// Starting an effect drag: the effects list (a row not yet placed) and an
// insert panel (an insert already in a chain) each build their record
// (MakeEffectsListDragRecord, MakeInsertDragRecord) and hand it here. The
// record is written into a new global block, offered in the mixer's private
// format by a new data source, and dragged with DROPEFFECT_MOVE as the only
// effect until it drops or is cancelled; the drop target performs the whole
// move itself, so the caller need not look at the answer. A drag image the
// caller began (CImageList::BeginDrag) is the caller's to end afterwards.
// UI thread; runs OLE's modal drag loop.

#include "mixer/surface/inserts/effect_drag_record.h"

#include "platform/afx/ole_data.h"

// The effect of the drop; DROPEFFECT_NONE when it was cancelled, refused,
// or the block could not be had (nothing is dragged then).
DROPEFFECT DragEffectRecord(const EffectDragRecord& record);

// The record's block as a new global memory block (GMEM_MOVEABLE |
// GMEM_DDESHARE), or nullptr when memory cannot be had.
HGLOBAL NewEffectDragBlock(const EffectDragRecord& record);
