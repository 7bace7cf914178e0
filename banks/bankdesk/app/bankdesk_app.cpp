/*
 * Runs the bank manager program as one application object around a modal main dialog. InitInstance
 * first counts this start: a later start hands its command-line file to the running one and stops.
 * The first start opens the hand-over channel, loads the text resource library, reads settings,
 * and starts OLE and the drawing tables. It then runs the dialog with any file queued, and returns
 * FALSE on every path. ExitInstance saves the snapshot folders, undoes what was set up, and turns
 * a failed start into exit code 1. Files handed over later arrive in OnShellFileHandedOver, which
 * stores them and queues them to the dialog while it exists.
 */
#include "banks/bankdesk/app/bankdesk_app.h"

#include "banks/bankdesk/app/bankdesk_dlg.h"

#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/bankdesk/engine/bank_engine.h"
#include "banks/bankdesk/engine/bankdesk_key.h"
#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "banks/banktext/banktext_ids.h"

#include "platform/afx/ole_init.h"
#include "platform/afx/wnd.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Settings value names and the help path; the help file lies under the install folder.
constexpr const char* kProgramPathValue = "Zarn SF Manager Path";
constexpr const char* kPreferencesKey = "Preferences";
constexpr const char* kOpenFolderValue = "SBSOpenFileName";
constexpr const char* kSaveFolderValue = "SBSSaveFileName";
constexpr const char* kHelpFile = "Help/VIZUZOR.ERU";

// A path made absolute against the current folder, as the file layer walks
// it (AbsoluteAsTyped: a ".." after a link climbs from where the link leads).
std::string AbsolutePath(const std::string& path)
{
    // An empty path stays empty, meaning no file; on an error the path comes back as typed.
    if (path.empty()) return path;
    std::error_code error;
    const fs::path absolute = AbsoluteAsTyped(path, error);
    return error ? path : absolute.string();
}

// Why the main dialog could not open the card's synthesizer (the code it
// reported in its box), with what to do about it, for standard error.
std::string EngineOpenFailure(int code, const CBankEngine& engine)
{
    const std::string install = places::InstallDir().string();
    // A missing engine is told with the library's own failure text; every other code goes through
    // the exception's message.
    if (code == BDE_ENGINE_MISSING) {
        const std::string& why = engine.GetLibraryFailure();
        return "the card's synthesizer cannot be reached: " + (why.empty() ? "no bank engine" : why) +
               "; start the engine server once: '" + install +
               "/mixcore' (make run does), which registers its bank engine, then start bankdesk again";
    }
    std::string message = CCPVoskException(code).GetErrorMessage();
    // Newlines become spaces so the report stays one line on standard error.
    std::replace(message.begin(), message.end(), '\n', ' ');
    std::string line =
        "the card's synthesizer cannot be opened: " + message + " (code " + std::to_string(code) + ")";
    // Only the no-card and card-disabled codes add the plug-and-enable advice.
    if (code == ZMR_NO_CARD || code == ZMR_CARD_DISABLED)
        line += "; plug in and enable the card with '" + install + "/zarn-card plug' and '" + install +
                "/zarn-card enable'";
    return line;
}

} // namespace

const char* const kBankdeskUsage =
    "usage: bankdesk [SNAPSHOT.sbs]\n"
    "The Zarn SoundFont bank manager. A bank snapshot named here is loaded once the bank manager\n"
    "runs, or handed to the bank manager that runs already, which loads it and comes to the front.\n"
    "A file whose name begins with '-' is named as ./-name.sbs.\n";

// Any argument starting with '-' is reported first, so "-x a b" names the switch rather than the
// count. An empty result means the line is acceptable, and an empty argument is not a switch.
std::string BankdeskCommandLineComplaint(const std::vector<std::string>& arguments)
{
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument.front() == '-') return UnknownSwitch(argument);
    if (arguments.size() > 1) return "expected at most one snapshot file";
    return {};
}

const CRuntimeClass* CBankdeskApp::Class()
{
    static const CRuntimeClass cls("CBankdeskApp", &CWinApp::Class, nullptr);
    return &cls;
}

const MessageMap& CBankdeskApp::ThisMessageMap()
{
    static const MessageMap map(
        &CWinApp::ThisMessageMap,
        {
            on::Command(ID_LAUNCH_MIXER, &CBankdeskApp::OnLaunchMixer),
            on::Command(ID_LAUNCH_MULTIMEDIA_CONTROL, &CBankdeskApp::OnLaunchMultimediaControl),
            on::Command(ID_LAUNCH_MIDI_PLAYER, &CBankdeskApp::OnLaunchMidiPlayer),
            on::Command(ID_LAUNCH_MEDIA_PLAYER, &CBankdeskApp::OnLaunchMediaPlayer),
            on::Command(ID_HELP, &CWinApp::OnHelp),
        });
    return map;
}

// host_ is never null, because a missing host is replaced by a default one.
CBankdeskApp::CBankdeskApp(std::unique_ptr<CBankdeskHost> host)
    : host_(host ? std::move(host) : std::make_unique<CBankdeskHost>())
{
}

CBankdeskApp::~CBankdeskApp() = default;

CBankdeskApp* CBankdeskApp::Current()
{
    return dynamic_cast<CBankdeskApp*>(AfxGetApp());
}

BOOL CBankdeskApp::InitInstance()
{
    AfxEnableControlContainer();
    // TRUE means another instance runs and this start has already handed its file over, or failed
    // to.
    if (CheckRunningInstance()) return FALSE;
    resourceLibrary_ = host_->LoadInstalledLibrary(BANKTEXT_MODULE_NAME);
    // Without the text resources nothing else can start. The failure goes both to standard error
    // and to a message box, and startFailed_ makes the exit code 1.
    if (!resourceLibrary_) {
        startFailed_ = true;
        const std::string why = LastLoadErrorText();
        std::fprintf(stderr, "bankdesk: %s%s%s\n", kBanktextMissingText, why.empty() ? "" : ": ",
                     why.c_str());
        MessageBox(nullptr, kBanktextMissingText, AppName().c_str(), MB_OK);
        return FALSE;
    }
    AfxSetResourceHandle(resourceLibrary_);
    // The about box's library, by its path in the install folder as well.
    CBankdeskDlg::SetCreditsModuleName(InstalledModulePath("Creditroll.DLL"));
    WriteProgramPath();
    // The folders read here are handed to the dialog once it exists.
    LoadSnapshotFolders();
    oleStarted_ = host_->OleInitialize();
    // Drawing tables are created only after the resource library loaded, which is why ExitInstance
    // destroys them under that library's check.
    CreateGdiTables(BankFontFace);
    // The command-line file is only stored here; it reaches the dialog once dialog_ is set.
    StoreShellFileName(CommandLineFile());
    std::unique_ptr<CBankdeskDlg> dialog = CreateMainDialog();
    if (!dialog) return FALSE;
    dialog->Snapshots().SetFolders(openFolder_, saveFolder_);
    // dialog_ must be set before the queueing call, which does nothing without it. It is cleared
    // after DoModal, so later hand-overs are only stored.
    dialog_ = dialog.get();
    QueuePendingShellFile();
    SetMainWnd(dialog.get());
    dialog->DoModal();
    SetMainWnd(nullptr);
    dialog_ = nullptr;
    // The dialog ended at once: its box said why; the program fails, and
    // says why with the fix where a terminal sees it.
    if (const int code = dialog->Model().GetOpenError()) {
        startFailed_ = true;
        std::fprintf(stderr, "bankdesk: %s\n", EngineOpenFailure(code, dialog->Model().GetEngine()).c_str());
    }
    // The folders are taken back from the finished dialog so that ExitInstance saves what it ended
    // with.
    openFolder_ = dialog->Snapshots().GetOpenFolder();
    saveFolder_ = dialog->Snapshots().GetSaveFolder();
    return FALSE;
}

std::unique_ptr<CBankdeskDlg> CBankdeskApp::CreateMainDialog()
{
    return std::make_unique<CBankdeskDlg>(settings_);
}

BOOL CBankdeskApp::CheckRunningInstance()
{
    // The first instance opens the channel while it holds the count's lock;
    // a channel it cannot open leaves it running without hand-overs.
    const DWORD count = instance_.CountThisStart([this] {
        std::string why;
        if (!channel_.Open([this](const std::string& path,
                                  CHandOverReply reply) { OnShellFileHandedOver(path, std::move(reply)); },
                           &why))
            std::fprintf(stderr,
                         "bankdesk: this bank manager runs without its hand-over channel, so a later start "
                         "cannot hand it a file: %s\n",
                         why.c_str());
    });
    // A count of at most one means this is the first start, which goes on.
    if (count <= 1) return FALSE;
    std::string why;
    const std::string file = CommandLineFile();
    const unsigned first = static_cast<unsigned>(instance_.FirstProcessId());
    // Each outcome ends this start; only Taken leaves the exit code to the framework.
    switch (HandShellFileOver(file, &why)) {
    case HandOverResult::Taken:
        break;
    case HandOverResult::Refused:
        startFailed_ = true;
        std::fprintf(stderr, "bankdesk: the running bank manager (process %u) could not load %s\n", first,
                     file.c_str());
        break;
    case HandOverResult::Failed:
        startFailed_ = true;
        std::fprintf(stderr,
                     "bankdesk: the bank manager runs already (process %u) and did not take over: %s\n",
                     first, why.c_str());
        break;
    }
    return TRUE;
}

std::string CBankdeskApp::CommandLineFile() const
{
    CCommandLineInfo info;
    ParseCommandLine(info);
    // Only a file-open command line yields a file, made absolute; anything else gives the empty
    // string.
    return info.m_nShellCommand == CCommandLineInfo::FileOpen ? AbsolutePath(info.m_strFileName)
                                                              : std::string();
}

int CBankdeskApp::StoreShellFileName(const std::string& name, CHandOverReply reply)
{
    // The name is made absolute against this process's current folder, and the call always answers
    // 1.
    shellFileName_ = AbsolutePath(name);
    shellFileReply_ = std::move(reply);
    shellFilePending_ = true;
    return 1;
}

void CBankdeskApp::QueuePendingShellFile()
{
    // Does nothing until a dialog exists and a file waits; until then the file stays stored.
    if (!dialog_ || !shellFilePending_) return;
    CBankdeskDlg::ShellFileAnswer answer;
    if (shellFileReply_.Owed()) {
        // Shared, so that the answer is copyable; the word owed goes with it.
        auto reply = std::make_shared<CHandOverReply>(std::move(shellFileReply_));
        answer = [reply](bool loaded) { reply->Send(loaded); };
    }
    // std::exchange hands the name over and leaves it empty in one step.
    dialog_->QueueShellFile(std::exchange(shellFileName_, std::string()), std::move(answer));
    shellFilePending_ = false;
}

void CBankdeskApp::OnShellFileHandedOver(const std::string& path, CHandOverReply reply)
{
    StoreShellFileName(path, std::move(reply));
    QueuePendingShellFile();
    // Without a dialog, the file stays stored and pending.
    const HWND window = dialog_ ? dialog_->GetSafeHwnd() : nullptr;
    // A dialog not yet shown loads what is queued at the end of its
    // initialisation, which asks for it itself.
    if (!window) return;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    // The message is posted rather than sent, so the load runs from the dialog's own message loop
    // after it comes to the front.
    PostMessage(window, WM_BANKDESK_OPEN_SHELL_FILE, 0, 0);
}

void CBankdeskApp::WriteProgramPath()
{
    const fs::path program = places::ProgramFile();
    // An empty program path leaves the stored value untouched.
    if (!program.empty()) settings_.SetString("", kProgramPathValue, program.string().c_str());
    SetHelpFilePath((places::InstallDir() / kHelpFile).string());
}

void CBankdeskApp::LoadSnapshotFolders()
{
    BankdeskKey key(settings_);
    openFolder_ = settings_.GetString(kPreferencesKey, kOpenFolderValue);
    saveFolder_ = settings_.GetString(kPreferencesKey, kSaveFolderValue);
    // SaveSnapshotFolders writes only after this read. A start that stops earlier, such as a
    // second instance, therefore does not overwrite the stored folders with empty strings.
    foldersRead_ = true;
}

void CBankdeskApp::SaveSnapshotFolders()
{
    if (!foldersRead_) return;
    BankdeskKey key(settings_);
    settings_.SetString(kPreferencesKey, kOpenFolderValue, openFolder_.c_str());
    settings_.SetString(kPreferencesKey, kSaveFolderValue, saveFolder_.c_str());
}

int CBankdeskApp::ExitInstance()
{
    SaveSnapshotFolders();
    // OLE is undone only if it was started, and the flag is cleared so a repeated call does
    // nothing.
    if (oleStarted_) host_->OleUninitialize();
    oleStarted_ = false;
    // The drawing tables and the resource handle go before the library is freed.
    if (resourceLibrary_) {
        DestroyGdiTables();
        AfxSetResourceHandle(nullptr);
        host_->FreeLibrary(resourceLibrary_);
        resourceLibrary_ = nullptr;
    }
    // The hand-over channel closes, and this start leaves the instance count.
    channel_.Close();
    instance_.Leave();
    const int code = CWinApp::ExitInstance();
    // A failed start turns the exit code into 1, whatever the framework returned.
    return startFailed_ ? 1 : code;
}
