/*
 * Answers each synthesizer message of the protocol: SynthEngineCall turns the raw parameters into
 * typed records and hands each message to one handler. Changes go through Modify, which runs
 * inside a single SynthUpdateState call that drops dead handles, admits the card and handle,
 * honours the lock, applies the change and checks card memory. Questions go through Query on a
 * SynthReadState snapshot and never change the state. Bank and sample files are read before the
 * update starts, so the update itself only adds the file already read. Each handle records the id
 * of the process that opened it, which ThisProcess caches.
 */
#include "platform/card/bankengine/synth_engine.h"

#include "platform/card/bankengine/factory_banks.h"
#include "platform/card/bankengine/synth_bank_reader.h"
#include "platform/card/bankengine/synth_sound_sets.h"
#include "platform/card/bankengine/synth_store.h"
#include "platform/card/card_store.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <unistd.h>

namespace {

// Reinterprets a pointer-sized message parameter as the caller's record. A zero parameter gives a
// null pointer, which each handler checks.
template <class T> T* Record(DWORD_PTR param)
{
    return reinterpret_cast<T*>(param);
}

// No stored card state means the card is not installed. Presence is checked before the enabled
// flag, so an unplugged card reports ZMR_NO_CARD even when it is also disabled.
DWORD CardAvailable()
{
    auto card = CardReadState(nullptr);
    if (!card) return ZMR_NOT_INSTALLED;
    if (!card->present) return ZMR_NO_CARD;
    return card->enabled ? ZMR_OK : ZMR_CARD_DISABLED;
}

// This process's id, asked of the system once (and again in a forked child):
// every request checks the handles' owners against it.
std::int64_t ThisProcess()
{
    static std::atomic<std::int64_t> pid{0};
    static std::once_flag atFork;
    // The child's fork handler resets the cache to zero, so the child's first call asks getpid
    // again instead of returning the parent's id.
    std::call_once(atFork, [] { ::pthread_atfork(nullptr, nullptr, [] { pid.store(0); }); });
    std::int64_t known = pid.load(std::memory_order_relaxed);
    if (known == 0) {
        known = static_cast<std::int64_t>(::getpid());
        pid.store(known, std::memory_order_relaxed);
    }
    return known;
}

bool ProcessAlive(std::int64_t process)
{
    // Signal 0 only probes the process. Any error other than ESRCH, such as EPERM for another
    // user's process, still counts as alive, so only a process known to be gone loses its handles.
    return process == ThisProcess() || ::kill(static_cast<pid_t>(process), 0) == 0 || errno != ESRCH;
}

// Drops the handles of ended processes and a lock one of them held.
void DropDeadHandles(SynthState& state)
{
    std::erase_if(state.handles, [](const SynthHandle& h) { return !ProcessAlive(h.process); });
    const bool lockHeld = std::any_of(state.handles.begin(), state.handles.end(),
                                      [&](const SynthHandle& h) { return h.handle == state.lockedBy; });
    // Once dead handles are gone, a lock whose holder is no longer among the handles is released;
    // lockedBy 0 means no lock.
    if (!lockHeld) state.lockedBy = 0;
}

bool OwnsHandle(const SynthState& state, DWORD_PTR handle)
{
    // A handle number is accepted only from the process that opened it, so another process
    // presenting the same number is refused.
    return std::any_of(state.handles.begin(), state.handles.end(), [&](const SynthHandle& h) {
        return h.handle == handle && h.process == ThisProcess();
    });
}

// The checks of a message that needs the card and an open handle.
DWORD Admit(const SynthState& state, DWORD_PTR handle)
{
    // The card is checked before the handle, so with the card unplugged even an unknown handle
    // gets the card's code rather than ZMR_BAD_HANDLE.
    if (const DWORD card = CardAvailable(); card != ZMR_OK) return card;
    return OwnsHandle(state, handle) ? ZMR_OK : ZMR_BAD_HANDLE;
}

// A change on behalf of a handle: admitted, dead handles dropped, the lock
// respected, then `change`; refused when the result no longer fits the card.
template <class Change> DWORD Modify(DWORD_PTR handle, Change change)
{
    return SynthUpdateState(
        [&](SynthState& state) -> DWORD {
            DropDeadHandles(state);
            if (const DWORD admitted = Admit(state, handle); admitted != ZMR_OK) return admitted;
            if (state.lockedBy != 0 && state.lockedBy != handle) return ZMR_LOCKED;
            if (const DWORD changed = change(state); changed != ZMR_OK) return changed;
            // DropUnusedFiles runs after the change and before the memory total is measured.
            state.DropUnusedFiles();
            // The memory limit is checked on the state after the change. For example, 3 MiB of
            // samples in use on a 2 MiB card gives ZMR_NO_CARD_MEMORY.
            return state.SampleBytesInUse() > state.memoryBytes ? ZMR_NO_CARD_MEMORY : ZMR_OK;
        },
        nullptr);
}

// A question: the state as it is, after the admission checks.
template <class Ask> DWORD Query(DWORD_PTR handle, Ask ask)
{
    // Query drops no dead handles, so a question never changes the state.
    auto state = SynthReadState(nullptr);
    if (!state) return ZMR_NOT_INSTALLED;
    if (const DWORD admitted = Admit(*state, handle); admitted != ZMR_OK) return admitted;
    return ask(*state);
}

DWORD PutText(ZarnManagerBuffer* buffer, const std::string& text)
{
    return PutZarnText(buffer, text) ? ZMR_OK : ZMR_BAD_MESSAGE;
}

// The factory banks as the synthesizer powers on, read before the lock is taken.
struct PowerOnBanks {
    std::optional<SynthFile> bank2M, bank8M;
};

// A factory bank that is missing or unreadable is left empty rather than failing the open. `file`
// is reused, and only a read that returns OK is copied into the optional.
PowerOnBanks ReadPowerOnBanks()
{
    PowerOnBanks banks;
    SynthFile file;
    if (ReadSynthBank(FactoryBankPath(kFactoryBank2M).string(), ZMR_UNRECOGNIZED_BANK, file) == ZMR_OK)
        banks.bank2M = file;
    if (ReadSynthBank(FactoryBankPath(kFactoryBank8M).string(), ZMR_UNRECOGNIZED_BANK, file) == ZMR_OK)
        banks.bank8M = file;
    return banks;
}

void PowerOn(SynthState& state, const PowerOnBanks& banks)
{
    state.poweredOn = true;
    const int bank2M = banks.bank2M ? state.AddFile(*banks.bank2M) : kSynthNoFile;
    const int bank8M = banks.bank8M ? state.AddFile(*banks.bank8M) : kSynthNoFile;
    for (DWORD b = 0; b < kZarnFixedSynthBanks; ++b)
        state.synthBanks[b] = bank2M;
    state.synthBanks[3] = bank8M;
    state.synthBanks[4] = bank2M != kSynthNoFile ? bank2M : bank8M;
    // With only the 8M bank, bank2M is kSynthNoFile: banks 0-2 stay empty, banks 3 and 4 take the
    // 8M file, and bank 3 is in use.
    state.synthBankInUse = bank2M == kSynthNoFile && bank8M != kSynthNoFile ? 3 : 0;
}

DWORD Open(DWORD* handleOut, DWORD_PTR device)
{
    if (handleOut == nullptr) return ZMR_BAD_MESSAGE;
    if (device >= kZarnEngineDevices) return ZMR_BAD_DEVICE;
    if (const DWORD card = CardAvailable(); card != ZMR_OK) return card;
    auto current = SynthReadState(nullptr);
    // The factory banks are read before the update, so no file is read inside it, and only when a
    // snapshot shows the synthesizer still off.
    const PowerOnBanks banks = current && !current->poweredOn ? ReadPowerOnBanks() : PowerOnBanks{};
    DWORD opened = 0;
    const DWORD result = SynthUpdateState(
        [&](SynthState& state) -> DWORD {
            DropDeadHandles(state);
            if (!state.poweredOn) PowerOn(state, banks);
            opened = state.nextHandle;
            // Handles count up and wrap from 0xFFFFFFFF to 1, so the wrap never hands out 0.
            state.nextHandle = state.nextHandle == 0xFFFFFFFF ? 1 : state.nextHandle + 1;
            state.handles.push_back({opened, static_cast<DWORD>(device), ThisProcess()});
            return ZMR_OK;
        },
        nullptr);
    // The caller's handle is written only when the update succeeds.
    if (result == ZMR_OK) *handleOut = opened;
    return result;
}

DWORD Close(DWORD_PTR handle)
{
    return SynthUpdateState(
        [&](SynthState& state) -> DWORD {
            // Close makes no card check, so a handle can be closed while the card is unplugged or
            // disabled; only its owning process may close it.
            if (!OwnsHandle(state, handle)) return ZMR_BAD_HANDLE;
            std::erase_if(state.handles, [&](const SynthHandle& h) { return h.handle == handle; });
            if (state.lockedBy == handle) state.lockedBy = 0;
            DropDeadHandles(state);
            return ZMR_OK;
        },
        nullptr);
}

DWORD DeviceInfo(DWORD_PTR device, ZarnDeviceInfo* info)
{
    // The caller must set size to kZarnDeviceInfoSize. The name is zero-filled and copied to at
    // most one byte less than the field, so it always ends in a zero.
    if (info == nullptr || info->size != kZarnDeviceInfoSize) return ZMR_BAD_MESSAGE;
    if (device >= kZarnEngineDevices) return ZMR_BAD_DEVICE;
    std::memset(info->name, 0, sizeof info->name);
    std::strncpy(info->name, kZarnDeviceNames[device], sizeof info->name - 1);
    return ZMR_OK;
}

// Reads the bank a buffer names and, when it reads, puts it into the bank
// place(state) names.
template <class Place>
DWORD TakeInBank(DWORD_PTR handle, const ZarnManagerBuffer* buffer, DWORD formatError, Place place)
{
    // The bank is read before Modify. A failed read returns its own code and leaves the state
    // untouched.
    const auto path = buffer ? SynthPathOf(buffer->text, buffer->size) : std::nullopt;
    if (!path) return ZMR_BAD_PATH;
    SynthFile file;
    if (const DWORD read = ReadSynthBank(*path, formatError, file); read != ZMR_OK) return read;
    return Modify(handle, [&](SynthState& state) -> DWORD {
        // place returns a reference into the state being updated, so the new file's index lands
        // directly in the chosen bank slot.
        place(state) = state.AddFile(file);
        return ZMR_OK;
    });
}

DWORD SetSynthBank(DWORD_PTR handle, DWORD_PTR bank, const ZarnManagerBuffer* buffer)
{
    if (bank >= kZarnSynthBanks) return ZMR_BAD_SYNTH_BANK;
    // A null buffer only switches the synth bank in use. With a buffer, a bank is read into that
    // slot and the bank in use stays the same.
    if (buffer == nullptr)
        return Modify(handle, [&](SynthState& state) -> DWORD {
            state.synthBankInUse = static_cast<WORD>(bank);
            return ZMR_OK;
        });
    return TakeInBank(handle, buffer, ZMR_UNRECOGNIZED_BANK,
                      [&](SynthState& state) -> int& { return state.synthBanks[bank]; });
}

DWORD LoadUserBank(DWORD_PTR handle, DWORD_PTR bank, const ZarnManagerBuffer* buffer)
{
    // User banks are numbered from 1 to kZarnVariationBanks; bank 0 is refused with ZMR_NO_BANK.
    if (bank == 0 || bank > kZarnVariationBanks) return ZMR_NO_BANK;
    return TakeInBank(handle, buffer, ZMR_BAD_FORMAT,
                      [&](SynthState& state) -> int& { return state.variationBanks[bank]; });
}

DWORD ClearUserBank(DWORD_PTR handle, DWORD_PTR bank)
{
    if (bank == 0 || bank > kZarnVariationBanks) return ZMR_NO_BANK;
    return Modify(handle, [&](SynthState& state) -> DWORD {
        state.variationBanks[bank] = kSynthNoFile;
        return ZMR_OK;
    });
}

DWORD LoadUserPreset(DWORD_PTR handle, const ZarnPresetLocator* where, const ZarnManagerBuffer* buffer)
{
    if (where == nullptr || buffer == nullptr) return ZMR_BAD_MESSAGE;
    const WORD slot = where->preset;
    if (slot >= kZarnUserSlots) return ZMR_BAD_PRESET;
    const auto path = SynthPathOf(buffer->text, buffer->size);
    if (!path) return ZMR_BAD_PATH;
    SynthFile file;
    if (const DWORD read = ReadSynthBank(*path, ZMR_BAD_FORMAT, file); read != ZMR_OK) return read;
    // buffer->value names the preset in the source bank, with the bank in the high word and the
    // preset in the low word. For example, 0x00010005 is bank 1, preset 5, and it must exist in
    // the file read.
    const WORD sourceBank = HIWORD(buffer->value), sourcePreset = LOWORD(buffer->value);
    if (!file.Find(sourceBank, sourcePreset)) return ZMR_BAD_PRESET;
    return Modify(handle, [&](SynthState& state) -> DWORD {
        state.userSlots[slot] = {state.AddFile(file), sourceBank, sourcePreset};
        return ZMR_OK;
    });
}

DWORD LoadUserSample(DWORD_PTR handle, DWORD_PTR slot, const ZarnManagerBuffer* buffer)
{
    if (slot >= kZarnUserSlots) return ZMR_BAD_PRESET;
    const auto path = buffer ? SynthPathOf(buffer->text, buffer->size) : std::nullopt;
    if (!path) return ZMR_BAD_PATH;
    SynthFile file;
    if (const DWORD read = ReadSynthSample(*path, file); read != ZMR_OK) return read;
    return Modify(handle, [&](SynthState& state) -> DWORD {
        // A WAVE sample fills the slot with bank and preset 0.
        state.userSlots[slot] = {state.AddFile(file), 0, 0};
        return ZMR_OK;
    });
}

DWORD ClearUserPreset(DWORD_PTR handle, DWORD_PTR slot)
{
    if (slot >= kZarnUserSlots) return ZMR_BAD_PRESET;
    return Modify(handle, [&](SynthState& state) -> DWORD {
        state.userSlots[slot] = SynthUserSlot{};
        return ZMR_OK;
    });
}

DWORD Lock(DWORD_PTR handle, DWORD_PTR lock)
{
    return SynthUpdateState(
        [&](SynthState& state) -> DWORD {
            DropDeadHandles(state);
            if (const DWORD admitted = Admit(state, handle); admitted != ZMR_OK) return admitted;
            if (state.lockedBy != 0 && state.lockedBy != handle) return ZMR_LOCKED;
            // A non-zero lock makes this handle the holder and zero releases it. While another
            // handle holds the lock, both are refused by the check above.
            state.lockedBy = lock ? static_cast<DWORD>(handle) : 0;
            return ZMR_OK;
        },
        nullptr);
}

DWORD GetSynthBank(DWORD_PTR handle, ZarnManagerBuffer* buffer)
{
    if (buffer == nullptr) return ZMR_BAD_MESSAGE;
    return Query(handle, [&](const SynthState& state) -> DWORD {
        buffer->bank = state.synthBankInUse;
        return ZMR_OK;
    });
}

DWORD GetUserBankFile(DWORD_PTR handle, DWORD_PTR bank, ZarnManagerBuffer* buffer)
{
    if (buffer == nullptr) return ZMR_BAD_MESSAGE;
    return Query(handle, [&](const SynthState& state) -> DWORD {
        const SynthFile* file = state.VariationFile(static_cast<DWORD>(bank));
        // value tells whether a file is set. No file gives an empty text and ZMR_NO_BANK, unless
        // writing the text fails first.
        buffer->value = file ? ZBF_OWN_FILE : ZBF_NONE;
        if (const DWORD put = PutText(buffer, file ? file->path : std::string()); put != ZMR_OK) return put;
        return file ? ZMR_OK : ZMR_NO_BANK;
    });
}

DWORD GetPresetName(DWORD_PTR handle, const ZarnPresetLocator* where, ZarnManagerBuffer* buffer)
{
    if (where == nullptr || buffer == nullptr) return ZMR_BAD_MESSAGE;
    if (where->preset >= 2 * kZarnDrumKitPlace) return ZMR_BAD_PRESET;
    return Query(handle, [&](const SynthState& state) -> DWORD {
        const auto name = SynthPlaceName(state, where->bank, where->preset);
        // No place gives ZPS_EMPTY with empty text; a place with an empty name gives
        // ZPS_NO_DESCRIPTOR; any other gives ZPS_NAMED.
        buffer->value = !name ? ZPS_EMPTY : name->empty() ? ZPS_NO_DESCRIPTOR : ZPS_NAMED;
        return PutText(buffer, name.value_or(std::string()));
    });
}

DWORD GetMemorySizes(DWORD_PTR handle, int* a, int* b)
{
    if (a == nullptr || b == nullptr) return ZMR_BAD_MESSAGE;
    // Both sizes are halved into 16-bit sample words, and the in-use figure is capped at the
    // memory size. For example, 3 MiB in use on 2 MiB of memory reports 1048576 for both.
    return Query(handle, [&](const SynthState& state) -> DWORD {
        *a = static_cast<int>(state.memoryBytes / 2);
        *b = static_cast<int>(std::min<std::uint64_t>(state.SampleBytesInUse(), state.memoryBytes) / 2);
        return ZMR_OK;
    });
}

DWORD FindBankUser(DWORD_PTR handle, DWORD* bank)
{
    if (bank == nullptr) return ZMR_BAD_MESSAGE;
    // The caller passes the bank in the low word, and only that word is replaced by
    // SynthBankSupplier's answer. For example, 0x00020007 keeps 0x0002 in the high word.
    return Query(handle, [&](const SynthState& state) -> DWORD {
        *bank = (*bank & 0xFFFF0000u) | SynthBankSupplier(state, LOWORD(*bank));
        return ZMR_OK;
    });
}

DWORD GetBankFile(DWORD_PTR handle, ZarnManagerBuffer* buffer)
{
    if (buffer == nullptr) return ZMR_BAD_MESSAGE;
    return Query(handle, [&](const SynthState& state) -> DWORD {
        // Bank 0 in the buffer asks for the synth bank in use; any other number asks for that user
        // bank.
        const SynthFile* file = buffer->bank == 0 ? state.SynthFileInUse() : state.VariationFile(buffer->bank);
        if (const DWORD put = PutText(buffer, file ? file->path : std::string()); put != ZMR_OK) return put;
        return file ? ZMR_OK : ZMR_NO_BANK;
    });
}

DWORD GetUserPresetFile(DWORD_PTR handle, const ZarnUserPresetLocator* where, ZarnManagerBuffer* buffer)
{
    if (where == nullptr || buffer == nullptr) return ZMR_BAD_MESSAGE;
    if (where->preset >= kZarnUserSlots) return ZMR_BAD_PRESET;
    return Query(handle, [&](const SynthState& state) -> DWORD {
        const SynthFile* file = state.UserSlotFile(where->preset);
        // Only the text status is returned, so an empty slot still answers ZMR_OK with an empty
        // text, unlike GetBankFile.
        return PutText(buffer, file ? file->path : std::string());
    });
}

DWORD GetUserPresetState(DWORD_PTR handle, ZarnPresetQuery* query)
{
    if (query == nullptr) return ZMR_BAD_MESSAGE;
    if (query->slot >= kZarnUserSlots) return ZMR_BAD_PRESET;
    return Query(handle, [&](const SynthState& state) -> DWORD {
        const SynthFile* file = state.UserSlotFile(query->slot);
        // The result is 0 for an empty slot, 2 for a WAVE sample and 1 for a preset taken from a
        // bank.
        query->result = file == nullptr ? 0 : file->wave ? 2 : 1;
        return ZMR_OK;
    });
}

} // namespace

// Device count, device info and device selection need no card or handle. Every other message is
// admitted inside its handler.
DWORD SynthEngineCall(DWORD_PTR handle, DWORD message, DWORD_PTR p1, DWORD_PTR p2)
{
    switch (message) {
    case ZMM_GET_DEVICE_COUNT:
        if (p1 == 0) return ZMR_BAD_MESSAGE;
        *Record<DWORD>(p1) = kZarnEngineDevices;
        return ZMR_OK;
    case ZMM_GET_DEVICE_INFO:
        return DeviceInfo(p1, Record<ZarnDeviceInfo>(p2));
    case ZMM_SELECT_DEVICE:
        return p1 < kZarnEngineDevices ? ZMR_OK : ZMR_BAD_DEVICE;
    case ZMM_OPEN:
        return Open(Record<DWORD>(p1), p2);
    case ZMM_CLOSE:
        return Close(handle);
    case ZMM_SET_SYNTH_BANK:
        return SetSynthBank(handle, p1, Record<const ZarnManagerBuffer>(p2));
    case ZMM_LOAD_USER_BANK:
        return LoadUserBank(handle, p1, Record<const ZarnManagerBuffer>(p2));
    case ZMM_CLEAR_USER_BANK:
        return ClearUserBank(handle, p1);
    case ZMM_LOAD_USER_PRESET:
        return LoadUserPreset(handle, Record<const ZarnPresetLocator>(p1), Record<const ZarnManagerBuffer>(p2));
    case ZMM_CLEAR_USER_PRESET:
        // Clearing a user preset takes the slot from p2, while loading a sample takes it from p1.
        return ClearUserPreset(handle, p2);
    case ZMM_LOAD_USER_SAMPLE:
        return LoadUserSample(handle, p1, Record<const ZarnManagerBuffer>(p2));
    case ZMM_GET_SYNTH_BANK:
        return GetSynthBank(handle, Record<ZarnManagerBuffer>(p1));
    case ZMM_GET_USER_BANK_FILE:
        return GetUserBankFile(handle, p1, Record<ZarnManagerBuffer>(p2));
    case ZMM_GET_PRESET_NAME:
        return GetPresetName(handle, Record<const ZarnPresetLocator>(p1), Record<ZarnManagerBuffer>(p2));
    case ZMM_GET_MEMORY_SIZES:
        return GetMemorySizes(handle, Record<int>(p1), Record<int>(p2));
    case ZMM_FIND_BANK_USER:
        return FindBankUser(handle, Record<DWORD>(p1));
    case ZMM_GET_BANK_FILE:
        return GetBankFile(handle, Record<ZarnManagerBuffer>(p1));
    case ZMM_GET_USER_PRESET_NAME:
        return GetUserPresetFile(handle, Record<const ZarnUserPresetLocator>(p1), Record<ZarnManagerBuffer>(p2));
    case ZMM_GET_USER_PRESET_STATE:
        return GetUserPresetState(handle, Record<ZarnPresetQuery>(p1));
    case ZMM_LOCK_SYNTH_CONFIG:
        return Lock(handle, p1);
    default:
        return ZMR_BAD_MESSAGE;
    }
}
