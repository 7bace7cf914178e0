#pragma once
// CVariationBankSlot: the main dialog's list of the synthesizer's 127
// variation banks (MIDI banks 1-127, owner-drawn combo 1008), each showing
// its file's name, "* Not Used *" or the bank that uses it: red while a
// user bank's file fills it (its own file, or another bank's that holds
// presets of this bank too), green while it is free or filled by the synth
// bank's file. Browse (1000) or a dropped file loads a
// SoundFont bank into the selected bank; the Clear Bank menu (1018) clears
// the selected bank or all of them. In a mode whose row takes no user
// sounds (General MIDI, MT-32) the list shows why and is disabled. All
// engine work goes through the sound-configuration model. UI thread.

#include "banks/bankdesk/drawing/owner_draw_combo.h"
#include "banks/bankdesk/model/bank_notifier.h"
#include "banks/bankdesk/slots/bank_file_slot.h"

#include <memory>
#include <string>
#include <vector>

class CSoundConfiguration;
class CWnd;

// A bank that had a file when the list was last rebuilt.
struct VariationBankRecord {
    int bankIndex = 0; // 0-126: MIDI bank index + 1
    std::string path;
};

class CVariationBankSlot : public CBankFileSlot, public CBankNotifier, public IBankListener {
  public:
    static constexpr COLORREF kUsedColour = RGB(255, 0, 0);
    static constexpr COLORREF kFreeColour = RGB(0, 255, 0);

    explicit CVariationBankSlot(CSoundConfiguration& model);
    ~CVariationBankSlot() override;

    void SetBrowseButton(CWnd* button) { browseButton_ = button; }
    void SetClearButton(CWnd* button) { clearButton_ = button; }
    // Listens to the model and the synth-bank slot, registers the drop
    // target and fills the list.
    void Initialise(CBankNotifier* synthBankSlot);

    void RebuildBankList();
    void BrowseSelectedBank();
    void ClearSelectedBank();
    void ClearAllBanks();
    void UpdateToolTip();
    const std::string& GetToolTip() const { return toolTip_; }
    // The file of bank index (0-126); with check, only one the bank owns.
    void GetBankFile(int bankIndex, std::string& path, BOOL check);
    void OnSynthModeChanged(int mode);

    int AcceptsDrop() override;
    int DropFile(const std::string& path) override;
    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;

    const std::vector<VariationBankRecord>& GetRecords() const { return records_; }
    const std::vector<std::string>& GetItemTexts() const { return itemTexts_; }
    COLORREF GetItemColour(int index) const;

    // The snapshot's variation section: the records to store, and
    // restoring them (every bank cleared, then each record's file loaded;
    // a missing file is passed over, a refused one reported, and the others
    // still load). TRUE when every record was loaded.
    std::vector<VariationBankRecord> CaptureSnapshot() const { return records_; }
    BOOL RestoreSnapshot(const std::vector<VariationBankRecord>& records);

  private:
    int Selection() const;
    // Asks the model to load path into bank index; false when refused (reported).
    bool LoadBank(int bankIndex, const std::string& path);

    CSoundConfiguration& model_;
    std::vector<VariationBankRecord> records_;
    std::vector<std::string> itemTexts_;
    std::vector<std::unique_ptr<ComboItemData>> itemData_;
    std::string unavailableText_; // the one item of a mode without variation banks
    CWnd* browseButton_ = nullptr;
    CWnd* clearButton_ = nullptr;
};
