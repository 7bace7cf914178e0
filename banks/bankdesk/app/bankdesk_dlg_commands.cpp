// The main dialog's commands beyond start and close: the about box, always
// on top, the enabling of menu items, the clear menus, the switches (lock,
// factory/user, drum channel, controller presets), MIDI input and its
// errors, New Configuration, the preferences, the files handed to the
// program, and the commands that pass straight to a panel.

#include "banks/bankdesk/app/bankdesk_dlg.h"

#include "banks/bankdesk/dialogs/global_preferences_dlg.h"
#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/bankdesk/slots/clear_menu.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/skinned_window_menus.h"
#include "platform/afx/wait_cursor.h"
#include "platform/afx/win_app.h"
#include "platform/os/system_paths.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/program_launcher.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/window_geometry.h"

#include <filesystem>

namespace {

// The MIDI error every part reports when a message cannot be sent.
constexpr int kMidiDeviceError = 999;
constexpr int kDrumChannel = 10;

// The controllers each preset puts on the four sliders.
constexpr std::array<int, 4> kGmControllers = {ModulationWheel, PitchWheel, Volume, Pan};
constexpr std::array<int, 4> kEnhancementControllers = {Enhance1, Enhance2, Enhance3, Enhance4};

enum ControllerPreset { kPresetGm = 0, kPresetEnhancement = 1, kPresetUser = 2 };

} // namespace

void CBankdeskDlg::OnAbout()
{
    // The credits may play media: the MIDI devices are let go first, and
    // taken back only when the program is activated again.
    if (model_.IsEngineOpen()) {
        midiIn_.SaveDeviceList();
        ReleaseOrReacquireMidi(TRUE);
    }
    if (showCredits_) showCredits_();
}

void CBankdeskDlg::ToggleAlwaysOnTop()
{
    alwaysOnTop_ = alwaysOnTop_ ? 0 : 1;
    PlaceAlwaysOnTop(GetSafeHwnd(), ID_ALWAYS_ON_TOP, alwaysOnTop_ != 0);
}

bool CBankdeskDlg::IsMediaPlayerInstalled()
{
    if (!mediaPlayer_) {
        char folder[260] = {};
        const UINT length = GetWindowsDirectory(folder, sizeof folder);
        std::error_code error;
        mediaPlayer_ = length > 0 && length < sizeof folder &&
                       std::filesystem::is_regular_file(MediaPlayerPath(folder), error);
    }
    return *mediaPlayer_;
}

void CBankdeskDlg::OnInitMenuPopup(HMENU popup, UINT, BOOL systemMenu)
{
    Default();
    if (systemMenu || !popup) return;
    CQorOwnerDrawMenu::MakeOwnerDrawn(popup, &skin_, bank_layout::kMenuPopupStrip.x,
                                      bank_layout::kMenuPopupStrip.y, FALSE);
    const int count = GetMenuItemCount(popup);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(popup, i);
        bool enabled = true;
        if (id == ID_POWER_TOGGLE)
            enabled = false;
        else if (id == ID_LAUNCH_MEDIA_PLAYER)
            enabled = IsMediaPlayerInstalled();
        EnableMenuItem(popup, static_cast<UINT>(i),
                       MF_BYPOSITION | (enabled ? MF_ENABLED : MF_DISABLED | MF_GRAYED));
    }
}

void CBankdeskDlg::ShowClearBankMenu()
{
    TrackClearMenu(ClearMenu::Bank, this, Item(IDC_VARIATION_RESTORE), &skin_);
}

void CBankdeskDlg::ShowClearInstrumentMenu()
{
    TrackClearMenu(ClearMenu::Instrument, this, Item(IDC_USER_PRESET_RESTORE), &skin_);
}

void CBankdeskDlg::OnLockToggle()
{
    lockCheck_ = lockCheck_ ? 0 : 1;
    preferences_.lockSynthMode = lockCheck_;
    CheckDlgButton(IDC_LOCK, static_cast<UINT>(lockCheck_));
    model_.LockSynthConfiguration(lockCheck_);
    RepaintControl(IDC_LOCK);
}

void CBankdeskDlg::OnFactoryUserToggle()
{
    const BOOL factory = factory_ ? FALSE : TRUE;
    const int chosen = synthSlot_.ChooseMode(factory);
    if (chosen == -1) return;
    CWaitCursor wait;
    factory_ = factory;
    model_.GetEngine().SetFactoryMode(factory);
    synthSlot_.FillModeCombo();
    synthCombo_.SetCurSel(chosen);
    synthSlot_.OnModeSelected();
    InvalidateAll();
}

// The dialog and every control on it: the background never paints over
// them (WS_CLIPCHILDREN), so each draws its own part again.
void CBankdeskDlg::InvalidateAll()
{
    RedrawWindow(GetSafeHwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void CBankdeskDlg::OnDrumChannelToggle()
{
    const int channel = midiChannel_.load() == kDrumChannel ? kDefaultMidiChannel : kDrumChannel;
    midiChannel_.store(channel);
    midiIn_.SetChannel(channel);
    RepaintControl(IDC_DRUM_CHANNEL);
    model_.RefreshAuditionLists();
}

void CBankdeskDlg::OnMidiInDevices()
{
    if (midiIn_.RunDialog(this, GetSkin()) != IDOK) return;
    const int before = midiChannel_.load();
    SetMidiSettings(midiIn_.GetChannel(), midiIn_.GetSingleChannel());
    if (midiChannel_.load() != before) {
        RepaintControl(IDC_DRUM_CHANNEL);
        model_.RefreshAuditionLists();
    }
}

LRESULT CBankdeskDlg::OnMidiDeviceError(WPARAM, LPARAM)
{
    CCPVoskException(kMidiDeviceError).ReportError();
    return 0;
}

void CBankdeskDlg::OnNewConfiguration()
{
    CWaitCursor wait;
    if (synthCombo_.GetCurSel() != 0) synthCombo_.SetCurSel(0);
    variationSlot_.ClearAllBanks();
    userPresetSlot_.ClearAll();
    ResetControllerDefaults();
    octave_.SetRange(1);
    midiChannel_.store(kDefaultMidiChannel);
    midiIn_.SetChannel(kDefaultMidiChannel);
    if (CWnd* drum = Item(IDC_DRUM_CHANNEL)) drum->Invalidate();
    midiIn_.CloseAll();
    factory_ = 1;
    model_.GetEngine().SetFactoryMode(TRUE);
    synthSlot_.FillModeCombo();
    synthCombo_.SetCurSel(0);
    synthSlot_.OnModeSelected();
    InvalidateAll();
    power_ = 1;
    if (powerButton_.GetSafeHwnd()) powerButton_.SetCheck(BST_UNCHECKED);
    snapshot_.SetModified(FALSE);
    // A new configuration has no file yet: Save asks where to save it
    // instead of writing over the snapshot opened before.
    snapshot_.SetFileName(std::string());
    ApplyControlState();
}

void CBankdeskDlg::OnPreferences()
{
    CGlobalPreferencesDlg dialog(this, GetSkin());
    dialog.SetRelease(preferences_.releaseMidiDriver);
    dialog.SetLock(preferences_.lockSynthMode);
    if (dialog.DoModal() != IDOK) return;
    preferences_.releaseMidiDriver = dialog.GetRelease() ? 1 : 0;
    const int lock = dialog.GetLock() ? 1 : 0;
    if (lock != (preferences_.lockSynthMode ? 1 : 0) && model_.LockSynthConfiguration(lock)) {
        preferences_.lockSynthMode = lock;
        lockCheck_ = lock;
        CheckDlgButton(IDC_LOCK, static_cast<UINT>(lock));
        RepaintControl(IDC_LOCK);
    }
}

LRESULT CBankdeskDlg::OnOpenShellFile(WPARAM, LPARAM)
{
    if (shellFiles_.empty()) return 1;
    QueuedShellFile file = std::move(shellFiles_.front());
    shellFiles_.pop_front();
    // LoadSnapshot reports a file that is no snapshot, or one it cannot open,
    // after the second start that handed it over has its word.
    if (file.path.empty()) {
        if (file.answer) file.answer(true);
    } else {
        LoadSnapshot(file.path, file.answer);
    }
    return 1;
}

void CBankdeskDlg::OnHelpTopics()
{
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_FINDER);
}

void CBankdeskDlg::SetPresetFlags(int preset)
{
    gmPreset_ = preset == kPresetGm ? 1 : 0;
    enhancementPreset_ = preset == kPresetEnhancement ? 1 : 0;
    userPreset_ = preset == kPresetUser ? 1 : 0;
    for (UINT id : {IDC_GM_CONTROLLERS, IDC_QOR_CONTROLLERS, IDC_USER_CONTROLLERS})
        RepaintControl(id);
}

// The preset's controllers on the four slots (none: each slot keeps its
// own), the choice lists enabled for the user preset only.
void CBankdeskDlg::SelectControllers(const std::array<int, 4>& controllers, BOOL combosEnabled, int preset)
{
    if (!power_) return;
    for (std::size_t i = 0; i < controllerSlots_.size(); ++i) {
        if (controllers[i] >= 0) controllerSlots_[i].SelectController(controllers[i]);
        if (controllerCombos_[i].GetSafeHwnd()) controllerCombos_[i].EnableWindow(combosEnabled);
    }
    SetPresetFlags(preset);
}

void CBankdeskDlg::OnGmControllers()
{
    SelectControllers(kGmControllers, FALSE, kPresetGm);
}

void CBankdeskDlg::OnEnhancementControllers()
{
    SelectControllers(kEnhancementControllers, FALSE, kPresetEnhancement);
}

void CBankdeskDlg::OnUserControllers()
{
    SelectControllers({-1, -1, -1, -1}, TRUE, kPresetUser);
}

int CBankdeskDlg::GetControllerPreset() const
{
    if (gmPreset_) return kPresetGm;
    if (enhancementPreset_) return kPresetEnhancement;
    if (userPreset_) return kPresetUser;
    return -1;
}

void CBankdeskDlg::OnExit()
{
    OnCancel();
}

void CBankdeskDlg::OnSustainClicked()
{
    sustain_.Toggle();
    MarkModified();
}

void CBankdeskDlg::OnVariationSelected()
{
    variationSlot_.UpdateToolTip();
}

void CBankdeskDlg::OnUserPresetSelected()
{
    userPresetSlot_.DescribeSelection();
}

void CBankdeskDlg::OnControllerSelected(UINT id)
{
    const auto index = static_cast<std::size_t>(id - IDC_CONTROLLER_CHOICE_1);
    if (index >= controllerSlots_.size()) return;
    controllerSlots_[index].Refresh();
    MarkModified();
}

void CBankdeskDlg::OnMidiReset()
{
    controllerState_.MidiReset();
}

void CBankdeskDlg::OnVariationBrowse()
{
    variationSlot_.BrowseSelectedBank();
    MarkModified();
}

void CBankdeskDlg::OnUserPresetBrowse()
{
    userPresetSlot_.OnBrowse();
    MarkModified();
}

void CBankdeskDlg::OnSynthBrowse()
{
    synthSlot_.OnBrowse();
    MarkModified();
}

// The variation banks' Browse is off in the factory modes 1 and 2, which
// take no variation banks.
void CBankdeskDlg::OnSynthModeSelected()
{
    const int selected = synthCombo_.GetCurSel();
    if (CWnd* browse = Item(IDC_VARIATION_BROWSE))
        browse->EnableWindow(selected == 1 || selected == 2 ? FALSE : TRUE);
    synthSlot_.OnModeSelected();
    MarkModified();
}

void CBankdeskDlg::OnAuditionBankSelected()
{
    model_.OnAuditionBankSelected();
    MarkModified();
}

void CBankdeskDlg::OnAuditionPresetSelected()
{
    model_.SendAuditionSelection();
    MarkModified();
}

void CBankdeskDlg::OnClearAllBanks()
{
    variationSlot_.ClearAllBanks();
    MarkModified();
}

void CBankdeskDlg::OnClearSelectedBank()
{
    variationSlot_.ClearSelectedBank();
    MarkModified();
}

void CBankdeskDlg::OnClearCurrentPreset()
{
    userPresetSlot_.ClearCurrent();
    MarkModified();
}

void CBankdeskDlg::OnClearAllPresets()
{
    userPresetSlot_.ClearAll();
    MarkModified();
}
