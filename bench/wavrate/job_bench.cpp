// A whole conversion, as the converter's user waits for it: a 10-minute
// stereo 16-bit file read, resampled and written by the conversion job
// (44100 Hz to 48000 Hz and back, the output synced and renamed into place),
// beside sox converting the same file, run as a program the way people run
// it: with its rate effect alone (`sox -D in.wav out.wav rate 48000`: no
// dither, which the job does not do either), and with its defaults
// (`sox in.wav -r 48000 out.wav`: the same rate effect followed by dither).
// Each iteration runs all three, one after another, so that they see the
// same load. The iteration's time is the job's; counters: job_ms,
// sox_rate_ms, sox_default_ms, ratio_to_sox_rate (job / sox -D ... rate, the
// fair baseline) and ratio_to_sox_default. The files live in a folder of
// their own below TMPDIR (or /tmp).

#include "platform/formats/wave/wave_file.h"
#include "platform/os/process.h"
#include "platform/os/thread.h"
#include "wavrate/job/conversion_job.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kSox = "/usr/bin/sox";
constexpr std::uint32_t kSeconds = 600;

// The input files, written once per run into a folder of their own.
class Inputs {
  public:
    Inputs()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/wavrate-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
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

// The job's whole conversion, in seconds; negative when it failed.
double RunJob(CConversionJob& job)
{
    const auto start = Clock::now();
    if (!job.Start()) return -1;
    while (job.IsRunning())
        Sleep(1);
    if (!job.Succeeded()) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One run of sox with these arguments, in seconds; negative when it failed.
double RunSox(const std::vector<std::string>& argv)
{
    ProcessOptions o;
    o.wait = true;
    o.hidden = true;
    o.allowOutsideInstallDir = true;
    const auto start = Clock::now();
    const ProcessResult r = StartProcess(argv, o);
    if (!r.started || r.exitCode != 0) return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ConversionJobBesideSox(benchmark::State& state)
{
    if (!fs::exists(kSox)) return state.SkipWithError("sox is not installed");
    if (!Files().ok()) return state.SkipWithError("cannot write the input files");
    const fs::path in = Files().Input(From(state));
    const std::string rate = std::to_string(To(state));
    CConversionJob job;
    job.SetInput(in.c_str());
    job.SetOutput(Files().Output("job").c_str());
    job.SetTargetRate(static_cast<float>(To(state)));
    const std::vector<std::string> soxRate{kSox,   "-D", in.string(), Files().Output("sox-rate").string(),
                                           "rate", rate};
    const std::vector<std::string> soxDefault{kSox, in.string(), "-r", rate,
                                              Files().Output("sox-default").string()};
    double jobTotal = 0, rateTotal = 0, defaultTotal = 0;
    for (auto _ : state) {
        const double jobSeconds = RunJob(job);
        const double rateSeconds = RunSox(soxRate);
        const double defaultSeconds = RunSox(soxDefault);
        if (jobSeconds < 0) return state.SkipWithError(job.ErrorDetail().c_str());
        if (rateSeconds < 0 || defaultSeconds < 0) return state.SkipWithError("sox failed");
        state.SetIterationTime(jobSeconds);
        jobTotal += jobSeconds;
        rateTotal += rateSeconds;
        defaultTotal += defaultSeconds;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["job_ms"] = 1e3 * jobTotal / n;
    state.counters["sox_rate_ms"] = 1e3 * rateTotal / n;
    state.counters["sox_default_ms"] = 1e3 * defaultTotal / n;
    state.counters["ratio_to_sox_rate"] = jobTotal / rateTotal;
    state.counters["ratio_to_sox_default"] = jobTotal / defaultTotal;
    state.SetItemsProcessed(state.iterations() * kSeconds * From(state));
}

} // namespace

// Argument 0: 44100 -> 48000; 1: 48000 -> 44100. Wall time: the job runs on
// its own thread and sox in its own process.
BENCHMARK(BM_ConversionJobBesideSox)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_MAIN();
