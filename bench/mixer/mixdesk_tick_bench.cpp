// One tick of the mixer's 20 ms timer as the document runs it against the
// real engine server (mixcore on the simulated card): the peaks, the
// compressor's meter update and its two readings, the front unit and the
// multi-out card, six calls across processes. Beside it, the baseline: one
// engine call on the same connection. Goals: the tick under 1 ms (far below
// its 20 ms period), and close to six single calls.
// Counters of the tick: tick_us, ratio_to_goal (tick / 1 ms, below 1 meets
// it), ratio_to_period (tick / 20 ms), ratio_to_six_calls (tick / six times
// the baseline's call). Runs in a private temporary ZARN_HOME and
// ZARN_RUNTIME (TMPDIR or /tmp); the server is ended by disabling the card
// (bench/common/engine_bench_places.h).

#include "bench/common/engine_bench_places.h"
#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"

#include "platform/com/com.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

double g_callSeconds = 0; // the baseline's mean, once it has run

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
    benchmark::Initialize(&argc, argv);
    int status = 1;
    {
        bench_support::EngineBenchPlaces places("zarn-mixdesk-tick");
        if (places.Ready()) {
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
        }
    }
    if (status != 0) std::fprintf(stderr, "mixdesk_tick_bench: cannot start the engine server\n");
    benchmark::Shutdown();
    return status;
}
