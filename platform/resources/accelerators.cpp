/*
 * Converts accelerator tables to bytes and back, and hands out handles to decoded tables.
 * LoadAccelerators decodes a module's RT_ACCELERATOR resource with DecodeAccelerators and keeps
 * the result in one process-wide store keyed by module image and id. The handle is the address of
 * the stored vector. CopyAcceleratorTable finds that vector again by scanning the store under the
 * same mutex.
 */
#include "platform/resources/accelerators.h"

#include "platform/os/errors.h"
#include "platform/resources/byte_io.h"
#include "platform/resources/typed_resource.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace {

// An entry with any flag bit outside this set makes the whole table fail to decode.
constexpr BYTE kKnownAcceleratorFlags = FVIRTKEY | FNOINVERT | FSHIFT | FCONTROL | FALT;

struct AcceleratorTableHandleStore {
    std::mutex lock;
    std::map<std::pair<const void*, UINT>, std::unique_ptr<std::vector<ACCEL>>> tables;
};

AcceleratorTableHandleStore& Store()
{
    // The store is never deleted, so a handle's vector stays at one address for the life of the
    // process.
    static auto* store = new AcceleratorTableHandleStore;
    return *store;
}

} // namespace

// Layout: a 16-bit count, then 5 bytes per entry (flags, key, command). Two entries give 2 + 2×5 =
// 12 bytes.
std::vector<BYTE> EncodeAccelerators(std::span<const ACCEL> table)
{
    ByteWriter w;
    w.U16(static_cast<WORD>(table.size()));
    for (const ACCEL& a : table) {
        w.U8(a.fVirt);
        w.U16(a.key);
        w.U16(a.cmd);
    }
    return w.Take();
}

// why must point somewhere whenever decoding can fail. The count is checked against
// kMaxAccelerators before any entry is read. The loop stops early once the reader fails. The
// single AtEnd check then rejects short input, unknown flags and leftover bytes alike.
std::optional<std::vector<ACCEL>> DecodeAccelerators(std::span<const BYTE> bytes, std::string* why)
{
    ByteReader r(bytes);
    WORD count = r.U16();
    if (count > kMaxAccelerators) {
        *why = "accelerator table too large";
        return std::nullopt;
    }
    std::vector<ACCEL> table;
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        ACCEL a;
        a.fVirt = r.U8();
        a.key = r.U16();
        a.cmd = r.U16();
        if (a.fVirt & ~kKnownAcceleratorFlags) r.Fail();
        table.push_back(a);
    }
    if (!r.AtEnd()) {
        *why = "accelerator table truncated, with unknown flags or trailing bytes";
        return std::nullopt;
    }
    return table;
}

HACCEL LoadAccelerators(HINSTANCE module, UINT id)
{
    auto table =
        resources_detail::LoadTyped(module, id, RT_ACCELERATOR, "accelerator table", DecodeAccelerators);
    if (!table) return nullptr;
    // One handle per (module image, id): the key is the image the module
    // carries, so a module loaded again gets its own.
    const void* image = ModuleResourceImage(module);
    auto& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    // A second load of the same image and id keeps the first vector and drops the newly decoded
    // one, so both calls return the same handle.
    auto& slot = store.tables[{image, id}];
    if (!slot) slot = std::make_unique<std::vector<ACCEL>>(std::move(*table));
    return reinterpret_cast<HACCEL>(slot.get());
}

// With a null out, returns the entry count. Otherwise it copies min(capacity, size) entries; a
// negative capacity copies 0. An unknown handle sets ERROR_INVALID_HANDLE and returns 0.
int CopyAcceleratorTable(HACCEL handle, ACCEL* out, int capacity)
{
    auto& store = Store();
    std::lock_guard<std::mutex> hold(store.lock);
    for (auto& [key, table] : store.tables) {
        if (reinterpret_cast<HACCEL>(table.get()) != handle) continue;
        if (!out) return static_cast<int>(table->size());
        int n = std::min(capacity, static_cast<int>(table->size()));
        std::copy_n(table->begin(), std::max(n, 0), out);
        return std::max(n, 0);
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
}
