// Global memory blocks behind checked handles.

#include "platform/win/transfer/global_memory.h"

#include "platform/os/errors.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

namespace {

// One allocation. Its own address is the handle handed out, and the byte array never moves, so a
// pointer from GlobalLock stays put until GlobalFree.
struct Block {
    std::unique_ptr<std::byte[]> bytes;
    std::size_t size = 0;
    int locks = 0;
};

struct Blocks {
    std::mutex mutex;
    // Every live block, keyed by its handle. A handle not in here is unknown, so a freed or
    // made-up handle fails instead of being dereferenced.
    std::unordered_map<const void*, Block*> live;
};

Blocks& Table()
{
    static Blocks* table = new Blocks; // lives as long as the process
    return *table;
}

// Looks a handle up; the caller must already hold Table().mutex.
Block* FindLocked(HGLOBAL handle)
{
    auto it = Table().live.find(handle);
    return it == Table().live.end() ? nullptr : it->second;
}

} // namespace

HGLOBAL GlobalAlloc(UINT, std::size_t bytes)
{
    auto* block = new (std::nothrow) Block;
    if (!block) return nullptr;
    // At least one byte is allocated so a size-0 block still has a non-null pointer to lock, while
    // size stays 0; the () zeroes the bytes whatever the flags.
    block->bytes.reset(new (std::nothrow) std::byte[bytes ? bytes : 1]());
    if (!block->bytes) {
        delete block;
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    block->size = bytes;
    std::lock_guard lock(Table().mutex);
    Table().live[block] = block;
    return block;
}

void* GlobalLock(HGLOBAL handle)
{
    std::lock_guard lock(Table().mutex);
    Block* block = FindLocked(handle);
    if (!block) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle)
{
    std::lock_guard lock(Table().mutex);
    Block* block = FindLocked(handle);
    if (!block || block->locks == 0) return FALSE;
    return --block->locks > 0 ? TRUE : FALSE;
}

std::size_t GlobalSize(HGLOBAL handle)
{
    std::lock_guard lock(Table().mutex);
    Block* block = FindLocked(handle);
    return block ? block->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    Block* block;
    {
        std::lock_guard lock(Table().mutex);
        block = FindLocked(handle);
        if (!block) {
            SetLastError(ERROR_INVALID_HANDLE);
            return handle;
        }
        // The block is unregistered under the lock and deleted after it, so a concurrent lookup
        // can never find a deleted block.
        Table().live.erase(handle);
    }
    delete block;
    return nullptr;
}

HGLOBAL GlobalCopy(HGLOBAL handle)
{
    std::size_t size = GlobalSize(handle);
    const void* from = GlobalLock(handle);
    if (!from) return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (copy) {
        std::memcpy(GlobalLock(copy), from, size);
        GlobalUnlock(copy);
    }
    GlobalUnlock(handle);
    return copy;
}
