// Stereo 16-bit conversion throughput, frames of input per second, in both
// directions: the resampler driven as the conversion job drives it, the plain
// whole-stream formula it must match bit for bit, and libsoxr at its HQ
// setting as the anchor people would otherwise use, driven the same way.

#include "wavrate/core/polyphase_resampler.h"

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int kFrames = 48000 * 4;

std::vector<std::int16_t> StereoTone()
{
    std::vector<std::int16_t> x(2 * kFrames);
    for (int n = 0; n < kFrames; ++n) {
        x[2 * n] = static_cast<std::int16_t>(12000 * std::sin(n * 0.031));
        x[2 * n + 1] = static_cast<std::int16_t>(9000 * std::sin(n * 0.017));
    }
    return x;
}

float From(const benchmark::State& state)
{
    return state.range(0) ? 48000.0f : 44100.0f;
}
float To(const benchmark::State& state)
{
    return state.range(0) ? 44100.0f : 48000.0f;
}

void BM_Polyphase(benchmark::State& state)
{
    const auto in = StereoTone();
    const int capacity = 2048 / 2;
    std::vector<std::int16_t> out(2 * capacity);
    CPolyphaseResampler r[2];
    const auto path = static_cast<FilterPath>(state.range(1));
    for (auto& one : r)
        if (!one.UseFilterPath(path)) {
            state.SkipWithError("this processor lacks the filter path");
            return;
        }
    for (auto _ : state) {
        for (auto& one : r) {
            one.SetRates(From(state), To(state));
            one.Reset();
        }
        int offset = 0;
        while (offset < kFrames) {
            int advance = 0;
            for (int c = 0; c < 2; ++c) {
                int n = kFrames - offset, cap = capacity;
                r[c].Process(in.data() + 2 * offset + c, out.data() + c, &n, &cap, 2);
                advance = n;
            }
            benchmark::DoNotOptimize(out.data());
            offset += advance;
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// The definition, one output at a time over the zero-extended channel.
void BM_PlainFormula(benchmark::State& state)
{
    const auto in = StereoTone();
    CPolyphaseResampler config;
    config.SetRates(From(state), To(state));
    const int taps = static_cast<int>(config.Taps()), phases = static_cast<int>(config.Phases());
    const int half = (taps - 1) / 2;
    const float* h = config.Table();
    const double step = config.Step();
    std::vector<std::int16_t> ext(kFrames + taps);
    std::vector<std::int16_t> out(static_cast<std::size_t>(kFrames / step) + 4);
    for (auto _ : state) {
        for (int c = 0; c < 2; ++c) {
            for (int n = 0; n < kFrames; ++n)
                ext[half + n] = in[2 * n + c];
            std::size_t k = 0;
            for (; k * step < kFrames; ++k) {
                const double t = (taps - 1) + k * step, i = std::floor(t);
                const double p = (t - i) * phases, j = std::floor(p), g = p - j;
                double acc = 0.0;
                for (int m = 0; m < taps; ++m) {
                    const double a = h[static_cast<int>(j) + m * phases],
                                 b = h[static_cast<int>(j) + m * phases + 1];
                    acc += ext[static_cast<std::size_t>(i) - m] * (a + (b - a) * g);
                }
                out[k] = static_cast<std::int16_t>(std::fmin(std::fmax(acc, -32768.0), 32767.0));
            }
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

// libsoxr as its users run it: one resampler for the whole stream, created
// before the timed loop, fed the input in the blocks the conversion job
// moves (2048 output samples, 1024 stereo frames, a block) with room for one
// block of output a call. Each iteration feeds the same input again as more
// of one long stream, so no iteration pays for creating or flushing it.
void BM_SoxrHQ(benchmark::State& state)
{
    const auto in = StereoTone();
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
    soxr_error_t error = nullptr;
    soxr_t soxr = soxr_create(From(state), To(state), 2, &error, &io, &quality, &runtime);
    if (error) {
        state.SkipWithError(error);
        return;
    }
    constexpr std::size_t kBlockFrames = 2048 / 2;
    // The input frames one output block takes.
    const auto blockIn = static_cast<std::size_t>(std::lround(kBlockFrames * From(state) / To(state)));
    std::vector<std::int16_t> out(2 * kBlockFrames);
    for (auto _ : state) {
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(kFrames);) {
            const std::size_t n = std::min(blockIn, kFrames - offset);
            std::size_t taken = 0, written = 0;
            error = soxr_process(soxr, in.data() + 2 * offset, n, &taken, out.data(), kBlockFrames, &written);
            if (!error && taken == 0 && written == 0) error = "soxr took and gave nothing";
            if (error) break;
            benchmark::DoNotOptimize(out.data());
            offset += taken;
        }
        if (error) {
            state.SkipWithError(error);
            break;
        }
    }
    soxr_delete(soxr);
    state.SetItemsProcessed(state.iterations() * kFrames);
}

} // namespace

// Argument 0: 44100 -> 48000; 1: 48000 -> 44100. The resampler's second
// argument is its filter path: 0 portable, 1 AVX2, 2 AVX-512.
BENCHMARK(BM_Polyphase)->ArgsProduct({{0, 1}, {0, 1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFormula)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoxrHQ)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
