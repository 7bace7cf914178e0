/*
 * A recording host for the application's tests: it forwards resource, OLE and COM work to
 * CMixdeskHost, fakes library loading, window and process lookup and program starts from its
 * public fields, and writes each request into steps. Before each step it drains the fake engine's
 * calls, so steps interleave host requests and engine calls in the order they happened. The
 * fixture gives each test a fresh scripted fake engine, builds the application on a new recording
 * host in MakeApp, and wraps InitInstance and ExitInstance so the engine calls they cause land in
 * steps.
 */
#include "mixer/app/tests/mixdesk_app_test_support.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/tests/mixdesk_test_support.h"
#include "mixer/mixtext/mixtext_library.h"

#include "controls/gdi_tables.h"
#include "platform/afx/wnd.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/testing/win_testing.h"

#include <algorithm>

namespace mixdesk_tests {
namespace {

// The handle the recording host gives for the credits library.
HMODULE CreditsHandle()
{
    // The address of a function-local static is a fixed, non-null value, so LoadLibrary,
    // GetProcAddress and FreeLibrary can recognise the credits handle by comparing against it.
    static int credits;
    return reinterpret_cast<HMODULE>(&credits);
}

int ShowCreditsStandIn()
{
    ++CRecordingHost::ShowCreditsCalls();
    return 1;
}

// The engine calls a start and an end make besides the document's reading.
bool IsStepCall(const std::string& call)
{
    // The match is a prefix test on the name followed by "(", so a recorded call such as
    // "ZarnHardwareDetect(...)" counts and a longer name that merely begins with a listed one does
    // not.
    static const char* const kStepCalls[] = {"ZarnLoadMixerSnapShot", "ZarnIsDriveBayConnected",
                                             "ZarnHardwareDetect",    "ZarnVarimixInitialisedOk",
                                             "ZarnRegisterVarimixClient", "ZarnUnRegisterVarimixClient"};
    return std::any_of(std::begin(kStepCalls), std::end(kStepCalls),
                       [&](const char* name) { return call.rfind(std::string(name) + "(", 0) == 0; });
}

} // namespace

int& CRecordingHost::ShowCreditsCalls()
{
    static int calls = 0;
    return calls;
}

void CRecordingHost::TakeEngineCalls()
{
    for (std::string& call : engine_->TakeCalls()) {
        // Other calls fold into one kDocumentReads marker per run: calls [ZarnHardwareDetect,
        // GetLevel, GetPan, ZarnVarimixInitialisedOk] become [ZarnHardwareDetect, reads,
        // ZarnVarimixInitialisedOk].
        if (IsStepCall(call))
            steps.push_back(std::move(call));
        else if (steps.empty() || steps.back() != kDocumentReads)
            steps.push_back(kDocumentReads);
    }
}

void CRecordingHost::Step(std::string step)
{
    // Draining first keeps engine calls made before this request ahead of it in steps.
    TakeEngineCalls();
    steps.push_back(std::move(step));
}

HMODULE CRecordingHost::OpenResourceLibrary(std::string* why)
{
    Step("OpenResourceLibrary");
    // why must point to a string; it receives the reason the library is missing.
    if (mixtextMissing) {
        *why = std::string(kMixtextModuleName) + ": taken away by the test";
        return nullptr;
    }
    // Kept so FreeLibrary can name this module "Mixtext" in the steps.
    mixtext_ = CMixdeskHost::OpenResourceLibrary(why);
    return mixtext_;
}

HMODULE CRecordingHost::LoadLibrary(const char* name)
{
    Step(std::string("LoadLibrary(") + name + ")");
    return creditsMissing ? nullptr : CreditsHandle();
}

void* CRecordingHost::GetProcAddress(HMODULE module, const char* name)
{
    Step(std::string("GetProcAddress(") + name + ")");
    // Any module other than the credits handle yields no entry point.
    if (module != CreditsHandle() || showCreditsMissing) return nullptr;
    return reinterpret_cast<void*>(&ShowCreditsStandIn);
}

void CRecordingHost::FreeLibrary(HMODULE module)
{
    if (module == CreditsHandle()) {
        Step("FreeLibrary(credits)");
        return;
    }
    Step(module == mixtext_ ? "FreeLibrary(Mixtext)" : "FreeLibrary(?)");
    CMixdeskHost::FreeLibrary(module);
}

HRESULT CRecordingHost::OleInitialize()
{
    Step("OleInitialize");
    return CMixdeskHost::OleInitialize();
}

void CRecordingHost::OleUninitialize()
{
    Step("OleUninitialize");
    CMixdeskHost::OleUninitialize();
}

HRESULT CRecordingHost::CoInitialize()
{
    Step("CoInitialize");
    return CMixdeskHost::CoInitialize();
}

void CRecordingHost::CoUninitialize()
{
    Step("CoUninitialize");
    CMixdeskHost::CoUninitialize();
}

HRESULT CRecordingHost::ConnectEngine()
{
    Step("ConnectEngine");
    // On a chosen failure the fake engine is never attached, so the engine link stays
    // disconnected.
    if (FAILED(connectResult)) return connectResult;
    MixdeskEngine().Attach(engine_);
    return S_OK;
}

HWND CRecordingHost::FindWindowOfClass(const std::string& className)
{
    Step("FindWindowOfClass(" + className + ")");
    return runningWindow;
}

bool CRecordingHost::FindProcessByExePath(const std::string& path, DWORD* processId)
{
    Step("FindProcessByExePath(" + path + ")");
    const auto found = runningPrograms.find(path);
    // processId is left untouched when the path is not listed.
    if (found == runningPrograms.end()) return false;
    *processId = found->second;
    return true;
}

bool CRecordingHost::ActivateProcessWindow(DWORD processId)
{
    Step("ActivateProcessWindow(" + std::to_string(processId) + ")");
    activated.push_back(processId);
    return true;
}

bool CRecordingHost::StartProgram(const std::vector<std::string>& argv, int, DWORD* error)
{
    Step("StartProgram");
    // The argument vector is recorded even when the start is made to fail.
    started.push_back(argv);
    *error = startError;
    return startError == 0;
}

void MixdeskAppTest::SetUp()
{
    win_testing::ResetWindowSystem();
    win_script::Reset();
    CRecordingHost::ShowCreditsCalls() = 0;
    MixdeskEngine().Disconnect();
    fake = CRecordingVarimix::Create();
    Script(*fake.Get(), TypicalMixer());
    // Drops the calls the scripting made, so the first steps a test sees come from the
    // application.
    fake->TakeCalls();
}

void MixdeskAppTest::DropApp()
{
    if (!app) return;
    if (CWnd* main = app->GetMainWnd(); main && IsWindow(main->GetSafeHwnd())) main->DestroyWindow();
    app.reset();
    // The host belongs to the application, so its pointer dangles once app is reset.
    host = nullptr;
}

void MixdeskAppTest::TearDown()
{
    DropApp();
    MixdeskEngine().Disconnect();
    AfxSetResourceHandle(nullptr);
    DestroyGdiTables();
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

void MixdeskAppTest::MakeApp(std::vector<std::string> arguments)
{
    DropApp();
    MixdeskEngine().Disconnect();
    auto recording = std::make_unique<CRecordingHost>(fake.Get());
    host = recording.get();
    app = std::make_unique<CMixdeskApp>(std::move(recording));
    app->SetStartArguments(CStringArray(arguments.begin(), arguments.end()), SW_SHOWNORMAL);
    app->InitApplicationNames();
}

BOOL MixdeskAppTest::Start()
{
    const BOOL started = app->InitInstance();
    if (!started) {
        if (CWnd* main = app->GetMainWnd(); main && IsWindow(main->GetSafeHwnd())) main->DestroyWindow();
    }
    host->TakeEngineCalls();
    return started;
}

int MixdeskAppTest::End()
{
    if (CWnd* main = app->GetMainWnd(); main && IsWindow(main->GetSafeHwnd())) main->DestroyWindow();
    // Clearing, draining, then clearing again drops everything up to and including the window's
    // closing, so steps afterwards hold only what ExitInstance asks for.
    host->steps.clear();
    host->TakeEngineCalls();
    host->steps.clear();
    const int code = app->ExitInstance();
    host->TakeEngineCalls();
    return code;
}

void MixdeskAppTest::Pump()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posting WM_QUIT again leaves it for a later message loop instead of consuming it
            // here.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

} // namespace mixdesk_tests
