// A whole conversion, as the converter's user waits for it: a 10-minute
// stereo 16-bit file read, resampled and written by the conversion job
// (44100 Hz to 48000 Hz and back, the output synced and renamed into place),
// beside sox converting the same file with its default rate effect
// (`sox in.wav -r 48000 out.wav`), run as a program the way people run it.

#include "platform/os/process.h"
#include "platform/os/thread.h"
#include "wavrate/core/wave_file.h"
#include "wavrate/job/conversion_job.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSox = "/usr/bin/sox";
constexpr std::uint32_t kSeconds = 600;

// The input files, written once per run into a folder of their own.
class Inputs {
  public:
    Inputs()
    {
        char pattern[] = "/tmp/wavrate-bench-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        folder_ = pattern;
        ok_ = Write(44100) && Write(48000);
    }
    ~Inputs()
    {
        std::error_code ec;
        if (!folder_.empty()) fs::remove_all(folder_, ec);
    }
    bool ok() const { return ok_; }
    fs::path Input(int rate) const { return folder_ / ("in" + std::to_string(rate) + ".wav"); }
    fs::path Output(const char* who) const { return folder_ / (std::string(who) + "-out.wav"); }

  private:
    bool Write(int rate)
    {
        const std::uint32_t frames = kSeconds * static_cast<std::uint32_t>(rate);
        std::vector<std::int16_t> s(std::size_t{frames} * 2);
        for (std::uint32_t n = 0; n < frames; ++n) {
            s[2 * n] = static_cast<std::int16_t>(12000 * std::sin(n * 0.031) + 3000 * std::sin(n * 0.0007));
            s[2 * n + 1] = static_cast<std::int16_t>(9000 * std::sin(n * 0.017));
        }
        CWaveFile w;
        w.SetPath(Input(rate).string());
        w.SetChannels(2);
        w.SetBitsPerSample(16);
        w.SetSampleRate(static_cast<float>(rate));
        w.SetFormatCode(kFormatPcm);
        return w.OpenWrite() && w.WriteSamples(s.data(), frames) && w.Close();
    }

    fs::path folder_;
    bool ok_ = false;
};

const Inputs& Files()
{
    static const Inputs inputs;
    return inputs;
}

int From(const benchmark::State& state)
{
    return state.range(0) ? 48000 : 44100;
}
int To(const benchmark::State& state)
{
    return state.range(0) ? 44100 : 48000;
}

void BM_ConversionJob(benchmark::State& state)
{
    if (!Files().ok()) {
        state.SkipWithError("cannot write the input files");
        return;
    }
    const fs::path in = Files().Input(From(state)), out = Files().Output("job");
    CConversionJob job;
    job.SetInput(in.c_str());
    job.SetOutput(out.c_str());
    job.SetTargetRate(static_cast<float>(To(state)));
    for (auto _ : state) {
        if (!job.Start()) {
            state.SkipWithError("the job did not start");
            return;
        }
        while (job.IsRunning())
            Sleep(1);
        if (!job.Succeeded()) {
            state.SkipWithError(job.ErrorDetail().c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSeconds * From(state));
}

void BM_Sox(benchmark::State& state)
{
    if (!fs::exists(kSox)) {
        state.SkipWithError("sox is not installed");
        return;
    }
    if (!Files().ok()) {
        state.SkipWithError("cannot write the input files");
        return;
    }
    const fs::path in = Files().Input(From(state)), out = Files().Output("sox");
    ProcessOptions o;
    o.wait = true;
    o.hidden = true;
    o.allowOutsideInstallDir = true;
    for (auto _ : state) {
        const ProcessResult r =
            StartProcess({kSox, in.string(), "-r", std::to_string(To(state)), out.string()}, o);
        if (!r.started || r.exitCode != 0) {
            state.SkipWithError("sox failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kSeconds * From(state));
}

} // namespace

// Argument 0: 44100 -> 48000; 1: 48000 -> 44100. Wall time: the job runs on
// its own thread and sox in its own process.
BENCHMARK(BM_ConversionJob)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
