#pragma once
// CCodecPanelApp: the codec panel program. Constructing it opens the card
// driver device (a warning box when there is none) and, unless a panel runs
// already, resets the codec. InitInstance lets only one panel run (a second
// start brings the first one's window forward and ends, touching neither the
// codec nor the registry), loads the settings, reads the command line, runs
// the mixer dialog and stores the settings again however the dialog ended.

#include "codecpanel/codec_panel_options.h"
#include "platform/afx/win_app.h"

class CCodecPanelDlg;

// The top-level window of a panel already running (its title matches
// kPanelTitle without regard to case); nullptr when none runs.
HWND FindRunningPanel();

class CCodecPanelApp : public CWinApp {
  public:
    CCodecPanelApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // A signal ends the dialog as its Cancel does, so the settings are saved.
    void OnTerminationSignal(int signal) override;

    // Reads -m and -t from the command line into the members below.
    void ReadCommandOptions();
    const CodecPanelOptions& Options() const { return options_; }

  private:
    CodecPanelOptions options_;
    CCodecPanelDlg* dialog_ = nullptr;
    int exitCode_ = 0;
};
