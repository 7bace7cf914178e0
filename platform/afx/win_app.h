#pragma once
// The application object. A program defines one object of a class derived
// from CWinApp (it becomes the current application when constructed) and
// calls AfxWinMain from main: the framework names the application, calls
// InitInstance, then runs the message loop (Run) until WM_QUIT and ends with
// ExitInstance, whose answer is the program's exit code. When InitInstance
// answers FALSE the main window (if any) is destroyed and ExitInstance runs
// at once.
//
// Run starts the display backend (headless unless DISPLAY names an X
// server), dispatches messages after PreTranslateMessage has walked the
// window tree, and when the queue is empty does the idle work: the main
// frame's command states (toolbar buttons, status panes) are updated, then
// the temporary window objects are dropped. While it runs, SIGINT and SIGTERM
// come to OnTerminationSignal from the loop (quit_signals.h), and the loop
// then closes the program the normal way.
//
// Profile settings: after SetRegistryKey(key) they live in the registry under
// HKEY_CURRENT_USER\Software\<key>\<profile name>\<section>; without a
// registry key they live in the INI file "<program name>.INI" of the Windows
// folder.
//
// All of it runs on the program's main (UI) thread.

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_target.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/command_line.h"
#include "platform/afx/message_entries.h"
#include "platform/afx/recent_file_list.h"
#include "platform/win/core/window_types.h"
#include "platform/win/dialogs/dialogs.h"

#include <memory>
#include <string>
#include <vector>

class CWnd;
class CDocument;
class CDocTemplate;

// What the framework tells a person who asks for help the program's help
// file would give, when that file is not there: the suite ships none.
constexpr const char* kNoHelpFileText =
    "Zarn comes without a help file, so there is no help to show here.\n\nZarn's README (README.md in its "
    "source folder) describes each of its programs and how to use them.";

class CWinApp : public CCmdTarget {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // appName nullptr: the application title (string 57344 of the
    // resources) once the program starts, else the program's file name.
    explicit CWinApp(const char* appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Program start-up; FALSE ends the program.
    virtual BOOL InitInstance();
    // Program end; the answer is the exit code (the base: that of WM_QUIT,
    // 0 when the loop never ran).
    virtual int ExitInstance();
    // The message loop; answers ExitInstance's result.
    virtual int Run();
    // Idle work, count 0, 1... since the queue went empty; TRUE asks for more.
    virtual BOOL OnIdle(LONG count);
    // Walks PreTranslateMessage from the message's window up to the main window.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // SIGINT or SIGTERM reached a message loop, or the display went away
    // (kSessionHangUp, quit_signals.h): the program ends as when its main
    // window closes, without asking anything (nobody may be there to answer).
    // It comes from whatever loop runs then, a box's or a modal dialog's
    // inside a handler included, so the base only asks Run for the end: the
    // boxes and modal dialogs open end first, from the innermost out, the
    // code that showed each goes on with its windows still standing, and
    // once Run's own loop has control again the main frame's document is
    // closed (OnCloseDocument, which takes the frame with it) or the main
    // window destroyed, which ends the loop; without a main window the loop
    // ends at once (WM_QUIT 0). An override may end a modal dialog
    // (EndDialog: its loop destroys it), but destroys no window whose code
    // may still run.
    virtual void OnTerminationSignal(int signal);
    // One message retrieved and dispatched; FALSE on WM_QUIT.
    virtual BOOL PumpMessage();
    // Commands nobody else handled end up here (the application's map).
    BOOL OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe) override;
    // The framework's Print Setup, for programs whose map lists
    // ID_FILE_PRINT_SETUP: the printer's settings (printing.h).
    void OnFilePrintSetup();

    // Program start: arguments (without the program name), the name, and
    // the start command of the main window.
    void SetStartArguments(CStringArray arguments, int showCommand);
    const CStringArray& Arguments() const { return arguments_; }
    int ShowCommand() const { return showCommand_; }
    void ParseCommandLine(CCommandLineInfo& info) const;
    // Carries out the shell command: FileNew makes a new document (and the
    // main window) through the document template, FileOpen opens the file,
    // FileNothing does nothing. FALSE when that fails; the registration
    // commands and printing are not offered (FALSE).
    BOOL ProcessShellCommand(const CCommandLineInfo& info);

    const CString& AppName() const { return appName_; }
    // The program's file name without its folder and extension.
    const CString& ExeName() const { return exeName_; }
    const CString& HelpFilePath() const { return helpFilePath_; }
    void SetHelpFilePath(CString path) { helpFilePath_ = std::move(path); }
    const CString& ProfileName() const { return profileName_; }
    const CString& RegistryKey() const { return registryKey_; }
    HINSTANCE InstanceHandle() const { return nullptr; } // the program itself

    CWnd* GetMainWnd() const { return mainWnd_; }
    void SetMainWnd(CWnd* wnd) { mainWnd_ = wnd; }

    // Settings: see the class comment.
    void SetRegistryKey(const char* key);
    void SetRegistryKey(UINT stringId);
    UINT GetProfileInt(const char* section, const char* entry, int defaultValue) const;
    BOOL WriteProfileInt(const char* section, const char* entry, int value);
    CString GetProfileString(const char* section, const char* entry,
                             const char* defaultValue = nullptr) const;
    // value nullptr removes the entry; entry nullptr removes the section.
    BOOL WriteProfileString(const char* section, const char* entry, const char* value);
    // The INI file used without a registry key.
    CString ProfileFileName() const;

    // Reads the recent-file list (up to maxFiles entries; 0: none kept).
    void LoadStdProfileSettings(UINT maxFiles = 4);
    // Writes it back; ExitInstance does this once it was loaded.
    void SaveStdProfileSettings();
    // Puts a file first in the recent-file list (when one is kept).
    virtual void AddToRecentFileList(const char* path);
    const CRecentFileList* RecentFileList() const { return recentFiles_.get(); }

    // Documents.
    void AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate);
    const std::vector<std::unique_ptr<CDocTemplate>>& DocTemplates() const { return templates_; }
    // A new document through the first template.
    virtual void OnFileNew();
    // Opens a file through the first template (the document's OnOpenDocument);
    // nullptr when that fails.
    virtual CDocument* OpenDocumentFile(const char* path);
    // Closes the main window (File > Exit).
    void OnAppExit();
    // Help (ID_HELP): WM_COMMANDHELP goes to the focus window, then its
    // parents (and from a dialog the main window owns, its owner), up to
    // the main window; when none opens its help, the contents of the help
    // file are shown.
    void OnHelp();
    // The help file's finder (ID_HELP_FINDER).
    void OnHelpFinder();
    // Invokes the help file with WinHelp. Without the help file, a request
    // other than HELP_QUIT is also told in a message box (kNoHelpFileText,
    // information, captioned with the program's title) owned by the active
    // window, else the main window.
    virtual void WinHelp(ULONG_PTR data, UINT command);

    // Called by AfxWinMain before InitInstance: the names of the program.
    void InitApplicationNames();

  private:
    // The end OnTerminationSignal asked for: the document closed or the main
    // window destroyed, from Run's own loop.
    void EndAsRequested();

    CString appName_;
    CString exeName_;
    CString helpFilePath_;
    CString profileName_;
    CString registryKey_;
    CStringArray arguments_;
    int showCommand_ = SW_SHOWNORMAL;
    CWnd* mainWnd_ = nullptr;
    std::vector<std::unique_ptr<CDocTemplate>> templates_;
    std::unique_ptr<CRecentFileList> recentFiles_;
    POINT lastMousePoint_{-1, -1};
    int quitCode_ = 0;
    bool endRequested_ = false; // by OnTerminationSignal, carried out by Run
};

// The current application object (nullptr when none exists).
CWinApp* AfxGetApp();
// Its main window.
CWnd* AfxGetMainWnd();
// The program's instance handle (the program's own module).
HINSTANCE AfxGetInstanceHandle();

// Readies the platform for the program's own start-up: starts the display
// backend, so that what the program shows before InitInstance (a message
// box from its application object's constructor) reaches the person at the
// display, routes SIGINT and SIGTERM (which end such a box and then the
// program before it starts), and checks the user's folders
// (places::RefusedUserFolder). FALSE
// when one is refused: the reason is then said on standard error and in a
// message box (when windows can be made: they live in the runtime folder),
// and the program ends without starting. A program whose application object
// does such work calls it first thing in main, before constructing the
// object; AfxWinMain calls it too. Calling it again does nothing more and
// gives the same answer.
BOOL AfxWinInit();

// Runs the current application as described above; the program's exit code.
// -1 when there is no application object, 1 when AfxWinInit refuses,
// kToolDisplayLost (tool_convention.h) when its display went away while it
// ran. The display runs and SIGINT and SIGTERM are routed
// (OnTerminationSignal) from InitInstance on, so a program that runs a modal
// dialog in InitInstance shows it and ends it on those signals as it would
// from Run; one that came before (from AfxWinInit on) ends the program
// without starting it: ExitInstance only.
int AfxWinMain(int argc, char** argv, int showCommand = SW_SHOWNORMAL);

// A message box owned by the main window with the application's name as
// caption; the answer is the button pressed.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
// The same with string `id` of the resources as text.
int AfxMessageBox(UINT id, UINT type = MB_OK, UINT helpId = static_cast<UINT>(-1));
