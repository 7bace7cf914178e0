#include "platform/afx/win_app.h"

#include "platform/afx/doc_template.h"
#include "platform/afx/document.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/ole_init.h"
#include "platform/afx/printing.h"
#include "platform/afx/wnd.h"
#include "platform/base/wide.h"
#include "platform/display/display.h"
#include "platform/os/places.h"
#include "platform/os/tool_convention.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

std::atomic<CWinApp*> g_app{nullptr};

// The application title's string id.
constexpr UINT kAppTitleId = 57344;

std::filesystem::path ProgramPath()
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path("program") : path;
}

} // namespace

CWinApp* AfxGetApp()
{
    return g_app.load();
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    return app ? app->GetMainWnd() : nullptr;
}

HINSTANCE AfxGetInstanceHandle()
{
    return nullptr;
}

const CRuntimeClass* CWinApp::Class()
{
    static const CRuntimeClass cls("CWinApp", &CCmdTarget::Class, nullptr);
    return &cls;
}

const MessageMap& CWinApp::ThisMessageMap()
{
    static const MessageMap map(&CCmdTarget::ThisMessageMap,
                                {
                                    on::Command(ID_FILE_NEW, &CWinApp::OnFileNew),
                                    on::Command(ID_APP_EXIT, &CWinApp::OnAppExit),
                                    on::Command(ID_HELP, &CWinApp::OnHelp),
                                    on::Command(ID_HELP_FINDER, &CWinApp::OnHelpFinder),
                                });
    return map;
}

CWinApp::CWinApp(const char* appName)
{
    if (appName) appName_ = appName;
    g_app.store(this);
}

CWinApp::~CWinApp()
{
    CWinApp* self = this;
    g_app.compare_exchange_strong(self, nullptr);
}

void CWinApp::InitApplicationNames()
{
    std::filesystem::path program = ProgramPath();
    exeName_ = program.stem().string();
    if (appName_.empty()) {
        WString title;
        appName_ = AfxLoadString(kAppTitleId, title) ? WideToUtf8(title) : exeName_;
    }
    if (profileName_.empty()) profileName_ = appName_;
    if (helpFilePath_.empty()) {
        std::filesystem::path help = program;
        help.replace_extension(".hlp");
        helpFilePath_ = help.string();
    }
}

void CWinApp::SetStartArguments(CStringArray arguments, int showCommand)
{
    arguments_ = std::move(arguments);
    showCommand_ = showCommand;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const
{
    ParseCommandLineArguments(arguments_, info);
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    AfxOleTerm();
    return quitCode_;
}

void CWinApp::LoadStdProfileSettings(UINT maxFiles)
{
    recentFiles_ = std::make_unique<CRecentFileList>(maxFiles);
    recentFiles_->ReadList(*this);
}

void CWinApp::SaveStdProfileSettings()
{
    if (recentFiles_) recentFiles_->WriteList(*this);
}

void CWinApp::AddToRecentFileList(const char* path)
{
    if (recentFiles_ && path) recentFiles_->Add(path);
}

BOOL CWinApp::PumpMessage()
{
    MSG msg;
    if (!GetMessage(&msg, nullptr, 0, 0)) {
        // Left for Run's caller: the quit code is the exit code.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return FALSE;
    }
    if (!PreTranslateMessage(&msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return TRUE;
}

int CWinApp::Run()
{
    StartDisplay();
    RouteQuitSignals([this](int signal) { OnTerminationSignal(signal); });
    LONG idleCount = 0;
    for (;;) {
        // Back in this loop, nothing the program showed is still open: an
        // end asked for meanwhile takes the windows down now.
        if (endRequested_) EndAsRequested();
        MSG msg;
        while (!PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) && OnIdle(idleCount++)) {
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            quitCode_ = static_cast<int>(msg.wParam);
            // Still routed: a program ending on a signal waits for no box it shows at its end.
            const int code = ExitInstance();
            UnrouteQuitSignals();
            return code;
        }
        if (!PreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        // Painting and a mouse that did not move are no reason for new idle work.
        bool samePoint =
            msg.message == WM_MOUSEMOVE && msg.pt.x == lastMousePoint_.x && msg.pt.y == lastMousePoint_.y;
        if (msg.message == WM_MOUSEMOVE) lastMousePoint_ = msg.pt;
        if (msg.message != WM_PAINT && !samePoint) idleCount = 0;
    }
}

void CWinApp::OnTerminationSignal(int)
{
    endRequested_ = true;
}

void CWinApp::EndAsRequested()
{
    endRequested_ = false;
    if (!mainWnd_) {
        PostQuitMessage(0);
        return;
    }
    auto* frame = dynamic_cast<CFrameWnd*>(mainWnd_);
    if (CDocument* doc = frame ? frame->GetActiveDocument() : nullptr)
        doc->OnCloseDocument();
    else
        mainWnd_->DestroyWindow();
}

BOOL CWinApp::OnIdle(LONG count)
{
    if (count == 0) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(mainWnd_)) frame->OnIdleUpdateCmdUI();
        return TRUE;
    }
    CWnd::DeleteTempMap();
    return FALSE;
}

BOOL CWinApp::PreTranslateMessage(MSG* msg)
{
    CWnd::FilterToolTipMessage(msg);
    HWND stop = mainWnd_ ? mainWnd_->GetSafeHwnd() : nullptr;
    for (HWND hwnd = msg->hwnd; hwnd; hwnd = GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd)) {
            if (wnd->PreTranslateMessage(msg)) return TRUE;
        }
        if (hwnd == stop) return FALSE;
    }
    // A message of another top-level window (a modeless dialog, a popup)
    // still passes the main window, for its accelerators.
    if (mainWnd_ && msg->hwnd && msg->hwnd != stop) return mainWnd_->PreTranslateMessage(msg);
    return FALSE;
}

BOOL CWinApp::OnCmdMsg(UINT id, int code, void* extra, CommandProbe* probe)
{
    return CCmdTarget::OnCmdMsg(id, code, extra, probe);
}

void CWinApp::OnFilePrintSetup()
{
    AfxFindPrinter(CPrintInfo{});
}

BOOL CWinApp::ProcessShellCommand(const CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return mainWnd_ != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName.c_str()) != nullptr;
    case CCommandLineInfo::FileNothing:
        return TRUE;
    default:
        return FALSE;
    }
}

void CWinApp::AddDocTemplate(std::unique_ptr<CDocTemplate> docTemplate)
{
    if (docTemplate) templates_.push_back(std::move(docTemplate));
}

void CWinApp::OnFileNew()
{
    if (!templates_.empty()) templates_.front()->OpenDocumentFile(nullptr);
}

CDocument* CWinApp::OpenDocumentFile(const char* path)
{
    if (templates_.empty() || !path) return nullptr;
    return templates_.front()->OpenDocumentFile(path);
}

void CWinApp::OnAppExit()
{
    if (mainWnd_) mainWnd_->PostMessage(WM_CLOSE);
}

void CWinApp::OnHelp()
{
    HWND main = mainWnd_ ? mainWnd_->GetSafeHwnd() : nullptr;
    HWND focus = GetFocus();
    // The focus window's chain when it lies in the main window or in a
    // window the main window owns (a dialog of the program, which gets the
    // first say on its own help), else the main window alone. The chain goes
    // up through parents and, from an owned window, to its owner.
    const auto up = [](HWND hwnd) {
        HWND next = GetParent(hwnd);
        return next ? next : GetWindow(hwnd, GW_OWNER);
    };
    HWND start = main;
    for (HWND hwnd = focus; hwnd && main; hwnd = up(hwnd)) {
        if (hwnd == main) {
            start = focus;
            break;
        }
    }
    for (HWND hwnd = start; hwnd; hwnd = hwnd == main ? nullptr : up(hwnd)) {
        if (SendMessage(hwnd, WM_COMMANDHELP, 0, 0)) return;
    }
    WinHelp(0, HELP_CONTENTS);
}

void CWinApp::OnHelpFinder()
{
    WinHelp(0, HELP_FINDER);
}

void CWinApp::WinHelp(ULONG_PTR data, UINT command)
{
    HWND main = mainWnd_ ? mainWnd_->GetSafeHwnd() : nullptr;
    ::WinHelp(main, helpFilePath_.c_str(), command, data);
    if (command == HELP_QUIT) return;
    // No help shows from a file that is not there: the person is told so in
    // the program's box, over the window they asked in, and where to read
    // instead.
    std::error_code error;
    if (std::filesystem::is_regular_file(std::filesystem::path(helpFilePath_.c_str()), error)) return;
    HWND active = GetActiveWindow();
    MessageBox(active ? active : main, kNoHelpFileText, appName_.c_str(), MB_OK | MB_ICONINFORMATION);
}

int AfxWinMain(int argc, char** argv, int showCommand)
{
    CWinApp* app = AfxGetApp();
    if (!app) return -1;
    CStringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    app->SetStartArguments(std::move(arguments), showCommand);
    app->InitApplicationNames();
    if (!AfxWinInit()) return 1;
    RouteQuitSignals([app](int signal) { app->OnTerminationSignal(signal); });
    // The display gone is said by the status, whatever the program's end answers.
    const auto ended = [](int code) { return LostDisplay().empty() ? code : kToolDisplayLost; };
    // A program asked to end before it started (a signal under a box its
    // application object showed) ends without starting.
    int code = 0;
    if (ProgramEnding() || !app->InitInstance()) {
        if (CWnd* main = app->GetMainWnd()) main->DestroyWindow();
        code = app->ExitInstance();
        UnrouteQuitSignals();
    } else {
        code = app->Run();
    }
    // The display's thread works on the window layer until it stops: it
    // stops here, before the program's exit takes the layer's state away.
    StopDisplay();
    return ended(code);
}

BOOL AfxWinInit()
{
    static const bool usable = [] {
        // A signal that comes before the application runs (under a box its
        // object shows while it is made) ends the program before it starts.
        RouteQuitSignals([](int) {});
        StartDisplay();
        const std::string refused = places::RefusedUserFolder();
        if (refused.empty()) return true;
        const std::string program = places::ProgramFile().filename().string();
        std::fprintf(stderr, "%s: %s\n", program.c_str(), refused.c_str());
        std::string sentence = refused + ".";
        sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
        // Windows live in the runtime folder: with it refused, no box can show.
        if (places::Runtime()) MessageBox(nullptr, sentence.c_str(), program.c_str(), MB_OK | MB_ICONSTOP);
        return false;
    }();
    return usable ? TRUE : FALSE;
}

int AfxMessageBox(const char* text, UINT type, UINT)
{
    CWinApp* app = AfxGetApp();
    CWnd* main = AfxGetMainWnd();
    CString caption = app ? app->AppName() : CString();
    return MessageBox(main ? main->GetSafeHwnd() : nullptr, text ? text : "", caption.c_str(), type);
}

int AfxMessageBox(UINT id, UINT type, UINT helpId)
{
    WString text;
    AfxLoadString(id, text);
    return AfxMessageBox(WideToUtf8(text).c_str(), type, helpId == static_cast<UINT>(-1) ? id : helpId);
}
