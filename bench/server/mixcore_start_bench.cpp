// The engine server's cold start as a user meets it, measured from outside:
// from the start of a client program (mixcore_start_client), the server not
// running, to the moment its first call has been answered (the client says
// so on its standard output), the client's CoCreateInstance of ZarnVarimix
// having started mixcore (-Embedding) on the way. Beside it, in the same
// iterations: the same client while the server already runs, the server
// program's start alone (`mixcore --help`, answered before anything starts),
// and /bin/true, the least any program start costs.
//  - BM_ColdStartRegisteredHome: a home where the server has run and ended
//    before (the everyday start). Goals: under 30 ms, and no more than 2 x
//    the same client with the server running.
//  - BM_ColdStartFreshHome: a new ZARN_HOME and ZARN_RUNTIME with only the
//    installer's `mixcore -RegServer` done; the server's first start
//    registers itself and Mixcoreps, builds the default mixer and writes the
//    first backup. Goal: under 150 ms.
// Each iteration ends the server by disabling the card (`zarn-card disable`)
// and reaps it (this program is the subreaper of the servers its clients
// start); that is outside the measured times. Counters (medians, so that one
// start held up by a busy machine moves nothing): cold_ms, warm_ms, true_ms,
// server_start_ms (`mixcore --help` to its answer: a floor under the
// server's part of a cold start), client_ms (the cold start as the client
// itself sees it), ratio_to_warm
// (cold / warm, goal 2 or less), ratio_to_goal (cold / goal, below 1 meets
// it), and mean_cold_ms.

#include "bench/common/engine_bench_places.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <numeric>
#include <spawn.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using bench_support::ReapAll;
using bench_support::RunTool;
using Clock = std::chrono::steady_clock;

fs::path InstallDir()
{
    return fs::read_symlink("/proc/self/exe").parent_path();
}

// One program run watched from outside.
struct Watched {
    double us = -1;   // from before its start to its first line (or its end, when it prints none)
    std::string line; // that line, without its newline
    int readEnd = -1; // its output's pipe, kept open while what it started may write there
};

// Starts a program (argv[0] its path) with its standard output on a pipe and
// times it to its first line; the program itself is waited for.
Watched WatchToFirstLine(const std::vector<std::string>& command)
{
    Watched watched;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) return watched;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const auto start = Clock::now();
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return watched;
    }
    for (char c;;) {
        const ssize_t n = ::read(out[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        watched.line += c;
    }
    watched.us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    watched.readEnd = out[0];
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) watched.us = -1;
    return watched;
}

// A home and runtime folder pair, made the current one for the programs started.
class Home {
  public:
    explicit Home(const fs::path& root) : root_(root)
    {
        fs::create_directories(root / "home");
        fs::create_directories(root / "run");
        fs::permissions(root / "home", fs::perms::owner_all, fs::perm_options::replace);
        fs::permissions(root / "run", fs::perms::owner_all, fs::perm_options::replace);
        ::setenv("ZARN_HOME", (root / "home").c_str(), 1);
        ::setenv("ZARN_RUNTIME", (root / "run").c_str(), 1);
    }
    ~Home() { fs::remove_all(root_); }
    Home(const Home&) = delete;
    Home& operator=(const Home&) = delete;

    // Installs: the card plugged in and enabled, the server registered.
    bool Install()
    {
        return RunTool({"zarn-card", "plug"}) && RunTool({"zarn-card", "enable"}) && RunTool({"mixcore", "-RegServer"});
    }

  private:
    fs::path root_;
};

// Ends the server that the clients started, and makes the card ready for the next.
void EndServer()
{
    RunTool({"zarn-card", "disable"});
    ReapAll();
    RunTool({"zarn-card", "enable"});
}

fs::path TempRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-mixcore-start-XXXXXX";
    if (!::mkdtemp(folder.data())) return {};
    return folder;
}

double Median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

// The figures of the iterations run so far.
struct Starts {
    std::vector<double> cold, warm, serverStart, bare, client;

    // One iteration: the cold start, the same client again while the server
    // runs, the server program's start alone, /bin/true; then the server is
    // ended. False on a failure.
    bool Run(benchmark::State& state)
    {
        const std::string program = (InstallDir() / "mixcore_start_client").string();
        const Watched first = WatchToFirstLine({program});
        const Watched again = WatchToFirstLine({program});
        const Watched server = WatchToFirstLine({(InstallDir() / "mixcore").string(), "--help"});
        const Watched nothing = WatchToFirstLine({"/bin/true"});
        EndServer();
        for (const Watched* w : {&first, &again, &server, &nothing})
            if (w->readEnd >= 0) ::close(w->readEnd);
        if (first.us < 0 || again.us < 0 || server.us < 0 || nothing.us < 0 ||
            first.line.rfind("answered ", 0) != 0) {
            state.SkipWithError("a start failed");
            return false;
        }
        state.SetIterationTime(first.us / 1e6);
        cold.push_back(first.us);
        warm.push_back(again.us);
        serverStart.push_back(server.us);
        bare.push_back(nothing.us);
        client.push_back(std::strtod(first.line.c_str() + 9, nullptr));
        return true;
    }

    void Report(benchmark::State& state, double goalMs) const
    {
        if (cold.empty()) return;
        const double coldMs = Median(cold) / 1000, warmMs = Median(warm) / 1000;
        state.counters["cold_ms"] = coldMs;
        state.counters["warm_ms"] = warmMs;
        state.counters["server_start_ms"] = Median(serverStart) / 1000;
        state.counters["true_ms"] = Median(bare) / 1000;
        state.counters["client_ms"] = Median(client) / 1000;
        state.counters["mean_cold_ms"] =
            std::accumulate(cold.begin(), cold.end(), 0.0) / 1000 / double(cold.size());
        state.counters["ratio_to_warm"] = warmMs > 0 ? coldMs / warmMs : 0;
        state.counters["ratio_to_goal"] = coldMs / goalMs;
    }
};

void BM_ColdStartFreshHome(benchmark::State& state)
{
    Starts starts;
    for (auto _ : state) {
        Home home(TempRoot());
        if (!home.Install()) return state.SkipWithError("cannot install the server");
        if (!starts.Run(state)) break;
    }
    starts.Report(state, 150);
}

void BM_ColdStartRegisteredHome(benchmark::State& state)
{
    Home home(TempRoot());
    if (!home.Install()) return state.SkipWithError("cannot install the server");
    // The first start registers everything and writes the backup.
    const Watched first = WatchToFirstLine({(InstallDir() / "mixcore_start_client").string()});
    EndServer();
    if (first.readEnd >= 0) ::close(first.readEnd);
    if (first.us < 0) return state.SkipWithError("cannot prepare the registered home");
    Starts starts;
    for (auto _ : state)
        if (!starts.Run(state)) break;
    starts.Report(state, 30);
}

BENCHMARK(BM_ColdStartFreshHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartRegisteredHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv)
{
    // Servers started by the clients are detached; when a client ends they
    // come to this process, which reaps them.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
