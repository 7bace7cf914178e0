#include "codecpanel/codec_panel_app.h"

#include "codecpanel/codec_access.h"
#include "codecpanel/codec_panel_dlg.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>

namespace {

constexpr const char kCompanyKey[] = "Orvane";
constexpr const char kProgramName[] = "Codecpanel";

} // namespace

HWND FindRunningPanel()
{
    return FindWindow(nullptr, kPanelTitle);
}

CCodecPanelApp::CCodecPanelApp() : CWinApp(kProgramName)
{
    if (!OpenCardDevice())
        MessageBox(nullptr, "Could not open VIRUREV.VXD?", "AC97 VXD Handler", MB_OK | MB_ICONWARNING);
    // A second start leaves the codec as the running panel set it.
    if (!FindRunningPanel()) ResetCodec();
}

BOOL CCodecPanelApp::InitInstance()
{
    if (HWND running = FindRunningPanel()) {
        ShowWindow(running, SW_RESTORE);
        SetForegroundWindow(running);
        return FALSE;
    }
    CCodecPanelDlg dialog;
    dialog_ = &dialog;
    SetMainWnd(&dialog);
    SetRegistryKey(kCompanyKey);
    dialog.settings = LoadCodecPanelSettings(*this);
    ReadCommandOptions();
    dialog.trayStart = options_.trayStart;
    dialog.autoExitSeconds = options_.autoExitSeconds;
    if (dialog.DoModal() == -1) {
        std::fprintf(stderr, "codecpanel: the mixer dialog could not be made\n");
        exitCode_ = 1;
    }
    if (!SaveCodecPanelSettings(*this, dialog.settings)) {
        std::fprintf(stderr, "codecpanel: the settings could not be stored in the registry\n");
        exitCode_ = 1;
    }
    SetMainWnd(nullptr);
    dialog_ = nullptr;
    return FALSE;
}

int CCodecPanelApp::ExitInstance()
{
    CWinApp::ExitInstance();
    return exitCode_;
}

void CCodecPanelApp::OnTerminationSignal(int signal)
{
    if (dialog_ && dialog_->GetSafeHwnd())
        dialog_->EndDialog(IDCANCEL);
    else
        CWinApp::OnTerminationSignal(signal);
}

void CCodecPanelApp::ReadCommandOptions()
{
    options_ = ParseCodecPanelOptions(JoinCommandLine(Arguments()));
}
