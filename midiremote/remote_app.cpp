/*
 * Runs the remote as one modal main dialog and carries its outcome to the exit code. While that
 * dialog's window exists, a termination signal closes it through WM_CLOSE.
 * RemoteCommandLineComplaint answers any argument at all with a complaint.
 */
#include "midiremote/remote_app.h"

#include "midiremote/remote_dlg.h"

#include "platform/base/message_text.h"
#include "platform/os/tool_convention.h"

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
    // dialog_ points at the dialog on the stack only while DoModal runs, for OnTerminationSignal.
    dialog_ = &dialog;
    SetMainWnd(&dialog);
    if (dialog.DoModal() == -1) {
        std::fprintf(stderr, "midiremote: the main dialog could not be made\n");
        // ExitInstance returns this as the program's exit code.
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
    // Without a dialog window, the base handling takes the signal.
    if (dialog_ && dialog_->GetSafeHwnd())
        dialog_->SendMessage(WM_CLOSE);
    else
        CWinApp::OnTerminationSignal(signal);
}

const char* const kRemoteUsage =
    "usage: midiremote\n"
    "The MIDI remote control of the Zarn mixing engine: control changes from the chosen MIDI input\n"
    "move the engine's levels, pans, sends, returns and gains, and moves on screen go out as\n"
    "control changes. It needs the engine server (make run) and takes no arguments; its settings\n"
    "are in Midiremote.INI in the Windows folder of ZARN_HOME.\n";

std::string RemoteCommandLineComplaint(const std::vector<std::string>& arguments)
{
    if (arguments.empty()) return {};
    const std::string& first = arguments.front();
    // Only the first argument is judged: "-v" is an unknown switch, and "x" is an unexpected
    // argument.
    if (!first.empty() && first.front() == '-') return UnknownSwitch(first);
    return "unexpected argument " + QuotedForMessage(first);
}
