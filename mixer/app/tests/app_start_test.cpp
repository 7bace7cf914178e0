// CMixdeskApp's start and end on the recording host and the recording fake
// of the engine: the order of the steps, which of them run after each
// failure, the single instance and the hand-over to the running one, the
// command line's snapshot, the remembered folders and the credits link.

#include "mixer/app/tests/mixdesk_app_test_support.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/instance_counter.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/shell_file_handover.h"
#include "mixer/mixtext/mixtext_library.h"

#include "controls/registry_settings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/message_map.h"
#include "platform/afx/wnd.h"
#include "platform/os/module.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

namespace mixdesk_tests {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::StartsWith;

constexpr const char* kEngineUnavailable =
    "The Zarn mixing engine could not be started. Please ensure that the sound card is installed and enabled.";

std::string WindowText(CWnd* window)
{
    char text[256] = {};
    GetWindowText(window->GetSafeHwnd(), text, sizeof text);
    return text;
}

std::string MixerValue(const char* subkey, const char* name)
{
    const CRegistrySettings settings;
    char text[CRegistrySettings::kStringCapacity] = {};
    settings.GetString(subkey, name, text);
    return text;
}

// The process's current folder for the life of the object.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous_); }

  private:
    fs::path previous_;
};

using AppStart = MixdeskAppTest;

TEST_F(AppStart, StartsAndEndsInTheirOrder)
{
    MakeApp();
    ASSERT_TRUE(Start());
    CWnd* main = app->GetMainWnd();
    ASSERT_NE(main, nullptr);
    const std::string window = varimix_testing::detail::FormatNumber(HwndValue(main->GetSafeHwnd()));
    EXPECT_THAT(host->steps, ElementsAre("OpenResourceLibrary", "LoadLibrary(CREDITROLL.DLL)",
                                         "GetProcAddress(ShowCredits)", "OleInitialize", "CoInitialize",
                                         "ConnectEngine", "ZarnIsDriveBayConnected()", "ZarnHardwareDetect(3, &)",
                                         kDocumentReads, "ZarnVarimixInitialisedOk()",
                                         "ZarnRegisterVarimixClient(" + window + ", 0, &)"));
    EXPECT_TRUE(IsWindowVisible(main->GetSafeHwnd()));
    EXPECT_EQ(MixdeskEngine().ClientId(), 0);
    EXPECT_EQ(WindowText(main), "Zarn Mixer");
    // The program's own path, for the engine server, the bank manager and
    // the ASIO driver; the help file beside it.
    EXPECT_EQ(MixerValue("", "Zarn Mixer Path"), ModuleFileName(nullptr).string());
    EXPECT_EQ(app->HelpFilePath(), (ModuleFileName(nullptr).parent_path() / "Help/VIZUZOR.ERU").string());
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());

    End();
    EXPECT_THAT(host->steps, ElementsAre("OleUninitialize", "ZarnUnRegisterVarimixClient(0)", "CoUninitialize",
                                         "FreeLibrary(credits)", "FreeLibrary(Mixtext)"));
    EXPECT_EQ(MixdeskEngine().Engine(), nullptr);
    EXPECT_EQ(MixdeskEngine().ClientId(), 0xFFFF);
}

struct FailedStart {
    const char* name;
    std::function<void(CRecordingHost&, CRecordingVarimix&)> fail;
    std::vector<std::string> startSteps; // the last steps of the start
    std::vector<std::string> message;    // {text, caption}, or none
    std::vector<std::string> endSteps;
    std::string said; // the start of what standard error says
};

const std::vector<std::string> kUpToEngine = {"OpenResourceLibrary", "LoadLibrary(CREDITROLL.DLL)",
                                              "GetProcAddress(ShowCredits)", "OleInitialize", "CoInitialize",
                                              "ConnectEngine"};
const std::vector<std::string> kEndWithoutClient = {"OleUninitialize", "CoUninitialize", "FreeLibrary(credits)",
                                                    "FreeLibrary(Mixtext)"};

std::vector<std::string> Then(std::vector<std::string> steps, const std::vector<std::string>& more)
{
    steps.insert(steps.end(), more.begin(), more.end());
    return steps;
}

class AppStartFailure : public MixdeskAppTest, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(AppStartFailure, StopsThereAndUndoesOnlyWhatWasDone)
{
    const FailedStart& c = GetParam();
    MakeApp();
    c.fail(*host, *fake.Get());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Start());
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, StartsWith(c.said));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(app->GetMainWnd(), nullptr);
    // The window's handle left out of the registration.
    std::vector<std::string> steps = host->steps;
    for (std::string& step : steps)
        if (step.rfind("ZarnRegisterVarimixClient(", 0) == 0) step = "ZarnRegisterVarimixClient";
    EXPECT_THAT(steps, ElementsAreArray(c.startSteps));
    const auto boxes = win_script::MessageBoxesAsked();
    if (c.message.empty()) {
        EXPECT_THAT(boxes, IsEmpty());
    } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].text, c.message[0]);
        EXPECT_EQ(boxes[0].caption, c.message[1]);
        EXPECT_EQ(boxes[0].type, MB_ICONERROR);
    }
    End();
    EXPECT_THAT(host->steps, ElementsAreArray(c.endSteps));
    // Nothing remembered was read, so nothing is written over.
    EXPECT_EQ(MixerValue("Settings", "Snapshot Open Folder"), "");
}

INSTANTIATE_TEST_SUITE_P(
    EachFailure, AppStartFailure,
    ::testing::Values(
        FailedStart{"MixtextMissing",
                    [](CRecordingHost& h, CRecordingVarimix&) { h.mixtextMissing = true; },
                    {"OpenResourceLibrary"},
                    {kMixtextMissingText, kMixtextMissingCaption},
                    {},
                    std::string("mixdesk: ") + kMixtextMissingText + " (Mixtext.dll: "},
        FailedStart{"EngineNotCreatable",
                    [](CRecordingHost& h, CRecordingVarimix&) { h.connectResult = CO_E_SERVER_EXEC_FAILURE; },
                    kUpToEngine,
                    {kEngineUnavailable, "Zarn Mixer"},
                    kEndWithoutClient,
                    std::string("mixdesk: ") + kEngineUnavailable},
        FailedStart{
            "EngineNotInitialised",
            [](CRecordingHost&, CRecordingVarimix& f) { f.FailMethod("ZarnVarimixInitialisedOk", E_FAIL); },
            Then(kUpToEngine, {"ZarnIsDriveBayConnected()", "ZarnHardwareDetect(3, &)", kDocumentReads,
                               "ZarnVarimixInitialisedOk()"}),
            {},
            kEndWithoutClient,
            "mixdesk: the engine server's engine is not ready (ZarnVarimixInitialisedOk: 0x80004005)"},
        FailedStart{
            "NoClientId",
            [](CRecordingHost&, CRecordingVarimix& f) { f.FailMethod("ZarnRegisterVarimixClient", E_FAIL); },
            Then(kUpToEngine, {"ZarnIsDriveBayConnected()", "ZarnHardwareDetect(3, &)", kDocumentReads,
                               "ZarnVarimixInitialisedOk()", "ZarnRegisterVarimixClient"}),
            {},
            kEndWithoutClient,
            "mixdesk: the engine server took no client for the mixer's window "
            "(ZarnRegisterVarimixClient: 0x80004005)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStart, AnEngineLostWhileTheMixerRunsIsToldAsLostAndTheProgramEndsWithAFailure)
{
    MakeApp();
    ASSERT_TRUE(Start());
    fake->FailAll(RPC_E_DISCONNECTED); // the engine server died
    MixdeskEngine().RefreshHardware(true);
    Pump();
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, ::testing::HasSubstr("lost"));
    EXPECT_NE(boxes[0].text, kEngineUnavailable);
    EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
    EXPECT_EQ(app->GetMainWnd(), nullptr) << "the mixer closes";
    EXPECT_EQ(End(), 1);
}

TEST_F(AppStart, AnInitialisationThatPassesWithSFalseStarts)
{
    MakeApp();
    fake->SetReply("ZarnVarimixInitialisedOk", {}, {S_FALSE, {}, {}});
    EXPECT_TRUE(Start());
}

TEST_F(AppStart, WithoutTheCreditsLibraryAboutDoesNothing)
{
    MakeApp();
    host->creditsMissing = true;
    ASSERT_TRUE(Start());
    EXPECT_EQ(host->steps[1], "LoadLibrary(CREDITROLL.DLL)");
    EXPECT_EQ(host->steps[2], "OleInitialize");
    app->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(CRecordingHost::ShowCreditsCalls(), 0);
    End();
    EXPECT_THAT(host->steps, ElementsAre("OleUninitialize", "ZarnUnRegisterVarimixClient(0)", "CoUninitialize",
                                         "FreeLibrary(Mixtext)"));
}

TEST_F(AppStart, AboutCallsTheCreditsLibrary)
{
    MakeApp();
    ASSERT_TRUE(Start());
    app->OnCmdMsg(ID_APP_ABOUT, CN_COMMAND, nullptr, nullptr);
    app->CallShowCredits();
    EXPECT_EQ(CRecordingHost::ShowCreditsCalls(), 2);

    MakeApp();
    host->showCreditsMissing = true;
    ASSERT_TRUE(Start());
    app->CallShowCredits();
    EXPECT_EQ(CRecordingHost::ShowCreditsCalls(), 2);
}

// Print Setup, sent to the main window, reaches the application, which
// leaves it to the framework: there is no printer, and the framework says so.
TEST_F(AppStart, PrintSetupGoesToTheFrameworkWhichSaysThereIsNoPrinter)
{
    MakeApp();
    ASSERT_TRUE(Start());
    win_script::Reset();
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_FILE_PRINT_SETUP, 0);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "No printers are installed on this system.");
    EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONEXCLAMATION));
}

// Help > Help Topics asks the help file's finder; with no help file in the
// install folder the mixer says so in its box, and where to read instead.
TEST_F(AppStart, HelpTopicsSaysThatThereIsNoHelpFileAndWhereToRead)
{
    MakeApp();
    ASSERT_TRUE(Start());
    win_script::Reset();
    app->GetMainWnd()->SendMessage(WM_COMMAND, ID_HELP_FINDER, 0);
    const auto requests = win_shell::HelpRequests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().command, HELP_FINDER);
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoHelpFileText);
    EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
    EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(boxes[0].type, UINT(MB_OK | MB_ICONINFORMATION));
}

TEST_F(AppStart, ACommandLineSnapshotIsLoadedMadeAbsoluteBeforeTheDocumentReads)
{
    const fs::path folder = testing_support::CurrentPlaces().root() / "snapshots";
    fs::create_directories(folder / "sub");
    { std::ofstream(folder / "mix 1.mxs") << "snapshot"; }
    InFolder in(folder / "sub");
    MakeApp({"../mix 1.mxs"});
    ASSERT_TRUE(Start());
    const std::string absolute = (folder / "mix 1.mxs").string();
    EXPECT_EQ(app->CommandLineSnapshot(), absolute);
    EXPECT_THAT(host->steps, ::testing::Contains("ZarnLoadMixerSnapShot(" + absolute + ")"));
    const auto load = std::find(host->steps.begin(), host->steps.end(), "ZarnLoadMixerSnapShot(" + absolute + ")");
    const auto reads = std::find(host->steps.begin(), host->steps.end(), kDocumentReads);
    EXPECT_LT(load, reads);
    // The framework's document path stays empty, and so does the title.
    CMixdeskDoc* document = CMixdeskDoc::Current();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetPathName(), "");
    EXPECT_EQ(document->GetSnapshotPath(), "");
    EXPECT_EQ(WindowText(app->GetMainWnd()), "Zarn Mixer");
}

TEST_F(AppStart, AMissingCommandLineSnapshotIsNamedWithTheReasonOnceTheMixerRuns)
{
    const fs::path missing = testing_support::CurrentPlaces().root() / "gone.mxs";
    MakeApp({missing.string()});
    ASSERT_TRUE(Start());
    EXPECT_THAT(host->steps, ::testing::Not(::testing::Contains(::testing::StartsWith("ZarnLoadMixerSnapShot"))));
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(missing.string()));
    EXPECT_THAT(boxes[0].text, ::testing::HasSubstr("No such file or directory"));
    EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
    EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(WindowText(app->GetMainWnd()), "Zarn Mixer");
}

TEST_F(AppStart, TheRememberedFoldersAreReadAtStartAndWrittenAtTheEnd)
{
    const CRegistrySettings settings;
    settings.SetString("Settings", "Snapshot Open Folder", "/a/open");
    settings.SetString("Settings", "Effect Settings Save Folder", "/a/fx");
    MakeApp();
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->Folders().snapshotOpen, "/a/open");
    EXPECT_EQ(app->Folders().snapshotSave, "");
    EXPECT_EQ(app->Folders().effectSettingsOpen, "");
    EXPECT_EQ(app->Folders().effectSettingsSave, "/a/fx");
    app->Folders().snapshotSave = "/b/save";
    app->Folders().effectSettingsOpen = "/b/fx open";
    End();
    EXPECT_EQ(MixerValue("Settings", "Snapshot Open Folder"), "/a/open");
    EXPECT_EQ(MixerValue("Settings", "Snapshot Save Folder"), "/b/save");
    EXPECT_EQ(MixerValue("Settings", "Effect Settings Open Folder"), "/b/fx open");
    EXPECT_EQ(MixerValue("Settings", "Effect Settings Save Folder"), "/a/fx");
}

// A window of the class the main frame registers, standing for the running
// instance's. It takes a hand-over as the main frame does (the path from the
// registry) and answers the second start's window as `answer` says: loaded,
// refused, or not at all while the message clock runs out.
// With EndAsked it answers nothing: the second start is asked to end
// meanwhile (as by a quit signal), and a check posted behind that request
// finds whether the start still waited (`waiting` set around the start),
// then runs the clock out so that the wait ends.
struct RunningInstance {
    enum class Answer { Loaded, Refused, Silent, EndAsked };
    static constexpr UINT kStillWaiting = WM_APP + 40;
    Answer answer = Answer::Loaded;
    TestClock* clock = nullptr; // moved past the second start's patience when Silent
    std::vector<std::string> taken;
    std::vector<std::string> answerWindows; // the class of each window answered
    bool waiting = false;
    bool waitWentOn = false;

    static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<RunningInstance*>(GetWindowLongPtr(hwnd, GWLP_USERDATA));
        if (msg == kStillWaiting && self) {
            if (!self->waiting) return 0;
            self->waitWentOn = true;
            self->clock->Advance(kShellFileAnswerWaitMs);
            return 0;
        }
        if (msg != WM_MIXDESK_OPEN_SHELL_FILE || !self) return DefWindowProc(hwnd, msg, wParam, lParam);
        self->taken.push_back(TakeShellFileHandOver());
        char className[64] = {};
        GetClassName(HwndFromValue(static_cast<DWORD>(wParam)), className, sizeof className);
        self->answerWindows.push_back(className);
        if (self->answer == Answer::Silent) {
            self->clock->Advance(kShellFileAnswerWaitMs);
        } else if (self->answer == Answer::EndAsked) {
            RequestProgramEnd(SIGTERM);
            PostMessage(hwnd, kStillWaiting, 0, 0);
        } else
            PostMessage(HwndFromValue(static_cast<DWORD>(wParam)), WM_MIXDESK_SHELL_FILE_ANSWER,
                        self->answer == Answer::Loaded, 0);
        return 1;
    }

    HWND Create()
    {
        WNDCLASS wc;
        wc.lpfnWndProc = &RunningInstance::Proc;
        wc.lpszClassName = "ZarnMixerMainFrame";
        RegisterClass(&wc);
        const HWND window = CreateWindowEx(0, "ZarnMixerMainFrame", "Zarn Mixer", WS_OVERLAPPEDWINDOW, 0, 0,
                                           200, 100, nullptr, nullptr, nullptr, nullptr);
        SetWindowLongPtr(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return window;
    }
};

// The second start waits for the running instance's word on its file: a
// file the running mixer refused, or no word at all, ends it with a failure.
TEST_F(AppStart, ASecondInstanceHandsItsSnapshotOverMadeAbsoluteAndEndsWithTheRunningOnesWord)
{
    struct Case {
        RunningInstance::Answer answer;
        int exitCode;
    } cases[] = {
        {RunningInstance::Answer::Loaded, 0},
        {RunningInstance::Answer::Refused, 1},
        {RunningInstance::Answer::Silent, 1},
    };
    const fs::path folder = testing_support::CurrentPlaces().root();
    InFolder in(folder);
    for (const Case& c : cases) {
        CInstanceCounter first;
        ASSERT_GE(first.CountThisStart(), 1u);
        TestClock clock;
        RunningInstance running;
        running.answer = c.answer;
        running.clock = &clock;
        const HWND window = running.Create();
        ASSERT_NE(window, nullptr);
        MakeApp({"./handed.mxs"});
        host->runningWindow = window;
        EXPECT_FALSE(Start());
        EXPECT_THAT(host->steps, ElementsAre("OpenResourceLibrary", "FindWindowOfClass(ZarnMixerMainFrame)"));
        EXPECT_EQ(app->GetMainWnd(), nullptr);
        EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
        // Taken once by the running instance, with the second start's window to answer.
        EXPECT_THAT(running.taken, ElementsAre((folder / "handed.mxs").string()));
        EXPECT_THAT(running.answerWindows, ElementsAre(kShellFileAnswerClass));
        EXPECT_EQ(TakeShellFileHandOver(), "");
        EXPECT_EQ(End(), c.exitCode) << static_cast<int>(c.answer);
        EXPECT_THAT(host->steps, ElementsAre("FreeLibrary(Mixtext)"));
        DropApp();
        DestroyWindow(window);
    }
}

// A second start asked to end (a quit signal, its display gone) while it
// waits for the running instance's word waits no longer: it ends at once,
// as one the running instance did not answer.
TEST_F(AppStart, ASecondInstanceAskedToEndWhileItWaitsForTheWordWaitsNoLonger)
{
    InFolder in(testing_support::CurrentPlaces().root());
    CInstanceCounter first;
    ASSERT_GE(first.CountThisStart(), 1u);
    TestClock clock;
    RunningInstance running;
    running.answer = RunningInstance::Answer::EndAsked;
    running.clock = &clock;
    const HWND window = running.Create();
    ASSERT_NE(window, nullptr);
    MakeApp({"handed.mxs"});
    host->runningWindow = window;
    running.waiting = true;
    EXPECT_FALSE(Start());
    running.waiting = false;
    EXPECT_TRUE(ProgramEnding());
    EXPECT_FALSE(running.waitWentOn) << "the second start went on waiting after it was asked to end";
    EXPECT_EQ(running.taken.size(), 1u);
    EXPECT_EQ(End(), 1);
    UnrouteQuitSignals(); // nothing routed here: the ending is forgotten
    DropApp();
    DestroyWindow(window);
}

TEST_F(AppStart, ASecondInstanceWithoutAFileOnlyBringsTheFirstForward)
{
    CInstanceCounter first;
    first.CountThisStart();
    MakeApp();
    RunningInstance running;
    host->runningWindow = running.Create();
    EXPECT_FALSE(Start());
    Pump();
    EXPECT_EQ(MixerValue(kShellFileKey, kShellFileValue), "");
    EXPECT_THAT(running.taken, IsEmpty());
    EXPECT_EQ(End(), 0);
}

TEST_F(AppStart, ASecondInstanceWhileTheFirstHasNoWindowEndsQuietly)
{
    CInstanceCounter first;
    first.CountThisStart();
    MakeApp({"lost.mxs"});
    EXPECT_FALSE(Start());
    EXPECT_THAT(host->steps, ElementsAre("OpenResourceLibrary", "FindWindowOfClass(ZarnMixerMainFrame)"));
    EXPECT_THAT(win_script::MessageBoxesAsked(), IsEmpty());
    EXPECT_EQ(MixerValue(kShellFileKey, kShellFileValue), "");
}

// The running instance loads a file handed over and answers the second
// start's window; a file the engine refuses is told naming the file.
TEST_F(AppStart, TheHandedOverFileIsOpenedByTheRunningInstanceWhichAnswers)
{
    struct Case {
        bool refused;
        CShellFileAnswer::Result result;
        std::string title;
    } cases[] = {
        {false, CShellFileAnswer::Result::Loaded, "Zarn Mixer - handed.mxs"},
        {true, CShellFileAnswer::Result::Refused, "Zarn Mixer"},
    };
    const fs::path file = testing_support::CurrentPlaces().root() / "handed.mxs";
    { std::ofstream(file) << "snapshot"; }
    for (const Case& c : cases) {
        MakeApp();
        ASSERT_TRUE(Start());
        if (c.refused) fake->FailMethod("ZarnLoadMixerSnapShot", E_FAIL);
        CRegistrySettings settings;
        WriteShellFileHandOver(settings, file.string());
        fake->TakeCalls();
        CShellFileAnswer answer;
        ASSERT_NE(answer.Handle(), nullptr);
        PostMessage(app->GetMainWnd()->GetSafeHwnd(), WM_MIXDESK_OPEN_SHELL_FILE, HwndValue(answer.Handle()),
                    0);
        EXPECT_EQ(answer.Wait(), c.result) << c.refused;
        EXPECT_THAT(fake->TakeCalls(), ElementsAre("ZarnLoadMixerSnapShot(" + file.string() + ")"));
        EXPECT_EQ(WindowText(app->GetMainWnd()), c.title);
        EXPECT_EQ(MixerValue(kShellFileKey, kShellFileValue), "");
        const auto boxes = win_script::MessageBoxesAsked();
        if (c.refused) {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_THAT(boxes[0].text, StartsWith("The settings could not be loaded."));
            EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(file.string()));
            EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd());
        } else {
            EXPECT_THAT(boxes, IsEmpty());
        }
        win_script::Reset();
        fake->FailMethod("ZarnLoadMixerSnapShot", S_OK);
    }
}

// A snapshot named on the command line that the engine refuses is told, with
// the file's name, once the mixer runs with the mixer it had.
TEST_F(AppStart, ACommandLineSnapshotTheEngineRefusesIsNamedOnceTheMixerRuns)
{
    const fs::path empty = testing_support::CurrentPlaces().root() / "empty.mxs";
    {
        std::ofstream{empty};
    }
    fake->FailMethod("ZarnLoadMixerSnapShot", E_FAIL);
    MakeApp({empty.string()});
    ASSERT_TRUE(Start());
    EXPECT_THAT(host->steps, ::testing::Contains("ZarnLoadMixerSnapShot(" + empty.string() + ")"));
    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_THAT(boxes[0].text, StartsWith("The settings could not be loaded."));
    EXPECT_THAT(boxes[0].text, ::testing::HasSubstr(empty.string()));
    EXPECT_EQ(boxes[0].caption, "Zarn Mixer");
    EXPECT_EQ(boxes[0].owner, app->GetMainWnd()->GetSafeHwnd());
    EXPECT_EQ(WindowText(app->GetMainWnd()), "Zarn Mixer");
}

} // namespace
} // namespace mixdesk_tests
