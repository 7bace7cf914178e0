#include "midiremote/remote_app.h"

#include "midiremote/remote_dlg.h"

#include <cstdio>

namespace {

constexpr char kProgramName[] = "Midiremote";

} // namespace

const MessageMap& CRemoteApp::ThisMessageMap()
{
    static const MessageMap map(&CWinApp::ThisMessageMap, {
                                                              on::Command(ID_HELP, &CWinApp::OnHelp),
                                                          });
    return map;
}

CRemoteApp::CRemoteApp() : CWinApp(kProgramName) {}

BOOL CRemoteApp::InitInstance()
{
    CRemoteDlg dialog;
    dialog_ = &dialog;
    SetMainWnd(&dialog);
    if (dialog.DoModal() == -1) {
        std::fprintf(stderr, "midiremote: the main dialog could not be made\n");
        exitCode_ = 1;
    }
    SetMainWnd(nullptr);
    dialog_ = nullptr;
    return FALSE;
}

int CRemoteApp::ExitInstance()
{
    CWinApp::ExitInstance();
    return exitCode_;
}

void CRemoteApp::OnTerminationSignal(int signal)
{
    if (dialog_ && dialog_->GetSafeHwnd())
        dialog_->SendMessage(WM_CLOSE);
    else
        CWinApp::OnTerminationSignal(signal);
}
