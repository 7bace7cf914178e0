#pragma once
// CRemoteDlg: the MIDI remote control's main dialog. It hosts the six pages
// (one shown at a time), lets the user choose the MIDI input and output
// devices, the out channel and the page, connects to the engine server,
// opens the MIDI ports, runs the control-change dispatcher on WM_MIDI_CC,
// refreshes the visible page when the program becomes active, and writes
// its settings when it closes. Without an engine it says so once and stays
// usable for the MIDI set-up.
//
// Window thread; the MIDI input callback only posts WM_MIDI_CC here.

#include "midiremote/page_host.h"
#include "midiremote/remote_state.h"

class CRemoteDlg : public CPageHostDlg {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    explicit CRemoteDlg(CWnd* parent = nullptr);
    ~CRemoteDlg() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // Enter only shows the fields again; Escape does nothing.
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* msg) override;

    RemoteState& State() { return state_; }
    int OutChannelNumber() const { return outChannelNumber_; }
    HICON Icon() const { return icon_; }

  protected:
    std::unique_ptr<CControlPage> CreatePage(UINT pageId) override;
    void OnPageVisibility(UINT pageId, bool shown) override;

  private:
    void FillDeviceLists();
    void OpenMidiPorts();
    void ReportNoEngine();
    void OnPageSelChange();
    void OnMidiInSelChange();
    void OnMidiOutSelChange();
    void OnVScroll(UINT code, UINT position, HWND bar);
    LRESULT OnMidiControlChange(WPARAM controller, LPARAM value);
    LRESULT OnEngineLost(WPARAM, LPARAM);
    void OnActivateApp(BOOL active, DWORD threadId);
    void OnSysCommand(UINT id, LPARAM lParam);
    void OnPaint();
    LRESULT OnQueryDragIcon(WPARAM, LPARAM);
    void OnClose();

    RemoteState state_;
    int outChannelNumber_ = 0;
    bool comInitialised_ = false;
    bool noEngineTold_ = false;
    HICON icon_ = nullptr;
};

// Told once when the engine server cannot be reached or goes away.
constexpr char kNoEngineText[] =
    "Cannot reach the mixing engine! The sliders move nothing until Midiremote is started again.";
constexpr char kErrorCaption[] = "Error!";
