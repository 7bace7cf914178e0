// Stereo 16-bit conversion throughput, frames of input per second, in both
// directions: the resampler beside libsoxr at its HQ setting, the anchor
// people would otherwise use; and the plain whole-stream formula the
// resampler must match bit for bit.
//
// The two sides are driven alike: interleaved stereo 16-bit in and out, each
// call with room for one block of output (1024 stereo frames, as the
// conversion job gives the resampler) taking the input that block needs, and
// neither dithers its 16-bit output. They run at their own qualities, which
// differ: the resampler's filters have 24 taps (44100 to 48000 Hz) and 32
// taps (48000 to 44100 Hz) with at least 75 and 77 dB of stopband
// attenuation; soxr HQ computes at 20-bit precision and designs its filters
// for 120 dB of rejection (20 bits of 6.02 dB) or more.

#include "wavrate/core/polyphase_resampler.h"

#include <benchmark/benchmark.h>
#include <soxr.h>

#include <chrono>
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

using Clock = std::chrono::steady_clock;

// Room for output in each call, in stereo frames, on both sides.
constexpr std::size_t kBlockFrames = 1024;

// The resampler as the conversion job drives it: one per channel, each call
// with room for one block of output.
class PolyphasePass {
  public:
    PolyphasePass(const std::vector<std::int16_t>& in, float from, float to) : in_(in), from_(from), to_(to)
    {
    }
    bool Use(FilterPath path)
    {
        for (auto& one : r_)
            if (!one.UseFilterPath(path)) return false;
        return true;
    }
    void Run()
    {
        for (auto& one : r_) {
            one.SetRates(from_, to_);
            one.Reset();
        }
        int offset = 0;
        while (offset < kFrames) {
            int advance = 0;
            for (int c = 0; c < 2; ++c) {
                int n = kFrames - offset, cap = static_cast<int>(kBlockFrames);
                r_[c].Process(in_.data() + 2 * offset + c, out_.data() + c, &n, &cap, 2);
                advance = n;
            }
            benchmark::DoNotOptimize(out_.data());
            offset += advance;
        }
    }

  private:
    const std::vector<std::int16_t>& in_;
    float from_, to_;
    CPolyphaseResampler r_[2];
    std::vector<std::int16_t> out_ = std::vector<std::int16_t>(2 * kBlockFrames);
};

// libsoxr as its users run it: one resampler for the whole stream, made
// once, both channels interleaved in one call, without dither. Each call
// offers the rest of the input with room for one block of output; soxr takes
// the input that block needs. Each pass feeds the same input again as more
// of one long stream, so no pass pays for making or flushing it.
class SoxrPass {
  public:
    SoxrPass(const std::vector<std::int16_t>& in, double from, double to) : in_(in)
    {
        soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_INT16_I);
        io.flags |= SOXR_NO_DITHER;
        const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        soxr_ = soxr_create(from, to, 2, &error_, &io, &quality, &runtime);
    }
    ~SoxrPass() { soxr_delete(soxr_); }
    SoxrPass(const SoxrPass&) = delete;
    SoxrPass& operator=(const SoxrPass&) = delete;

    soxr_error_t Error() const { return error_; }
    bool Run()
    {
        for (std::size_t offset = 0; offset < static_cast<std::size_t>(kFrames);) {
            const std::size_t n = kFrames - offset;
            std::size_t taken = 0, written = 0;
            error_ = soxr_process(soxr_, in_.data() + 2 * offset, n, &taken, out_.data(), kBlockFrames, &written);
            if (!error_ && taken == 0 && written == 0) error_ = "soxr took and gave nothing";
            if (error_) return false;
            benchmark::DoNotOptimize(out_.data());
            offset += taken;
        }
        return true;
    }

  private:
    const std::vector<std::int16_t>& in_;
    soxr_t soxr_ = nullptr;
    soxr_error_t error_ = nullptr;
    std::vector<std::int16_t> out_ = std::vector<std::int16_t>(2 * kBlockFrames);
};

// The two passes over the same input, one after the other in each
// iteration, so that both see the same load. The iteration's time is the
// resampler's; counters: polyphase_ms, soxr_ms and ratio_to_soxr (below 1:
// the resampler is faster).
void BM_PolyphaseBesideSoxrHQ(benchmark::State& state)
{
    const auto in = StereoTone();
    PolyphasePass polyphase(in, From(state), To(state));
    if (!polyphase.Use(static_cast<FilterPath>(state.range(1))))
        return state.SkipWithError("this processor lacks the filter path");
    SoxrPass soxr(in, From(state), To(state));
    if (soxr.Error()) return state.SkipWithError(soxr.Error());
    Clock::duration polyphaseTime{}, soxrTime{};
    for (auto _ : state) {
        const auto start = Clock::now();
        polyphase.Run();
        const auto middle = Clock::now();
        const bool soxrRan = soxr.Run();
        const auto end = Clock::now();
        if (!soxrRan) return state.SkipWithError(soxr.Error());
        state.SetIterationTime(std::chrono::duration<double>(middle - start).count());
        polyphaseTime += middle - start;
        soxrTime += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["polyphase_ms"] = std::chrono::duration<double, std::milli>(polyphaseTime).count() / n;
    state.counters["soxr_ms"] = std::chrono::duration<double, std::milli>(soxrTime).count() / n;
    state.counters["ratio_to_soxr"] = std::chrono::duration<double>(polyphaseTime).count() /
                                      std::chrono::duration<double>(soxrTime).count();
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

} // namespace

// Argument 0: 44100 -> 48000; 1: 48000 -> 44100. The resampler's second
// argument is its filter path: 0 portable, 1 AVX2, 2 AVX-512.
BENCHMARK(BM_PolyphaseBesideSoxrHQ)
    ->ArgsProduct({{0, 1}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PlainFormula)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
