/*
 * The main dialog's window side: binding its controls, wiring the engine model to the slots,
 * controller state, keyboard and MIDI input, and routing its messages. OnInitDialog builds the
 * menus, skin, credits library and accelerators, and puts a thread message filter in place so the
 * platform's modal loop hands keys to PreTranslateMessage. It then opens the engine: on failure it
 * ends with IDCANCEL, else it binds the panels, applies the power state, registers the drop target
 * and posts itself WM_BANKDESK_OPEN_SHELL_FILE. Activation releases or reacquires MIDI drivers per
 * preference. OnDestroy and the destructor both detach the controller slots, free the credits
 * library and stop the filter, so whichever runs second finds little left to do.
 */
#include "banks/bankdesk/app/bankdesk_dlg.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "controls/skinned_window_menus.h"
#include "platform/afx/accelerator.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/cursor.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_execute.h"
#include "platform/win/windows/window_geometry.h"

namespace {

// A function-local static shared by every dialog of the process, so a name set through
// SetCreditsModuleName applies to every later LoadCreditsLibrary.
std::string& CreditsModuleName()
{
    static std::string name = "Creditroll.DLL";
    return name;
}

// The export looked up in the credits library; when the library lacks it, GetProcAddress gives
// null and showCredits_ is null.
constexpr char kShowCreditsExport[] = "ShowCredits";
// The system menu's About item sends an id of 0x10-0x1F (the low four bits
// are the system's own).
constexpr UINT kSystemAboutMask = 0xFFF0;

// The running main dialog of this thread, whose keys the modal loop's
// filter hands to its PreTranslateMessage, and the filter it stands before.
thread_local CBankdeskDlg* t_filtering = nullptr;
// The filter that was installed before MainDialogFilter; it is asked first and restored by
// StopKeyFilter. Being thread_local, each thread keeps its own chain.
thread_local MessageFilterProc t_nextFilter = nullptr;

// The platform's modal loop hands each message to the thread's filter before
// the dialog manager sees it: the main dialog's accelerators and keys are
// tried there, as the framework's own loop would try them.
BOOL MainDialogFilter(MSG* msg, int code)
{
    // An earlier filter that consumes the message ends the matter. Otherwise only dialog-box loop
    // messages for the main dialog or one of its children reach FilterDialogMessage; a message for
    // another top-level window returns FALSE and goes on normally.
    if (t_nextFilter && t_nextFilter(msg, code)) return TRUE;
    CBankdeskDlg* dialog = t_filtering;
    if (!dialog || code != MSGF_DIALOGBOX || !msg || !msg->hwnd) return FALSE;
    const HWND window = dialog->GetSafeHwnd();
    if (msg->hwnd != window && !::IsChild(window, msg->hwnd)) return FALSE;
    return dialog->FilterDialogMessage(msg);
}

// How the slots tell a dropped bank snapshot, which they hand to the dialog.
bool IsSnapshotPath(const std::string& path)
{
    // IsBankSnapshotFile answers nonzero for a snapshot; the slots take a bool predicate.
    return IsBankSnapshotFile(path) != 0;
}

} // namespace

const CRuntimeClass* CBankdeskDlg::Class()
{
    // Chained to CDialog's runtime class, so kind checks against CDialog succeed for this dialog.
    static const CRuntimeClass cls("CBankdeskDlg", &CDialog::Class, nullptr);
    return &cls;
}

// The entries in the order the dialog routes them. (A double click on the
// sustain switch comes as two clicks from the platform's buttons, so each
// press of a double click toggles the switch: it needs no double-click
// entry.)
const MessageMap& CBankdeskDlg::ThisMessageMap()
{
    using D = CBankdeskDlg;
    // Built once on first use and chained to CDialog's map. The audition preset handler is listed
    // for both CBN_SELENDOK and CBN_SELCHANGE, so it runs on every selection change, such as
    // arrowing through the list, not only on the final choice. The controller range relies on the
    // four choice ids being consecutive.
    static const MessageMap map(
        &CDialog::ThisMessageMap,
        {
            on::SysCommand(&D::OnSysCommand),
            on::Destroy(&D::OnDestroy),
            on::Paint(&D::OnPaint),
            on::Message(WM_QUERYDRAGICON, &D::OnQueryDragIcon),
            on::VScroll(&D::OnVScroll),
            on::Timer(&D::OnTimer),
            on::ActivateApp(&D::OnActivateApp),
            on::Activate(&D::OnActivate),
            on::HScroll(&D::OnHScroll),
            on::Control(BN_CLICKED, IDC_MIDI_IN, &D::OnMidiInDevices),
            on::Control(CBN_SELENDOK, IDC_VARIATION_BANKS, &D::OnVariationSelected),
            on::Control(CBN_SELENDOK, IDC_USER_PRESETS, &D::OnUserPresetSelected),
            on::Control(BN_CLICKED, IDC_SUSTAIN, &D::OnSustainClicked),
            on::ControlRange(CBN_SELENDOK, IDC_CONTROLLER_CHOICE_1, IDC_CONTROLLER_CHOICE_4,
                             &D::OnControllerSelected),
            on::InitMenuPopup(&D::OnInitMenuPopup),
            on::Command(ID_HELP_ABOUT, &D::OnAbout),
            on::Control(BN_CLICKED, IDC_GM_CONTROLLERS, &D::OnGmControllers),
            on::Control(BN_CLICKED, IDC_QOR_CONTROLLERS, &D::OnEnhancementControllers),
            on::Control(BN_CLICKED, IDC_USER_CONTROLLERS, &D::OnUserControllers),
            on::Control(BN_CLICKED, IDC_MIDI_RESET, &D::OnMidiReset),
            on::EraseBkgnd(&D::OnEraseBkgnd),
            on::CtlColor(&D::OnCtlColor),
            on::Control(BN_CLICKED, IDC_LOCK, &D::OnLockToggle),
            on::Message(WM_QUERYNEWPALETTE, &D::OnQueryNewPalette),
            on::Close(&D::OnClose),
            on::Control(BN_CLICKED, IDC_FACTORY_USER, &D::OnFactoryUserToggle),
            on::Command(ID_VIEW_MIDI_IN_DEVICES, &D::OnMidiInDevices),
            on::Message(WM_PALETTECHANGED, &D::OnPaletteChanged),
            on::Message(WM_HELP, &D::OnHelpInfo),
            on::MeasureItem(&D::OnMeasureItem),
            on::MenuChar(&D::OnMenuChar),
            on::DrawItem(&D::OnDrawItem),
            on::Message(WM_NCPAINT, &D::OnNcPaint),
            on::Control(BN_CLICKED, IDC_DRUM_CHANNEL, &D::OnDrumChannelToggle),
            on::NotifyExRange(TTN_NEEDTEXT, 0, 0xFFFF, &D::OnToolTipNeedText),
            on::Control(BN_CLICKED, IDC_VARIATION_BROWSE, &D::OnVariationBrowse),
            on::Control(BN_CLICKED, IDC_VARIATION_RESTORE, &D::ShowClearBankMenu),
            on::Control(BN_CLICKED, IDC_USER_PRESET_BROWSE, &D::OnUserPresetBrowse),
            on::Control(BN_CLICKED, IDC_USER_PRESET_RESTORE, &D::ShowClearInstrumentMenu),
            on::Control(BN_CLICKED, IDC_SYNTH_BROWSE, &D::OnSynthBrowse),
            on::Control(CBN_SELENDOK, IDC_SYNTH_MODES, &D::OnSynthModeSelected),
            on::Control(CBN_SELENDOK, IDC_AUDITION_BANK, &D::OnAuditionBankSelected),
            on::Control(CBN_SELENDOK, IDC_AUDITION_PRESET, &D::OnAuditionPresetSelected),
            on::Control(CBN_SELCHANGE, IDC_AUDITION_PRESET, &D::OnAuditionPresetSelected),
            on::Command(ID_CLEAR_ALL_BANKS, &D::OnClearAllBanks),
            on::Command(ID_CLEAR_SELECTED_BANK, &D::OnClearSelectedBank),
            on::Command(ID_CLEAR_CURRENT_PRESET, &D::OnClearCurrentPreset),
            on::Command(ID_CLEAR_ALL_PRESETS, &D::OnClearAllPresets),
            on::Command(ID_FILE_EXIT, &D::OnExit),
            on::Command(ID_FILE_OPEN_SNAPSHOT, &D::OnOpenSnapshot),
            on::Command(ID_FILE_SAVE_SNAPSHOT, &D::SaveSnapshot),
            on::Command(ID_FILE_SAVE_SNAPSHOT_AS, &D::SaveSnapshotAs),
            on::Command(ID_FILE_NEW_CONFIGURATION, &D::OnNewConfiguration),
            on::Command(ID_EDIT_PREFERENCES, &D::OnPreferences),
            on::Command(ID_HELP_TOPICS, &D::OnHelpTopics),
            on::Message(WM_BANKDESK_MIDI_ERROR, &D::OnMidiDeviceError),
            on::Message(WM_BANKDESK_PROGRAM_CHANGE, &D::OnProgramChange),
            on::Message(WM_BANKDESK_MIDI_OUT_OPENED, &D::OnMidiOutOpened),
            on::Message(WM_COMMANDHELP, &D::OnCommandHelp),
            on::Message(WM_BANKDESK_OPEN_SHELL_FILE, &D::OnOpenShellFile),
        });
    return map;
}

// The icon is loaded from the current resource handle, which is Banktext once the application has
// made it so. midiIn_ and preferences_ read the same registry settings object as the model.
CBankdeskDlg::CBankdeskDlg(CRegistrySettings& settings, CWnd* parent)
    : CDialog(IDD_BANKDESK_DIALOG, parent), model_(this, settings), variationSlot_(model_),
      synthSlot_(model_), userPresetSlot_(model_, *this),
      icon_(LoadIcon(AfxGetResourceHandle(), IDI_BANKDESK)), midiIn_(settings), preferences_(settings)
{
}

CBankdeskDlg::~CBankdeskDlg()
{
    // A dialog that never ran (or ran without its window's end) leaves its
    // sliders and switches before the controller state stops its worker.
    sustain_.Detach();
    for (CControllerSlot& slot : controllerSlots_)
        slot.Detach();
    // Freed here as well as in OnDestroy, so a dialog that never got its destroy message leaves no
    // credits library loaded and no thread filter pointing at it. Both calls do nothing when
    // already done.
    FreeCreditsLibrary();
    StopKeyFilter();
}

// Takes effect at the next LoadCreditsLibrary, that is, in the next dialog's OnInitDialog; a
// library that is already loaded stays loaded.
void CBankdeskDlg::SetCreditsModuleName(const std::string& name)
{
    CreditsModuleName() = name;
}

void CBankdeskDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_POWER, powerButton_);
    DDX_Control(dx, IDC_SUSTAIN, sustainButton_);
    DDX_Control(dx, IDC_VARIATION_BANKS, variationCombo_);
    DDX_Control(dx, IDC_SYNTH_MODES, synthCombo_);
    DDX_Control(dx, IDC_USER_PRESETS, userPresetCombo_);
    DDX_Control(dx, IDC_AUDITION_BANK, auditionBankCombo_);
    DDX_Control(dx, IDC_AUDITION_PRESET, auditionPresetCombo_);
    DDX_Control(dx, IDC_OCTAVE_SLIDER, octaveSlider_);
    // Combo i and slider i are bound to IDC_CONTROLLER_CHOICE_1 + i and IDC_CONTROLLER_SLIDER_1 +
    // i. For example, i = 2 binds the third pair, so both id runs must be consecutive.
    for (std::size_t i = 0; i < controllerCombos_.size(); ++i) {
        DDX_Control(dx, static_cast<int>(IDC_CONTROLLER_CHOICE_1 + i), controllerCombos_[i]);
        DDX_Control(dx, static_cast<int>(IDC_CONTROLLER_SLIDER_1 + i), controllerSliders_[i]);
    }
}

BOOL CBankdeskDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    BuildSystemMenu();
    BuildMenuBar();
    LayoutControls();
    LoadSkin();
    LoadCreditsLibrary();
    HMODULE accelModule = nullptr;
    // The accelerator table is taken from whichever module in the resource chain holds it. When no
    // module holds it, accelerators_ stays null and PreTranslateMessage skips translation.
    if (AfxFindResourceHandle(IDR_BANKDESK_ACCELERATORS, RT_ACCELERATOR, &accelModule))
        accelerators_ = LoadAccelerators(accelModule, IDR_BANKDESK_ACCELERATORS);
    EnableToolTips(TRUE);
    StartKeyFilter();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon_));

    // The engine reported its own failure; without it the program ends.
    if (!model_.OpenEngine()) {
        // The modal run ends before the panels are bound or the drop target registered. OnDestroy
        // then finds the engine closed and skips CloseEngine.
        EndDialog(IDCANCEL);
        return TRUE;
    }
    BindPanels();
    ApplyControlState();
    midiIn_.LoadDeviceList();

    dropTarget_.SetOwnerDialog(this);
    dropTarget_.Register(this);

    CenterWindow();
    // Posted rather than sent, so the handler runs only once the modal loop pumps, after the
    // dialog is shown; a file queued by the application loads then.
    PostMessage(WM_BANKDESK_OPEN_SHELL_FILE, 0, 0);
    return TRUE;
}

void CBankdeskDlg::BuildSystemMenu()
{
    // The window's own system menu; when the window has none, nothing is added and systemMenu_
    // stays empty.
    HMENU system = GetSystemMenu(FALSE);
    if (!system) return;
    ExtendSkinnedSystemMenu(system, LoadResString(IDS_ALWAYS_ON_TOP), ID_ALWAYS_ON_TOP,
                            LoadResString(IDS_ABOUT_MENU_ITEM), ID_SYSTEM_ABOUT);
    // The window keeps its system menu; the object only borrows it.
    systemMenu_ = std::make_unique<CQorOwnerDrawMenu>();
    systemMenu_->Attach(system);
    CQorOwnerDrawMenu::MakeOwnerDrawn(systemMenu_.get(), &skin_, bank_layout::kMenuPopupStrip.x,
                                      bank_layout::kMenuPopupStrip.y, FALSE);
}

void CBankdeskDlg::LoadCreditsLibrary()
{
    // A failed load leaves creditsLibrary_ null and showCredits_ unchanged.
    creditsLibrary_ = LoadLibrary(CreditsModuleName().c_str());
    if (creditsLibrary_)
        showCredits_ = reinterpret_cast<int (*)()>(GetProcAddress(creditsLibrary_, kShowCreditsExport));
}

void CBankdeskDlg::FreeCreditsLibrary()
{
    showCredits_ = nullptr;
    // std::exchange nulls the member before FreeLibrary, so the second call (OnDestroy, then the
    // destructor) frees nothing twice.
    if (creditsLibrary_) FreeLibrary(std::exchange(creditsLibrary_, nullptr));
}

void CBankdeskDlg::BindPanels()
{
    model_.SetOwner(this);
    // The model's sources are set before it subscribes to them, and the controller state hears
    // both the on-screen keyboard and MIDI input.
    model_.SetSources(&synthSlot_, &variationSlot_, &userPresetSlot_, &controllerState_);
    model_.SubscribeToSources();
    controllerState_.SetOwner(this);
    controllerState_.ConnectSources(&keyboard_, &midiIn_);

    model_.SetBankCombo(&auditionBankCombo_);
    model_.SetPresetCombo(&auditionPresetCombo_);
    model_.SetDrumButton(Item(IDC_DRUM_CHANNEL));
    model_.RefreshAuditionLists();

    variationSlot_.AttachCombo(&variationCombo_);
    variationSlot_.SetBrowseButton(Item(IDC_VARIATION_BROWSE));
    variationSlot_.SetClearButton(Item(IDC_VARIATION_RESTORE));
    variationSlot_.SetSnapshotOpener(this, IsSnapshotPath);
    variationSlot_.Initialise(&synthSlot_);
    userPresetSlot_.AttachCombo(&userPresetCombo_);
    userPresetSlot_.SetButtons(Item(IDC_USER_PRESET_BROWSE), Item(IDC_USER_PRESET_RESTORE));
    userPresetSlot_.Initialise(&synthSlot_);
    synthSlot_.AttachCombo(&synthCombo_);
    synthSlot_.SetBrowseButton(Item(IDC_SYNTH_BROWSE));
    synthSlot_.SetSnapshotOpener(this, IsSnapshotPath);
    synthSlot_.Initialise();

    // Item gives null for a missing placeholder; then no memory indicator is made.
    if (CWnd* memoryPlace = Item(IDC_MEMORY_PLACE)) {
        // The placeholder's own text never shows through the indicator.
        memoryPlace->SetWindowText("");
        memory_.Create(memoryPlace, model_);
    }

    if (CWnd* keyboardPlace = Item(IDC_KEYBOARD_PLACE)) {
        RECT place{};
        // The placeholder's screen rectangle is converted corner by corner, since left/top and
        // right/bottom each form a POINT. For example, screen left 400 with a client origin at 350
        // gives place.left 50.
        keyboardPlace->GetWindowRect(&place);
        ::ScreenToClient(GetSafeHwnd(), reinterpret_cast<POINT*>(&place.left));
        ::ScreenToClient(GetSafeHwnd(), reinterpret_cast<POINT*>(&place.right));
        keyboard_.SetOwner(this);
        // When creation fails, the keyboard stays without a window; ApplyControlState checks its
        // handle before enabling it.
        if (keyboard_.Create(place, this, kKeyboardWindowId)) {
            keyboard_.SetSkin(&skin_, place.left, place.top);
            keyboard_.ShowWindow(SW_SHOW);
        }
    }

    octave_.AttachSlider(&octaveSlider_, GetSafeHwnd());
    octave_.SetSkin(&skin_, bank_layout::kOctaveSlider.left, bank_layout::kOctaveSlider.top);
    octaveSlider_.SetThumbCursor(LoadCursor(nullptr, IDC_ARROW));
    octaveSlider_.SetThumbSize(bank_layout::kOctaveThumbSize);
    octaveSlider_.SetTickSide(2, 1);
    octaveSlider_.PrepareDrawing();
    octaveSlider_.ShowWindow(SW_SHOW);
    // Octave changes reach the keyboard through this listener.
    octave_.AddListener(&keyboard_);

    // Index i ties slot i to combo i, slider i, the skin position kControllerSliders[i] and the id
    // run that OnHScroll maps back to.
    for (std::size_t i = 0; i < controllerSlots_.size(); ++i) {
        CControllerSlot& slot = controllerSlots_[i];
        CSkinSlider& slider = controllerSliders_[i];
        slot.AttachControllerState(&controllerState_);
        slot.AttachCombo(&controllerCombos_[i]);
        slot.SetSlider(&slider);
        slider.SetSkin(&skin_, bank_layout::kControllerSliders[i].left,
                       bank_layout::kControllerSliders[i].top);
        slider.SetThumbCursor(LoadCursor(nullptr, IDC_ARROW));
        slider.SetThumbSize(bank_layout::kControllerThumbSize);
        slider.PrepareDrawing();
        FitChoiceFont(controllerCombos_[i]);
    }

    sustain_.SetButton(&sustainButton_);
    sustain_.AttachControllerState(&controllerState_);

    // The stored preference is normalised, so any nonzero value (for example 5) gives a checked
    // box, lockCheck_ 1 and a locked synth configuration.
    const int lock = preferences_.lockSynthMode != 0 ? 1 : 0;
    CheckDlgButton(IDC_LOCK, static_cast<UINT>(lock));
    lockCheck_ = lock;
    model_.LockSynthConfiguration(lock);

    ResetControllerDefaults();

    factory_ = model_.GetEngine().IsFactoryMode() ? 1 : 0;
    SetMidiSettings(midiIn_.GetChannel(), midiIn_.GetSingleChannel());
    // Refreshed again now that the lock and the factory mode are known; the earlier refresh ran
    // right after the combos were handed to the model.
    model_.RefreshAuditionLists();
}

void CBankdeskDlg::SetMidiSettings(int channel, BOOL singleChannel)
{
    // singleChannel is normalised, so any nonzero BOOL is stored as TRUE.
    midiChannel_.store(channel);
    singleChannel_.store(singleChannel ? TRUE : FALSE);
}

void CBankdeskDlg::ResetControllerDefaults()
{
    // Each controller entry returns to StartEntry(i), then the GM controller set is checked and
    // applied and the sustain switch is turned off.
    for (int i = 0; i < kControllerCount; ++i)
        controllerState_.SetEntry(i, StartEntry(i));
    CheckDlgButton(IDC_GM_CONTROLLERS, BST_CHECKED);
    OnGmControllers();
    sustain_.SetState(0);
}

// power_ drives every control's enabled state. When power is on, the controller values and the
// current audition program are resent, so the synth matches the panel. Afterwards the active
// controller set is applied again, with GM first, then enhancement, then user.
void CBankdeskDlg::ApplyControlState()
{
    const BOOL on = power_ ? TRUE : FALSE;
    SetMidiOutputAndTitle(on);
    if (keyboard_.GetSafeHwnd()) keyboard_.EnableWindow(on);
    for (std::size_t i = 0; i < controllerCombos_.size(); ++i) {
        controllerCombos_[i].EnableWindow(on);
        controllerSliders_[i].EnableWindow(on);
    }
    model_.EnableAuditionControls(on);
    for (UINT id : {static_cast<UINT>(IDC_SUSTAIN), static_cast<UINT>(IDC_MIDI_IN),
                    static_cast<UINT>(IDC_OCTAVE_SLIDER)})
        if (CWnd* control = Item(id)) control->EnableWindow(on);
    if (on) {
        controllerState_.ResendAll();
        controllerState_.SendAuditionProgram(auditionPresetCombo_.GetCurSel());
    }
    for (UINT id : {IDC_GM_CONTROLLERS, IDC_QOR_CONTROLLERS, IDC_USER_CONTROLLERS, IDC_MIDI_RESET})
        if (CWnd* control = Item(id)) control->EnableWindow(on);
    if (gmPreset_)
        OnGmControllers();
    else if (enhancementPreset_)
        OnEnhancementControllers();
    else if (userPreset_)
        OnUserControllers();
}

int CBankdeskDlg::GetSelectedSynthMode() const
{
    // Gives -1 before the combo has a window, the same value a combo reports when nothing is
    // selected.
    return synthCombo_.GetSafeHwnd() ? synthCombo_.GetCurSel() : -1;
}

// Returns the old setting so a caller can put it back. For example, with the preference at 1,
// SetReleaseMidiDriver(FALSE) returns TRUE and stores 0.
BOOL CBankdeskDlg::SetReleaseMidiDriver(BOOL release)
{
    const BOOL previous = preferences_.releaseMidiDriver != 0 ? TRUE : FALSE;
    preferences_.releaseMidiDriver = release ? 1 : 0;
    return previous;
}

void CBankdeskDlg::SetMidiOutputAndTitle(BOOL open)
{
    model_.SetMidiOutput(open);
    UpdateTitle();
}

void CBankdeskDlg::UpdateTitle()
{
    ShowTitleOf(model_.GetEngine().GetMidiOutPortName());
}

void CBankdeskDlg::ShowTitleOf(const std::string& portName)
{
    // With an empty port name the title is the plain IDS_WINDOW_TITLE; otherwise IDS_TITLE_USING
    // and the port name are appended.
    std::string title = LoadResString(IDS_WINDOW_TITLE);
    if (!portName.empty()) title += LoadResString(IDS_TITLE_USING) + portName;
    SetWindowText(title.c_str());
}

void CBankdeskDlg::OnActivateApp(BOOL active, DWORD)
{
    Default();
    // Nothing is done while the engine is closed, for example after OpenEngine failed.
    if (!model_.IsEngineOpen()) return;
    if (active) {
        model_.RefreshMemory();
        ReleaseOrReacquireMidi(FALSE);
        midiOutput_.store(TRUE);
        model_.SendAuditionSelection();
    } else {
        // The MIDI-in device list is saved before any release.
        midiIn_.SaveDeviceList();
        ReleaseOrReacquireMidi(TRUE);
    }
}

void CBankdeskDlg::ReleaseOrReacquireMidi(BOOL release)
{
    // Error reporting is off for the whole switch, so devices that fail to release or reopen raise
    // no reports. Without the preference, only this toggle happens.
    midiIn_.SetErrorReporting(FALSE);
    if (preferences_.releaseMidiDriver) {
        SetMidiOutputAndTitle(release ? FALSE : TRUE);
        if (release)
            midiIn_.ReleaseAll();
        else
            midiIn_.ReacquireAll();
    }
    midiIn_.SetErrorReporting(TRUE);
}

BOOL CBankdeskDlg::PreTranslateMessage(MSG* msg)
{
    if (accelerators_ && TranslateFrameAccelerator(GetSafeHwnd(), accelerators_, msg)) return TRUE;
    // Escape never closes the dialog: it goes on as a plain key.
    if (IsEscapeKey(*msg)) return FALSE;
    return CDialog::PreTranslateMessage(msg);
}

bool CBankdeskDlg::IsEscapeKey(const MSG& msg)
{
    return msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
}

// Answers the modal-loop filter: TRUE makes the loop drop the message. Keys other than Escape that
// PreTranslateMessage left alone go on to the dialog manager.
BOOL CBankdeskDlg::FilterDialogMessage(MSG* msg)
{
    if (PreTranslateMessage(msg)) return TRUE;
    if (!IsEscapeKey(*msg)) return FALSE;
    // Untranslated: the dialog manager would make it Cancel.
    ::TranslateMessage(msg);
    ::DispatchMessage(msg);
    return TRUE;
}

void CBankdeskDlg::StartKeyFilter()
{
    // Only one main dialog per thread filters; a second dialog's call returns without installing
    // anything.
    if (t_filtering && t_filtering != this) return;
    t_filtering = this;
    keyFilter_ = true;
    // A window that turned its tooltips on since (the credits' texts) put
    // the framework's filter in place of ours: ours goes before it again.
    const MessageFilterProc previous = SetMessageFilter(&MainDialogFilter);
    // When our filter was already installed, t_nextFilter keeps its earlier value. Chaining to
    // itself would make MainDialogFilter call itself without end.
    if (previous != &MainDialogFilter) t_nextFilter = previous;
}

void CBankdeskDlg::OnActivate(UINT state, HWND, BOOL)
{
    Default();
    // Reinstalled on each activation, but only for a dialog that started the filter and has not
    // stopped it.
    if (state != WA_INACTIVE && keyFilter_) StartKeyFilter();
}

void CBankdeskDlg::StopKeyFilter()
{
    // A second call does nothing. Otherwise the earlier filter becomes the thread's filter again.
    if (!std::exchange(keyFilter_, false)) return;
    SetMessageFilter(t_nextFilter);
    t_nextFilter = nullptr;
    t_filtering = nullptr;
}

// Enter (IDOK) never closes the dialog.
void CBankdeskDlg::OnOK() {}

void CBankdeskDlg::OnClose()
{
    // The worker is handling a message that may still reach the dialog.
    if (controllerState_.IsBusy()) {
        // The close is refused with the standard beep (0xFFFFFFFF); the user can try again once
        // the worker is idle.
        MessageBeep(static_cast<UINT>(-1));
        return;
    }
    Default();
}

void CBankdeskDlg::OnDestroy()
{
    if (menuBar_) {
        // The window destroys the menu it shows; only the records are ours.
        menuBar_->DeleteItemData();
        menuBar_->Detach();
        menuBar_.reset();
    }
    if (systemMenu_) {
        systemMenu_->DeleteItemData();
        systemMenu_->Detach();
        systemMenu_.reset();
    }
    skin_.DeletePaletteHandle();
    // The sliders and switches leave the controller state before the MIDI inputs and the engine
    // close.
    sustain_.Detach();
    for (CControllerSlot& slot : controllerSlots_)
        slot.Detach();
    midiIn_.CloseAll();
    if (model_.IsEngineOpen()) model_.CloseEngine();
    // HELP_QUIT tells the help system the application no longer needs it.
    if (CWinApp* app = AfxGetApp()) app->WinHelp(0, HELP_QUIT);
    FreeCreditsLibrary();
    dropTarget_.Revoke();
    StopKeyFilter();
    CDialog::OnDestroy();
}

void CBankdeskDlg::OnSysCommand(UINT id, LPARAM)
{
    // Only the top twelve bits are compared. For example, ID_SYSTEM_ABOUT + 3 still opens About,
    // while ID_ALWAYS_ON_TOP must match exactly.
    if ((id & kSystemAboutMask) == ID_SYSTEM_ABOUT) {
        OnAbout();
        return;
    }
    if (id == ID_ALWAYS_ON_TOP) {
        ToggleAlwaysOnTop();
        return;
    }
    Default();
}

LRESULT CBankdeskDlg::OnQueryDragIcon(WPARAM, LPARAM)
{
    return reinterpret_cast<LRESULT>(icon_);
}

void CBankdeskDlg::OnVScroll(UINT code, UINT, HWND bar)
{
    // Only the octave slider is forwarded; Default runs for every sender.
    if (bar && bar == octaveSlider_.GetSafeHwnd()) octave_.OnSliderScroll(code);
    Default();
}

void CBankdeskDlg::OnTimer(UINT_PTR id)
{
    if (id == kOctaveHintTimer) {
        // Killed before the hint shows, so the timer acts once.
        KillTimer(id);
        octave_.ShowHint();
    }
    Default();
}

// Only the four controller sliders scroll horizontally; any other sender
// (a slider without an id, a scroll bar) reaches no slot.
void CBankdeskDlg::OnHScroll(UINT code, UINT position, HWND bar)
{
    Default();
    if (!bar) return;
    const int id = ::GetDlgCtrlID(bar);
    // For example, IDC_CONTROLLER_SLIDER_1 + 2 gives index 2, and the handle must also be that
    // slider's own.
    if (id < IDC_CONTROLLER_SLIDER_1 || id > IDC_CONTROLLER_SLIDER_4) return;
    const auto index = static_cast<std::size_t>(id - IDC_CONTROLLER_SLIDER_1);
    if (bar != controllerSliders_[index].GetSafeHwnd()) return;
    const int sent = controllerSlots_[index].OnSliderScroll(code, static_cast<int>(position));
    // A scroll that ends with OnSliderScroll answering 0 posts WM_BANKDESK_MIDI_ERROR, which is
    // handled after this handler returns.
    if (sent == 0 && code == SB_ENDSCROLL) PostMessage(WM_BANKDESK_MIDI_ERROR, 0, 0);
}

LRESULT CBankdeskDlg::OnProgramChange(WPARAM program, LPARAM bank)
{
    // The program arrives in wParam and the bank in lParam; the audition selection follows them
    // and the configuration is marked modified.
    model_.SelectAudition(static_cast<int>(program), static_cast<int>(bank));
    MarkModified();
    return 0;
}

LRESULT CBankdeskDlg::OnMidiOutOpened(WPARAM, LPARAM)
{
    UpdateTitle();
    return 1;
}
