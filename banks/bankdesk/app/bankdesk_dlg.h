#pragma once
// CBankdeskDlg: the bank manager's only main window, a modal dialog
// (template 102 of Banktext) with the menu bar of menu 128, painted over the
// skin bitmap 152. It owns every panel of the program (the synthesizer-mode,
// variation-bank and user-preset slots, the audition lists of the
// sound-configuration model, the memory indicator, the keyboard with its
// octave selector, the four controller slots with their presets, the
// sustain, lock, factory/user and drum-channel switches, the MIDI inputs and
// the bank snapshot commands), binds each to its control, routes the
// commands and notifications of its message map to them, keeps the current
// snapshot file and the modified flag, and releases and takes back the MIDI
// devices as the program loses and regains the focus.
//
// The application (CBankdeskApp) constructs it with its registry settings
// and runs it modally; when it closes the program ends. Files handed to the
// program (its own command line, a second start) are queued with
// QueueShellFile and loaded when WM_BANKDESK_OPEN_SHELL_FILE comes.
//
// Everything runs on the program's main thread. The MIDI worker and the
// MIDI input thread only post to the dialog and read the MIDI channel, the
// single-channel flag and the MIDI output flag, which are atomic here and
// written on the main thread only.
//
// The files: bankdesk_dlg.cpp (construction, start, binding, activation,
// closing), bankdesk_dlg_skin.cpp (layout, skin, labels, owner drawing,
// menus, palette), bankdesk_dlg_commands.cpp (commands and switches),
// bankdesk_dlg_help.cpp (tooltips and help contexts),
// bankdesk_dlg_snapshot.cpp (the snapshot host and the drop hooks).

#include "banks/bankdesk/app/snapshot_sections.h"
#include "banks/bankdesk/drawing/owner_draw_combo.h"
#include "banks/bankdesk/drawing/skin_slider.h"
#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/midi/controller_slot.h"
#include "banks/bankdesk/midi/midi_controller_state.h"
#include "banks/bankdesk/midi/midi_in_manager.h"
#include "banks/bankdesk/midi/octave_selector.h"
#include "banks/bankdesk/midi/playback_keyboard.h"
#include "banks/bankdesk/midi/sustain_button.h"
#include "banks/bankdesk/model/bankdesk_preferences.h"
#include "banks/bankdesk/model/sound_configuration.h"
#include "banks/bankdesk/slots/file_drop_target.h"
#include "banks/bankdesk/slots/memory_indicator.h"
#include "banks/bankdesk/slots/synth_bank_slot.h"
#include "banks/bankdesk/slots/user_preset_slot.h"
#include "banks/bankdesk/slots/variation_bank_slot.h"
#include "banks/bankdesk/snapshot/snapshot_commands.h"
#include "controls/dib.h"
#include "controls/owner_draw_menu.h"
#include "platform/afx/button.h"
#include "platform/afx/dialog.h"
#include "platform/os/module.h"
#include "platform/resources/accelerators.h"

#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class CRegistrySettings;

class CBankdeskDlg : public CDialog,
                     public IBankdeskOwner,
                     public IBankdeskDropOwner,
                     public IUserPresetSlotOwner,
                     public ISnapshotHost,
                     public ISnapshotSectionsDialog {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // Builds every member (the model binds the bank engine library, the
    // controller state starts its worker, the preferences read the
    // registry). settings: the application's registry settings, which
    // outlive the dialog.
    explicit CBankdeskDlg(CRegistrySettings& settings, CWnd* parent = nullptr);
    ~CBankdeskDlg() override;

    // Dialog virtuals.
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // Enter never closes the dialog.
    void OnOK() override;
    // The modal loop's filter: PreTranslateMessage, and an Escape passed on
    // as a plain key; TRUE when the message needs nothing more.
    BOOL FilterDialogMessage(MSG* msg);

    // The drop hooks (the dialog-level drop target and the slots): a
    // dropped file is loaded as a bank snapshot.
    int AcceptsDrop() override;
    int LoadDroppedFile(const std::string& path) override;

    // IBankdeskOwner: what the engine binding, the controller state and the
    // keyboard read.
    int GetMidiChannel() const override { return midiChannel_.load(); }
    BOOL IsSingleChannel() const override { return singleChannel_.load(); }
    BOOL IsMidiOutputOn() const override { return midiOutput_.load(); }
    int GetSelectedSynthMode() const override;
    HWND GetMainWindow() const override { return GetSafeHwnd(); }
    BOOL SetReleaseMidiDriver(BOOL release) override;
    const CDib* GetSkin() const override { return skin_.IsEmpty() ? nullptr : &skin_; }

    // IUserPresetSlotOwner: the MIDI output flag, cleared while a slot
    // loads a dropped file.
    void SetMidiOutput(BOOL on) override { midiOutput_.store(on ? TRUE : FALSE); }

    // ISnapshotHost: the sections from and to the dialog's parts; a load
    // repaints the whole dialog.
    BankSnapshot CollectSnapshot() override;
    BOOL ApplySnapshot(const SnapshotDecodeResult& decoded) override;
    // ISnapshotSectionsDialog.
    void SelectControllerPreset(int preset) override;
    void TakeMidiSettings(int channel, BOOL singleChannel) override;
    void TakeFactoryFlag(int factory) override;

    // The snapshot commands (File > Open, Save, Save As) and the load of a
    // snapshot file; they keep the current file, the modified flag and the
    // two folders the application reads at start and writes at exit.
    int LoadSnapshot(const std::string& path, const std::function<void(bool loaded)>& outcome = nullptr)
    {
        return snapshot_.LoadSnapshot(path, outcome);
    }
    void OnOpenSnapshot() { snapshot_.OnOpenSnapshot(); }
    void SaveSnapshot() { snapshot_.SaveSnapshot(); }
    void SaveSnapshotAs() { snapshot_.SaveSnapshotAs(); }
    CSnapshotCommands& Snapshots() { return snapshot_; }
    BOOL IsModified() const { return snapshot_.IsModified(); }

    // A file to load as a snapshot once WM_BANKDESK_OPEN_SHELL_FILE comes:
    // the program's own command line before the dialog runs, or a file a
    // second start handed over (the caller posts the message then). `answer`,
    // when given, hears whether it was loaded ("": always), before a box
    // says why not.
    using ShellFileAnswer = std::function<void(bool loaded)>;
    void QueueShellFile(const std::string& path, ShellFileAnswer answer = nullptr)
    {
        shellFiles_.push_back({path, std::move(answer)});
    }

    // The controller presets (switches 1031-1033; the snapshot reader too).
    void OnGmControllers();
    void OnEnhancementControllers();
    void OnUserControllers();
    void ResetControllerDefaults();

    // The state the tests and the snapshot read back.
    int GetFactoryFlag() const { return factory_; }
    void SetFactoryFlag(int factory) { factory_ = factory; }
    int GetLockState() const { return lockCheck_; }
    int GetHelpContext() const { return helpContext_; }
    int IsAlwaysOnTop() const { return alwaysOnTop_; }
    int GetControllerPreset() const override; // 0 General MIDI, 1 enhancement, 2 user, -1 none
    void SetMidiSettings(int channel, BOOL singleChannel);
    const std::string& GetToolTipText() const { return toolTipText_; }
    std::string GetControlToolTip(UINT id);
    std::string GetMidiInToolTip();
    // The help context of a control (-1 for one without its own).
    static int HelpContextOf(UINT id);

    CSoundConfiguration& Model() { return model_; }
    CSynthBankSlot& SynthSlot() { return synthSlot_; }
    CVariationBankSlot& VariationSlot() { return variationSlot_; }
    CUserPresetSlot& UserPresetSlot() { return userPresetSlot_; }
    CMidiInManager& MidiInputs() { return midiIn_; }
    CMidiControllerState& Controllers() { return controllerState_; }
    CControllerSlot& ControllerSlot(int index)
    {
        return controllerSlots_.at(static_cast<std::size_t>(index));
    }
    CSustainButton& Sustain() { return sustain_; }
    COctaveSelector& Octave() { return octave_; }
    CPlaybackKeyboard& Keyboard() { return keyboard_; }
    CMemoryIndicator& Memory() { return memory_; }
    CBankdeskPreferences& Preferences() { return preferences_; }
    CQorOwnerDrawMenu* MenuBar() const { return menuBar_.get(); }
    CQorOwnerDrawMenu* SystemMenu() const { return systemMenu_.get(); }

    // The credits library's name ("Creditroll.DLL"); tests name another.
    static void SetCreditsModuleName(const std::string& name);

  protected:
    // Start.
    void BindPanels();
    void ApplyControlState();
    void LoadCreditsLibrary();
    void FreeCreditsLibrary();
    void BuildSystemMenu();
    void UpdateTitle();
    void SetMidiOutputAndTitle(BOOL open);
    void ReleaseOrReacquireMidi(BOOL release);

    // Skin, layout and owner drawing (bankdesk_dlg_skin.cpp).
    void BuildMenuBar();
    void LayoutControls();
    BOOL LoadSkin();
    void DrawBackground(HDC dc);
    void DrawSwitch(const DRAWITEMSTRUCT& item);
    void DrawSkinButton(const DRAWITEMSTRUCT& item);
    bool IsSwitchOn(UINT id) const;
    void RepaintControl(UINT id);
    void InvalidateAll();
    void FitChoiceFont(CComboBox& combo);
    // The margins of a choice list's field beside its text and arrow.
    static constexpr int kChoiceTextMargin = 6;

    // Messages.
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnDestroy();
    void OnPaint();
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    void OnVScroll(UINT code, UINT position, HWND bar);
    void OnTimer(UINT_PTR id);
    void OnActivateApp(BOOL active, DWORD threadId);
    // The key filter comes back with the focus.
    void OnActivate(UINT state, HWND other, BOOL minimized);
    void OnHScroll(UINT code, UINT position, HWND bar);
    void OnInitMenuPopup(HMENU popup, UINT index, BOOL systemMenu);
    BOOL OnEraseBkgnd(HDC dc);
    HBRUSH OnCtlColor(HDC dc, CWnd* control, UINT kind);
    LRESULT OnQueryNewPalette(WPARAM, LPARAM);
    LRESULT OnPaletteChanged(WPARAM changedBy, LPARAM);
    void OnClose();
    LRESULT OnHelpInfo(WPARAM, LPARAM helpInfo);
    void OnMeasureItem(int id, MEASUREITEMSTRUCT* item);
    LRESULT OnMenuChar(UINT character, UINT flags, HMENU menu);
    void OnDrawItem(int id, DRAWITEMSTRUCT* item);
    LRESULT OnNcPaint(WPARAM, LPARAM);
    BOOL OnToolTipNeedText(UINT id, NMHDR* header, LRESULT* result);
    LRESULT OnMidiDeviceError(WPARAM, LPARAM);
    LRESULT OnProgramChange(WPARAM program, LPARAM bank);
    LRESULT OnMidiOutOpened(WPARAM, LPARAM);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
    LRESULT OnOpenShellFile(WPARAM, LPARAM);

    // Commands and switches (bankdesk_dlg_commands.cpp).
    void OnAbout();
    void ToggleAlwaysOnTop();
    bool IsMediaPlayerInstalled();
    void ShowClearBankMenu();
    void ShowClearInstrumentMenu();
    void OnLockToggle();
    void OnFactoryUserToggle();
    void OnDrumChannelToggle();
    void OnMidiInDevices();
    void OnNewConfiguration();
    void OnPreferences();
    void OnHelpTopics();
    void OnExit();
    void OnSustainClicked();
    void OnVariationSelected();
    void OnUserPresetSelected();
    void OnControllerSelected(UINT id);
    void OnMidiReset();
    void OnVariationBrowse();
    void OnSynthBrowse();
    void OnUserPresetBrowse();
    void OnSynthModeSelected();
    void OnAuditionBankSelected();
    void OnAuditionPresetSelected();
    void OnClearAllBanks();
    void OnClearSelectedBank();
    void OnClearCurrentPreset();
    void OnClearAllPresets();
    void MarkModified() { snapshot_.SetModified(TRUE); }

  private:
    SnapshotParts Parts();
    static bool IsEscapeKey(const MSG& msg);
    void StartKeyFilter();
    void StopKeyFilter();
    void SelectControllers(const std::array<int, 4>& controllers, BOOL combosEnabled, int preset);
    void SetPresetFlags(int preset);
    void ShowTitleOf(const std::string& portName);
    CWnd* Item(UINT id) const { return GetDlgItem(static_cast<int>(id)); }

    std::string toolTipText_;
    int alwaysOnTop_ = 0;
    HACCEL accelerators_ = nullptr;
    // Nothing clears it: every control that makes sound stays enabled.
    int power_ = 1;
    CDib skin_;
    int gmPreset_ = 0;
    int enhancementPreset_ = 0;
    int userPreset_ = 0;
    std::optional<bool> mediaPlayer_; // found on the first opening of the Launch menu
    int factory_ = 1;
    HMODULE creditsLibrary_ = nullptr;
    int (*showCredits_)() = nullptr;
    std::unique_ptr<CQorOwnerDrawMenu> menuBar_;
    std::unique_ptr<CQorOwnerDrawMenu> systemMenu_;
    CFileDropTarget dropTarget_;
    CButton powerButton_;
    CButton sustainButton_;
    COwnerDrawCombo variationCombo_;
    COwnerDrawCombo synthCombo_;
    COwnerDrawCombo userPresetCombo_;
    COwnerDrawCombo auditionBankCombo_;
    COwnerDrawCombo auditionPresetCombo_;
    CSkinSlider octaveSlider_;
    // The model comes before the slots, which hold it.
    CSoundConfiguration model_;
    CVariationBankSlot variationSlot_;
    // Before the user-preset slot, which leaves its listeners when it goes.
    CSynthBankSlot synthSlot_;
    CUserPresetSlot userPresetSlot_;
    int lockCheck_ = 0;
    HICON icon_ = nullptr;
    CMemoryIndicator memory_;
    COctaveSelector octave_;
    // The keyboard and the MIDI inputs outlive the controller state, which
    // leaves them as it goes.
    CPlaybackKeyboard keyboard_;
    CMidiInManager midiIn_;
    CMidiControllerState controllerState_;
    CBankdeskPreferences preferences_;
    std::atomic<BOOL> midiOutput_{TRUE};
    std::array<COwnerDrawCombo, 4> controllerCombos_;
    std::array<CSkinSlider, 4> controllerSliders_;
    // After the controller state: they leave it before it stops its worker.
    std::array<CControllerSlot, 4> controllerSlots_;
    CSustainButton sustain_;
    CSnapshotCommands snapshot_{*this};
    std::atomic<int> midiChannel_{kDefaultMidiChannel};
    std::atomic<BOOL> singleChannel_{TRUE};
    int helpContext_ = -1;
    struct QueuedShellFile {
        std::string path;
        ShellFileAnswer answer;
    };
    std::deque<QueuedShellFile> shellFiles_;
    bool keyFilter_ = false;
};
