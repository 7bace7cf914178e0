#pragma once
// The measuring loop of a benchmark that sets a short round trip beside its
// baseline in blocks: each iteration runs a block of round trips of the
// measured kind, then a block of the baseline's, each block timed whole, so
// that both see the same load on the machine while neither runs right
// behind a round trip of the other kind (whose wake-ups and cache traffic
// would distort both).

#include "bench/common/alternate_round_trips.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_support {

// Runs `block` measured.RoundTrip() and then `block` baseline.RoundTrip() per
// iteration (each answers whether it worked); the first failure skips the
// benchmark with an error. The means are per round trip.
template <class Measured, class Baseline>
RoundTripTimes AlternateBlocks(benchmark::State& state, Measured& measured, Baseline& baseline, int block)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration measuredTime{}, baselineTime{};
    for (auto _ : state) {
        bool done = true;
        const auto start = Clock::now();
        for (int n = 0; n < block && done; ++n)
            done = measured.RoundTrip();
        const auto middle = Clock::now();
        for (int n = 0; n < block && done; ++n)
            done = baseline.RoundTrip();
        const auto end = Clock::now();
        if (!done) {
            state.SkipWithError("a round trip failed");
            break;
        }
        measuredTime += middle - start;
        baselineTime += end - middle;
    }
    const double trips = state.iterations() ? static_cast<double>(state.iterations()) * block : 1.0;
    return {std::chrono::duration<double, std::micro>(measuredTime).count() / trips,
            std::chrono::duration<double, std::micro>(baselineTime).count() / trips};
}

} // namespace bench_support
