// The engine server as a process: its switches, one instance per user, the
// start with the card absent, present and disabled, and its activation by
// clients through COM up to the card being disabled.

#include "server/mixcore/server_place.h"
#include "server/mixcore/server_program.h"

#include "server/mixcore/server_settings.h"
#include "server/mixcore/server_window.h"
#include "server/mixcore/tests/server_process_support.h"
#include "varimix/izarnvarimix.h"

#include "engine/lifecycle/lifecycle.h"
#include "varimix/varimix_events.h"

#include "platform/card/bankengine/synth_midi.h"
#include "platform/card/card_store.h"
#include "platform/com/com.h"
#include "platform/com/rpc/class_socket.h"
#include "platform/media/midi_driver.h"
#include "platform/os/errors.h"
#include "platform/os/files.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/registry/registry.h"
#include "platform/testing/exit_hold.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/testing/peer_process.h"
#include "platform/win/win.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace mixcore_tests;
using mixcore::FindSwitch;
using mixcore::Switch;

const std::string kClassServerKey = "CLSID\\" + GuidToString(CLSID_ZarnVarimix) + "\\LocalServer32";

// Runs a program of the install folder to its end (killed when it has not
// ended within testing_support::kPatience); its exit code.
int RunToItsEnd(const std::string& program, const std::vector<std::string>& args)
{
    const testing_support::ProgramRun run = testing_support::RunProgram(places::InstallDir() / program, args);
    EXPECT_NE(run.exitCode, testing_support::ProgramRun::kDidNotEnd) << program << " did not end";
    return run.exitCode;
}

// Runs a start of mixcore that ends at once (RunMixcoreCapturing); its exit code.
int RunMixcore(const std::vector<std::string>& args)
{
    return RunMixcoreCapturing(args).exitCode;
}

bool ClassRegistered()
{
    return RegGetString(HKEY_CLASSES_ROOT, kClassServerKey.c_str(), nullptr).has_value();
}

TEST(MixcoreSwitches, FoundAfterDashOrSlashInAnyCaseWhenTheyEndTheLine)
{
    struct Case {
        const char* line;
        Switch expected;
    } cases[] = {
        {"-RegServer", Switch::RegServer},
        {"/regserver", Switch::RegServer},
        {"-UNREGSERVER", Switch::UnregServer},
        {"x -y /RegServer", Switch::RegServer},
        {"-RegServer now", Switch::None},
        {"-Embedding", Switch::None},
        {"", Switch::None},
        {"RegServer", Switch::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindSwitch(c.line), c.expected) << c.line;
}

TEST(MixcoreProcess, RegistrationSwitchesWorkWhileAServerRunsAndASecondInstanceEndsAtOnce)
{
    // Another instance holds the mutex.
    HANDLE other = CreateMutex(nullptr, TRUE, "Qor Zarn Varimix");
    ASSERT_NE(other, nullptr);
    SetCard(true, true);
    EXPECT_EQ(RunMixcore({}), 0);
    EXPECT_FALSE(ClassRegistered()) << "a second instance touches nothing";
    EXPECT_EQ(RunMixcore({"/regserver"}), 0);
    const std::optional<std::string> program((places::InstallDir() / "mixcore").string());
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, kClassServerKey.c_str(), nullptr), program);
    const char* typeLibrary = "TypeLib\\{8319D6CB-A90E-11D1-B853-0000E83B1DFD}\\1.0\\409\\win32";
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, typeLibrary, nullptr), program) << "the type library's file";
    // The suite's programs of the install folder, for the launchers that
    // start them before either has run once.
    const std::pair<const char*, const char*> paths[] = {{mixcore::kMixerPathValue, "mixdesk"},
                                                         {mixcore::kBankManagerPathValue, "bankdesk"}};
    for (const auto& [value, file] : paths)
        EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, mixcore::kMixerKey, value),
                  (places::InstallDir() / file).string())
            << value;
    // The card's synthesizer, a MIDI output of every program.
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, "midi"), kSynthMidiDriver);
    EXPECT_EQ(RunMixcore({"-UnregServer"}), 0);
    EXPECT_FALSE(ClassRegistered());
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, typeLibrary, nullptr), std::nullopt);
    ReleaseMutex(other);
    CloseHandle(other);
}

LRESULT ClientWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// A client of the server in this test process: COM on the test thread, the
// server registered, and a window that can register as an ordinary client.
class MixcoreClient : public ::testing::Test {
  protected:
    void SetUp() override
    {
        ASSERT_EQ(RunMixcore({"-RegServer"}), 0);
        CoInitialize(nullptr);
        WNDCLASS wc;
        wc.lpfnWndProc = ClientWindowProc;
        wc.lpszClassName = "MixcoreTestClient";
        RegisterClass(&wc);
        window_ = CreateWindowEx(0, "MixcoreTestClient", "client", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        DestroyWindow(window_);
        CoUninitialize();
        for (int pid : ServerPids()) // a failed test leaves no server behind
            ::kill(pid, SIGKILL);
    }
    static HRESULT Create(ComPtr<IZarnVarimix>& varimix)
    {
        return CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                varimix.ReceiveVoid());
    }
    // The next engine event posted to the window within ten seconds; 0xFFFF for none.
    WORD NextEvent()
    {
        MSG msg{};
        if (!Eventually(
                [&] { return PeekMessage(&msg, window_, WM_VARIMIX_NOTIFY, WM_VARIMIX_NOTIFY, PM_REMOVE); }))
            return 0xFFFF;
        return LOWORD(static_cast<DWORD>(msg.wParam));
    }
    HWND window_ = nullptr;
};

// Two clients, this process and a client program, create the class at the
// same time: COM starts the server once (-Embedding) and both reach its one
// object, whose engine has the server's window as client 0. Disabling the
// card then ends the server in order: the class object revoked before the
// window goes (whose end tells the other clients the primary client is gone
// and stores the splash setting), and at its end no socket and no mutex left.
TEST_F(MixcoreClient, ClientsStartTheServerOnceShareItsObjectAndTheCardDisabledEndsIt)
{
    SetCard(true, true);
    win_testing::PeerProcess other("varimix_test_client", {"register", "0x123456"});
    ASSERT_TRUE(other.started());
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(Create(varimix), S_OK);
    WORD mine = 0xFFFF;
    ASSERT_EQ(varimix->ZarnRegisterVarimixClient(HwndValue(window_), 0, &mine), S_OK);
    const std::string theirs = other.ReadLine();
    EXPECT_TRUE((mine == 1 && theirs == "id 2 00000000") || (mine == 2 && theirs == "id 1 00000000"))
        << "one client table: " << mine << " and " << theirs;
    EXPECT_EQ(varimix->ZarnTesselVxDEnabled(), S_OK);
    EXPECT_EQ(varimix->ZarnVarimixInitialisedOk(), S_OK);
    const std::vector<int> servers = ServerPids();
    ASSERT_EQ(servers.size(), 1u);

    // Both events reach this client, in either order: the card watcher's
    // thread and the server's main thread post them.
    SetCard(true, false);
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    bool disabled = false, primaryGone = false;
    while (!(disabled && primaryGone)) {
        const WORD event = NextEvent();
        ASSERT_NE(event, 0xFFFF) << "disabled " << disabled << ", primary client gone " << primaryGone;
        disabled |= event == VarimixCardDisabled;
        if (event == VarimixPrimaryClientGone) {
            primaryGone = true;
            EXPECT_FALSE(std::filesystem::exists(socket)) << "revoked before the window went";
        }
    }
    EXPECT_TRUE(Eventually([&] { return ServerPids().empty(); })) << "the server still runs";
    EXPECT_FALSE(ServerRuns()) << "the mutex is left behind";
    EXPECT_EQ(mixcore::ReadSplashSetting(), std::optional<DWORD>(1));
    EXPECT_EQ(varimix->ZarnVarimixInitialisedOk(), RPC_E_DISCONNECTED);
    other.CloseInput();
    EXPECT_EQ(other.Wait(), 0);
}

// Every start of the server installs the card synthesizer's MIDI driver,
// as its registration does: in a home registered without it, the server a
// client's activation starts has installed it by its first answer.
TEST_F(MixcoreClient, EveryStartInstallsTheSynthesizersMidiDriver)
{
    SetCard(true, true);
    ASSERT_EQ(RegDeleteKey(HKEY_LOCAL_MACHINE, kMidiDriversKey), ERROR_SUCCESS);
    ASSERT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, "midi"), std::nullopt);
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(Create(varimix), S_OK);
    ASSERT_EQ(varimix->ZarnTesselVxDEnabled(), S_OK);
    EXPECT_EQ(RegGetString(HKEY_LOCAL_MACHINE, kMidiDriversKey, "midi"),
              std::optional<std::string>(kSynthMidiDriver));
}

// Whether an engine server other than `ending` holds a descriptor of that
// process's end (a pidfd): it waits for that end.
bool AnotherServerAwaits(pid_t ending)
{
    const std::string line = "\nPid:\t" + std::to_string(ending) + "\n";
    for (int pid : ServerPids()) {
        if (pid == ending) continue;
        const std::filesystem::path process = "/proc/" + std::to_string(pid);
        std::error_code error;
        for (const auto& fd : std::filesystem::directory_iterator(process / "fd", error)) {
            if (std::filesystem::read_symlink(fd.path(), error).string() != "anon_inode:[pidfd]") continue;
            if (testing_support::ReadFileText(process / "fdinfo" / fd.path().filename()).find(line) !=
                std::string::npos)
                return true;
        }
    }
    return false;
}

// The moment in a killed server's end after its class socket has closed and
// before its other files (its single-instance lock's among them) have: the
// kernel closes them one after another once the process stopped running. A
// tracer, a thread of this test, holds the server in that end (at its exit,
// where a tracer may), and the test removes the socket's name as its closing
// does: the next activation then meets the lock of a server that is ending,
// every time. The server is let go once the next server waits for its end,
// or when the test lets it go. The server is this process's child, started
// by its activation, which a tracer may follow wherever ptrace is allowed.
//
// A next server that does not wait answers at once: its words reach the
// servers' log (`log`, where a next server says nothing before it has
// waited) while the killed one is still held. The server is let go then too,
// and, once it has ended, a server started by hand stands in for the one the
// activation waits for, which would not come before the activation's start
// deadline: the activation returns at once, and the test fails at once.
class HeldAtExit {
  public:
    HeldAtExit(pid_t server, std::filesystem::path log)
        : server_(server), log_(std::move(log)), logSize_(testing_support::ReadFileText(log_).size()),
          tracer_([this] { Trace(); })
    {
    }
    ~HeldAtExit() { LetGo(); }
    HeldAtExit(const HeldAtExit&) = delete;
    HeldAtExit& operator=(const HeldAtExit&) = delete;

    // Whether the tracer follows the server; false with the reason when
    // ptrace is refused.
    bool Follows(std::string* why)
    {
        const int error = attached_.get();
        if (error) *why = std::strerror(error);
        return error == 0;
    }
    // Waits until the server, killed meanwhile, is held at its exit.
    bool AtExit() { return atExit_.get(); }
    // Lets the server go, at once when no next server waits for its end yet;
    // whether one did.
    bool LetGo()
    {
        done_ = true;
        if (tracer_.joinable()) tracer_.join();
        return awaited_;
    }
    // What a next server said without waiting for the server's end; empty
    // when none did. Read after LetGo.
    const std::string& SaidWithoutWaiting() const { return said_; }

  private:
    void Trace()
    {
        testing_support::ExitHold hold(server_, testing_support::ExitHold::Stage::Exiting);
        attachedPromise_.set_value(hold.Refusal());
        if (hold.Refusal()) {
            atExitPromise_.set_value(false);
            return;
        }
        atExitPromise_.set_value(hold.AwaitStage([&] { return done_.load(); }) && !done_);
        Eventually([&] { return done_ || (awaited_ = AnotherServerAwaits(server_)) || NextServerSpoke(); });
        hold.LetGo();
        // Reaped here unless the activation's own wait for it reaps it first.
        ::waitpid(server_, nullptr, __WALL);
        if (!said_.empty()) standIn_ = std::make_unique<BackgroundMixcore>();
    }
    bool NextServerSpoke()
    {
        const std::string log = testing_support::ReadFileText(log_);
        if (log.size() > logSize_) said_ = log.substr(logSize_);
        return !said_.empty();
    }

    const pid_t server_;
    const std::filesystem::path log_;
    const std::size_t logSize_; // the log as the server left it
    std::string said_;
    std::unique_ptr<BackgroundMixcore> standIn_;
    std::promise<int> attachedPromise_;
    std::promise<bool> atExitPromise_;
    std::future<int> attached_ = attachedPromise_.get_future();
    std::future<bool> atExit_ = atExitPromise_.get_future();
    std::atomic<bool> done_{false};
    bool awaited_ = false;
    std::thread tracer_; // last: it runs on the members above
};

// A server killed with SIGKILL leaves its single-instance lock and its class
// socket to the kernel, which drops them only as the dead process's files
// close, the socket first. The next client's activation right after the
// kill, held (HeldAtExit) where the socket is closed and the lock still
// held, starts the next server: every time, that server waits for the dead
// one's end, takes its place, and the activation and its call succeed.
TEST_F(MixcoreClient, EachActivationRightAfterTheServerIsKilledStartsTheNextServer)
{
    SetCard(true, true);
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    const auto log = *rpc_detail::ServerLogPath(places::InstallDir() / "mixcore");
    std::unique_ptr<HeldAtExit> killed;
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ComPtr<IZarnVarimix> varimix;
        const HRESULT created = Create(varimix);
        if (killed) {
            const bool waited = killed->LetGo();
            ASSERT_TRUE(waited) << "the next server did not wait for the killed one's end; it said:\n"
                                << killed->SaidWithoutWaiting();
            killed.reset();
        }
        ASSERT_EQ(created, S_OK) << "the servers said:\n" << testing_support::ReadFileText(log);
        ASSERT_EQ(varimix->ZarnSetStereoMixLevel(0, static_cast<WORD>(1000 + round)), S_OK);
        const DWORD server = GetNamedMutexOwnerProcessId("Qor Zarn Varimix");
        ASSERT_NE(server, 0u);
        killed = std::make_unique<HeldAtExit>(static_cast<pid_t>(server), log);
        std::string why;
        if (!killed->Follows(&why))
            GTEST_SKIP() << "a killed server cannot be held at its exit: ptrace: " << why;
        ASSERT_EQ(::kill(static_cast<pid_t>(server), SIGKILL), 0);
        ASSERT_TRUE(killed->AtExit());
        std::filesystem::remove(socket);
    }
}

// A cleaner of old temporary folders removes the runtime folder under a
// running server: no client reaches that server any more, and the next
// client's activation starts another in the new runtime folder. The lost
// server ends at once through its normal shutdown and says what is gone;
// the next one starts from the mixer it left, and from then on the home's
// mixer is the next one's alone: the lost server's end writes nothing over
// it, so after a crash of the next server the one after has its mixer.
TEST_F(MixcoreClient, AServerWhoseRuntimeFolderIsRemovedEndsAndHandsTheHomesMixerToTheNext)
{
    SetCard(true, true);
    BackgroundMixcore lost;
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(socket); }));
    {
        ComPtr<IZarnVarimix> varimix;
        ASSERT_EQ(Create(varimix), S_OK);
        ASSERT_EQ(varimix->ZarnSetStereoMixLevel(0, 321), S_OK);
    }
    const std::filesystem::path runtime = *places::Runtime();
    // A file the server makes in it meanwhile (the card's lock) is taken by the next pass.
    std::error_code error;
    ASSERT_TRUE(Eventually([&] {
        return std::filesystem::remove_all(runtime, error), !std::filesystem::exists(runtime);
    })) << "the runtime folder "
        << runtime << " stays: " << error.message();
    std::filesystem::create_directory(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    // The card's state went with the folder: plugged in and enabled again.
    for (const char* step : {"plug", "enable"})
        ASSERT_EQ(RunToItsEnd("zarn-card", {step}), 0) << step;

    ComPtr<IZarnVarimix> next;
    ASSERT_EQ(Create(next), S_OK);
    // The next server took the home once the lost one's shutdown was over.
    const std::string said = lost.Out();
    EXPECT_NE(
        said.find(" is gone (removed or renamed while the server ran): no client can reach the server any "
                  "more; the server ends, and the next client starts another\n"),
        std::string::npos)
        << said;
    const bool ended = said.find("mixcore: the engine server has ended\n") != std::string::npos;
    EXPECT_TRUE(ended) << said;
    // The card's folder went with the runtime folder: nothing more to say of it.
    EXPECT_EQ(lost.Err().find("card"), std::string::npos) << lost.Err();
    WORD level = 0;
    EXPECT_EQ(next->ZarnGetStereoMixLevel(0, &level), S_OK);
    EXPECT_EQ(level, 321) << "the mixer the lost server left";
    ASSERT_EQ(next->ZarnSetStereoMixLevel(0, 555), S_OK);
    ASSERT_EQ(next->ZarnSaveMixerSnapShotSystemBackup(), S_OK);
    // Its end, had it not come: a person's SIGTERM to a server they cannot reach.
    if (!ended) ::kill(lost.pid(), SIGTERM);
    EXPECT_EQ(lost.Wait(), 0);

    const DWORD nextServer = GetNamedMutexOwnerProcessId("Qor Zarn Varimix");
    ASSERT_NE(nextServer, 0u);
    ASSERT_EQ(::kill(static_cast<pid_t>(nextServer), SIGKILL), 0);
    next = nullptr;
    ComPtr<IZarnVarimix> after;
    ASSERT_EQ(Create(after), S_OK);
    EXPECT_EQ(after->ZarnGetStereoMixLevel(0, &level), S_OK);
    EXPECT_EQ(level, 555) << "the next server's mixer, not the lost one's";
}

// One engine server keeps a home's mixer. A second one, started for the
// same home from another runtime folder (ZARN_RUNTIME set otherwise, a card
// of its own there) while the first runs, waits for the home and runs no
// engine meanwhile: it says nothing on standard output, leaves the backup as
// the first one wrote it, and ends with code 7, naming the first server's
// process. The first goes on serving its mixer.
TEST_F(MixcoreClient, ASecondServerForTheSameHomeRunsNoEngineWhileTheFirstKeepsIt)
{
    SetCard(true, true);
    BackgroundMixcore first;
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(socket); }));
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(Create(varimix), S_OK);
    ASSERT_EQ(varimix->ZarnSetStereoMixLevel(0, 432), S_OK);
    ASSERT_EQ(varimix->ZarnSaveMixerSnapShotSystemBackup(), S_OK);
    std::string backup;
    ASSERT_TRUE(GetSystemBackupPath(&backup));
    const std::string firstsBackup = testing_support::ReadFileText(backup);

    const std::filesystem::path otherRuntime = testing_support::CurrentPlaces().root() / "other-run";
    ASSERT_TRUE(std::filesystem::create_directory(otherRuntime));
    std::filesystem::permissions(otherRuntime, std::filesystem::perms::owner_all);
    testing_support::ProgramOptions there;
    there.env = {{"ZARN_RUNTIME", otherRuntime.string()}};
    for (const char* step : {"plug", "enable"})
        ASSERT_EQ(testing_support::RunProgram(places::InstallDir() / "zarn-card", {step}, there).exitCode, 0)
            << step;

    const Finished second =
        RunMixcoreCapturing({}, {{"ZARN_RUNTIME", otherRuntime.string()}, {"ZARN_LOCK_WAIT_MS", "1000"}});
    EXPECT_EQ(second.out, "") << "the second server ran an engine on the home the first keeps";
    EXPECT_EQ(second.exitCode, mixcore::kExitNoInstanceLock);
    EXPECT_NE(second.err.find("by mixcore (pid " + std::to_string(first.pid()) + ", running)"), std::string::npos) << second.err;
    EXPECT_TRUE(testing_support::ReadFileText(backup) == firstsBackup)
        << "the second server wrote the backup";
    WORD level = 0;
    EXPECT_EQ(varimix->ZarnGetStereoMixLevel(0, &level), S_OK);
    EXPECT_EQ(level, 432);
    ::kill(first.pid(), SIGTERM);
    EXPECT_EQ(first.Wait(), 0);
}

// An X display whose server takes connections and never answers them, as a
// stuck X server does, until Close: then the connections waiting on it fail.
class SilentXServer {
  public:
    SilentXServer()
    {
        for (int n = 700; n < 800 && fd_ < 0; ++n) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            // Xlib tries the abstract name of the display's socket first.
            const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
            std::memcpy(address.sun_path + 1, name.data(), name.size());
            const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
            if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(fd, 8) == 0) {
                fd_ = fd;
                display_ = ":" + std::to_string(n);
            } else if (fd >= 0) {
                ::close(fd);
            }
        }
    }
    ~SilentXServer() { Close(); }
    SilentXServer(const SilentXServer&) = delete;
    SilentXServer& operator=(const SilentXServer&) = delete;

    const std::string& display() const { return display_; }
    void Close()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

  private:
    int fd_ = -1;
    std::string display_;
};

// The server opens its display only once it listens (the tray icon and the
// splash need it, the clients do not): with an X server that does not
// answer, the class socket still appears and the client that started the
// server is served; once that X server has gone, the server goes on without
// a display.
TEST_F(MixcoreClient, TheServerListensBeforeItOpensItsDisplay)
{
    SetCard(true, true);
    SilentXServer silent;
    ASSERT_FALSE(silent.display().empty()) << "no free display number for the silent X server";
    const char* display = std::getenv("DISPLAY");
    const std::optional<std::string> saved = display ? std::optional<std::string>(display) : std::nullopt;
    ::setenv("DISPLAY", silent.display().c_str(), 1);
    // The client's activation starts the server with this environment.
    auto client = std::async(std::launch::async, [] {
        CoInitialize(nullptr);
        ComPtr<IZarnVarimix> varimix;
        HRESULT hr = Create(varimix);
        if (SUCCEEDED(hr)) hr = varimix->ZarnTesselVxDEnabled();
        varimix = nullptr;
        CoUninitialize();
        return hr;
    });
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    const bool listened = Eventually([&] { return std::filesystem::exists(socket); });
    silent.Close();
    const HRESULT answered = client.get();
    if (saved)
        ::setenv("DISPLAY", saved->c_str(), 1);
    else
        ::unsetenv("DISPLAY");
    EXPECT_TRUE(listened) << "the server waited for the X server before it listened";
    EXPECT_EQ(answered, S_OK);
    SetCard(true, false);
    EXPECT_TRUE(Eventually([&] { return ServerPids().empty(); })) << "the server still runs";
}

// Another listener on the class's socket makes the class-object registration
// fail: the server (run in this process) destroys its window, stops its
// engine and gives back its mutex, answering its exit code for it; the
// listener is left alone.
TEST_F(MixcoreClient, AFailedClassObjectRegistrationStopsTheEngineAndEndsWithAnError)
{
    SetCard(true, true);
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listener, 4), 0);

    EXPECT_EQ(mixcore::RunServer("", (places::InstallDir() / "mixcore").string()),
              mixcore::kExitNoClassObject);
    EXPECT_FALSE(IsEngineRunning());
    EXPECT_FALSE(IsWindow(mixcore::ServerWindow().window));
    EXPECT_FALSE(ServerRuns());
    EXPECT_TRUE(std::filesystem::exists(socket));
    ::close(listener);
}

// Without a card the server ends with its exit code for it, whether started
// by hand or by a client, whose creation then fails as soon as the server has
// ended.
TEST_F(MixcoreClient, WithoutACardTheServerEndsWithAnErrorAndCreationFails)
{
    SetCard(false, true);
    ASSERT_EQ(RunMixcore({}), mixcore::kExitNoCard);
    ComPtr<IZarnVarimix> varimix;
    EXPECT_EQ(Create(varimix), CO_E_SERVER_EXEC_FAILURE);
    EXPECT_FALSE(ServerRuns());
}

// A server that an activation started and that ended at its start (its
// exit code not 0) fails the activation at once, and the client says why in
// the server's own words, from the server's log: the home's mixer kept by
// another server, no card.
TEST_F(MixcoreClient, AnActivationWhoseServerEndsAtItsStartSaysTheServersReason)
{
    const std::string client = places::ProgramFile().filename().string();
    const std::string card = (places::InstallDir() / "zarn-card").string();
    std::unique_ptr<ExclusiveFileLock> home; // another server's hold on the home's mixer
    const struct {
        const char* what;
        std::function<void()> before;
        std::string reason;
    } cases[] = {
        {"the home's mixer kept by another server",
         [&] {
             SetCard(true, true);
             home = std::make_unique<ExclusiveFileLock>(mixcore::HomeLockPath());
             ::setenv("ZARN_LOCK_WAIT_MS", "1", 1);
         },
         "7: cannot take the mixer of the home " + places::Home().string() +
             ", which one engine server keeps at a time: cannot lock " + mixcore::HomeLockPath().string() +
             ": still held after 1 ms by " + client + " (pid " + std::to_string(::getpid()) + ", running)"},
        {"no card", [] { SetCard(false, true); },
         "4: no card: the card is not plugged in; plug it in and enable it with '" + card + " plug' and '" +
             card + " enable', then start mixcore again"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.before();
        ComPtr<IZarnVarimix> varimix;
        ::testing::internal::CaptureStderr();
        const HRESULT created = Create(varimix);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(created, CO_E_SERVER_EXEC_FAILURE);
        EXPECT_EQ(said, client + ": the server mixcore ended at its start with exit code " + c.reason + "\n");
        home.reset();
        ::unsetenv("ZARN_LOCK_WAIT_MS");
    }
}

// Started by hand on a card that is plugged in but disabled, the server runs
// and says so: clients reach it, its engine reports the card disabled and no
// effects. An enabled card keeps it running; disabling the card ends it with
// exit code 0. Each step is a line on its standard output.
TEST_F(MixcoreClient, OnACardDisabledAtStartTheServerRunsUntilTheCardIsDisabledAgain)
{
    SetCard(true, false);
    BackgroundMixcore server;
    ASSERT_GT(server.pid(), 0);
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(socket); }));
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(Create(varimix), S_OK);
    WORD client = 0xFFFF;
    ASSERT_EQ(varimix->ZarnRegisterVarimixClient(HwndValue(window_), 0, &client), S_OK);
    EXPECT_EQ(client, 1);
    EXPECT_EQ(varimix->ZarnTesselVxDEnabled(), S_FALSE);
    EXPECT_EQ(varimix->ZarnVarimixInitialisedOk(), S_FALSE);

    SetCard(true, true);
    EXPECT_EQ(NextEvent(), VarimixCardEnabled);
    EXPECT_EQ(varimix->ZarnTesselVxDEnabled(), S_OK);
    SetCard(true, false);
    EXPECT_EQ(server.Wait(), 0) << "the server still runs";
    EXPECT_FALSE(ServerRuns());
    EXPECT_FALSE(std::filesystem::exists(socket));

    const std::string pid = std::to_string(server.pid());
    const std::string card = (places::InstallDir() / "zarn-card").string();
    const std::string out = server.Out();
    std::size_t at = 0;
    for (const std::string& line :
         {"mixcore: the card is disabled: the server runs without the DSP effects and waits ('" + card +
              " enable' enables the card)\n",
          "mixcore: the engine server runs (pid " + pid + "); Ctrl-C or 'kill " + pid + "' stops it\n",
          std::string("mixcore: the card is enabled\n"),
          std::string("mixcore: the card was disabled; the server ends\n"),
          std::string("mixcore: the engine server has ended\n")}) {
        const std::size_t found = out.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing, or out of order: " << line << "in:\n" << out;
        if (found != std::string::npos) at = found + line.size();
    }
    EXPECT_EQ(server.Err(), "");
}

// Started by hand on an enabled card, the server names every way to stop
// it, the card's disabling among them; when the card goes, it says how
// (disabled or unplugged) and ends with exit code 0.
TEST_F(MixcoreClient, TheServerSaysHowTheCardWentWhenItEndsWithIt)
{
    const std::string card = (places::InstallDir() / "zarn-card").string();
    const std::pair<bool, const char*> ways[] = {{true, "disabled"}, {false, "unplugged"}};
    for (const auto& [present, word] : ways) {
        SCOPED_TRACE(word);
        SetCard(true, true);
        BackgroundMixcore server;
        ASSERT_GT(server.pid(), 0);
        const std::string pid = std::to_string(server.pid());
        const std::string runs = "mixcore: the engine server runs (pid " + pid + "); Ctrl-C, 'kill " + pid +
                                 "' or '" + card + " disable' stops it\n";
        // Said once the start is over: the card's going is the running server's news.
        ASSERT_TRUE(Eventually([&] { return server.Out().find(runs) != std::string::npos; })) << server.Out();
        SetCard(present, false);
        EXPECT_EQ(server.Wait(), 0) << "the server still runs";
        const std::string out = server.Out();
        const std::string ends = std::string("mixcore: the card was ") + word + "; the server ends\n";
        EXPECT_NE(out.find(ends), std::string::npos) << out;
        EXPECT_EQ(server.Err(), "");
    }
}

// The end a person asks for: SIGTERM or Ctrl-C's SIGINT ends a running
// server through the shutdown its window's closing runs: exit code 0, the
// other clients told that the primary client is gone, the backup snapshot
// written with the mixer as it was (the next start has it), no class socket,
// mutex or window left, and the card as that shutdown leaves it.
TEST_F(MixcoreClient, SigtermAndSigintEndARunningServerThroughItsShutdown)
{
    SetCard(true, true);
    const auto socket = *rpc_detail::ClassSocketPath(CLSID_ZarnVarimix);
    std::string backup;
    ASSERT_TRUE(GetSystemBackupPath(&backup));
    struct Way {
        const char* name;
        std::function<void(int pid)> end;
        const char* said;
    };
    const Way ways[] = {
        {"the window closed",
         [](int) { PostMessage(FindWindow("Qor Zarn Varimix", nullptr), WM_CLOSE, 0, 0); },
         "mixcore: the engine server has ended\n"},
        {"SIGTERM", [](int pid) { ::kill(pid, SIGTERM); }, "mixcore: SIGTERM: the server ends\n"},
        {"SIGINT", [](int pid) { ::kill(pid, SIGINT); }, "mixcore: SIGINT: the server ends\n"},
    };
    std::optional<CardState> closedCard;
    WORD level = 1000;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        BackgroundMixcore server;
        ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(socket); }));
        ComPtr<IZarnVarimix> varimix;
        ASSERT_EQ(Create(varimix), S_OK);
        WORD client = 0xFFFF;
        ASSERT_EQ(varimix->ZarnRegisterVarimixClient(HwndValue(window_), 0, &client), S_OK);
        // A level change does not write the backup; only the shutdown does.
        level += 111;
        ASSERT_EQ(varimix->ZarnSetStereoMixLevel(0, level), S_OK);
        std::filesystem::remove(backup);

        way.end(server.pid());
        EXPECT_EQ(server.Wait(), 0);
        WORD event = 0;
        while ((event = NextEvent()) != 0xFFFF && event != VarimixPrimaryClientGone) {
        }
        EXPECT_EQ(event, VarimixPrimaryClientGone);
        EXPECT_TRUE(std::filesystem::exists(backup));
        EXPECT_FALSE(std::filesystem::exists(socket));
        EXPECT_FALSE(ServerRuns());
        EXPECT_EQ(FindWindow("Qor Zarn Varimix", nullptr), nullptr);
        EXPECT_NE(server.Out().find(way.said), std::string::npos) << server.Out();
        std::string error;
        const std::optional<CardState> card = CardReadState(&error);
        ASSERT_TRUE(card) << error;
        if (!closedCard)
            closedCard = card;
        else
            EXPECT_EQ(*card, *closedCard);
        EXPECT_EQ(varimix->ZarnVarimixInitialisedOk(), RPC_E_DISCONNECTED);
    }

    BackgroundMixcore next;
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(socket); }));
    ComPtr<IZarnVarimix> varimix;
    ASSERT_EQ(Create(varimix), S_OK);
    WORD got = 0;
    EXPECT_EQ(varimix->ZarnGetStereoMixLevel(0, &got), S_OK);
    EXPECT_EQ(got, level) << "the backup the last SIGINT's shutdown wrote";
    ::kill(next.pid(), SIGTERM);
    EXPECT_EQ(next.Wait(), 0);
}

} // namespace
