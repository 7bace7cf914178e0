#pragma once
// CMixdeskApp: the application object of Mixdesk, the mixer program.
//
// It decides whether this process may run at all: the resource library
// Mixtext must load, and only one instance runs; a second one hands the
// snapshot named on its command line to the first (shell_file_handover.h)
// and ends. It connects the program to the engine (engine_link.h), sets up
// the document template (CMixdeskDoc with the main frame and the mixer view,
// created by class name), registers the main window as an engine client,
// and undoes all of it at exit. It also owns the launchers (bank manager,
// media player, MIDI player, multimedia control panel), the link to the
// credits library, and the four remembered file-dialog folders.
//
// InitInstance, in order (a FALSE answer ends the program; the framework
// then destroys the main window, when there is one, and runs ExitInstance):
//    1. Mixtext (host OpenResourceLibrary); missing or damaged: the literal
//       message box of mixtext_library.h (its text and what is wrong on
//       standard error), FALSE.
//    2. Mixtext becomes the resource module.
//    3. CheckRunningInstance: another instance takes over: FALSE (the
//       command line's file handed to it, and its word on it awaited).
//    4. LoadCreditsLibrary ("CREDITROLL.DLL", export "ShowCredits").
//    5. OleInitialize, CoInitialize.
//    6. ZarnVarimix created; failed: message 4142 with the application
//       title (ReportEngineLost), FALSE.
//    7. "Zarn Mixer Path" (text 4143) = this program's path, in the mixer
//       key; the help file = <install folder>/Help/VIZUZOR.ERU.
//    8. The recent-file list (4 entries), the drawing tables and the
//       control window classes.
//    9. LoadRememberedFolders.
//   10. The single-document template (resource 128).
//   11. The command line: a file to open becomes commandLineSnapshot, made
//       absolute; the shell command becomes "new document".
//   12. The hardware facts (front unit, multi-out card).
//   13. A command-line snapshot is loaded into the engine; a file that
//       cannot be opened is not. Either is told after step 17, naming the
//       file (the document's ReportOpenFailure with the reason, or
//       ReportSnapshotRefused).
//   14. The shell command (main frame, view, document reading the engine's
//       mixer); failed: FALSE.
//   15. ZarnVarimixInitialisedOk; a failed HRESULT: FALSE.
//   16. ZarnRegisterVarimixClient(main window, 0); id 0xFFFF: FALSE.
//       A failure of 14-16 is told on standard error (an engine lost on the
//       way as ReportEngineLost tells it).
//   17. The main window shown, updated, accepting dropped files.
// ExitInstance, in order: the remembered folders written (when they were
// read), OleUninitialize, the client id unregistered (when there is one),
// the engine released, CoUninitialize, the credits library freed, Mixtext
// freed, the framework's ExitInstance (its answer is the exit code, but 1
// after a start that failed for any reason but another instance, after a
// hand-over whose file the other instance did not load (or did not answer
// about), and after the engine was lost while the mixer ran:
// ReportEngineLost told it).
//
// Everything runs on the program's one UI thread.

#include "mixer/app/instance_counter.h"
#include "mixer/app/mixdesk_host.h"
#include "mixer/app/remembered_folders.h"
#include "mixer/app/shell_file_handover.h"

#include "controls/registry_settings.h"
#include "platform/afx/win_app.h"

#include <memory>
#include <string>
#include <vector>

// The program's usage, and the complaint about its arguments: at most one
// snapshot file and no switch (tool_convention.h). Empty when they are fine.
extern const char* const kMixdeskUsage;
std::string MixdeskCommandLineComplaint(const std::vector<std::string>& arguments);

class CMixdeskApp : public CWinApp {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The class names the document template creates the frame and the view
    // by; when the program holds no class of that name, the plain frame and
    // view stand in (plain_main_frame.h).
    static constexpr const char* kMainFrameClassName = "CMainFrame";
    static constexpr const char* kMainViewClassName = "CMainMixerView";

    // host nullptr: the real system.
    explicit CMixdeskApp(std::unique_ptr<CMixdeskHost> host = nullptr);
    ~CMixdeskApp() override;

    // The running application, nullptr when the current one is not Mixdesk's.
    static CMixdeskApp* Current();

    BOOL InitInstance() override;
    int ExitInstance() override;
    // The context help of every window arrives here; passed on unchanged.
    void WinHelp(ULONG_PTR data, UINT command) override;

    // About: the credits library's ShowCredits when it was found (its answer
    // is not used), else nothing. Also the main frame's system-menu About.
    void CallShowCredits();
    // Snapshot Open (ID_FILE_OPEN): the dialog in the remembered folder,
    // then the document's OnOpenDocument through the framework.
    void OnFileOpen();
    // The launchers (commands 33053, 33051, 33052, 33050); one that finds
    // nothing to start says so in a box, naming what it looked for.
    void LaunchBankManager();
    void LaunchMediaPlayer();
    void LaunchMidiPlayer();
    void LaunchMultimediaControl();
    // Media Player is grayed while it is not there (CProgramLauncher).
    void OnUpdateLaunchMediaPlayer(CCmdUI* item);

    CRememberedFolders& Folders() { return folders_; }
    CRegistrySettings& Settings() { return settings_; }
    const std::string& CommandLineSnapshot() const { return commandLineSnapshot_; }
    BOOL FrontUnitConnected() const;
    DWORD MultiOutCard() const;
    HMODULE ResourceLibrary() const { return resourceLibrary_; }
    CMixdeskHost& Host() { return *host_; }

  private:
    using ShowCreditsProc = int (*)();

    // A launcher's box: text `textId` (one %s) with why, over the main window.
    void TellNotStarted(UINT textId, const std::string& why);
    // TRUE: another instance takes over and this one must end.
    BOOL CheckRunningInstance();
    // The command-line snapshot to the found window (nothing without both);
    // the window the running instance answers to, nullptr when none waits.
    std::unique_ptr<CShellFileAnswer> HandOverShellFile();
    // commandLineSnapshot from the command line (made absolute); TRUE when
    // the command line asked to open a file.
    BOOL TakeCommandLineSnapshot(CCommandLineInfo& info);
    void LoadCreditsLibrary();
    void FreeCreditsLibrary();
    void WriteProgramPaths();
    void AddMixerDocTemplate();
    // The start's last steps, from the shell command on; FALSE with the
    // reason in *why.
    BOOL StartMainWindow(CCommandLineInfo& info, std::string* why);
    void OnAppAbout() { CallShowCredits(); }

    std::unique_ptr<CMixdeskHost> host_;
    HMODULE resourceLibrary_ = nullptr;
    CRegistrySettings settings_;
    std::string commandLineSnapshot_;
    HMODULE creditsLibrary_ = nullptr;
    ShowCreditsProc showCredits_ = nullptr;
    CRememberedFolders folders_;
    CInstanceCounter instances_;
    HWND foundWindow_ = nullptr;
    bool comStarted_ = false;
    bool handOverRefused_ = false; // the running instance did not load the handed-over file
    enum class StartState { NotStarted, Failed, HandedOver, Running };
    StartState startState_ = StartState::NotStarted;
};
