/*
 * Hands out zeroed heap blocks through a swappable pair of allocate and release functions kept in
 * the engine's shared state, and records each block in a fixed table. Blocks are given back newest
 * first, either down to a saved count or all of them, and the full release also forgets the model.
 * The heap can be replaced only while the table is empty.
 */
#include "engine/model/tracked_alloc.h"

#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

void* HeapAllocate(std::size_t size)
{
    return std::malloc(size);
}
void HeapRelease(void* block)
{
    std::free(block);
}

} // namespace

TrackedHeap DefaultTrackedHeap()
{
    return {HeapAllocate, HeapRelease};
}

BOOL SetTrackedHeap(const TrackedHeap& heap)
{
    EngineSharedState& engine = Engine();
    if (engine.trackedBlockCount != 0 || !heap.allocate || !heap.release) return FALSE;
    engine.trackedHeap = heap;
    return TRUE;
}

void* TrackedAlloc(std::size_t size)
{
    EngineSharedState& engine = Engine();
    if (engine.trackedBlockCount >= kTrackedBlockLimit) return nullptr;
    // A zero-size request still gets a block of its own, so success always
    // means a distinct, freeable pointer.
    size = std::max<std::size_t>(size, 1);
    void* block = engine.trackedHeap.allocate(size);
    if (!block) return nullptr;
    std::memset(block, 0, size);
    // The count is also the mark for FreeTrackedAllocationsAbove: a caller that saves 3 here and
    // later passes it frees only the blocks in slots 3 and above.
    engine.trackedBlocks[engine.trackedBlockCount++] = block;
    return block;
}

void FreeTrackedAllocationsAbove(WORD mark)
{
    EngineSharedState& engine = Engine();
    while (engine.trackedBlockCount > mark) {
        // Releasing from the top keeps the table dense, so the count alone marks which slots hold
        // blocks.
        WORD last = --engine.trackedBlockCount;
        engine.trackedHeap.release(engine.trackedBlocks[last]);
        engine.trackedBlocks[last] = nullptr;
    }
}

void FreeTrackedAllocations()
{
    FreeTrackedAllocationsAbove(0);
    ForgetEngineModel();
}
