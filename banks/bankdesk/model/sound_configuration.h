#pragma once
// CSoundConfiguration: the bank manager's sound-configuration model. It owns
// the bank engine binding and turns the slots' notifications into engine
// requests (OnNotify), keeps the two audition lists of the main dialog (bank
// combo 1027, preset combo 1028) and sends the audition bank and program to
// the synthesizer, announces the synthesizer's memory figures
// (BNC_MEMORY_FIGURES) and offers the other parts report-and-continue forms
// of the engine requests (a refused request is shown with ReportError and
// the call returns with whatever its outputs hold).
//
// As a notifier it tells its listeners (the variation-bank slot, the
// user-preset slot, the memory indicator, in the order they registered)
// BNC_SYNTH_CHANGED and BNC_MEMORY_FIGURES.
//
// Threads: everything runs on the main dialog's thread except the reaction
// to BNC_SEND_MIDI, which the MIDI input callback thread delivers; that
// reaction only sends a short message through the engine binding (which
// takes its own lock), touches no window and raises refusals back to the
// sender instead of showing them.

#include "banks/bankdesk/engine/bank_engine.h"
#include "banks/bankdesk/model/bank_notifier.h"

#include <string>
#include <vector>

class CComboBox;
class CRegistrySettings;
class CWnd;

// How wide a combo's drop-down must be for a text: the text's width in the
// combo's device context with the combo's font. Tests put fixed metrics in
// its place.
class IComboTextMetrics {
  public:
    virtual int TextWidth(CComboBox& combo, const std::string& text) const = 0;

  protected:
    ~IComboTextMetrics() = default;
};

class CSoundConfiguration : public CBankNotifier, public IBankListener {
  public:
    // owner: the main dialog as the engine binding reads it (may be null);
    // settings: the application's registry settings. The engine binding is
    // made (and its library bound) here.
    CSoundConfiguration(IBankdeskOwner* owner, CRegistrySettings& settings);
    ~CSoundConfiguration() override;

    // The listener entry: the reactions to the slots' notifications.
    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;

    // Wiring by the main dialog.
    void SetOwner(IBankdeskOwner* owner) { owner_ = owner; }
    // The notifiers the model listens to (any may be null): the synth-bank
    // slot, the variation-bank slot, the user-preset slot and the MIDI
    // controller state.
    void SetSources(CBankNotifier* synthBankSlot, CBankNotifier* variationBankSlot, CBankNotifier* userPresetSlot,
                    CBankNotifier* controllerState);
    // Registers the model with each source set, in that order; nothing
    // without an owner.
    void SubscribeToSources();
    void SetBankCombo(CComboBox* combo) { bankCombo_ = combo; }
    void SetPresetCombo(CComboBox* combo) { presetCombo_ = combo; }
    // Button 1004, the switch of the MIDI channel between 10 and 16.
    void SetDrumButton(CWnd* button) { drumButton_ = button; }
    // Null: the combos' own device contexts measure.
    void SetTextMetrics(const IComboTextMetrics* metrics) { metrics_ = metrics; }

    // The engine.
    BOOL OpenEngine();
    void CloseEngine();
    BOOL IsEngineOpen() const { return engineOpen_; }
    // The code the last OpenEngine failed with (reported then); 0 after one
    // that opened, or before any.
    int GetOpenError() const { return openError_; }
    CBankEngine& GetEngine() { return engine_; }

    // The audition lists.
    void RefreshAuditionLists();
    void FillAuditionPresets();
    void OnAuditionBankSelected();
    void SendAuditionSelection();
    // A program change received from MIDI input (bank 0xFFFF: none received).
    void SelectAudition(int program, int bank);
    void SelectAuditionBank(int bank);
    void EnableAuditionControls(BOOL enable);
    void SelectFirstBank(int program);
    BOOL HasBank(int bank) const;
    int IndexOfBank(int bank) const;
    BOOL HasPreset(int program) const;
    int IndexOfPreset(int program) const;
    const std::vector<std::string>& GetBankTexts() const { return bankTexts_; }
    const std::vector<std::string>& GetPresetTexts() const { return presetTexts_; }
    const std::vector<BYTE>& GetBankNumbers() const { return bankNumbers_; }
    const std::vector<BYTE>& GetPresetNumbers() const { return presetNumbers_; }

    // Broadcasts BNC_MEMORY_FIGURES with the engine's figures A and A - B.
    void RefreshMemory();
    // Report-and-continue: a refusal is reported and 0 answered.
    BOOL SetMidiOutput(BOOL open);
    BOOL LockSynthConfiguration(BOOL lock);

    // Report-and-continue forms of the engine requests of the same names.
    void GetSynthModeNames(std::vector<std::string>& names);
    void GetBankFile(std::string& file);
    void GetCurrentSynthBank(std::string& name);
    void GetUserBankDescription(BYTE bank, std::string& text);
    void GetBankFileIfOwn(int bank, std::string& text, BOOL check);
    void GetUserPresetName(int slot, std::string& text);
    void GetUserPresetNameOrEmpty(BYTE slot, std::string& text);
    void GetMemorySizes(int& a, int& b);

  private:
    void RebuildBankList();
    void RebuildPresetList();
    void SetDroppedWidthToLongest(CComboBox& combo, const std::vector<std::string>& texts);
    void UpdateDrumButton(int mode);
    int SelectedBankNumber() const;
    void SelectPresetEntry(int index);

    CComboBox* bankCombo_ = nullptr;
    CComboBox* presetCombo_ = nullptr;
    IBankdeskOwner* owner_ = nullptr;
    BOOL engineOpen_ = FALSE;
    int openError_ = 0;
    std::vector<std::string> bankTexts_;
    std::vector<std::string> presetTexts_;
    std::vector<BYTE> presetNumbers_;
    std::vector<BYTE> bankNumbers_;
    CWnd* drumButton_ = nullptr;
    CBankNotifier* sources_[4] = {};
    const IComboTextMetrics* metrics_ = nullptr;
    CBankEngine engine_;
};
