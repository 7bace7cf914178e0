/*
 * Answers which loaded file plays each MIDI bank and what name each of its places shows, reading a
 * SynthState without changing it. SynthBankSupplier picks a supplier number. SupplierFile turns
 * that number into a file. SynthPlaceName then looks the place up in that file, or in a user slot
 * for bank 0, and SynthUserSlotName gives a user instrument's name.
 */
#include "platform/card/bankengine/synth_sound_sets.h"

#include "platform/base/wide.h"

#include <filesystem>

namespace {

// The bank number whose presets, in the supplier's file, fill the drum-kit places.
constexpr WORD kDrumKitBank = 128;
constexpr std::size_t kMaxShownName = 20;

bool HasBank(const SynthFile* file, DWORD bank)
{
    if (file == nullptr) return false;
    for (const SynthPreset& p : file->presets)
        if (p.bank == bank) return true;
    return false;
}

// The file that supplies bank `bank` when `supplier` does.
const SynthFile* SupplierFile(const SynthState& state, WORD supplier)
{
    if (supplier == kZarnNoBankUser) return nullptr;
    return supplier == 0 ? state.SynthFileInUse() : state.VariationFile(supplier);
}

std::optional<std::string> NameOf(const SynthPreset* preset)
{
    if (preset == nullptr) return std::nullopt;
    return preset->name;
}

} // namespace

WORD SynthBankSupplier(const SynthState& state, DWORD bank)
{
    if (bank == 0) {
        bool users = false;
        for (const SynthUserSlot& slot : state.userSlots)
            users = users || slot.Loaded();
        // Bank 0 counts as supplied when the bank in use has a file or any user slot is loaded;
        // with only user slots it still answers 0, and SupplierFile then gives null.
        return state.SynthFileInUse() != nullptr || users ? 0 : kZarnNoBankUser;
    }
    // Search order: the bank's own file, then the bank in use, then the lowest-numbered variation
    // with presets of that bank. Example: bank 5 has no own file, the file in use lacks bank 5,
    // and variations 3 and 9 both have it: the supplier is 3.
    if (bank > kZarnVariationBanks) return kZarnNoBankUser;
    if (state.VariationFile(bank) != nullptr) return static_cast<WORD>(bank);
    if (HasBank(state.SynthFileInUse(), bank)) return 0;
    for (DWORD other = 1; other <= kZarnVariationBanks; ++other)
        if (HasBank(state.VariationFile(other), bank)) return static_cast<WORD>(other);
    return kZarnNoBankUser;
}

std::optional<std::string> SynthPlaceName(const SynthState& state, DWORD bank, DWORD place)
{
    const WORD supplier = SynthBankSupplier(state, bank);
    const SynthFile* file = SupplierFile(state, supplier);
    if (place >= kZarnDrumKitPlace) {
        if (file == nullptr) return std::nullopt;
        // Example: place kZarnDrumKitPlace + 2 looks up preset 2 of bank 128.
        return NameOf(file->Find(kDrumKitBank, static_cast<WORD>(place - kZarnDrumKitPlace)));
    }
    // The user slot is checked before the file, so a loaded slot shows on bank 0 even when the
    // bank in use has no file.
    if (bank == 0 && state.userSlots[place].Loaded()) return SynthUserSlotName(state, place);
    if (file == nullptr) return std::nullopt;
    const WORD preset = static_cast<WORD>(place);
    if (const SynthPreset* own = file->Find(static_cast<WORD>(bank), preset)) return own->name;
    // A variation bank's own file plays its presets of bank 0 there too.
    return supplier == bank && bank != 0 ? NameOf(file->Find(0, preset)) : std::nullopt;
}

std::string SynthUserSlotName(const SynthState& state, DWORD slot)
{
    const SynthFile* file = state.UserSlotFile(slot);
    if (file == nullptr) return {};
    // A WAVE slot has no preset and shows its file's stem, cut by WholeCharactersPrefix to
    // kMaxShownName, with control bytes as '?'. Example: "/s/Big Drum.wav" gives "Big Drum".
    if (file->wave) {
        const std::string stem = std::filesystem::path(file->path).stem().string();
        return SynthPrintable(stem.substr(0, WholeCharactersPrefix(stem, kMaxShownName)));
    }
    const SynthUserSlot& user = state.userSlots[slot];
    const SynthPreset* preset = file->Find(user.sourceBank, user.sourcePreset);
    // A preset missing from its file shows as an empty name.
    return preset ? preset->name : std::string();
}
