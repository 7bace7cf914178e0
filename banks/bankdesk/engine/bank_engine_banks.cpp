// CBankEngine: variation banks, user instruments, instrument lists, memory and lock.

#include "banks/bankdesk/engine/bank_engine.h"

#include "banks/bankdesk/dialogs/select_instrument_dlg.h"
#include "banks/bankdesk/engine/bank_engine_records.h"
#include "banks/bankdesk/soundfont/preset_headers.h"
#include "banks/bankdesk/soundfont/riff_probe.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/wait_cursor.h"
#include "platform/afx/wnd.h"
#include "platform/base/format.h"

using namespace bank_engine_detail;

namespace {

// The Supplier answer that means no bank supplies this one. GetUserBankDescription shows it as not
// used, FillPresetList shows no instruments, and GetBankFileIfOwn counts it as the bank's own.
constexpr WORD kNoSupplier = kZarnNoBankUser;
// Counted from 1, as the owner's GetMidiChannel returns it. On this channel FillPresetList lists
// drum kits instead of programs.
constexpr int kDrumChannel = 10;

// The bank that supplies `bank` (ZMM_FIND_BANK_USER); its answer is read
// whatever the result.
WORD Supplier(VirUrevManagerProc entry, DWORD handle, BYTE bank)
{
    // The bank number goes in and the engine writes its answer over it. Without an entry point the
    // bank number itself comes back, so bank 5 reads as supplying itself.
    DWORD asked = bank;
    if (entry) entry(handle, ZMM_FIND_BANK_USER, reinterpret_cast<DWORD_PTR>(&asked), 0);
    return LOWORD(asked);
}

} // namespace

void CBankEngine::ClearUserBank(BYTE bank)
{
    // Any refusal raises. In ClearAllUserBanks and LoadUserBank that raise stops everything after
    // it.
    Raise(Send(ZMM_CLEAR_USER_BANK, bank, 0));
}

// The bank is emptied before the new file goes in; a file the engine
// refuses puts the bank's previous file back (its result ignored: the
// refusal is what the caller hears), so a bad file loses nothing.
void CBankEngine::LoadUserBank(BYTE bank, const std::string& path)
{
    if (!entry_) return;
    RequirePathFits(path);
    std::string previous;
    // With check TRUE, previous stays empty when another bank supplies this one. Only a file the
    // bank held itself can be put back.
    GetBankFileIfOwn(bank, previous, TRUE);
    // The bank is emptied before the load, so the new file never mixes with the old one.
    ClearUserBank(bank);
    PathRecord file(path);
    const DWORD result = Send(ZMM_LOAD_USER_BANK, bank, file.Param());
    // A bank that had no file of its own stays empty after a refused file.
    if (result != ZMR_OK && !previous.empty()) {
        PathRecord again(previous);
        Send(ZMM_LOAD_USER_BANK, bank, again.Param());
    }
    // Raise comes after the restore, so the restore happens before the caller hears the refusal.
    Raise(result);
}

void CBankEngine::ClearAllUserBanks()
{
    // Banks run from 1 up to and including kZarnVariationBanks. Bank 0, the synth bank, is never
    // cleared here. A bank that refuses ends the loop, and the later banks keep their files.
    for (int bank = 1; bank <= static_cast<int>(kZarnVariationBanks); ++bank)
        ClearUserBank(static_cast<BYTE>(bank));
}

void CBankEngine::GetUserBankDescription(BYTE bank, std::string& text, BOOL* isFile)
{
    text.clear();
    if (isFile) *isFile = FALSE;
    if (!entry_) return;
    TextRecord answer;
    const DWORD result = Send(ZMM_GET_USER_BANK_FILE, bank, answer.Param());
    // ZMR_NO_BANK only means the bank has no file. The text then comes from the supplier below,
    // not from an error.
    if (result != ZMR_NO_BANK) Raise(result);
    // A value above 1 is taken as an answer that carries a file path.
    if (answer.record.value > 1) {
        text = answer.Text();
        if (isFile) *isFile = TRUE;
        return;
    }
    const WORD supplier = Supplier(entry_, handle_, bank);
    // For example, bank 12 supplied by bank 3 reads as the "used by user bank" text formatted with
    // 3. Supplier 0 means the synth bank supplies it.
    if (supplier == kNoSupplier) text = LoadResString(IDS_NOT_USED);
    else if (supplier == 0) text = LoadResString(IDS_USED_BY_SYNTH_BANK);
    else text = Format(LoadResString(IDS_USED_BY_USER_BANK_NUMBER).c_str(), supplier);
}

void CBankEngine::GetBankFileIfOwn(int bank, std::string& text, BOOL check)
{
    text.clear();
    if (!entry_) return;
    TextRecord answer(static_cast<WORD>(bank));
    const DWORD result = Send(ZMM_GET_BANK_FILE, answer.Param(), 0);
    if (result != ZMR_NO_BANK) Raise(result);
    if (check) {
        const WORD supplier = Supplier(entry_, handle_, static_cast<BYTE>(bank));
        // For example, bank 7 supplied by bank 2 gives an empty text. No supplier, or the bank
        // itself, keeps the path.
        if (supplier != kNoSupplier && supplier != bank) return;
    }
    text = answer.Text();
}

BOOL CBankEngine::IsBankUsedByUserBank(BYTE bank)
{
    // The answer is read as signed. The synth bank (0) does not count, and neither does any answer
    // with its top bit set.
    return entry_ && static_cast<SHORT>(Supplier(entry_, handle_, bank)) > 0;
}

DWORD CBankEngine::LoadPresetInto(BYTE slot, const std::string& path, WORD bank, WORD preset)
{
    ZarnPresetLocator where{0, 0, slot};
    // The preset goes in the low word and the bank in the high word. Bank 2, preset 5 gives
    // 0x00020005.
    PathRecord file(path, MAKELONG(preset, bank));
    return Send(ZMM_LOAD_USER_PRESET, reinterpret_cast<DWORD_PTR>(&where), file.Param());
}

DWORD CBankEngine::LoadSampleInto(BYTE slot, const std::string& path)
{
    PathRecord file(path);
    return Send(ZMM_LOAD_USER_SAMPLE, slot, file.Param());
}

void CBankEngine::LoadUserPreset(BYTE slot, const std::string& path)
{
    if (!entry_) return;
    RequirePathFits(path);
    // A wave file loads at once as a sample, with no dialog. A SoundFont goes through instrument
    // selection, and anything else raises.
    const RiffFileKind kind = ProbeRiffFile(path);
    if (kind == RiffOther) throw CCPVoskException(BDE_NOT_A_SOUND_FILE);
    if (kind == RiffWave) {
        Raise(LoadSampleInto(slot, path));
        // This is reached only after the load succeeded, because Raise throws first.
        RememberUserPreset(slot, {path, true});
        return;
    }
    CPresetHeaderArray presets;
    {
        CWaitCursor wait;
        CSoundFontFile file;
        file.SetPath(path);
        file.ReadPresetHeaders(presets);
    }
    CSelectInstrumentDlg dialog(owner_ ? CWnd::FromHandle(owner_->GetMainWindow()) : nullptr,
                                owner_ ? owner_->GetSkin() : nullptr);
    dialog.SetPresets(presets);
    // The dialog takes the focus from the application: that must release nothing.
    const BOOL release = owner_ ? owner_->SetReleaseMidiDriver(FALSE) : FALSE;
    const INT_PTR answer = dialog.DoModal();
    if (owner_) owner_->SetReleaseMidiDriver(release);
    WORD preset = 0, bank = 0;
    // Cancel, or no selection, leaves the slot and its remembered source untouched and raises
    // nothing.
    if (answer != IDOK || !dialog.GetSelection(preset, bank)) return;
    // The slot is cleared first. Unlike LoadUserBank, a refused preset leaves the slot empty.
    ClearUserPreset(slot);
    Raise(LoadPresetInto(slot, path, bank, preset));
    RememberUserPreset(slot, {path, false, bank, preset});
}

void CBankEngine::ClearUserPreset(BYTE slot)
{
    Raise(Send(ZMM_CLEAR_USER_PRESET, 0, slot));
    // The source is dropped only after the engine cleared the slot. The bound check matters
    // because a BYTE can reach 255.
    if (slot < userSources_.size()) userSources_[slot].reset();
}

void CBankEngine::RememberUserPreset(BYTE slot, UserPresetSource source)
{
    if (slot < userSources_.size()) userSources_[slot] = std::move(source);
}

BOOL CBankEngine::GetUserPresetSource(BYTE slot, UserPresetSource& source)
{
    if (slot >= userSources_.size() || !userSources_[slot]) return FALSE;
    const UserPresetSource& known = *userSources_[slot];
    std::string file;
    GetUserPresetNameOrEmpty(slot, file);
    // The engine's user-preset name must still equal the remembered path, and the slot must still
    // report loaded. Otherwise the record is forgotten.
    if (file != known.path || IsUserPresetLoaded(slot) == 0) {
        userSources_[slot].reset(); // replaced behind this binding's back
        return FALSE;
    }
    source = known;
    return TRUE;
}

void CBankEngine::ClearAllUserPresets()
{
    // A refused slot raises and leaves the later slots loaded.
    for (int slot = 0; slot < static_cast<int>(kZarnUserSlots); ++slot)
        ClearUserPreset(static_cast<BYTE>(slot));
}

void CBankEngine::GetUserPresetName(int slot, std::string& text)
{
    text.clear();
    if (!entry_) return;
    ZarnPresetLocator where{0, 0, static_cast<WORD>(slot)};
    TextRecord answer;
    const DWORD result = Send(ZMM_GET_PRESET_NAME, reinterpret_cast<DWORD_PTR>(&where), answer.Param());
    // A refusal and a missing descriptor give the same text, so this never raises.
    text = result != ZMR_OK || answer.record.value == ZPS_NO_DESCRIPTOR ? LoadResString(IDS_NO_DESCRIPTOR)
                                                                        : answer.Text();
}

void CBankEngine::GetUserPresetNameOrEmpty(BYTE slot, std::string& text)
{
    text.clear();
    if (!entry_) return;
    ZarnUserPresetLocator where{};
    where.preset = slot;
    TextRecord answer;
    // Any result other than ZMR_OK leaves the text empty, so this never raises.
    if (Send(ZMM_GET_USER_PRESET_NAME, reinterpret_cast<DWORD_PTR>(&where), answer.Param()) == ZMR_OK)
        text = answer.Text();
}

WORD CBankEngine::IsUserPresetLoaded(BYTE slot)
{
    ZarnPresetQuery query{};
    query.slot = slot;
    // The result is ignored. The query starts zeroed, so an unanswered query reads as 0, not
    // loaded.
    Send(ZMM_GET_USER_PRESET_STATE, reinterpret_cast<DWORD_PTR>(&query), 0);
    return query.result;
}

BOOL CBankEngine::RestoreUserPresets(const std::vector<UserPresetRecord>& records)
{
    if (!entry_) return FALSE;
    BOOL all = TRUE;
    for (const UserPresetRecord& record : records) {
        // The path field may be full with no terminator, and strnlen keeps the read inside it.
        const std::string path(record.path, strnlen(record.path, sizeof record.path));
        const BYTE slot = static_cast<BYTE>(record.slot);
        const RiffFileKind kind = ProbeRiffFile(path);
        bool restored = false;
        // A record is restored only when its stored kind matches the file's kind now. A missing or
        // changed file counts as a failure, and the loop goes on.
        if (record.isWave && kind == RiffWave) {
            restored = LoadSampleInto(slot, path) == ZMR_OK;
            if (restored) RememberUserPreset(slot, {path, true});
        } else if (!record.isWave && kind == RiffSoundFont) {
            // ClearUserPreset can raise, which ends the restore partway through.
            ClearUserPreset(slot);
            restored = LoadPresetInto(slot, path, record.sourceBank, record.sourcePreset) == ZMR_OK;
            if (restored) RememberUserPreset(slot, {path, false, record.sourceBank, record.sourcePreset});
        }
        // For example, with three records and the second file missing, the result is FALSE while
        // the first and third are still loaded.
        all = all && restored;
    }
    return all;
}

void CBankEngine::FillPresetList(BYTE bank, std::vector<std::string>& list)
{
    list.clear();
    if (!entry_) return;
    // Drum kits are listed only when the owner's channel is 10 and the selected mode is not a
    // GM-off mode. Without an owner, programs are always listed.
    const bool drums = owner_ && owner_->GetMidiChannel() == kDrumChannel && !IsGmOffMode(owner_->GetSelectedSynthMode());
    // A bank nothing supplies gets one entry saying there are no instruments.
    if (Supplier(entry_, handle_, bank) == kNoSupplier) {
        list.push_back(LoadResString(IDS_NO_INSTRUMENTS));
        return;
    }
    // Always 128 places are read, starting at the drum-kit place or at program 0.
    const WORD first = drums ? kZarnDrumKitPlace : 0;
    for (WORD place = first; place < first + 128; ++place) {
        ZarnPresetLocator where{0, bank, place};
        TextRecord answer;
        const DWORD result = Send(ZMM_GET_PRESET_NAME, reinterpret_cast<DWORD_PTR>(&where), answer.Param());
        // Outside the drum list, a refusal raises and keeps the names read so far.
        if (result != ZMR_OK) {
            if (drums) continue; // a kit place the engine does not answer is left out
            Raise(result);
        }
        // An empty place becomes an empty string, so the place keeps its position.
        list.push_back(answer.record.value == ZPS_EMPTY ? std::string() : answer.Text());
    }
}

void CBankEngine::GetMemorySizes(int& a, int& b)
{
    a = b = 0;
    // The result is ignored. Both figures were zeroed first, so an engine that gives no answer
    // yields 0.
    Send(ZMM_GET_MEMORY_SIZES, reinterpret_cast<DWORD_PTR>(&a), reinterpret_cast<DWORD_PTR>(&b));
    a *= 2; // 16-bit words to bytes
    b *= 2;
}

BOOL CBankEngine::LockSynthConfiguration(BOOL lock)
{
    if (!entry_) return FALSE;
    // The call returns TRUE only when the engine accepted the lock or unlock.
    Raise(Send(ZMM_LOCK_SYNTH_CONFIG, lock ? 1 : 0, 0));
    return TRUE;
}
