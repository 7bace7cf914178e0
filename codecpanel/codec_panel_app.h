#pragma once
// CCodecPanelApp: the codec panel program. InitInstance reads the command
// line, takes the single-instance lock, opens the card driver device (a
// warning box when there is none) and, unless a panel runs already, resets
// the codec (a warning box when it is not ready). It lets only one panel run
// (a second start brings the first one's window forward and ends, touching
// neither the codec nor the registry), loads the settings, runs the mixer
// dialog and stores the settings again however the dialog ended.
//
// With -t the run is unattended: each warning box closes itself once the
// seconds are over, its text goes to standard error too, and the program ends
// with status 1 when the settings did not reach the codec.

#include "codecpanel/codec_panel_options.h"
#include "platform/afx/win_app.h"

class CCodecPanelDlg;

// The named mutex a running panel holds from its start to its end.
constexpr const char kPanelInstanceLock[] = "CodecpanelInstanceLock";

// The top-level window of a panel already running (its title matches
// kPanelTitle without regard to case); nullptr when none runs.
HWND FindRunningPanel();

class CCodecPanelApp : public CWinApp {
  public:
    CCodecPanelApp();
    ~CCodecPanelApp() override;

    BOOL InitInstance() override;
    int ExitInstance() override;
    // A signal ends the dialog as its Cancel does, so the settings are saved.
    void OnTerminationSignal(int signal) override;

    // Reads -m and -t from the command line into the members below.
    void ReadCommandOptions();
    const CodecPanelOptions& Options() const { return options_; }

  private:
    bool Unattended() const { return options_.autoExitSeconds > 0; }
    // Opens the card's device and, when `reset`, resets the codec, warning of
    // each failure. True when the codec was reset.
    bool StartCard(bool reset);
    // A warning on standard error, in an unattended run.
    void Report(const char* warning) const;

    CodecPanelOptions options_;
    HANDLE instanceLock_ = nullptr;
    CCodecPanelDlg* dialog_ = nullptr;
    int exitCode_ = 0;
};
