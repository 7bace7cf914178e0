#pragma once
// The tracked allocator: every model record is a block taken from it, and it
// gives all of them back at once when the engine stops. Its table holds at
// most 1024 blocks. Main thread only.

#include "platform/base/types.h"

#include <cstddef>

constexpr WORD kTrackedBlockLimit = 1024;

// Where the tracked blocks come from. The default is the process heap; tests
// substitute one that fails.
struct TrackedHeap {
    void* (*allocate)(std::size_t size);
    void (*release)(void* block);
};

TrackedHeap DefaultTrackedHeap();

// Replaces the heap. Refused (FALSE) while any block is tracked, so that every
// block goes back to the heap it came from, and for a heap without functions.
BOOL SetTrackedHeap(const TrackedHeap& heap);

// A new zeroed block of `size` bytes (at least one), remembered in the table.
// Null when the table already holds 1024 blocks or the heap has no memory;
// nothing is allocated or remembered then.
void* TrackedAlloc(std::size_t size);

// Gives every remembered block back and empties the table. The model records
// are among them, so the model's pointers are cleared and it is marked not
// built (engine_model.h).
void FreeTrackedAllocations();

// Gives back the blocks taken after the table held `mark` blocks (a failed
// build undoing its own allocations); blocks before the mark stay.
void FreeTrackedAllocationsAbove(WORD mark);
