#pragma once
// CSynthBankSlot: the main dialog's synthesizer-mode slot: the mode combo
// (1010), its Browse button (1001), files dropped on the combo, and the
// switch between the factory and the user mode lists. It reaches the
// engine through notifications to the sound-configuration model, which
// listens to it, and through the model's report-and-continue requests.
//
// In the user list a dropped or browsed SoundFont bank opens Select
// Synthesizer Mode, where the user picks the user mode that takes it. In
// the factory list Browse is off and drops are refused. A mode whose file
// is missing (code 107) or not understood (102) asks whether to pick
// another file, which is then loaded for that mode and played. UI thread.

#include "banks/bankdesk/dialogs/select_synth_mode_dlg.h"
#include "banks/bankdesk/model/bank_notifier.h"
#include "banks/bankdesk/slots/bank_file_slot.h"

#include <array>
#include <string>
#include <vector>

class CSoundConfiguration;
class CWnd;

// The slot's part of a bank snapshot, as plain values.
struct SynthModeSnapshot {
    int modeIndex = 0;         // the mode selected in the combo
    std::string synthBankFile; // the file loaded as synth bank (informative)
    BOOL factory = TRUE;       // the factory list is in force
    int lastUserMode = 0;      // 0 GM on, 1 GM off
    std::array<std::string, 2> userFiles; // GM on, GM off
};

class CSynthBankSlot : public CBankFileSlot, public CBankNotifier {
  public:
    explicit CSynthBankSlot(CSoundConfiguration& model);
    ~CSynthBankSlot() override;

    void SetBrowseButton(CWnd* button) { browseButton_ = button; }
    // Registers the drop target on the combo and fills it.
    void Initialise();
    // Rebuilds the combo from the mode table (disabled without modes).
    void FillModeCombo();
    // Selects the mode the engine is in, enables Browse in the user list,
    // announces the shown index (BNC_SYNTH_MODE_SHOWN) and updates the
    // description.
    void ShowCurrentMode();
    // The user confirmed a selection in the combo.
    void OnModeSelected();
    // Button 1001: browse for a file for the selected mode.
    void OnBrowse();
    // TRUE while the user list is in force.
    int AcceptsDrop() override;
    // A dropped or browsed file (user list only): a bank snapshot goes to
    // the snapshot opener; any other file to the dialog of the user modes,
    // whose Apply loads it for the chosen mode, which the synthesizer then
    // plays. Nonzero when it was opened or applied.
    int DropFile(const std::string& path) override;
    // The dialog for switching to the factory (TRUE) or user list: the
    // chosen mode index, -1 when cancelled. In the user list a file chosen
    // in the dialog becomes that user mode's file at once.
    int ChooseMode(BOOL factory);
    // The file now loaded as synth bank (the mode is not used).
    void GetModeFile(int mode, std::string& text);
    void LoadModeNames(std::vector<std::string>& names);
    // The combo's tool tip: the selected mode's name, " - " and the file.
    void UpdateDescription();

    const std::vector<std::string>& GetModeNames() const { return modeNames_; }

    // The snapshot's synthesizer section: what to store, and restoring it.
    // Restore answers 0 when a user list whose last mode's file is gone was
    // taken as the factory list, else 1.
    SynthModeSnapshot CaptureSnapshot();
    int RestoreSnapshot(const SynthModeSnapshot& section);

  private:
    // The rows of one list, the combo's selection marked.
    std::vector<SynthModeItem> ModeRows(BOOL factory);
    int SelectedMode() const;
    // The question after a refused mode selection; TRUE for Yes.
    BOOL AskForNewFile(int code);

    CSoundConfiguration& model_;
    std::vector<std::string> modeNames_;
    CWnd* browseButton_ = nullptr;
};
