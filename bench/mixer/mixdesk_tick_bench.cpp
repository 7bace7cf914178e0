// One tick of the mixer's 20 ms timer as the document runs it against the
// real engine server (mixcore on the simulated card): the peaks, the
// compressor's meter update and its two readings, the front unit and the
// multi-out card, six calls across processes. Beside it, the baseline: one
// engine call on the same connection. Goals: the tick under 1 ms (far below
// its 20 ms period), and close to six single calls.
// Counters of the tick: tick_us, ratio_to_goal (tick / 1 ms, below 1 meets
// it), ratio_to_period (tick / 20 ms), ratio_to_six_calls (tick / six times
// the baseline's call). Runs in a private temporary ZARN_HOME and
// ZARN_RUNTIME (TMPDIR or /tmp); the server is ended by disabling the card.

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"

#include "platform/com/com.h"
#include "platform/os/process.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace {

double g_callSeconds = 0; // the baseline's mean, once it has run

bool Run(const std::vector<std::string>& argv)
{
    ProcessOptions options;
    options.wait = true;
    options.hidden = true;
    const ProcessResult result = StartProcess(argv, options);
    return result.started && result.exitCode == 0;
}

double MeanSeconds(const benchmark::State& state, std::chrono::steady_clock::duration total)
{
    return state.iterations() ? std::chrono::duration<double>(total).count() / double(state.iterations()) : 0;
}

void BM_OneEngineCall(benchmark::State& state)
{
    IZarnVarimix* engine = MixdeskEngine().Engine();
    if (!engine) return state.SkipWithError("no engine");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(engine->ZarnIsDriveBayConnected());
    g_callSeconds = MeanSeconds(state, std::chrono::steady_clock::now() - start);
    state.counters["call_us"] = g_callSeconds * 1e6;
}

void BM_TimerTick(benchmark::State& state, CMixdeskDoc* document)
{
    if (!MixdeskEngine().Engine()) return state.SkipWithError("no engine");
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        document->OnTimer(2);
    const double tick = MeanSeconds(state, std::chrono::steady_clock::now() - start);
    if (MixdeskEngine().IsLost()) return state.SkipWithError("the engine went away");
    state.counters["tick_us"] = tick * 1e6;
    state.counters["ratio_to_goal"] = tick / 1e-3;
    state.counters["ratio_to_period"] = tick / 20e-3;
    if (g_callSeconds > 0) state.counters["ratio_to_six_calls"] = tick / (6 * g_callSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-mixdesk-tick-XXXXXX";
    if (!::mkdtemp(folder.data())) return 1;
    for (const char* sub : {"/home", "/run"}) {
        fs::create_directories(folder + sub);
        fs::permissions(folder + sub, fs::perms::owner_all, fs::perm_options::replace);
    }
    ::setenv("ZARN_HOME", (folder + "/home").c_str(), 1);
    ::setenv("ZARN_RUNTIME", (folder + "/run").c_str(), 1);
    // The server COM starts is detached; this process reaps it at the end.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
    benchmark::Initialize(&argc, argv);

    int status = 1;
    if (Run({"zarn-card", "plug"}) && Run({"zarn-card", "enable"}) && Run({"mixcore", "-RegServer"})) {
        CoInitialize(nullptr);
        if (SUCCEEDED(MixdeskEngine().Connect())) {
            auto document = std::make_unique<CMixdeskDoc>();
            if (document->OnNewDocument()) {
                benchmark::RegisterBenchmark("BM_OneEngineCall", BM_OneEngineCall)->UseRealTime();
                benchmark::RegisterBenchmark("BM_TimerTick", BM_TimerTick, document.get())->UseRealTime();
                benchmark::RunSpecifiedBenchmarks();
                status = 0;
            }
            document.reset();
        }
        MixdeskEngine().Disconnect();
        CoUninitialize();
        Run({"zarn-card", "disable"});
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    }
    if (status != 0) std::fprintf(stderr, "mixdesk_tick_bench: cannot start the engine server\n");
    benchmark::Shutdown();
    fs::remove_all(folder);
    return status;
}
