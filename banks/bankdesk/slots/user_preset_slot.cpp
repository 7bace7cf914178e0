// The user instrument slot: see user_preset_slot.h.

#include "banks/bankdesk/slots/user_preset_slot.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/slots/user_preset_snapshot.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/dc.h"
#include "platform/afx/wnd.h"
#include "platform/base/format.h"

#include <algorithm>

namespace {

constexpr COLORREF kLoadedColour = RGB(255, 0, 0);
constexpr COLORREF kFreeColour = RGB(0, 255, 0);
constexpr std::size_t kSlotPrefix = 6; // "%03d - "

// The factory modes in which the user instruments cannot change.
bool LocksUserPresets(int mode)
{
    return mode == 1 || mode == 2; // "2M General MIDI", "2M MT-32"
}

} // namespace

CUserPresetSlot::CUserPresetSlot(CSoundConfiguration& model, IUserPresetSlotOwner& owner)
    : model_(model), owner_(owner)
{
}

CUserPresetSlot::~CUserPresetSlot()
{
    if (modelListener_ >= 0) model_.RemoveListener(modelListener_);
    if (synthBankSlot_ && synthListener_ >= 0) synthBankSlot_->RemoveListener(synthListener_);
}

void CUserPresetSlot::SetButtons(CWnd* browse, CWnd* clearMenu)
{
    browse_ = browse;
    clearMenu_ = clearMenu;
}

// Order matters: the drop target and the model listener are in place before the first Refill fills
// the list, and the synth-bank listener is added only when a slot is given.
void CUserPresetSlot::Initialise(CBankNotifier* synthBankSlot)
{
    RegisterDropTarget();
    modelListener_ = model_.AddListener(this);
    synthBankSlot_ = synthBankSlot;
    if (synthBankSlot_) synthListener_ = synthBankSlot_->AddListener(this);
    Refill();
}

// The mode shown arrives in p1; every other notification is ignored, and the answer is always 0.
int CUserPresetSlot::OnNotify(UINT code, NotifyParam p1, NotifyParam)
{
    if (code == BNC_SYNTH_MODE_SHOWN)
        EnableButtons(static_cast<int>(static_cast<INT_PTR>(p1)));
    else if (code == BNC_SYNTH_CHANGED)
        Refill();
    return 0;
}

bool CUserPresetSlot::HasList() const
{
    return combo_ && combo_->GetSafeHwnd();
}

int CUserPresetSlot::SelectedSlot() const
{
    return HasList() ? combo_->GetCurSel() : CB_ERR;
}

void CUserPresetSlot::Refill()
{
    // Read before ResetContent empties the list; no selection (CB_ERR) becomes slot 0, so a
    // refilled list always has a selection.
    const int selected = std::max(SelectedSlot(), 0);
    if (HasList()) {
        // Redraw stays off while the 128 entries are added, then the list is repainted once.
        combo_->SendMessage(WM_SETREDRAW, FALSE);
        combo_->ResetContent();
    }
    records_.clear();
    CBankEngine& engine = model_.GetEngine();
    const std::string format = LoadResString(IDS_SLOT_FORMAT);
    std::size_t longest = 0;
    for (int slot = 0; slot < static_cast<int>(kSnapshotUserPresetsMax); ++slot) {
        std::string name;
        model_.GetUserPresetName(slot, name);
        const bool loaded = engine.IsUserPresetLoaded(static_cast<BYTE>(slot)) != 0;
        if (loaded) {
            std::string path;
            GetSlotFile(slot, path);
            // Only loaded slots get a record; its source fields stay 0 here, unlike the records
            // WriteSnapshot collects.
            records_.push_back({static_cast<BYTE>(slot), path, 0, 0, 0});
        }
        texts_[slot] = Format(format.c_str(), slot, name.c_str());
        // The list entry is the address of items_[slot], which points into texts_[slot], so both
        // arrays have to stay members for as long as the list shows them.
        items_[slot] = {texts_[slot].c_str(), loaded ? kLoadedColour : kFreeColour};
        // A longer text moves the mark; on equal lengths the earlier slot keeps it.
        if (texts_[slot].size() > texts_[longest].size()) longest = static_cast<std::size_t>(slot);
        if (HasList()) combo_->AddString(reinterpret_cast<const char*>(&items_[slot]));
    }
    if (HasList()) {
        combo_->SetCurSel(selected);
        SetDroppedWidth(texts_[longest]);
        combo_->SendMessage(WM_SETREDRAW, TRUE);
        combo_->Invalidate();
    }
    DescribeSelection();
}

void CUserPresetSlot::SetDroppedWidth(const std::string& longest)
{
    int width = 0;
    // Injected metrics take over the measuring; otherwise the list's own font is selected into its
    // client DC and then put back, and a negative width is clamped to 0.
    if (metrics_) {
        width = metrics_->TextWidth(*combo_, longest);
    } else {
        CClientDC dc(combo_);
        const auto font = reinterpret_cast<HFONT>(combo_->SendMessage(WM_GETFONT));
        const HFONT old = font ? dc.SelectObject(font) : nullptr;
        width = dc.GetTextExtent(longest.c_str(), static_cast<int>(longest.size())).cx;
        if (old) dc.SelectObject(old);
    }
    combo_->SetDroppedWidth(static_cast<UINT>(std::max(width, 0)));
}

void CUserPresetSlot::DescribeSelection()
{
    // Cleared first, so every early return leaves an empty description.
    description_.clear();
    const int slot = SelectedSlot();
    if (slot < 0 || slot >= static_cast<int>(kSnapshotUserPresetsMax)) return;
    std::string path;
    GetSlotFile(slot, path);
    if (path.empty()) return;
    // Drops the number prefix: with the "%03d - " format, "005 - Warm Strings" loses its 6
    // characters and leaves "Warm Strings", followed by the separator and the file.
    description_ = texts_[slot].substr(std::min(kSlotPrefix, texts_[slot].size())) +
                   LoadResString(IDS_NAME_SEPARATOR) + path;
}

void CUserPresetSlot::EnableButtons(int mode)
{
    // Disabled only when the engine is in factory mode and the mode shown is one of the locked
    // ones; a button that is missing or has no window is skipped.
    const BOOL enable = !(model_.GetEngine().IsFactoryMode() && LocksUserPresets(mode));
    for (CWnd* button : {browse_, clearMenu_})
        if (button && button->GetSafeHwnd()) button->EnableWindow(enable);
}

void CUserPresetSlot::OnBrowse()
{
    const int slot = SelectedSlot();
    if (slot < 0) return;
    std::string path;
    GetSlotFile(slot, path);
    // The dialog starts from the slot's current file; a cancelled dialog changes nothing.
    if (!Browse(LoadResString(IDS_BANK_OR_WAVE_FILTER), path)) return;
    Broadcast(BNC_LOAD_USER_PRESET, static_cast<NotifyParam>(slot), PointerParam(path.c_str()));
    Refill();
}

void CUserPresetSlot::ClearCurrent()
{
    const int slot = SelectedSlot();
    // p1 0 clears the one slot named in p2, while ClearAll's p1 1 clears every slot; the list is
    // rebuilt even when nothing was selected.
    if (slot >= 0) Broadcast(BNC_CLEAR_USER_PRESET, 0, static_cast<NotifyParam>(slot));
    Refill();
}

void CUserPresetSlot::ClearAll()
{
    Broadcast(BNC_CLEAR_USER_PRESET, 1, 0);
    Refill();
}

int CUserPresetSlot::DropFile(const std::string& path)
{
    // A snapshot is answered 1 or 0 from the owner's result, whatever the selection.
    if (IsBankSnapshotFile(path)) return owner_.LoadDroppedFile(path) != 0;
    const int slot = SelectedSlot();
    if (slot < 0) return FALSE;
    // The bank engine takes the file in without MIDI arriving meanwhile.
    owner_.SetMidiOutput(FALSE);
    Broadcast(BNC_LOAD_USER_PRESET, static_cast<NotifyParam>(slot), PointerParam(path.c_str()));
    Refill();
    owner_.SetMidiOutput(TRUE);
    // The model reports a refusal itself; the slot answers what the engine now holds.
    std::string loaded;
    GetSlotFile(slot, loaded);
    // A refused file leaves another path or none, so the answer is FALSE.
    return loaded == path ? TRUE : FALSE;
}

void CUserPresetSlot::GetSlotFile(int slot, std::string& path)
{
    // Cleared first, so a free slot yields an empty path.
    path.clear();
    model_.GetUserPresetNameOrEmpty(static_cast<BYTE>(slot), path);
}

std::vector<SnapshotUserPreset> CUserPresetSlot::WriteSnapshot()
{
    return CollectUserPresetRecords(model_.GetEngine());
}

BOOL CUserPresetSlot::ReadSnapshot(const std::vector<SnapshotUserPreset>& records)
{
    // Every slot is freed first, so slots missing from the records end up free.
    ClearAll();
    BOOL result = FALSE;
    try {
        result = RestoreUserPresetRecords(model_.GetEngine(), records);
    } catch (const CCPVoskException& error) {
        // After an engine exception the result stays FALSE, and the list is still rebuilt.
        error.ReportError();
    }
    Refill();
    return result;
}
