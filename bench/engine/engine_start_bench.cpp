// An engine start (ZarnInitializeVarimix with the real effects host link on
// the simulated card: the effect classes and the host registered, the host's
// registration program run, the 31 applets created and started, the start-up
// routing, the default mixer and the backup snapshot) on a registered home,
// the everyday start where the registrations and the backup are in place,
// beside the first start on a fresh home, where the registrations are written
// and the default mixer is saved as the backup. The stop after each start is
// not timed. Runs in private temporary folders under TMPDIR or /tmp.

#include "engine/mixcore.h"

#include "platform/card/card_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path g_root; // every home of this run lives below it

fs::path FreshHome()
{
    std::string tmpl = (g_root / "home-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return {};
    return tmpl;
}

bool StartAndCheck(benchmark::State& state)
{
    if (ZarnInitializeVarimix() == 1 && ZarnVarimixInitialisedOk() == 1) return true;
    state.SkipWithError("the engine did not start with its effects");
    return false;
}

void BM_EngineStartOnAFreshHome(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ::setenv("ZARN_HOME", FreshHome().c_str(), 1);
        state.ResumeTiming();
        const bool started = StartAndCheck(state);
        state.PauseTiming();
        ZarnUninitializeVarimix();
        state.ResumeTiming();
        if (!started) break;
    }
}
BENCHMARK(BM_EngineStartOnAFreshHome)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineStartOnARegisteredHome(benchmark::State& state)
{
    ::setenv("ZARN_HOME", FreshHome().c_str(), 1);
    // The first start registers everything and writes the backup.
    if (!StartAndCheck(state)) return;
    ZarnUninitializeVarimix();
    for (auto _ : state) {
        const bool started = StartAndCheck(state);
        state.PauseTiming();
        ZarnUninitializeVarimix();
        state.ResumeTiming();
        if (!started) break;
    }
}
BENCHMARK(BM_EngineStartOnARegisteredHome)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    std::string tmpl = (fs::temp_directory_path() / "zarn-engine-start-bench-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) return 1;
    g_root = tmpl;
    fs::create_directories(g_root / "run");
    fs::permissions(g_root / "run", fs::perms::owner_all, fs::perm_options::replace);
    ::setenv("ZARN_RUNTIME", (g_root / "run").c_str(), 1);
    ::setenv("ZARN_HOME", (g_root / "home").c_str(), 1);
    std::string error;
    const DWORD card = CardUpdateState(
        [](CardState& s) {
            s.present = true;
            s.enabled = true;
            return static_cast<DWORD>(CARD_OK);
        },
        &error);
    if (card != CARD_OK) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    fs::remove_all(g_root, ec);
    return 0;
}
