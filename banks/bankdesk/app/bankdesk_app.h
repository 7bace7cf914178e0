#pragma once
// CBankdeskApp: the application object of Bankdesk, the sound-bank manager.
//
// It decides whether this process may run: only one instance of the user
// runs (bankdesk_instance.h); a second start hands the snapshot named on its
// command line to the first over the per-user channel
// (shell_file_channel.h), which brings its main dialog to the front, loads
// the file and says whether it did, and ends. Banktext must load (from the install folder,
// by its absolute path); without it the program says so and ends. It writes
// "Zarn SF Manager Path" (the program's own path) for the other programs of
// the suite, names the help file, keeps the snapshot dialogs' folders, and
// runs the main dialog modally; it also owns the Launch menu (the mixer
// through "Zarn Mixer Path", the multimedia control panel, the MIDI player
// registered for ".mid", the Media Player), each started from an argument
// vector, never through a shell.
//
// InitInstance, in order (it always answers FALSE: the program ends when
// the main dialog has closed; the framework then runs ExitInstance):
//    1. Control containers enabled.
//    2. CheckRunningInstance; another instance runs: the file is handed over,
//       the running one's word on it awaited, and the start ends.
//    3. Banktext loaded and made the resource module; missing: the message
//       box "Please ensure that Banktext.DLL has been installed correctly",
//       and the start ends.
//    4. "Zarn SF Manager Path" written; the help file named.
//    5. The snapshot folders read.
//    6. OLE; the drawing tables (Banktext's font faces).
//    7. The command line's file made absolute and kept for the dialog.
//    8. The main dialog made (CreateMainDialog) with the snapshot folders
//       and the file queued, run modally (it loads the file once it runs),
//       the folders taken back, the dialog destroyed. A dialog that could
//       not open the card's synthesizer ends at once after its box: the
//       reason and its fix (the engine server to start once, the card to
//       plug in) go to standard error as well.
// ExitInstance: the snapshot folders written (when they were read), OLE
// ended, Banktext freed, the hand-over channel closed and this instance
// counted out, then the framework's ExitInstance. The exit code is 1 after
// a start that failed (Banktext missing, a hand-over whose file the running
// instance could not load or that it did not answer, the synthesizer not
// opened), else the framework's.
//
// Everything runs on the program's one UI thread.

#include "banks/bankdesk/app/bankdesk_host.h"
#include "banks/bankdesk/app/bankdesk_instance.h"
#include "banks/bankdesk/app/shell_file_channel.h"

#include "controls/registry_settings.h"
#include "platform/afx/win_app.h"

#include <memory>
#include <string>
#include <vector>

// The program's usage, and the complaint about its arguments: at most one
// snapshot file and no switch (tool_convention.h). Empty when they are fine.
extern const char* const kBankdeskUsage;
class CBankdeskDlg;
std::string BankdeskCommandLineComplaint(const std::vector<std::string>& arguments);

// The message box shown when Banktext cannot be loaded (its caption is the
// application's name); a literal, as nothing of Banktext is there to say it.
inline constexpr char kBanktextMissingText[] = "Please ensure that Banktext.DLL has been installed correctly";

class CBankdeskApp : public CWinApp {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // host nullptr: the real system.
    explicit CBankdeskApp(std::unique_ptr<CBankdeskHost> host = nullptr);
    ~CBankdeskApp() override;

    // The running application, nullptr when the current one is not Bankdesk's.
    static CBankdeskApp* Current();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Keeps name (made absolute; "" for none) as the file the main dialog
    // loads once it runs (it is queued there when the dialog is made), with
    // the word owed on it to a second start that handed it over. 1.
    int StoreShellFileName(const std::string& name, CHandOverReply reply = {});

    // The Launch menu (commands 32779, 32787, 32788, 32790). The players
    // are brought to the front when they run (compared by their paths,
    // ignoring case), else started; a launcher that starts nothing says so
    // in a box, naming what it looked for.
    void OnLaunchMixer();
    void OnLaunchMultimediaControl();
    void OnLaunchMidiPlayer();
    void OnLaunchMediaPlayer();

    // The folders of the snapshot Open and Save dialogs (empty until read).
    std::string& SnapshotOpenFolder() { return openFolder_; }
    std::string& SnapshotSaveFolder() { return saveFolder_; }
    // The registry settings service: root HKEY_LOCAL_MACHINE and the mixer's
    // key; every user points it where it needs and puts it back.
    CRegistrySettings& Settings() { return settings_; }
    HMODULE ResourceLibrary() const { return resourceLibrary_; }
    CBankdeskHost& Host() { return *host_; }
    // The running instance's end of the hand-over channel.
    const CShellFileChannel& Channel() const { return channel_; }

  protected:
    // The main dialog (template 102, no parent) on the application's
    // registry settings, made once Banktext is the resource module; nullptr
    // ends the start.
    virtual std::unique_ptr<CBankdeskDlg> CreateMainDialog();

  private:
    // A launcher's box: text `textId` (one %s) with why, over the main window.
    void TellNotStarted(UINT textId, const std::string& why);
    // TRUE: another instance runs; the hand-over is done and this start ends.
    BOOL CheckRunningInstance();
    // The file kept for the main dialog, queued there once it is made.
    void QueuePendingShellFile();
    // A path that came over the channel: queued in the main dialog with the
    // word owed on it, the dialog brought to the front and told (kept for it
    // while it is not made yet).
    void OnShellFileHandedOver(const std::string& path, CHandOverReply reply);
    // The command line's file, absolute ("" for none).
    std::string CommandLineFile() const;
    void WriteProgramPath();
    void LoadSnapshotFolders();
    void SaveSnapshotFolders();

    std::unique_ptr<CBankdeskHost> host_;
    HMODULE resourceLibrary_ = nullptr;
    std::string shellFileName_;
    CHandOverReply shellFileReply_;
    bool shellFilePending_ = false;
    CBankdeskDlg* dialog_ = nullptr; // while it runs
    std::string openFolder_;
    std::string saveFolder_;
    bool foldersRead_ = false;
    CRegistrySettings settings_;
    CBankdeskInstance instance_;
    CShellFileChannel channel_;
    bool oleStarted_ = false;
    bool startFailed_ = false;
};
