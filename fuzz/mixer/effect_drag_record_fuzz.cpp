// Any bytes as a dropped effect drag record, read from memory and from a
// global block as a drop reads it: the reader must never read outside the
// bytes, and a record it takes must be one the writer writes back to bytes
// that read the same (the name always terminated within its field).

#include "mixer/surface/inserts/effect_drag_record.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

bool Same(const EffectDragRecord& a, const EffectDragRecord& b)
{
    return a.effect == b.effect && a.detail == b.detail && a.stripType == b.stripType &&
           a.stripIndex == b.stripIndex && a.origin == b.origin && std::strcmp(a.name, b.name) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact copy, so that a read past the input's end is a heap overflow.
    std::vector<std::uint8_t> bytes(data, data + size);
    EffectDragRecord record;
    const EffectDragCheck check = ReadEffectDragRecord(bytes.empty() ? nullptr : bytes.data(), size, &record);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return 0;
    if (size) std::memcpy(GlobalLock(block), data, size);
    GlobalUnlock(block);
    EffectDragRecord fromBlock;
    if (ReadEffectDragRecord(block, &fromBlock) != check) std::abort();
    GlobalFree(block);

    if (check != EffectDragCheck::Valid) return 0;
    if (std::memchr(record.name, '\0', kEffectDragNameSize) == nullptr) std::abort();
    if (!Same(record, fromBlock)) std::abort();
    const auto written = WriteEffectDragRecord(record);
    EffectDragRecord again;
    if (ReadEffectDragRecord(written.data(), written.size(), &again) != EffectDragCheck::Valid) std::abort();
    if (!Same(record, again)) std::abort();
    return 0;
}
