/*
 * Implements the synthesizer-mode slot over a CSoundConfiguration model. The combo is filled from
 * the model's mode names, and the current mode is shown and announced. Selections, drops and
 * browses become notifications (BNC_SELECT_SYNTH_MODE, BNC_LOAD_SYNTH_MODE_FILE) that the model
 * carries out. ShowCurrentMode ends most changes by reselecting the combo, setting Browse and
 * refreshing the tool tip. Snapshots and the list switch talk to the engine directly, and
 * CCPVoskException errors are reported where they are caught.
 */
#include "banks/bankdesk/slots/synth_bank_slot.h"

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/combo_box.h"
#include "platform/afx/wait_cursor.h"
#include "platform/afx/win_app.h"

namespace {

// Codes of a refused mode selection that ask for another file.
constexpr int kModeFileNotFound = 107;
constexpr int kModeFileUnrecognized = 102;

const CDib* MainSkin()
{
    // Null when there is no main window or it is not an IBankdeskOwner; the mode dialogs then get
    // no skin.
    const auto* owner = dynamic_cast<const IBankdeskOwner*>(AfxGetMainWnd());
    return owner ? owner->GetSkin() : nullptr;
}

HWND MainHandle()
{
    CWnd* main = AfxGetMainWnd();
    return main ? main->GetSafeHwnd() : nullptr;
}

} // namespace

CSynthBankSlot::CSynthBankSlot(CSoundConfiguration& model) : model_(model) {}

CSynthBankSlot::~CSynthBankSlot() = default;

void CSynthBankSlot::Initialise()
{
    RegisterDropTarget();
    FillModeCombo();
}

void CSynthBankSlot::LoadModeNames(std::vector<std::string>& names)
{
    model_.GetSynthModeNames(names);
}

void CSynthBankSlot::GetModeFile(int, std::string& text)
{
    model_.GetBankFile(text);
}

int CSynthBankSlot::SelectedMode() const
{
    // Gives CB_ERR (-1) without a combo, the same value as no selection, so callers only test for
    // a negative index.
    return combo_ ? combo_->GetCurSel() : CB_ERR;
}

void CSynthBankSlot::FillModeCombo()
{
    if (!combo_) return;
    // The wait cursor lasts the whole rebuild and is restored on leaving scope, also when an
    // exception is caught.
    CWaitCursor wait;
    try {
        // The combo and modeNames_ are cleared together and filled in step, so a combo index is
        // also an index into modeNames_.
        combo_->ResetContent();
        modeNames_.clear();
        std::vector<std::string> names;
        LoadModeNames(names);
        // With no names the combo stays empty and disabled, and ShowCurrentMode is not called.
        if (names.empty()) {
            combo_->EnableWindow(FALSE);
            return;
        }
        combo_->EnableWindow(TRUE);
        for (const std::string& name : names) {
            modeNames_.push_back(name);
            combo_->AddString(name.c_str());
        }
        ShowCurrentMode();
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
}

void CSynthBankSlot::ShowCurrentMode()
{
    try {
        std::string name;
        model_.GetCurrentSynthBank(name);
        int index = -1;
        if (combo_) {
            // An empty name is never searched for. Otherwise SelectString(-1, ...) searches the
            // list from its top.
            index = name.empty() ? CB_ERR : combo_->SelectString(-1, name.c_str());
            // No match clears the selection, so -1 is the index announced.
            if (index == CB_ERR) {
                combo_->SetCurSel(-1);
                index = -1;
            }
        }
        // Browse follows AcceptsDrop, so it is on only while the user list is in force.
        if (browseButton_) browseButton_->EnableWindow(AcceptsDrop() ? TRUE : FALSE);
        // The index goes through INT_PTR so that -1 keeps its sign in the parameter.
        Broadcast(BNC_SYNTH_MODE_SHOWN, static_cast<NotifyParam>(static_cast<INT_PTR>(index)), 0);
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
    // Outside the try, so the tool tip is refreshed even when the model threw.
    UpdateDescription();
}

BOOL CSynthBankSlot::AskForNewFile(int code)
{
    const std::string text = LoadResString(code == kModeFileNotFound ? IDS_MODE_FILE_NOT_FOUND
                                                                      : IDS_MODE_FILE_UNRECOGNIZED);
    // kModeFileNotFound gets the not-found text; any other code gets the unrecognized one.
    return MessageBox(MainHandle(), text.c_str(), kBankdeskCaption, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void CSynthBankSlot::OnModeSelected()
{
    CWaitCursor wait;
    const int mode = SelectedMode();
    // With nothing selected no notification is sent; only the refresh below runs.
    if (mode >= 0) {
        try {
            Broadcast(BNC_SELECT_SYNTH_MODE, static_cast<NotifyParam>(mode), 0);
        } catch (const CCPVoskException& error) {
            const int code = error.GetCode();
            // Only the two file codes offer another file; every other error is reported as it
            // stands.
            if (code != kModeFileNotFound && code != kModeFileUnrecognized) {
                error.ReportError();
            } else if (AskForNewFile(code)) {
                std::string path;
                GetModeFile(mode, path);
                // The browse starts from the current bank file. The chosen file is loaded for the
                // same mode index that was refused.
                if (Browse(LoadResString(IDS_BANK_FILTER), path)) {
                    try {
                        Broadcast(BNC_LOAD_SYNTH_MODE_FILE, static_cast<NotifyParam>(mode), PointerParam(path.c_str()));
                    } catch (const CCPVoskException& loadError) {
                        loadError.ReportError();
                    }
                }
            }
        }
    }
    // Always runs, so the combo shows the mode the engine ended in, also after a refused or
    // cancelled selection.
    ShowCurrentMode();
}

void CSynthBankSlot::OnBrowse()
{
    const int mode = SelectedMode();
    if (mode < 0) return;
    std::string path;
    GetModeFile(mode, path);
    if (Browse(LoadResString(IDS_BANK_FILTER), path)) DropFile(path);
}

int CSynthBankSlot::AcceptsDrop()
{
    return model_.GetEngine().IsFactoryMode() ? 0 : 1;
}

std::vector<SynthModeItem> CSynthBankSlot::ModeRows(BOOL factory)
{
    ModeFilePairs pairs;
    try {
        // After an error the rows are built from whatever pairs were filled, which may be none.
        if (factory) model_.GetEngine().GetFactoryModeFiles(pairs);
        else model_.GetEngine().GetUserModeFiles(pairs);
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
    const int selected = SelectedMode();
    std::vector<SynthModeItem> rows;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int index = static_cast<int>(i);
        // Row i holds the pair's first value, the index i, TRUE when i is the combo's selection,
        // and the pair's second value.
        rows.push_back({pairs[i].first, index, index == selected ? TRUE : FALSE, pairs[i].second});
    }
    return rows;
}

int CSynthBankSlot::DropFile(const std::string& path)
{
    if (!AcceptsDrop()) return 0;
    // A bank snapshot is opened as a whole, as on the other slots, rather
    // than offered to the synthesizer as a mode's bank.
    if (int opened = 0; OpenedAsSnapshot(path, opened)) return opened;
    CSelectSynthModeDlg dialog(ModeRows(FALSE), path, this, nullptr, MainSkin());
    // Cancel, or OK with no mode chosen, loads nothing and answers 0.
    if (dialog.DoModal() != IDOK || dialog.GetChosenMode() < 0) return 0;
    const std::string chosen = dialog.GetChosenPath();
    try {
        Broadcast(BNC_LOAD_SYNTH_MODE_FILE, static_cast<NotifyParam>(dialog.GetChosenMode()),
                  PointerParam(chosen.c_str()));
    } catch (const CCPVoskException& error) {
        error.ReportError();
    }
    ShowCurrentMode();
    // Answers 1 once a mode was chosen, even when the load threw and was reported.
    return 1;
}

int CSynthBankSlot::ChooseMode(BOOL factory)
{
    // The factory list gets no slot and an empty file path.
    CSelectSynthModeDlg dialog(ModeRows(factory), "", factory ? nullptr : this, nullptr, MainSkin());
    if (dialog.DoModal() != IDOK) return -1;
    const int mode = dialog.GetChosenMode();
    // Only the user list stores a file, and only when a mode and a non-empty path were chosen.
    if (!factory && mode >= 0 && !dialog.GetChosenPath().empty())
        model_.GetEngine().SetUserModeFile(mode, dialog.GetChosenPath());
    return mode;
}

void CSynthBankSlot::UpdateDescription()
{
    const int mode = SelectedMode();
    // Guards the index into modeNames_; for example, mode 3 with three names clears the tip.
    if (mode < 0 || mode >= static_cast<int>(modeNames_.size())) {
        toolTip_.clear();
        return;
    }
    std::string file;
    GetModeFile(mode, file);
    // Example: mode name Piano, then the separator text, then the bank file's path.
    toolTip_ = modeNames_[mode] + LoadResString(IDS_NAME_SEPARATOR) + file;
}

SynthModeSnapshot CSynthBankSlot::CaptureSnapshot()
{
    SynthModeSnapshot section;
    CBankEngine& engine = model_.GetEngine();
    section.modeIndex = SelectedMode();
    // The index is passed, but GetModeFile returns the current bank file whatever it is.
    GetModeFile(section.modeIndex, section.synthBankFile);
    section.factory = engine.IsFactoryMode();
    section.lastUserMode = engine.GetLastUserMode();
    // userFiles has two entries, so this reads user mode files 0 and 1.
    for (std::size_t i = 0; i < section.userFiles.size(); ++i)
        section.userFiles[i] = engine.UserModeFile(static_cast<int>(i));
    return section;
}

int CSynthBankSlot::RestoreSnapshot(const SynthModeSnapshot& restored)
{
    SynthModeSnapshot section = restored;
    int result = 1;
    // Any value other than 1 counts as 0, so a stored 5 checks userFiles[0].
    const int lastUser = section.lastUserMode == 1 ? 1 : 0;
    // Only the last user mode's file is checked. With lastUserMode 1 and userFiles[1] gone, the
    // factory list is used and 0 is returned.
    if (!section.factory && !FileExists(section.userFiles[lastUser])) {
        // The user list's file is gone: the factory list instead.
        section.factory = TRUE;
        section.lastUserMode = 0;
        result = 0;
    }
    CBankEngine& engine = model_.GetEngine();
    // Both user files are written even when the factory list is restored, so they survive a later
    // switch back.
    engine.SetLastUserMode(section.lastUserMode == 1 ? 1 : 0);
    engine.SetUserModeFile(0, section.userFiles[0]);
    engine.SetUserModeFile(1, section.userFiles[1]);
    engine.SetFactoryMode(section.factory);
    // In the user list the combo index is the last user mode (0 or 1), not the stored modeIndex.
    const int mode = section.factory ? section.modeIndex : engine.GetLastUserMode();
    // Refill, select and run the selection path, so the engine plays the mode and may ask for
    // another file. Without a combo the engine is set but nothing is selected.
    if (combo_) {
        FillModeCombo();
        combo_->SetCurSel(mode);
        OnModeSelected();
    }
    return result;
}
