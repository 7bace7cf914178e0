/*
 * Maps opaque handle values to shared drawing objects through one process-wide table of slots
 * guarded by a mutex. RegisterGdiObject places an object in a reused or new slot and stamps the
 * handle into the object. FindGdiObject returns a shared reference only when the slot, generation
 * and kind packed in the handle all match the slot's current object. UnregisterGdiObject empties
 * the slot, advances its generation and queues the slot for reuse.
 */
#include "platform/gdi/gdi_objects.h"

#include <mutex>

namespace {

// Handle value: generation << 32 | kind << 24 | slot + 1. The generation
// changes whenever a slot is reused, so an old handle never names a new object.
constexpr std::uintptr_t kSlotMask = 0xFFFFFF;
// Keeps slot + 1 below kSlotMask, so the slot field always fits its 24 bits.
constexpr std::size_t kMaxSlots = kSlotMask - 1;

struct Slot {
    std::uint32_t generation = 1;
    std::shared_ptr<GdiObject> object;
};

struct HandleTable {
    std::mutex lock;
    std::vector<Slot> slots;
    std::vector<std::size_t> freeSlots;
};

HandleTable& Table()
{
    static HandleTable* table = new HandleTable(); // lives for the process: objects may outlive statics
    return *table;
}

// Slot 4, generation 2 and a kind of 3 give 0x0000000203000005.
HGDIOBJ MakeHandle(std::size_t slot, std::uint32_t generation, GdiKind kind)
{
    std::uintptr_t v = (static_cast<std::uintptr_t>(generation) << 32) |
                       (static_cast<std::uintptr_t>(kind) << 24) | (slot + 1);
    return reinterpret_cast<HGDIOBJ>(v);
}

bool Decode(HGDIOBJ h, std::size_t& slot, std::uint32_t& generation, BYTE& kind)
{
    auto v = reinterpret_cast<std::uintptr_t>(h);
    // A zero slot field marks a value the table never made, so nullptr never decodes.
    if ((v & kSlotMask) == 0) return false;
    slot = (v & kSlotMask) - 1;
    kind = static_cast<BYTE>((v >> 24) & 0xFF);
    generation = static_cast<std::uint32_t>(v >> 32);
    return true;
}

} // namespace

// The generation occupies the upper 32 bits, which exist only in a 64-bit value.
static_assert(sizeof(std::uintptr_t) == 8, "handle values need 64-bit pointers");

HGDIOBJ RegisterGdiObject(std::shared_ptr<GdiObject> obj)
{
    if (!obj) return nullptr;
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    std::size_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        // Past kMaxSlots the slot would overflow its bits, so registration fails with a null
        // handle.
        if (t.slots.size() >= kMaxSlots) return nullptr;
        slot = t.slots.size();
        t.slots.emplace_back();
    }
    obj->handle = MakeHandle(slot, t.slots[slot].generation, obj->kind);
    t.slots[slot].object = std::move(obj);
    return t.slots[slot].object->handle;
}

std::shared_ptr<GdiObject> FindGdiObject(HGDIOBJ h)
{
    std::size_t slot;
    std::uint32_t generation;
    BYTE kind;
    if (!Decode(h, slot, generation, kind)) return nullptr;
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    if (slot >= t.slots.size()) return nullptr;
    Slot& s = t.slots[slot];
    // A handle finds nothing if its generation is stale, its slot is empty, or its kind byte
    // differs from the object's kind.
    if (s.generation != generation || !s.object || static_cast<BYTE>(s.object->kind) != kind) return nullptr;
    return s.object;
}

std::shared_ptr<GdiObject> UnregisterGdiObject(HGDIOBJ h)
{
    std::size_t slot;
    std::uint32_t generation;
    BYTE kind;
    if (!Decode(h, slot, generation, kind)) return nullptr;
    HandleTable& t = Table();
    std::lock_guard guard(t.lock);
    if (slot >= t.slots.size()) return nullptr;
    Slot& s = t.slots[slot];
    if (s.generation != generation || !s.object || static_cast<BYTE>(s.object->kind) != kind) return nullptr;
    std::shared_ptr<GdiObject> obj = std::move(s.object);
    s.object.reset();
    // Advancing the generation makes every copy of the old handle fail the check, even after the
    // slot is reused.
    ++s.generation;
    t.freeSlots.push_back(slot);
    // The caller receives the table's reference; the object lives on while any other shared_ptr
    // holds it.
    return obj;
}
