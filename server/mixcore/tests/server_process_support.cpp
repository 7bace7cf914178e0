#include "server/mixcore/tests/server_process_support.h"

#include "server/mixcore/server_settings.h"

#include "platform/card/card_store.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/os/process_state.h"
#include "platform/os/sync.h"
#include "platform/registry/registry.h"
#include "platform/testing/bounded_call.h"
#include "platform/testing/file_text.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace mixcore_tests {

namespace {

// Starts mixcore with its standard output and error sent to two new files,
// beside the test's places rather than in the runtime folder, which a test
// may remove under a running server.
int SpawnCapturing(const std::vector<std::string>& args, std::string* outPath, std::string* errPath,
                   const EnvironmentChanges& environment = {})
{
    static std::atomic<int> runs{0};
    const std::string stem =
        (testing_support::CurrentPlaces().root() / ("mixcore-run-" + std::to_string(++runs))).string();
    *outPath = stem + ".out";
    *errPath = stem + ".err";
    const std::string program = (places::InstallDir() / "mixcore").string();
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> entries = testing_support::EnvironmentWith(environment);
    std::vector<char*> envp;
    for (std::string& entry : entries)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath->c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Whether every thread of the process is asleep ('S'): it takes no step
// until something wakes it. A process that the machine is too busy to run
// is runnable ('R') meanwhile, and one that waits for the disk 'D'.
bool EveryThreadAsleep(int pid)
{
    const std::vector<DWORD> threads = ProcessThreads(static_cast<DWORD>(pid));
    return !threads.empty() && std::all_of(threads.begin(), threads.end(), [&](DWORD thread) {
        const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(pid), thread);
        return stat && stat->state == 'S';
    });
}

// How a run meant to end at once went.
enum class RunEnd { Ended, SaysItRuns, Waits, DidNotEnd };

// Waits for the end of the run `pid`, whose standard output goes to `out`
// (its exit code into *exitCode). A run that says something there is a
// server that runs; one whose every thread has been asleep for
// testing_support::kPromptly waits for what will not come: a start that
// ends at once waits only for locks, whose waits the tests keep far shorter
// (ZARN_LOCK_WAIT_MS), and a slow, loaded machine leaves a run runnable,
// never asleep. Neither ends by itself, and each is told at once;
// kPatience bounds the rest.
RunEnd AwaitTheEnd(int pid, const std::string& out, int* exitCode)
{
    using Clock = std::chrono::steady_clock;
    bool asleep = false;
    Clock::time_point asleepSince;
    RunEnd end = RunEnd::DidNotEnd;
    Eventually([&] {
        if (WaitProcess(pid, 0, exitCode)) {
            end = RunEnd::Ended;
        } else if (!testing_support::ReadFileText(out).empty()) {
            end = RunEnd::SaysItRuns;
        } else if (!EveryThreadAsleep(pid)) {
            asleep = false;
        } else if (!asleep) {
            asleep = true;
            asleepSince = Clock::now();
        } else if (Clock::now() - asleepSince >= testing_support::kPromptly) {
            end = RunEnd::Waits;
        }
        return end != RunEnd::DidNotEnd;
    });
    return end;
}

} // namespace

Finished RunMixcoreCapturing(const std::vector<std::string>& args, const EnvironmentChanges& environment)
{
    Finished finished;
    std::string out, err;
    const int pid = SpawnCapturing(args, &out, &err, environment);
    EXPECT_GT(pid, 0) << "mixcore did not start";
    if (pid > 0) {
        const RunEnd end = AwaitTheEnd(pid, out, &finished.exitCode);
        if (end != RunEnd::Ended) {
            ::kill(pid, SIGKILL);
            WaitProcess(pid, static_cast<DWORD>(testing_support::kPatience.count()), nullptr);
            finished.exitCode = Finished::kDidNotEnd;
            const char* how = end == RunEnd::SaysItRuns ? " runs instead of ending at once"
                              : end == RunEnd::Waits
                                  ? " waits instead of ending at once (every thread asleep)"
                                  : " did not end";
            ADD_FAILURE() << "mixcore " << testing::PrintToString(args) << how << "; it was killed";
        }
    }
    finished.out = testing_support::ReadFileText(out);
    finished.err = testing_support::ReadFileText(err);
    return finished;
}

BackgroundMixcore::BackgroundMixcore(const std::vector<std::string>& args)
{
    pid_ = SpawnCapturing(args, &out_, &err_);
    pid_ = pid_ > 0 ? pid_ : -1;
}

BackgroundMixcore::~BackgroundMixcore()
{
    if (pid_ <= 0 || ended_) return;
    ::kill(pid_, SIGKILL);
    WaitProcess(pid_, static_cast<DWORD>(testing_support::kPatience.count()), nullptr);
}

int BackgroundMixcore::Wait()
{
    int code = -1;
    if (pid_ > 0 && !ended_ &&
        WaitProcess(pid_, static_cast<DWORD>(testing_support::kPatience.count()), &code))
        ended_ = true;
    return code;
}

std::string BackgroundMixcore::Out() const
{
    return testing_support::ReadFileText(out_);
}

std::string BackgroundMixcore::Err() const
{
    return testing_support::ReadFileText(err_);
}

void SetCard(bool present, bool enabled)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [&](CardState& s) {
                      s.present = present;
                      s.enabled = enabled;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK)
        << error;
}

std::vector<int> ServerPids()
{
    return ProgramPids(places::InstallDir() / "mixcore");
}

std::vector<int> ProgramPids(const fs::path& program)
{
    const std::string runtime = "ZARN_RUNTIME=" + places::Runtime()->string();
    std::vector<int> pids;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto pid = static_cast<DWORD>(std::stoul(name));
        if (ProcessExecutable(pid) != program) continue; // a zombie has none
        const std::string environment = testing_support::ReadFileText(entry.path() / "environ");
        if (environment.find(runtime + '\0') != std::string::npos) pids.push_back(static_cast<int>(pid));
    }
    return pids;
}

bool RegisteredServer::Register(std::string* why)
{
    SetCard(true, true);
    const testing_support::ProgramRun registration =
        testing_support::RunProgram(places::InstallDir() / "mixcore", {"-RegServer"});
    if (registration.exitCode != 0) {
        *why = "mixcore -RegServer ended with " + std::to_string(registration.exitCode) + ": " +
               registration.err;
        return false;
    }
    registered_ = true;
    return true;
}

bool RegisteredServer::TurnSplashOff()
{
    return RegSetDword(HKEY_LOCAL_MACHINE, mixcore::kServerKey, mixcore::kSplashValue, 0) == ERROR_SUCCESS;
}

RegisteredServer::~RegisteredServer()
{
    if (!registered_) return;
    SetCard(true, false); // the server ends with the card
    Eventually([] { return ServerPids().empty(); });
    for (int pid : ServerPids())
        ::kill(pid, SIGKILL);
}

bool ServerRuns()
{
    HANDLE mutex = OpenMutex(SYNCHRONIZE, FALSE, "Qor Zarn Varimix");
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

} // namespace mixcore_tests
