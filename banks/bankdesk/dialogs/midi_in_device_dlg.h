#pragma once
// CMidiInDeviceDlg: "Select MIDI In Device" (template 154 of Banktext), the
// modal dialog through which the user opens or closes one MIDI input port
// at a time and sets the MIDI channel (1-16) and the single-channel mode.
// CMidiInManager::RunDialog fills it, runs it and carries out its choice.
// Every control is placed over the skin at fixed pixels, in a compact layout
// and an expanded ("advanced") one that enables the channel and the mode.
//
// Without a device the list's one line says that none was found, and Open
// and Close stay disabled.
//
// Open ends with IDOK (device chosen, action open), Close with IDCANCEL
// (device chosen, action close; channel and mode not taken), Apply with IDOK
// (no device), Cancel with IDCANCEL. UI thread only.

#include "banks/bankdesk/dialogs/bank_skin_dialog.h"

#include <string>
#include <vector>

class CMidiInDeviceDlg : public CBankSkinDialog {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    enum Action { kCloseDevice = 0, kOpenDevice = 1 };
    struct Device {
        UINT id = 0;
        std::string name;
    };
    // Help contexts of the dialog and its controls.
    static constexpr UINT kHelpDialog = 196;
    static constexpr UINT kHelpList = 197;
    static constexpr UINT kHelpAdvanced = 228;
    static constexpr UINT kHelpChannel = 230;
    static constexpr UINT kHelpMode = 231;

    explicit CMidiInDeviceDlg(CWnd* parent, const CDib* skin = nullptr);

    // Before the dialog runs: the devices in list order (a line's device is
    // its own id, not its position), the ids of the open ones, the settings.
    template <class Named> void SetDevices(const std::vector<Named>& devices)
    {
        devices_.clear();
        for (const Named& d : devices)
            devices_.push_back({d.deviceId, d.name});
    }
    void SetOpenDevices(std::vector<UINT> ids) { openIds_ = std::move(ids); }
    void SetChannel(int channel) { channel_ = channel; }
    void SetSingleChannel(int on) { singleChannel_ = on != 0 ? 1 : 0; }

    int GetChannel() const { return channel_; }
    int GetSingleChannel() const { return singleChannel_; }
    // The device chosen with Open or Close; -1 when none was.
    int GetChosenDevice() const { return chosen_; }
    int GetAction() const { return action_; }
    bool IsExpanded() const { return expanded_; }
    // Whether a list line shows a device that is open.
    bool IsLineOpen(int line) const;

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

  protected:
    void DrawTexts(HDC dc) override;

  private:
    void OnCloseDevice();
    void OnApply();
    void OnAdvanced();
    void OnModeSwitch();
    void OnHelpButton();
    void OnSelectionChange();
    void OnListDoubleClick();
    void OnSpinChange(NMHDR* header, LRESULT* result);
    LRESULT OnHelp(WPARAM, LPARAM helpInfo);
    void OnLButtonDown(UINT flags, POINT point);
    HBRUSH OnControlColour(HDC dc, CWnd* control, UINT kind);
    void OnDrawControl(int id, DRAWITEMSTRUCT* item);

    int SelectedLine() const;
    // The device id of the selected line, -1 for none.
    int SelectedDevice() const;
    void UpdateButtons();
    void ShowLayout(bool expanded);
    void PlaceControls();
    void Enable(UINT id, bool enable);

    std::vector<Device> devices_;
    std::vector<UINT> openIds_;
    int channel_ = 16;
    int singleChannel_ = 1;
    int chosen_ = -1;
    int action_ = kOpenDevice;
    bool expanded_ = false;
    bool expandNext_ = true;
};
