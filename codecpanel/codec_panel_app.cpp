#include "codecpanel/codec_panel_app.h"

#include "codecpanel/codec_access.h"
#include "codecpanel/codec_panel_dlg.h"
#include "platform/os/errors.h"
#include "platform/os/handle.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char kCompanyKey[] = "Orvane";
constexpr const char kProgramName[] = "Codecpanel";

// Ends the panel's warning boxes that are open in this process, as their OK does.
BOOL CloseWarningBox(HWND window, LPARAM)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char title[64] = {};
    GetWindowText(window, title, sizeof title);
    if (process == GetCurrentProcessId() && std::strcmp(title, kCardWarningCaption) == 0)
        PostMessage(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

void CloseWarningBoxes(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    EnumWindows(&CloseWarningBox, 0);
}

// While it lives, a warning box of the panel closes itself once the seconds
// have passed (0: never), so that an unattended run never waits for a person.
class WarningDeadline {
  public:
    explicit WarningDeadline(int seconds)
    {
        if (seconds > 0)
            timer_ = SetTimer(nullptr, 0, static_cast<UINT>(std::min(seconds, kMaxAutoExitSeconds)) * 1000U,
                              &CloseWarningBoxes);
    }
    ~WarningDeadline()
    {
        if (timer_) KillTimer(nullptr, timer_);
    }
    WarningDeadline(const WarningDeadline&) = delete;
    WarningDeadline& operator=(const WarningDeadline&) = delete;

  private:
    UINT_PTR timer_ = 0;
};

} // namespace

HWND FindRunningPanel()
{
    return FindWindow(nullptr, kPanelTitle);
}

CCodecPanelApp::CCodecPanelApp() : CWinApp(kProgramName) {}

CCodecPanelApp::~CCodecPanelApp()
{
    if (instanceLock_) CloseHandle(instanceLock_);
}

BOOL CCodecPanelApp::InitInstance()
{
    ReadCommandOptions();
    // Taken before the window search: of two panels started at the same
    // moment, the second finds the first even before its window is made.
    instanceLock_ = CreateMutex(nullptr, TRUE, kPanelInstanceLock);
    const bool another = (instanceLock_ && GetLastError() == ERROR_ALREADY_EXISTS) || FindRunningPanel();
    // A second start leaves the codec as the running panel set it.
    const bool reset = StartCard(!another);
    // A quit signal under a warning box of the start ends the panel before
    // it starts: nothing was loaded, so nothing is stored.
    if (ProgramEnding()) return FALSE;
    if (another) {
        if (HWND running = FindRunningPanel()) {
            ShowWindow(running, SW_RESTORE);
            SetForegroundWindow(running);
        }
        return FALSE;
    }
    CCodecPanelDlg dialog;
    dialog_ = &dialog;
    SetMainWnd(&dialog);
    SetRegistryKey(kCompanyKey);
    dialog.settings = LoadCodecPanelSettings(*this);
    dialog.trayStart = options_.trayStart;
    dialog.autoExitSeconds = options_.autoExitSeconds;
    dialog.resetDue = !reset;
    if (dialog.DoModal() == -1) {
        std::fprintf(stderr, "codecpanel: the mixer dialog could not be made\n");
        exitCode_ = 1;
    }
    if (!SaveCodecPanelSettings(*this, dialog.settings)) {
        std::fprintf(stderr, "codecpanel: the settings could not be stored in the registry\n");
        exitCode_ = 1;
    }
    if (Unattended() && !dialog.CodecHoldsSettings()) {
        std::fprintf(
            stderr,
            "codecpanel: the settings did not reach the codec; they stay stored for the next start\n");
        exitCode_ = 1;
    }
    SetMainWnd(nullptr);
    dialog_ = nullptr;
    return FALSE;
}

bool CCodecPanelApp::StartCard(bool reset)
{
    if (!OpenCardDevice()) {
        WarningDeadline deadline(options_.autoExitSeconds);
        MessageBox(nullptr, kNoDeviceText, kCardWarningCaption, MB_OK | MB_ICONWARNING);
        Report(kNoDeviceText);
    }
    if (!reset || !CardDeviceIsOpen()) return false;
    WarningDeadline deadline(options_.autoExitSeconds);
    if (ResetCodec()) return true;
    Report(kCodecNotReadyText);
    return false;
}

void CCodecPanelApp::Report(const char* warning) const
{
    if (Unattended()) std::fprintf(stderr, "codecpanel: %s\n", warning);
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
