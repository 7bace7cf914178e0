// The bankdesk program as a user starts it, headless, on the simulated card
// with the bank engine registered: its command line answers, a start that
// cannot open the synthesizer (no engine registered, no card) ends with
// status 1 and the reason, its own path stored for the mixer's and the
// engine server's Launch menus (from which it starts), a second start
// that hands its file to the running one, two real processes, while the
// path stays the first one's, or fails when the running one cannot load it,
// and a start right after a client has started the engine server.

#include "banks/bankdesk/app/bankdesk_instance.h"
#include "banks/bankdesk/app/shell_file_channel.h"
#include "banks/bankdesk/app/tests/bank_manager_window.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/synth_session.h"

#include "controls/registry_settings.h"
#include "platform/card/bankengine/synth_midi.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/os/process_state.h"
#include "platform/os/sync.h"
#include "platform/testing/patience.h"
#include "platform/testing/program_run.h"
#include "platform/testing/stuck_listener.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/shell/program_launcher.h"
#include "platform/win/testing/peer_process.h"
#include "server/mixcore/tests/server_process_support.h"
#include "server/mixcore/tests/varimix_client.h"

#include <gmock/gmock.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sys/stat.h>
#include <sys/syscall.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing_support::Eventually;

constexpr std::size_t kVolume = 4; // the controllers' row of the main volume (controller 7)
constexpr DWORD kLoadedVolume = 77;

fs::path Program()
{
    return places::InstallDir() / "bankdesk";
}

std::string StoredProgramPath()
{
    char path[CRegistrySettings::kStringCapacity] = {};
    CRegistrySettings().GetString("", "Zarn SF Manager Path", path);
    return path;
}

class BankdeskProgram : public ::testing::Test {
  protected:
    void SetUp() override
    {
        for (const char* step : {"plug", "enable"})
            ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {step}).exitCode, 0);
        ASSERT_TRUE(SynthSession::SetUp());
    }
    // A bank manager started headless; its main dialog once it shows.
    HWND StartFirst(std::unique_ptr<win_testing::PeerProcess>& first)
    {
        first = std::make_unique<win_testing::PeerProcess>("bankdesk", std::vector<std::string>{});
        EXPECT_TRUE(first->started());
        HWND window = nullptr;
        EXPECT_TRUE(Eventually([&] { return (window = FindBankManagerWindow()) != nullptr; }))
            << "the bank manager's dialog never showed";
        return window;
    }
};

TEST_F(BankdeskProgram, AnswersItsCommandLineBeforeItStarts)
{
    const auto help = testing_support::RunProgram(Program(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_THAT(help.out, StartsWith("usage: bankdesk [SNAPSHOT.sbs]"));
    const struct {
        std::vector<std::string> args;
        const char* complaint;
    } wrong[] = {{{"-x"}, "unknown switch \"-x\""}, {{"a.sbs", "b.sbs"}, "at most one snapshot file"}};
    for (const auto& w : wrong) {
        const auto run = testing_support::RunProgram(Program(), w.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_THAT(run.err, HasSubstr(w.complaint));
        EXPECT_THAT(run.err, HasSubstr("usage: bankdesk"));
    }
    EXPECT_EQ(StoredProgramPath(), ""); // nothing was started
}

// A bank manager that cannot open the card's synthesizer ends at once with
// status 1 and says why and what to do on standard error: before the engine
// server has ever run (no bank engine registered), and without a card.
TEST(BankdeskWithoutTheSynthesizer, EndsWithStatusOneAndTheReasonWithItsFix)
{
    const fs::path card = places::InstallDir() / "zarn-card";
    const struct {
        const char* what;
        std::vector<const char*> cardSteps;
        bool engineRegistered;
        std::string says;
    } cases[] = {
        {"no bank engine registered", {"plug", "enable"}, false,
         "start the engine server once: '" + (places::InstallDir() / "mixcore").string() + "'"},
        {"no card", {"unplug"}, true, "'" + card.string() + " plug'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* step : c.cardSteps) {
            ASSERT_EQ(testing_support::RunProgram(card, {step}).exitCode, 0) << step;
        }
        if (c.engineRegistered) {
            ASSERT_TRUE(SynthSession::SetUp());
        }
        const auto run = testing_support::RunProgram(Program(), {});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_THAT(run.err, StartsWith("bankdesk: "));
        EXPECT_THAT(run.err, HasSubstr(c.says));
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(BankdeskProgram, ASecondStartHandsItsFileToTheRunningOneAndEnds)
{
    std::unique_ptr<win_testing::PeerProcess> first;
    const HWND window = StartFirst(first);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(StoredProgramPath(), Program().string());
    ASSERT_TRUE(Eventually([] { return fs::exists(fs::symlink_status(*ShellFileChannelPath())); }));

    // Only an instance that runs writes its path: the second start leaves it.
    CRegistrySettings().SetString("", "Zarn SF Manager Path", "/kept");
    // A snapshot whose volume the running one sends to the synthesizer once
    // it has loaded it.
    const fs::path file = testing_support::CurrentPlaces().root() / "piano set.sbs";
    BankSnapshot snapshot = snapshot_fixtures::EmptySnapshot();
    snapshot.controllers.values[kVolume] = kLoadedVolume;
    std::string error;
    ASSERT_TRUE(WriteBankSnapshotFile(file, snapshot, &error)) << error;
    SynthForgetMidi();
    const auto second = testing_support::RunProgram(Program(), {file.string()});
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.err, "");
    EXPECT_EQ(StoredProgramPath(), "/kept");
    EXPECT_EQ(FindBankManagerWindow(), window) << "the running one stays the only one";
    EXPECT_TRUE(Eventually([] {
        for (const SynthMidiMessage& m : SynthReceivedMidi())
            if ((m.message & 0xF0) == 0xB0 && (m.message >> 8 & 0xFF) == 7 &&
                (m.message >> 16) == kLoadedVolume)
                return true;
        return false;
    })) << "the running bank manager did not load the file handed over";

    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(), 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(*ShellFileChannelPath())));
}

// A second start whose file the running one cannot load (bytes that are no
// snapshot, no file, an empty file) ends with status 1 and names the file,
// once the running one has told its word; the running one runs on.
TEST_F(BankdeskProgram, ASecondStartHandingOverAFileTheRunningOneRefusesEndsWithAFailure)
{
    std::unique_ptr<win_testing::PeerProcess> first;
    const HWND window = StartFirst(first);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Eventually([] { return fs::exists(fs::symlink_status(*ShellFileChannelPath())); }));
    const fs::path folder = testing_support::CurrentPlaces().root() / "sets";
    fs::create_directories(folder);
    std::ofstream(folder / "noise.sbs") << std::string(4096, 'Z');
    std::ofstream(folder / "empty.sbs");
    for (const char* name : {"noise.sbs", "missing.sbs", "empty.sbs"}) {
        const std::string path = (folder / name).string();
        const auto second = testing_support::RunProgram(Program(), {path});
        EXPECT_EQ(second.exitCode, 1) << name;
        EXPECT_THAT(second.err, StartsWith("bankdesk: ")) << name;
        EXPECT_THAT(second.err, HasSubstr("could not load " + path)) << name;
    }
    EXPECT_EQ(FindBankManagerWindow(), window) << "the running one stays";
    first->Signal(SIGTERM);
    EXPECT_EQ(first->Wait(), 0);
}

// Whether the synthesizer received the main volume a loaded snapshot sends.
bool LoadedVolumeSent()
{
    for (const SynthMidiMessage& m : SynthReceivedMidi())
        if ((m.message & 0xF0) == 0xB0 && (m.message >> 8 & 0xFF) == 7 && (m.message >> 16) == kLoadedVolume)
            return true;
    return false;
}

// The snapshot its command line names through a link is the file the link
// leads to, as editors read it; a FIFO is refused, left as it was, and the
// bank manager runs on.
TEST_F(BankdeskProgram, ReadsTheSnapshotALinkOnItsCommandLineLeadsToAndRefusesAFifo)
{
    const fs::path folder = testing_support::CurrentPlaces().root() / "sets";
    fs::create_directories(folder / "kept");
    BankSnapshot snapshot = snapshot_fixtures::EmptySnapshot();
    snapshot.controllers.values[kVolume] = kLoadedVolume;
    std::string error;
    ASSERT_TRUE(WriteBankSnapshotFile(folder / "kept" / "piano.sbs", snapshot, &error)) << error;
    fs::create_symlink("kept/piano.sbs", folder / "piano.sbs");
    ASSERT_EQ(::mkfifo((folder / "pipe.sbs").c_str(), 0600), 0);

    SynthForgetMidi();
    {
        win_testing::PeerProcess linked("bankdesk", {(folder / "piano.sbs").string()});
        ASSERT_TRUE(linked.started());
        EXPECT_TRUE(Eventually(LoadedVolumeSent)) << "the snapshot behind the link was not loaded";
        linked.Signal(SIGTERM);
        EXPECT_EQ(linked.Wait(), 0);
    }
    EXPECT_TRUE(fs::is_symlink(folder / "piano.sbs"));

    SynthForgetMidi();
    win_testing::PeerProcess piped("bankdesk", {(folder / "pipe.sbs").string()});
    ASSERT_TRUE(piped.started());
    ASSERT_TRUE(Eventually([] { return FindBankManagerWindow() != nullptr; }));
    piped.Signal(SIGTERM);
    EXPECT_EQ(piped.Wait(), 0);
    EXPECT_EQ(fs::symlink_status(folder / "pipe.sbs").type(), fs::file_type::fifo);
    EXPECT_FALSE(LoadedVolumeSent());
}

// Whether the process waits in the system call `call` now.
bool WaitsInSystemCall(pid_t pid, long call)
{
    std::ifstream syscall("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    return static_cast<bool>(syscall >> number) && number == call;
}

// A second start whose running instance hangs, counted but never taking a
// connection on its channel, waits to connect to it (for as long as the
// connect deadline, an hour here); SIGTERM or SIGINT ends that wait, and the
// start ends with its failure, as a user's Ctrl-C or kill asks.
TEST_F(BankdeskProgram, ASecondStartWaitingForAHungInstanceEndsOnSigtermOrSigint)
{
    CBankdeskInstance hung;
    std::unique_ptr<testing_support::StuckListener> channel;
    ASSERT_EQ(hung.CountThisStart([&] {
        channel = std::make_unique<testing_support::StuckListener>(*ShellFileChannelPath());
    }),
              1u);
    ASSERT_TRUE(channel && channel->ok());
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        win_testing::PeerProcess second("bankdesk", {}, {"ZARN_CONNECT_WAIT_MS=3600000"});
        ASSERT_TRUE(second.started());
        ASSERT_TRUE(Eventually([&] { return WaitsInSystemCall(second.pid(), SYS_connect); }));
        second.Signal(signal);
        EXPECT_EQ(second.Wait(), 1);
    }
}

// A first start whose hand-over channel another process holds (listening,
// never taking a connection) says what that means for it, that it runs
// without the channel, and runs on.
TEST_F(BankdeskProgram, AFirstStartWhoseChannelIsHeldSaysItRunsWithoutItAndRunsOn)
{
    const fs::path path = *ShellFileChannelPath();
    testing_support::StuckListener stuck(path);
    ASSERT_TRUE(stuck.ok());
    testing_support::ProgramOptions options;
    options.env["ZARN_CONNECT_WAIT_MS"] = "200";
    std::future<testing_support::ProgramRun> first =
        std::async(std::launch::async, [&] { return testing_support::RunProgram(Program(), {}, options); });
    HWND window = nullptr;
    const bool running = Eventually([&] { return (window = FindBankManagerWindow()) != nullptr; });
    if (running) PostMessage(window, WM_CLOSE, 0, 0);
    const testing_support::ProgramRun run = first.get();
    ASSERT_TRUE(running) << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "bankdesk: this bank manager runs without its hand-over channel, so a later start "
                       "cannot hand it a file: another process already listens at " +
                           path.string() + "\n");
}

TEST_F(BankdeskProgram, TheMixersLauncherStartsItFromItsStoredPath)
{
    std::unique_ptr<win_testing::PeerProcess> first;
    ASSERT_NE(StartFirst(first), nullptr);
    first->Signal(SIGTERM);
    ASSERT_EQ(first->Wait(), 0);
    ASSERT_EQ(FindBankManagerWindow(), nullptr);

    // What the mixer's Launch menu does with "Zarn SF Manager Path": its
    // BankManagerArgv is StoredProgramArgv, and its host starts the program
    // as CProgramLauncher does.
    const auto argv = StoredProgramArgv(StoredProgramPath());
    ASSERT_TRUE(argv);
    DWORD error = 0;
    ASSERT_TRUE(CProgramLauncher().StartProgram(*argv, SW_SHOWNORMAL, &error)) << error;
    HWND window = nullptr;
    ASSERT_TRUE(Eventually([&] { return (window = FindBankManagerWindow()) != nullptr; }));
    // Closed by its close box, it ends: its window and its channel go.
    PostMessage(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Eventually([] {
        return FindBankManagerWindow() == nullptr && !fs::exists(fs::symlink_status(*ShellFileChannelPath()));
    }));
}

// On a fresh home as `make run` leaves it (the card plugged in and enabled,
// the engine server registered), a client's first call starts the engine
// server; the bank manager started right after it finds the bank engine the
// server registered at its start and opens the synthesizer. The server is
// held still from its first answer on (stopped, as a busy machine may leave
// it for a while), so it does nothing more before the bank manager looks.
TEST(BankdeskAfterTheEngineServersStart, ItOpensTheSynthesizerAtOnce)
{
    for (const char* step : {"plug", "enable"})
        ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {step}).exitCode, 0)
            << step;
    mixcore_tests::RegisteredServer registered;
    std::string why;
    ASSERT_TRUE(registered.Register(&why)) << why;
    mixcore_tests::VarimixClient client;
    ASSERT_NE(client.Get(), nullptr);
    ASSERT_EQ(client.Get()->ZarnTesselVxDEnabled(), S_OK);
    const auto server = static_cast<pid_t>(GetNamedMutexOwnerProcessId(kZarnVarimixServerMutex));
    ASSERT_GT(server, 0);
    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    // Going on before the client lets the server go.
    struct Continued {
        pid_t pid;
        ~Continued() { ::kill(pid, SIGCONT); }
    } continued{server};
    ASSERT_TRUE(Eventually([&] {
        const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(server));
        return stat && stat->state == 'T';
    })) << "the engine server did not stop";

    std::future<testing_support::ProgramRun> bankManager =
        std::async(std::launch::async, [] { return testing_support::RunProgram(Program(), {}); });
    HWND window = nullptr;
    const auto ended = [&] {
        return bankManager.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    ASSERT_TRUE(Eventually([&] { return (window = FindBankManagerWindow()) != nullptr || ended(); }));
    if (window) PostMessage(window, WM_CLOSE, 0, 0);
    const testing_support::ProgramRun run = bankManager.get();
    EXPECT_NE(window, nullptr) << "the bank manager ended with status " << run.exitCode << ": " << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

} // namespace
