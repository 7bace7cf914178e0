#pragma once
// CRemoteApp: the MIDI remote control program. InitInstance runs the main
// dialog modally for the whole run and answers FALSE, so the program ends
// with it. The settings live in the INI file of remote_settings.h, not in
// the registry.

#include "platform/afx/win_app.h"

#include <string>
#include <vector>

class CRemoteDlg;

// The program's usage, and the complaint about its arguments: it takes
// none (tool_convention.h).
extern const char* const kRemoteUsage;
std::string RemoteCommandLineComplaint(const std::vector<std::string>& arguments);

class CRemoteApp : public CWinApp {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CRemoteApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // A signal closes the main dialog as its close box does, so the
    // settings are written.
    void OnTerminationSignal(int signal) override;

  private:
    CRemoteDlg* dialog_ = nullptr;
    int exitCode_ = 0;
};
