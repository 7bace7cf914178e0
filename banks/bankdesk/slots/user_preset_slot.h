#pragma once
// CUserPresetSlot: the "Sound Font Presets" row of the main dialog (list
// 1022, "Browse..." 1002 and the Clear Instrument menu button 1020): the 128
// user instrument slots of the card's synthesizer, each listed as "%03d -
// name", red while it holds an instrument, green while free. A file slot
// (CBankFileSlot): Browse and a file dropped on the list load an instrument
// into the selected slot. It clears slots and loads files by notifications
// to the sound-configuration model
// (BNC_LOAD_USER_PRESET 9, BNC_CLEAR_USER_PRESET 11), rebuilds its list from
// the engine after every change and on BNC_SYNTH_CHANGED (28), enables its
// buttons by the synthesizer mode shown (BNC_SYNTH_MODE_SHOWN 8), and writes
// and reads the user instruments' part of a bank snapshot.
//
// Made with the main dialog, which attaches the list and the buttons and
// then calls Initialise. UI thread only.

#include "banks/bankdesk/drawing/owner_draw_combo.h"
#include "banks/bankdesk/model/bank_notifier.h"
#include "banks/bankdesk/slots/bank_file_slot.h"
#include "banks/bankdesk/snapshot/bank_snapshot.h"

#include <array>
#include <string>
#include <vector>

class CSoundConfiguration;
class CWnd;
class IComboTextMetrics;

// What the slot asks of the main dialog.
class IUserPresetSlotOwner {
  public:
    // Loads a bank snapshot dropped on the slot; the load's answer.
    virtual int LoadDroppedFile(const std::string& path) = 0;
    // The MIDI output flag: while FALSE the engine binding sends nothing.
    virtual void SetMidiOutput(BOOL on) = 0;

  protected:
    ~IUserPresetSlotOwner() = default;
};

class CUserPresetSlot : public CBankFileSlot, public CBankNotifier, public IBankListener {
  public:
    CUserPresetSlot(CSoundConfiguration& model, IUserPresetSlotOwner& owner);
    ~CUserPresetSlot() override;

    void SetButtons(CWnd* browse, CWnd* clearMenu);
    // Null: the list's own device context measures the drop-down width.
    void SetTextMetrics(const IComboTextMetrics* metrics) { metrics_ = metrics; }
    // Registers the drop target on the list, subscribes to the model and to
    // the synth-bank slot (when there is one), then fills the list.
    void Initialise(CBankNotifier* synthBankSlot);

    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;

    void Refill();
    // The selected slot's instrument name, " - " and its file; empty for a
    // free slot or no selection.
    const std::string& GetDescription() const { return description_; }
    void DescribeSelection();
    // Both buttons are enabled except in the factory modes "2M General MIDI"
    // and "2M MT-32" (mode 1 and 2).
    void EnableButtons(int mode);

    // Button 1002: a file chosen for the selected slot (a SoundFont 1 bank
    // once converted) is loaded into it. Nothing without a selection.
    void OnBrowse();
    // Menu commands 32773 and 32774.
    void ClearCurrent();
    void ClearAll();

    int AcceptsDrop() override { return 1; }
    // A bank snapshot is loaded whole by the main dialog; any other file is
    // loaded into the selected slot (TRUE when the slot then holds it).
    int DropFile(const std::string& path) override;

    // The file the engine reports loaded into a slot (empty: none).
    void GetSlotFile(int slot, std::string& path);

    // The user instruments' part of a bank snapshot: one record per loaded
    // slot, with the preset chosen for it.
    std::vector<SnapshotUserPreset> WriteSnapshot();
    // Clears every slot and loads the records; TRUE when every one was loaded.
    BOOL ReadSnapshot(const std::vector<SnapshotUserPreset>& records);

    // The records of the loaded slots as the last Refill found them.
    const std::vector<SnapshotUserPreset>& GetRecords() const { return records_; }

  private:
    int SelectedSlot() const;
    bool HasList() const;
    void SetDroppedWidth(const std::string& longest);

    CSoundConfiguration& model_;
    IUserPresetSlotOwner& owner_;
    CWnd* browse_ = nullptr;
    CWnd* clearMenu_ = nullptr;
    const IComboTextMetrics* metrics_ = nullptr;
    CBankNotifier* synthBankSlot_ = nullptr;
    int modelListener_ = -1;
    int synthListener_ = -1;

    std::vector<SnapshotUserPreset> records_;
    std::array<std::string, kSnapshotUserPresetsMax> texts_;
    std::array<ComboItemData, kSnapshotUserPresetsMax> items_{};
    std::string description_;
};
