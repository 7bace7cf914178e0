/*
 * Turns a record into a movable global block and runs the OLE drag with it. NewEffectDragBlock
 * allocates the 270 bytes and fills them from WriteEffectDragRecord. DragEffectRecord caches that
 * block in a data source under the private format, then starts the modal loop.
 */
#include "mixer/surface/inserts/effect_drag_source.h"

#include <cstring>

HGLOBAL NewEffectDragBlock(const EffectDragRecord& record)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, kEffectDragRecordSize);
    if (!block) return nullptr;
    void* bytes = GlobalLock(block);
    if (!bytes) {
        GlobalFree(block);
        return nullptr;
    }
    const auto written = WriteEffectDragRecord(record);
    std::memcpy(bytes, written.data(), written.size());
    GlobalUnlock(block);
    return block;
}

DROPEFFECT DragEffectRecord(const EffectDragRecord& record)
{
    HGLOBAL block = NewEffectDragBlock(record);
    if (!block) return DROPEFFECT_NONE;
    COleDataSource source;
    FORMATETC format = EffectDragRecordFormatEtc();
    // Once cached, the source owns the block (and frees it when refused).
    if (!source.CacheGlobalData(format.cfFormat, block, &format)) return DROPEFFECT_NONE;
    // MOVE is the only effect offered, so the answer is either DROPEFFECT_MOVE or DROPEFFECT_NONE.
    return source.DoDragDrop(DROPEFFECT_MOVE);
}
