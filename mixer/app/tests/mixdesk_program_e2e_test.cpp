// The mixdesk program itself, started as the user starts it, against the
// real engine server on the simulated card: a second instance hands its
// snapshot (named relative to its own folder) to the first, which loads it,
// and one whose file the first refuses ends with a failure;
// a program whose engine server cannot start ends with its message; an
// engine server killed under a running mixer: the mixer says it lost the
// engine and fails, and the next start finds the levels set before the
// crash; a card gone under it ends it with the reason on standard error; and
// an engine server started for a client holds none of the
// client's streams and writes to its own log.

#include "server/mixcore/tests/server_process_support.h"

#include "mixer/app/shell_file_handover.h"
#include "varimix/izarnvarimix.h"

#include "controls/registry_settings.h"
#include "platform/com/com.h"
#include "platform/gdi/gdi.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/testing/peer_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <optional>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using mixcore_tests::Eventually;
using mixcore_tests::ServerPids;
using mixcore_tests::ServerRuns;
using mixcore_tests::SetCard;

constexpr const char* kFrameClass = "ZarnMixerMainFrame";

// How a run of a program with its standard output and error on one pipe
// ended, and whether the pipe was still held open after it ended (by a
// process it started).
struct PipedRun {
    int exitCode = -1;
    std::string output;
    bool pipeHeldOpen = false;
};

PipedRun RunWithPipedOutput(const fs::path& program, const std::vector<std::string>& args)
{
    PipedRun run;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], 2);
    std::vector<std::string> argv{program.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    for (std::string& arg : argv)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (spawned == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    // Whatever the program wrote waits in the pipe; behind it, the end of the
    // pipe only when nobody holds its writing side any more.
    ::fcntl(pipe[0], F_SETFL, O_NONBLOCK);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(pipe[0], buffer, sizeof buffer);
        if (n > 0) {
            run.output.append(buffer, static_cast<std::size_t>(n));
            continue;
        }
        run.pipeHeldOpen = n < 0 && errno == EAGAIN;
        break;
    }
    ::close(pipe[0]);
    return run;
}

// The levels of the Wave and MIDI strips in the engine's backup snapshot: the
// first field of the first and second strip blocks; nullopt while it is
// shorter.
std::optional<std::pair<WORD, WORD>> BackupLevels()
{
    constexpr std::size_t kWaveLevelAt = 25, kMidiLevelAt = 43;
    const std::string bytes = testing_support::ReadFileText(places::SystemDir() / "VirUrevMixerConfig.mxs");
    if (bytes.size() < kMidiLevelAt + 2) return std::nullopt;
    auto u16 = [&](std::size_t at) {
        return static_cast<WORD>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    return std::make_pair(u16(kWaveLevelAt), u16(kMidiLevelAt));
}

class MixdeskProgram : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ProcessOptions options;
        options.wait = true;
        const ProcessResult registration = StartProcess({"mixcore", "-RegServer"}, options);
        ASSERT_TRUE(registration.started && registration.exitCode == 0) << registration.error;
        CoInitialize(nullptr);
        run.env["DISPLAY"] = std::nullopt;
    }
    void TearDown() override
    {
        engine = nullptr;
        SetCard(true, false); // the server ends with the card
        Eventually([] { return ServerPids().empty(); });
        for (int pid : ServerPids()) // a failed test leaves no server behind
            ::kill(pid, SIGKILL);
        CoUninitialize();
    }
    fs::path Program() const { return places::InstallDir() / "mixdesk"; }

    testing_support::ProgramOptions run;
    ComPtr<IZarnVarimix> engine;
};

TEST_F(MixdeskProgram, ASecondInstanceHandsItsRelativeSnapshotToTheFirst)
{
    SetCard(true, true);
    win_testing::PeerProcess first("mixdesk", {});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(Eventually([] { return FindWindow(kFrameClass, "Zarn Mixer") != nullptr; }));
    const HWND window = FindWindow(kFrameClass, nullptr);

    // A snapshot of the engine's mixer, written by the engine itself.
    const fs::path folder = testing_support::CurrentPlaces().root() / "my sets";
    fs::create_directories(folder);
    ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                               engine.ReceiveVoid()),
              S_OK);
    ASSERT_EQ(engine->ZarnSaveMixerSnapShot((folder / "evening.mxs").string().c_str()), S_OK);

    run.workingDir = folder;
    const testing_support::ProgramRun second = testing_support::RunProgram(Program(), {"evening.mxs"}, run);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_TRUE(Eventually([] { return FindWindow(kFrameClass, "Zarn Mixer - evening.mxs") != nullptr; }));
    // Taken once by the first instance.
    const CRegistrySettings mixerKey;
    char left[CRegistrySettings::kStringCapacity] = {};
    mixerKey.GetString(kShellFileKey, kShellFileValue, left);
    EXPECT_STREQ(left, "");

    ASSERT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(first.Wait(), 0);
}

// A second start whose file the running mixer refuses (an empty file, or
// bytes that are no snapshot) ends with a failure that names the file; the
// running mixer tells it in a box and goes on with the mixer it had.
TEST_F(MixdeskProgram, ASecondStartHandingOverAFileTheMixerRefusesEndsWithAFailure)
{
    SetCard(true, true);
    const fs::path boxes = testing_support::CurrentPlaces().root() / "boxes";
    fs::create_directories(boxes);
    win_testing::PeerProcess first("mixdesk", {}, {"ZARN_SCREENSHOTS=" + boxes.string()});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(Eventually([] { return FindWindow(kFrameClass, "Zarn Mixer") != nullptr; }));
    const HWND window = FindWindow(kFrameClass, nullptr);

    const fs::path folder = testing_support::CurrentPlaces().root() / "sets";
    fs::create_directories(folder);
    testing_support::WriteFileText(folder / "empty.mxs", "");
    testing_support::WriteFileText(folder / "noise.mxs", std::string(4096, '\x5A'));
    for (const char* name : {"empty.mxs", "noise.mxs"}) {
        const std::string path = (folder / name).string();
        const testing_support::ProgramRun second = testing_support::RunProgram(Program(), {path}, run);
        EXPECT_EQ(second.exitCode, 1) << name;
        EXPECT_NE(second.err.find(path), std::string::npos) << second.err;
    }
    // The running mixer told it (the headless box is pictured) and keeps its title.
    EXPECT_TRUE(Eventually([&] { return fs::exists(boxes / "Zarn_Mixer_message.png"); }));
    EXPECT_NE(FindWindow(kFrameClass, "Zarn Mixer"), nullptr);

    ASSERT_TRUE(PostMessage(window, WM_CLOSE, 0, 0));
    EXPECT_EQ(first.Wait(), 0);
}

// The snapshot its command line names through a link is the file the link
// leads to, as editors read it, and the link stays; a FIFO is refused and
// left as it was, and the mixer runs on with the engine's mixer as it was.
TEST_F(MixdeskProgram, LoadsTheSnapshotALinkOnItsCommandLineLeadsToAndRefusesAFifo)
{
    SetCard(true, true);
    const fs::path folder = testing_support::CurrentPlaces().root() / "sets";
    fs::create_directories(folder / "kept");
    ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                               engine.ReceiveVoid()),
              S_OK);
    ASSERT_EQ(engine->ZarnSetStripLevel(2, 0, 11111), S_OK);
    ASSERT_EQ(engine->ZarnSaveMixerSnapShot((folder / "kept" / "evening.mxs").c_str()), S_OK);
    fs::create_symlink("kept/evening.mxs", folder / "evening.mxs");
    ASSERT_EQ(::mkfifo((folder / "pipe.mxs").c_str(), 0600), 0);
    ASSERT_EQ(engine->ZarnSetStripLevel(2, 0, 22222), S_OK);

    auto waveLevel = [&] {
        WORD level = 0;
        EXPECT_EQ(engine->ZarnGetStripLevel(2, 0, &level), S_OK);
        return level;
    };
    {
        win_testing::PeerProcess linked("mixdesk", {(folder / "evening.mxs").string()});
        ASSERT_TRUE(linked.started());
        // The file went to the engine before the window was made.
        ASSERT_TRUE(Eventually([] { return FindWindow(kFrameClass, nullptr) != nullptr; }));
        EXPECT_EQ(waveLevel(), 11111);
        ASSERT_TRUE(PostMessage(FindWindow(kFrameClass, nullptr), WM_CLOSE, 0, 0));
        EXPECT_EQ(linked.Wait(), 0);
    }
    EXPECT_TRUE(fs::is_symlink(folder / "evening.mxs"));

    ASSERT_EQ(engine->ZarnSetStripLevel(2, 0, 22222), S_OK);
    win_testing::PeerProcess piped("mixdesk", {(folder / "pipe.mxs").string()});
    ASSERT_TRUE(piped.started());
    ASSERT_TRUE(Eventually([] { return FindWindow(kFrameClass, "Zarn Mixer") != nullptr; }));
    EXPECT_EQ(waveLevel(), 22222);
    ASSERT_TRUE(PostMessage(FindWindow(kFrameClass, nullptr), WM_CLOSE, 0, 0));
    EXPECT_EQ(piped.Wait(), 0);
    EXPECT_EQ(fs::symlink_status(folder / "pipe.mxs").type(), fs::file_type::fifo);
}

TEST_F(MixdeskProgram, EndsWithItsMessageWhenTheEngineServerCannotStart)
{
    SetCard(false, false); // the server ends at once without a card
    const testing_support::ProgramRun run1 = testing_support::RunProgram(Program(), {}, run);
    EXPECT_EQ(run1.exitCode, 1) << run1.err;
    EXPECT_EQ(FindWindow(kFrameClass, nullptr), nullptr);
}

TEST_F(MixdeskProgram, AnEngineKilledUnderTheMixerIsToldAsLostAndItsLevelsOutliveIt)
{
    SetCard(true, true);
    ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                               engine.ReceiveVoid()),
              S_OK);
    ASSERT_EQ(engine->ZarnSetStripLevel(2, 0, 12345), S_OK);
    ASSERT_EQ(engine->ZarnSetStripLevel(3, 0, 23456), S_OK);
    engine = nullptr;
    // The engine keeps its backup up to date while it runs: shortly after the
    // changes it holds them, with no shutdown needed.
    ASSERT_TRUE(Eventually([] { return BackupLevels() == std::make_pair(WORD{12345}, WORD{23456}); }));

    const fs::path shots = testing_support::CurrentPlaces().root() / "shots";
    fs::create_directories(shots);
    run.env["ZARN_SCREENSHOTS"] = shots.string();
    std::future<testing_support::ProgramRun> mixer =
        std::async(std::launch::async, [&] { return testing_support::RunProgram(Program(), {}, run); });
    // Running: its window shown and painted.
    ASSERT_TRUE(Eventually([&] { return fs::exists(shots / "Zarn_Mixer.png"); }));
    const std::vector<int> servers = ServerPids();
    ASSERT_EQ(servers.size(), 1u);
    ASSERT_EQ(::kill(servers[0], SIGKILL), 0);

    // The mixer says it lost the engine (not that it could not start it),
    // pictures the message headless, and fails.
    const testing_support::ProgramRun ended = mixer.get();
    EXPECT_EQ(ended.exitCode, 1);
    EXPECT_NE(ended.err.find("lost"), std::string::npos) << ended.err;
    EXPECT_EQ(ended.err.find("could not be started"), std::string::npos) << ended.err;
    const HBITMAP message = ReadBitmapPng((shots / "Zarn_Mixer_message.png").string());
    EXPECT_NE(message, nullptr);
    if (message) DeleteObject(message);

    // Started again, the mixer starts a new engine, which has the levels.
    win_testing::PeerProcess again("mixdesk", {});
    ASSERT_TRUE(again.started());
    ASSERT_TRUE(Eventually([] { return FindWindow(kFrameClass, "Zarn Mixer") != nullptr; }));
    ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                               engine.ReceiveVoid()),
              S_OK);
    WORD wave = 0, midi = 0;
    EXPECT_EQ(engine->ZarnGetStripLevel(2, 0, &wave), S_OK);
    EXPECT_EQ(engine->ZarnGetStripLevel(3, 0, &midi), S_OK);
    EXPECT_EQ(wave, 12345);
    EXPECT_EQ(midi, 23456);
    ASSERT_TRUE(PostMessage(FindWindow(kFrameClass, nullptr), WM_CLOSE, 0, 0));
    EXPECT_EQ(again.Wait(), 0);
}

// The card going away under a running mixer (unplugged, or its driver
// disabling it) ends the mixer with a failure, whose reason goes to standard
// error as well as to its box.
TEST_F(MixdeskProgram, ACardGoneUnderTheMixerEndsItWithItsReasonOnStandardError)
{
    const struct {
        bool present;
        const char* says;
    } causes[] = {{false, "mixdesk: The sound card has been unplugged. The mixer will now close.\n"},
                  {true, "mixdesk: The sound card has been disabled. The mixer will now close.\n"}};
    const fs::path shots = testing_support::CurrentPlaces().root() / "shots";
    run.env["ZARN_SCREENSHOTS"] = shots.string();
    for (const auto& cause : causes) {
        SCOPED_TRACE(cause.says);
        fs::remove_all(shots);
        fs::create_directories(shots);
        SetCard(true, true);
        std::future<testing_support::ProgramRun> mixer =
            std::async(std::launch::async, [&] { return testing_support::RunProgram(Program(), {}, run); });
        // Running: its window shown (an engine client by then) and painted.
        const bool running = Eventually([&] { return fs::exists(shots / "Zarn_Mixer.png"); });
        SetCard(cause.present, false);
        const testing_support::ProgramRun ended = mixer.get();
        ASSERT_TRUE(running);
        EXPECT_EQ(ended.exitCode, 1);
        EXPECT_EQ(ended.err, cause.says);
        ASSERT_TRUE(Eventually([] { return ServerPids().empty(); }));
    }
}

// An engine server that ends through its own shutdown (SIGTERM) under the
// mixer: the mixer asks whether to close too and, answered yes (headless,
// the box's default), ends by its own quit (-1), its windows still standing
// as the loop ends, not by a crash at the process's end.
TEST_F(MixdeskProgram, AnEngineServerEndedUnderTheMixerEndsItByItsQuit)
{
    SetCard(true, true);
    const fs::path shots = testing_support::CurrentPlaces().root() / "shots";
    fs::create_directories(shots);
    run.env["ZARN_SCREENSHOTS"] = shots.string();
    std::future<testing_support::ProgramRun> mixer =
        std::async(std::launch::async, [&] { return testing_support::RunProgram(Program(), {}, run); });
    const bool running =
        Eventually([&] { return fs::exists(shots / "Zarn_Mixer.png") && ServerPids().size() == 1; });
    if (running) ::kill(ServerPids().front(), SIGTERM);
    const testing_support::ProgramRun ended = mixer.get();
    ASSERT_TRUE(running);
    EXPECT_EQ(ended.exitCode, 255) << ended.err;
}

TEST_F(MixdeskProgram, AnEngineServerStartedForAClientHoldsNoneOfItsStreamsAndWritesToItsLog)
{
    SetCard(true, true);
    // As `mixdesk_peer_client level 2 0 100 | cat`: the pipe ends with the client.
    const PipedRun client =
        RunWithPipedOutput(places::InstallDir() / "mixdesk_peer_client", {"level", "2", "0", "100"});
    EXPECT_EQ(client.exitCode, 0) << client.output;
    EXPECT_EQ(client.output, "ok\n");
    EXPECT_FALSE(client.pipeHeldOpen);
    EXPECT_TRUE(ServerRuns());

    // What the server says goes to its log, from its start to its end.
    const fs::path log = *places::Runtime() / "com" / "mixcore.log";
    EXPECT_TRUE(Eventually([&] {
        return testing_support::ReadFileText(log).find("mixcore: the engine server runs (pid ") !=
               std::string::npos;
    })) << testing_support::ReadFileText(log);
    SetCard(true, false);
    EXPECT_TRUE(Eventually([&] {
        return testing_support::ReadFileText(log).find("mixcore: the engine server has ended") !=
               std::string::npos;
    })) << testing_support::ReadFileText(log);
}

} // namespace
