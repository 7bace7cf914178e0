/*
 * Implements the Mixdesk application object: the start sequence, the end sequence, the About and
 * Snapshot Open commands, and the program's argument check. InitInstance loads Mixtext, hands over
 * to a running instance when there is one, starts COM and the engine link, then builds the
 * document template and the main window. It registers that window as an engine client, and the id
 * it gets is stored in the link. ExitInstance undoes these steps from the flags and handles they
 * leave behind: comStarted_, the client id, the library handles and startState_. Together these
 * decide the exit code.
 */
#include "mixer/app/mixdesk_app.h"

#include "mixer/app/absolute_path.h"
#include "mixer/app/engine_link.h"
#include "mixer/app/file_command_dialog.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/plain_main_frame.h"
#include "mixer/app/plain_mixer_view.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_library.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/control_window_class.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "platform/afx/doc_template.h"
#include "platform/afx/wnd.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT kMixerTemplateId = 128;
constexpr const char* kCreditsLibraryName = "CREDITROLL.DLL";
constexpr const char* kShowCreditsExport = "ShowCredits";
constexpr const char* kHelpFile = "Help/VIZUZOR.ERU";

// An HRESULT as it is written in messages: 0x80004005.
std::string HresultText(HRESULT hr)
{
    char text[16];
    // "0x" plus eight hex digits and the NUL fit in the 16 chars.
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr));
    return text;
}

// The class registered under `name`, else the stand-in.
const CRuntimeClass* ClassByName(const char* name, const CRuntimeClass* standIn)
{
    // Lets a frame or view class registered under the expected name replace the plain one without
    // changing the template code.
    const CRuntimeClass* found = CRuntimeClass::FromName(name);
    return found ? found : standIn;
}

} // namespace

const CRuntimeClass* CMixdeskApp::Class()
{
    static const CRuntimeClass cls("CMixdeskApp", &CWinApp::Class, nullptr);
    return &cls;
}

const MessageMap& CMixdeskApp::ThisMessageMap()
{
    // Entries not listed here are looked up in CWinApp's map.
    static const MessageMap map(
        &CWinApp::ThisMessageMap,
        {
            on::Command(ID_APP_ABOUT, &CMixdeskApp::OnAppAbout),
            on::Command(ID_FILE_OPEN, &CMixdeskApp::OnFileOpen),
            on::Command(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup),
            on::Command(ID_LAUNCH_BANK_MANAGER, &CMixdeskApp::LaunchBankManager),
            on::Command(ID_LAUNCH_MEDIA_PLAYER, &CMixdeskApp::LaunchMediaPlayer),
            on::UpdateCommandUI(ID_LAUNCH_MEDIA_PLAYER, &CMixdeskApp::OnUpdateLaunchMediaPlayer),
            on::Command(ID_LAUNCH_MIDI_PLAYER, &CMixdeskApp::LaunchMidiPlayer),
            on::Command(ID_LAUNCH_MULTIMEDIA_CONTROL, &CMixdeskApp::LaunchMultimediaControl),
        });
    return map;
}

// An empty host pointer gets a default CMixdeskHost, so host_ is never null afterwards.
CMixdeskApp::CMixdeskApp(std::unique_ptr<CMixdeskHost> host)
    : host_(host ? std::move(host) : std::make_unique<CMixdeskHost>())
{
}

CMixdeskApp::~CMixdeskApp() = default;

CMixdeskApp* CMixdeskApp::Current()
{
    // Null when the running application is of another class.
    return dynamic_cast<CMixdeskApp*>(AfxGetApp());
}

BOOL CMixdeskApp::FrontUnitConnected() const
{
    return MixdeskEngine().FrontUnitConnected();
}

DWORD CMixdeskApp::MultiOutCard() const
{
    return MixdeskEngine().MultiOutCard();
}

BOOL CMixdeskApp::InitInstance()
{
    // Set first, so every early FALSE below reads as a failed start in ExitInstance, which then
    // ends the program with 1.
    startState_ = StartState::Failed;
    std::string why;
    resourceLibrary_ = host_->OpenResourceLibrary(&why);
    if (!resourceLibrary_) {
        std::fprintf(stderr, "mixdesk: %s (%s)\n", kMixtextMissingText, why.c_str());
        MessageBox(nullptr, kMixtextMissingText, kMixtextMissingCaption, MB_ICONERROR);
        return FALSE;
    }
    // Must come before CheckRunningInstance, which loads the main frame's class name from the
    // resources.
    AfxSetResourceHandle(resourceLibrary_);
    if (CheckRunningInstance()) {
        startState_ = StartState::HandedOver;
        return FALSE;
    }
    LoadCreditsLibrary();
    host_->OleInitialize();
    host_->CoInitialize();
    // From here ExitInstance balances the two initialisations.
    comStarted_ = true;
    if (FAILED(host_->ConnectEngine())) {
        ReportEngineLost();
        return FALSE;
    }
    WriteProgramPaths();
    LoadStdProfileSettings(4);
    CreateGdiTables();
    RegisterControlWindowClasses();
    folders_.Load(settings_);
    AddMixerDocTemplate();
    CCommandLineInfo info;
    // The file's name is emptied in TakeCommandLineSnapshot, and the shell command is made "new
    // document"; the snapshot reaches the document through the engine instead.
    if (TakeCommandLineSnapshot(info)) info.m_nShellCommand = CCommandLineInfo::FileNew;
    // The hardware facts are read before the document is made, so FrontUnitConnected and
    // MultiOutCard are current when the mixer shows.
    MixdeskEngine().RefreshHardware(true);
    // The snapshot goes straight to the engine: the document made next reads
    // whatever mixer the engine then holds, and a file the engine refuses
    // costs nothing but its own mixer. A file that cannot be opened at all
    // never reaches the engine; either is told once the mixer shows.
    CString unopened;
    bool refused = false;
    // When the file cannot be opened, unopened receives the reason and the engine is never called,
    // so refused stays false.
    if (!commandLineSnapshot_.empty() && AfxCanOpenDocumentFile(commandLineSnapshot_.c_str(), &unopened))
        refused =
            FAILED(MixdeskEngine().Call(&IZarnVarimix::ZarnLoadMixerSnapShot, commandLineSnapshot_.c_str()));
    if (!StartMainWindow(info, &why)) {
        // An engine that died while the mixer started is told as lost.
        if (MixdeskEngine().IsLost())
            ReportEngineLost();
        else
            std::fprintf(stderr, "mixdesk: %s\n", why.c_str());
        return FALSE;
    }
    startState_ = StartState::Running;
    // Exactly one report is made, and a file that could not be opened takes precedence over one
    // the engine refused.
    if (CMixdeskDoc* doc = CMixdeskDoc::Current(); doc && !unopened.empty())
        doc->ReportOpenFailure(commandLineSnapshot_.c_str(), unopened);
    else if (doc && refused)
        doc->ReportSnapshotRefused(commandLineSnapshot_);
    return TRUE;
}

BOOL CMixdeskApp::TakeCommandLineSnapshot(CCommandLineInfo& info)
{
    commandLineSnapshot_.clear();
    ParseCommandLine(info);
    if (info.m_nShellCommand != CCommandLineInfo::FileOpen) return FALSE;
    commandLineSnapshot_ = MakeAbsolutePath(info.m_strFileName);
    // Emptied, so ProcessShellCommand does not open the file a second time.
    info.m_strFileName.clear();
    return TRUE;
}

BOOL CMixdeskApp::StartMainWindow(CCommandLineInfo& info, std::string* why)
{
    auto fail = [why](std::string reason) {
        *why = std::move(reason);
        return FALSE;
    };
    constexpr const char* kNoWindow = "the mixer's main window could not be made";
    if (!ProcessShellCommand(info)) return fail(kNoWindow);
    CEngineLink& link = MixdeskEngine();
    if (const HRESULT hr = link.Call(&IZarnVarimix::ZarnVarimixInitialisedOk); FAILED(hr))
        return fail("the engine server's engine is not ready (ZarnVarimixInitialisedOk: " + HresultText(hr) +
                    ")");
    CWnd* main = GetMainWnd();
    if (!main) return fail(kNoWindow);
    // 0xFFFF stands for no client, both here and in ExitInstance.
    WORD clientId = 0xFFFF;
    const HRESULT registered = link.Call(&IZarnVarimix::ZarnRegisterVarimixClient,
                                         HwndValue(main->GetSafeHwnd()), WORD{0}, &clientId);
    if (FAILED(registered)) clientId = 0xFFFF;
    // Stored even when it is 0xFFFF, so ExitInstance skips unregistering a client that was never
    // taken.
    link.SetClientId(clientId);
    if (clientId == 0xFFFF)
        return fail("the engine server took no client for the mixer's window (ZarnRegisterVarimixClient: " +
                    (FAILED(registered) ? HresultText(registered) : std::string("no id")) + ")");
    main->ShowWindow(SW_SHOW);
    main->UpdateWindow();
    DragAcceptFiles(main->GetSafeHwnd(), TRUE);
    return TRUE;
}

void CMixdeskApp::WriteProgramPaths()
{
    // A null module names this program's own executable, so the help file is looked for beside it.
    const std::filesystem::path program = ModuleFileName(nullptr);
    settings_.SetString("", LoadResString(IDS_MIXER_PATH_VALUE).c_str(), program.string().c_str());
    SetHelpFilePath((program.parent_path() / kHelpFile).string());
}

void CMixdeskApp::AddMixerDocTemplate()
{
    AddDocTemplate(std::make_unique<CSingleDocTemplate>(
        kMixerTemplateId, CMixdeskDoc::Class(), ClassByName(kMainFrameClassName, CPlainMainFrame::Class()),
        ClassByName(kMainViewClassName, CPlainMixerView::Class())));
}

int CMixdeskApp::ExitInstance()
{
    // A loop ended by a quit (the user's answer to the engine server's end)
    // leaves the main window standing: it goes here, as at every other end,
    // so its windows free what they hold while the program still runs.
    if (CWnd* main = AfxGetMainWnd(); main && IsWindow(main->GetSafeHwnd())) main->DestroyWindow();
    // Written even after an early failed start; they were loaded in step 9.
    folders_.Save(settings_);
    if (comStarted_) host_->OleUninitialize();
    CEngineLink& link = MixdeskEngine();
    if (link.ClientId() != 0xFFFF) link.Call(&IZarnVarimix::ZarnUnRegisterVarimixClient, link.ClientId());
    // Read before the link is released, and used for the exit code below.
    const bool engineLost = link.LossReported();
    link.Disconnect();
    if (comStarted_) host_->CoUninitialize();
    comStarted_ = false;
    FreeCreditsLibrary();
    if (resourceLibrary_) {
        AfxSetResourceHandle(nullptr);
        host_->FreeLibrary(resourceLibrary_);
        resourceLibrary_ = nullptr;
    }
    const int code = CWinApp::ExitInstance();
    // A start that failed, or an engine lost while the mixer ran, ends the
    // program with 1; a second instance that handed over to the first ends
    // as a normal run does, or with 1 when the first did not load its file.
    return startState_ == StartState::Failed || handOverRefused_ || engineLost ? 1 : code;
}

void CMixdeskApp::WinHelp(ULONG_PTR data, UINT command)
{
    CWinApp::WinHelp(data, command);
}

void CMixdeskApp::LoadCreditsLibrary()
{
    // When the library or its export is missing, showCredits_ stays null and About does nothing.
    creditsLibrary_ = host_->LoadLibrary(kCreditsLibraryName);
    if (creditsLibrary_)
        showCredits_ = reinterpret_cast<ShowCreditsProc>(host_->GetProcAddress(creditsLibrary_, kShowCreditsExport));
}

void CMixdeskApp::FreeCreditsLibrary()
{
    if (creditsLibrary_) host_->FreeLibrary(creditsLibrary_);
    creditsLibrary_ = nullptr;
    showCredits_ = nullptr;
}

void CMixdeskApp::OnFileOpen()
{
    std::string path;
    // On confirmation the remembered folder becomes the chosen file's folder; on cancel nothing
    // happens.
    if (!AskForCommandFile(FileCommandDialog::SnapshotOpen, folders_.snapshotOpen, &path)) return;
    // Reaches the document's OnOpenDocument through the one template.
    OpenDocumentFile(path.c_str());
}

void CMixdeskApp::CallShowCredits()
{
    if (showCredits_) showCredits_();
}

const char* const kMixdeskUsage =
    "usage: mixdesk [SNAPSHOT.mxs]\n"
    "The Zarn mixer. It starts the engine server when none runs; a snapshot file named here is\n"
    "loaded into the engine at the start, or handed to the mixer that runs already, which loads it.\n"
    "A file whose name begins with '-' is named as ./-name.mxs.\n";

std::string MixdeskCommandLineComplaint(const std::vector<std::string>& arguments)
{
    // The switch check comes before the count: {"-x", "a", "b"} gives UnknownSwitch("-x"), while
    // {"a.mxs", "b.mxs"} gives the "at most one" complaint.
    for (const std::string& argument : arguments)
        if (!argument.empty() && argument.front() == '-') return UnknownSwitch(argument);
    if (arguments.size() > 1) return "expected at most one snapshot file";
    return {};
}
