/*
 * Fills the owner-drawn combo with one item per variation bank 1-127, each built from the model's
 * description and coloured by whether the engine marks the bank as used by a user bank, and
 * records which banks hold a file of their own. Loading, clearing and restoring go out as
 * broadcasts to this notifier's listeners, and each ends with RebuildBankList. A rebuild keeps the
 * previous selection, widens the drop-down to the longest text, selects the audition bank and
 * refreshes the tool tip. OnNotify hears mode shows and synth changes from the model and the
 * synth-bank slot and either disables the list or rebuilds it.
 */
#include "banks/bankdesk/slots/variation_bank_slot.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/dc.h"
#include "platform/base/format.h"

#include <algorithm>

namespace {

// Banks are numbered 1-127 here; the 0-based index used by records, the selection and GetBankFile
// is the bank number minus one.
constexpr int kVariationBanks = 127;
// The synth bank of the factory MT-32 sound set (the other mode without
// variation banks plays the General MIDI set).
constexpr short kMt32SynthBank = 2;
// Where an item's description starts: after "001 - ".
constexpr std::size_t kDescriptionStart = 6;

} // namespace

CVariationBankSlot::CVariationBankSlot(CSoundConfiguration& model) : model_(model) {}

CVariationBankSlot::~CVariationBankSlot() = default;

// Listening comes before the first fill, so mode shows and synth changes reach OnNotify from the
// start; a null synth-bank slot only skips that listener.
void CVariationBankSlot::Initialise(CBankNotifier* synthBankSlot)
{
    model_.AddListener(this);
    if (synthBankSlot) synthBankSlot->AddListener(this);
    RegisterDropTarget();
    RebuildBankList();
}

int CVariationBankSlot::Selection() const
{
    // Without a combo this answers CB_ERR, which is negative, so every caller treats it as no
    // selection.
    return combo_ ? combo_->GetCurSel() : CB_ERR;
}

COLORREF CVariationBankSlot::GetItemColour(int index) const
{
    // A negative index or one past the built items gets the free colour instead of reading outside
    // itemData_.
    return index >= 0 && static_cast<std::size_t>(index) < itemData_.size() ? itemData_[index]->colour : kFreeColour;
}

void CVariationBankSlot::GetBankFile(int bankIndex, std::string& path, BOOL check)
{
    path.clear();
    // The model takes the bank number, so index 0 asks for bank 1 and index 126 for bank 127.
    model_.GetBankFileIfOwn(bankIndex + 1, path, check);
}

void CVariationBankSlot::RebuildBankList()
{
    // With no selection (CB_ERR, -1) the rebuilt list falls back to the first item.
    const int remembered = std::max(Selection(), 0);
    if (combo_) {
        // Redrawing stays off while the list is emptied and refilled; it is turned back on and the
        // combo invalidated near the end.
        combo_->SendMessage(WM_SETREDRAW, FALSE, 0);
        combo_->ResetContent();
    }
    records_.clear();
    itemTexts_.clear();
    itemData_.clear();
    const std::string format = LoadResString(IDS_SLOT_FORMAT);
    std::size_t longest = 0;
    std::vector<COLORREF> colours;
    for (int bank = 1; bank <= kVariationBanks; ++bank) {
        std::string description;
        model_.GetUserBankDescription(static_cast<BYTE>(bank), description);
        BOOL used = FALSE;
        // If the engine throws, the error is shown and the bank is drawn as free, so the rest of
        // the list is still built.
        try {
            used = model_.GetEngine().IsBankUsedByUserBank(static_cast<BYTE>(bank));
        } catch (const CCPVoskException& error) {
            error.ReportError();
        }
        std::string path;
        // Passing TRUE means only a file the bank owns makes a record.
        GetBankFile(bank - 1, path, TRUE);
        if (!path.empty()) {
            records_.push_back({bank - 1, path});
            // The engine describes a bank of its own by its file's path; the
            // list names the file, the tool tip adds where it lies.
            if (description == path) description = FileNameOfPath(path);
        }
        itemTexts_.push_back(Format(format.c_str(), bank, description.c_str()));
        colours.push_back(used ? kUsedColour : kFreeColour);
        // Only a strictly longer text moves the index, so among equal lengths the earliest item is
        // measured.
        if (itemTexts_.back().size() > itemTexts_[longest].size()) longest = itemTexts_.size() - 1;
    }
    // The records point into the texts, which no longer move.
    for (std::size_t i = 0; i < itemTexts_.size(); ++i) {
        // Each combo item carries a pointer to its ComboItemData, which itemData_ keeps alive
        // until the next rebuild clears it.
        itemData_.push_back(std::make_unique<ComboItemData>(ComboItemData{itemTexts_[i].c_str(), colours[i]}));
        if (combo_) combo_->AddString(reinterpret_cast<const char*>(itemData_.back().get()));
    }
    if (combo_) {
        combo_->SetCurSel(remembered);
        CClientDC dc(combo_);
        // The text is measured in the combo's own font, so the drop-down width fits the longest
        // item; the previous font is put back afterwards.
        const HGDIOBJ old = dc.SelectObject(reinterpret_cast<HGDIOBJ>(combo_->SendMessage(WM_GETFONT, 0, 0)));
        const std::string& wide = itemTexts_[longest];
        combo_->SetDroppedWidth(static_cast<UINT>(dc.GetTextExtent(wide.c_str(), static_cast<int>(wide.size())).cx));
        dc.SelectObject(old);
    }
    // The audition takes the bank number, so a remembered index of 4 selects bank 5.
    model_.SelectAudition(0, remembered + 1);
    if (combo_) {
        combo_->SendMessage(WM_SETREDRAW, TRUE, 0);
        combo_->Invalidate();
    }
    UpdateToolTip();
}

bool CVariationBankSlot::LoadBank(int bankIndex, const std::string& path)
{
    try {
        // The path pointer is only valid during the broadcast.
        Broadcast(BNC_LOAD_VARIATION_BANK, static_cast<NotifyParam>(bankIndex + 1), PointerParam(path.c_str()));
    } catch (const CCPVoskException& error) {
        error.ReportError();
        return false;
    }
    // The model reports a refusal itself: the bank then holds no such file.
    std::string now;
    // Success is judged by reading the bank's file back: the load counts only when the model now
    // reports exactly this path.
    GetBankFile(bankIndex, now, FALSE);
    return now == path;
}

void CVariationBankSlot::BrowseSelectedBank()
{
    const int selected = Selection();
    if (selected < 0) return;
    std::string path;
    GetBankFile(selected, path, FALSE);
    // The browse dialog starts from the bank's current file; if it is cancelled nothing is loaded
    // and the list is not rebuilt.
    if (!Browse(LoadResString(IDS_BANK_FILTER), path)) return;
    LoadBank(selected, path);
    RebuildBankList();
}

void CVariationBankSlot::ClearSelectedBank()
{
    const int selected = Selection();
    if (selected >= 0) {
        try {
            Broadcast(BNC_CLEAR_VARIATION_BANK, static_cast<NotifyParam>(selected + 1), 0);
        } catch (const CCPVoskException& error) {
            error.ReportError();
        }
    }
    RebuildBankList();
}

void CVariationBankSlot::ClearAllBanks()
{
    try {
        // Bank 0 with a second parameter of 1 is the clear-everything form, which RestoreSnapshot
        // also uses.
        Broadcast(BNC_CLEAR_VARIATION_BANK, 0, 1);
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
    RebuildBankList();
}

void CVariationBankSlot::UpdateToolTip()
{
    toolTip_.clear();
    const int selected = Selection();
    if (selected < 0 || static_cast<std::size_t>(selected) >= itemTexts_.size()) return;
    std::string path;
    GetBankFile(selected, path, FALSE);
    if (path.empty()) return;
    // For an item "005 - strings.sf2   " the description becomes "strings.sf2" once trailing
    // spaces are trimmed; a text of six characters or fewer gives an empty one.
    std::string description = itemTexts_[selected].size() > kDescriptionStart
                                  ? itemTexts_[selected].substr(kDescriptionStart)
                                  : std::string();
    // If the text is all spaces, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole text is erased.
    description.erase(description.find_last_not_of(' ') + 1);
    toolTip_ = description + LoadResString(IDS_NAME_SEPARATOR) + path;
}

void CVariationBankSlot::OnSynthModeChanged(int mode)
{
    CBankEngine& engine = model_.GetEngine();
    const CSynthModeTable& table = engine.GetModeTable();
    const bool known = mode >= 0 && static_cast<std::size_t>(mode) < table.size();
    // Only a factory mode whose table row takes no user presets makes the list unavailable; an
    // unknown mode index never does.
    const bool unavailable = engine.IsFactoryMode() && known && !table[mode].userPresets;
    if (unavailable && combo_) {
        combo_->ResetContent();
        itemData_.clear();
        // The text is kept in a member because the item data only points into it.
        unavailableText_ =
            LoadResString(table[mode].bank == kMt32SynthBank ? IDS_NOT_USED_IN_MT32 : IDS_NOT_USED_IN_GM);
        itemData_.push_back(std::make_unique<ComboItemData>(ComboItemData{unavailableText_.c_str(), kFreeColour}));
        combo_->AddString(reinterpret_cast<const char*>(itemData_.back().get()));
        combo_->SetCurSel(0);
    }
    // The three controls are always enabled or disabled together, and any missing one is skipped.
    for (CWnd* control : {static_cast<CWnd*>(browseButton_), static_cast<CWnd*>(combo_), clearButton_})
        if (control) control->EnableWindow(unavailable ? FALSE : TRUE);
}

int CVariationBankSlot::AcceptsDrop()
{
    // Drops follow the browse button, so a disabled list in a mode without variation banks refuses
    // them.
    return browseButton_ && browseButton_->IsWindowEnabled() ? 1 : 0;
}

int CVariationBankSlot::DropFile(const std::string& path)
{
    // A dropped snapshot file is opened as a snapshot, and its result is returned without touching
    // the selected bank.
    if (int opened = 0; OpenedAsSnapshot(path, opened)) return opened;
    const int selected = Selection();
    if (!AcceptsDrop() || selected < 0) return 0;
    // Nothing goes to the synthesizer while the bank engine takes the file
    // in, not even the audition selection that follows a load.
    SetOpenerMidiOutput(FALSE);
    const bool loaded = LoadBank(selected, path);
    RebuildBankList();
    SetOpenerMidiOutput(TRUE);
    return loaded ? 1 : 0;
}

int CVariationBankSlot::OnNotify(UINT code, NotifyParam p1, NotifyParam)
{
    // For a mode show, p1 carries the mode's index in the mode table.
    if (code == BNC_SYNTH_MODE_SHOWN) OnSynthModeChanged(static_cast<int>(static_cast<INT_PTR>(p1)));
    else if (code == BNC_SYNTH_CHANGED) RebuildBankList();
    return 0;
}

BOOL CVariationBankSlot::RestoreSnapshot(const std::vector<VariationBankRecord>& records)
{
    try {
        Broadcast(BNC_CLEAR_VARIATION_BANK, 0, 1);
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
    BOOL complete = TRUE;
    for (const VariationBankRecord& record : records) {
        // A file that is gone is passed over without a question: the load
        // as a whole says that parts were missing.
        const bool loaded = record.bankIndex >= 0 && record.bankIndex < kVariationBanks &&
                            FileExists(record.path) && LoadBank(record.bankIndex, record.path);
        if (!loaded) complete = FALSE;
    }
    // The list is rebuilt once, after every record has been tried.
    RebuildBankList();
    return complete;
}
