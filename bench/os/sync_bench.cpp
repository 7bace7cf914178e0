// Costs of the synchronisation substitutes: setting and taking an event with
// nobody waiting (should be a few atomics, no system call), a wake-up round
// trip between two threads, and a wait-any scan over many events.

#include "platform/os/sync.h"
#include "platform/os/thread.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Named objects need a private runtime folder, removed when the program ends.
struct PrivateRuntime {
    std::filesystem::path dir;
    PrivateRuntime()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zarn-bench-XXXXXX").string();
        // mkdtemp fills in the X's in place and creates the folder; setenv with 1 then overrides
        // any ZARN_RUNTIME already set.
        if (!::mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        ::setenv("ZARN_RUNTIME", tmpl.c_str(), 1);
    }
    ~PrivateRuntime()
    {
        std::error_code ec;
        // The error_code overload keeps a failed removal at exit from throwing.
        std::filesystem::remove_all(dir, ec);
    }
};

// A function-local static is built on the first call only and destroyed at exit, so every
// benchmark shares one folder, removed after the run.
void UsePrivateRuntime() { static PrivateRuntime runtime; }

void BM_SetAndTakeUncontended(benchmark::State& state)
{
    UsePrivateRuntime();
    // An auto-reset event, initially unset; range 0 gives an unnamed event, range 1 a named one.
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, state.range(0) ? "bench uncontended" : nullptr);
    for (auto _ : state) {
        SetEvent(e);
        // A zero timeout only polls: the event was just set, so the wait succeeds and the
        // auto-reset clears it for the next iteration.
        benchmark::DoNotOptimize(WaitForSingleObject(e, 0));
    }
    CloseHandle(e);
}
BENCHMARK(BM_SetAndTakeUncontended)->Arg(0)->Arg(1)->ArgName("named");

struct PingPong {
    HANDLE ping, pong;
    long rounds;
};

DWORD Ponger(void* p)
{
    auto* pp = static_cast<PingPong*>(p);
    for (long i = 0; i < pp->rounds; ++i) {
        WaitForSingleObject(pp->ping, INFINITE);
        SetEvent(pp->pong);
    }
    return 0;
}

void BM_WakeRoundTrip(benchmark::State& state)
{
    UsePrivateRuntime();
    // rounds equals the loop's iteration count, so the ponger answers the last ping and ends, and
    // the join below returns.
    PingPong pp {CreateEvent(nullptr, FALSE, FALSE, nullptr), CreateEvent(nullptr, FALSE, FALSE, nullptr),
                 static_cast<long>(state.max_iterations)};
    HANDLE t = CreateThread(nullptr, 0, Ponger, &pp, 0, nullptr);
    for (auto _ : state) {
        SetEvent(pp.ping);
        WaitForSingleObject(pp.pong, INFINITE);
    }
    WaitForSingleObject(t, INFINITE);
    for (HANDLE h : {pp.ping, pp.pong, t})
        CloseHandle(h);
}
BENCHMARK(BM_WakeRoundTrip)->UseRealTime();

void BM_WaitAnyLastOfMany(benchmark::State& state)
{
    UsePrivateRuntime();
    std::vector<HANDLE> events;
    for (int i = 0; i < state.range(0); ++i)
        events.push_back(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    for (auto _ : state) {
        // Only the last event is set, so the wait-any passes every earlier one; the auto-reset
        // clears it before the next iteration.
        SetEvent(events.back());
        benchmark::DoNotOptimize(
            WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, INFINITE));
    }
    for (HANDLE h : events)
        CloseHandle(h);
}
BENCHMARK(BM_WaitAnyLastOfMany)->Arg(2)->Arg(16)->Arg(64);

}  // namespace

BENCHMARK_MAIN();
