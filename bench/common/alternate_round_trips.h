#pragma once
// The measuring loop of a benchmark that sets a round trip beside its
// baseline: each iteration runs one of each, timed apart, so that both see
// the same load on the machine.

#include <benchmark/benchmark.h>

#include <chrono>

namespace bench_support {

struct RoundTripTimes {
    double measuredUs = 0; // the measured round trip's mean, in microseconds
    double baselineUs = 0; // the baseline's
};

// Runs measured.RoundTrip() and baseline.RoundTrip() once per iteration (each
// answers whether it worked); the first failure skips the benchmark with an
// error. A measured object with a Prepare() (answering whether it worked) has
// it run before each of its round trips, outside the timing. The means cover
// the iterations run.
template <class Measured, class Baseline>
RoundTripTimes AlternateRoundTrips(benchmark::State& state, Measured& measured, Baseline& baseline)
{
    using Clock = std::chrono::steady_clock;
    Clock::duration measuredTime{}, baselineTime{};
    for (auto _ : state) {
        if constexpr (requires { measured.Prepare(); }) {
            if (!measured.Prepare()) {
                state.SkipWithError("the preparation of a round trip failed");
                break;
            }
        }
        const auto start = Clock::now();
        const bool measuredDone = measured.RoundTrip();
        const auto middle = Clock::now();
        const bool baselineDone = baseline.RoundTrip();
        const auto end = Clock::now();
        if (!measuredDone || !baselineDone) {
            state.SkipWithError("a round trip failed");
            break;
        }
        measuredTime += middle - start;
        baselineTime += end - middle;
    }
    const double trips = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    return {std::chrono::duration<double, std::micro>(measuredTime).count() / trips,
            std::chrono::duration<double, std::micro>(baselineTime).count() / trips};
}

} // namespace bench_support
