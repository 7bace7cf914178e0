// The engine server's cold start: from a client's CoCreateInstance of
// ZarnVarimix, which starts mixcore (-Embedding), to the answer of its first
// call, as the client program mixcore_start_client measures it. Two homes:
//  - fresh: a new ZARN_HOME and ZARN_RUNTIME with only the installer's
//    `mixcore -RegServer` done; the server's first start registers itself and
//    Mixcoreps, builds the default mixer and writes the first backup.
//    Goal: under 150 ms.
//  - registered: a home where the server has run and ended before.
//    Goal: under 30 ms.
// Each run ends the server by disabling the card (`zarn-card disable`) and
// reaps it (this program is the subreaper of the servers its clients start);
// that is outside the measured time. Counters: the median and the mean start
// in ms, and the median's ratio to the goal (below 1 meets it); a start as a
// user meets it is the typical one, and one start held up by a busy machine
// moves the mean but not the median.

#include "bench/common/engine_bench_places.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench_support::ReapAll;
using bench_support::RunTool;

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

    // One client's start of the server and its first call, in microseconds;
    // then the server is ended and the card enabled again. -1 on failure.
    long long StartServer()
    {
        const fs::path result = root_ / "run" / "start_us";
        fs::remove(result);
        const bool answered = RunTool({"mixcore_start_client", result.string()});
        RunTool({"zarn-card", "disable"});
        ReapAll();
        RunTool({"zarn-card", "enable"});
        long long us = -1;
        if (answered) std::ifstream(result) >> us;
        return us;
    }

  private:
    fs::path root_;
};

fs::path TempRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-mixcore-start-XXXXXX";
    if (!::mkdtemp(folder.data())) return {};
    return folder;
}

void Report(benchmark::State& state, std::vector<double> startsUs, double goalMs)
{
    if (startsUs.empty()) return;
    std::sort(startsUs.begin(), startsUs.end());
    const std::size_t n = startsUs.size();
    const double medianMs = (startsUs[(n - 1) / 2] + startsUs[n / 2]) / 2000.0;
    const double meanMs = std::accumulate(startsUs.begin(), startsUs.end(), 0.0) / 1000.0 / double(n);
    state.counters["median_ms"] = medianMs;
    state.counters["mean_ms"] = meanMs;
    state.counters["goal_ms"] = goalMs;
    state.counters["ratio_to_goal"] = medianMs / goalMs;
}

void BM_ColdStartFreshHome(benchmark::State& state)
{
    std::vector<double> starts;
    for (auto _ : state) {
        Home home(TempRoot());
        if (!home.Install()) {
            state.SkipWithError("cannot install the server");
            break;
        }
        const long long us = home.StartServer();
        if (us < 0) {
            state.SkipWithError("the first call failed");
            break;
        }
        state.SetIterationTime(double(us) / 1e6);
        starts.push_back(double(us));
    }
    Report(state, std::move(starts), 150);
}

void BM_ColdStartRegisteredHome(benchmark::State& state)
{
    Home home(TempRoot());
    if (!home.Install() || home.StartServer() < 0) {
        state.SkipWithError("cannot prepare the registered home");
        return;
    }
    std::vector<double> starts;
    for (auto _ : state) {
        const long long us = home.StartServer();
        if (us < 0) {
            state.SkipWithError("the first call failed");
            break;
        }
        state.SetIterationTime(double(us) / 1e6);
        starts.push_back(double(us));
    }
    Report(state, std::move(starts), 30);
}

BENCHMARK(BM_ColdStartFreshHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ColdStartRegisteredHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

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
