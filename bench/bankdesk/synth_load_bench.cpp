// Loading a 64 MB SoundFont 2 bank into the card's synthesizer, from the
// bank manager's request (ZMM_LOAD_USER_BANK through the bank engine's entry
// point) to its answer, beside reading the same file once from start to end
// (the page cache holds it, as it does for the load). The synthesizer takes
// in the bank's structure, not a copy of its samples, so the load should
// cost a small part of the read: the ratio is reported as load_per_read.
// Two lines: a first load, of a file changed since the last one (its
// modification time moved on before each load, outside the timing), which
// reads the bank's structure; and a load of the unchanged file, which the
// engine's per-process cache of what it read answers.
// Runs in private ZARN_HOME and ZARN_RUNTIME folders, removed at its end.

#include "bench/common/alternate_round_trips.h"
#include "bench/common/private_places.h"
#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/formats/testing/sf2_builder.h"
#include "platform/os/module.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSamples = 256;
constexpr std::uint32_t kPointsPerSample = 128 * 1024; // 256 KB each, 64 MB in all

bench_support::PrivatePlaces& Places()
{
    static bench_support::PrivatePlaces places("zarn-synth-bench");
    return places;
}

// A General MIDI-sized bank: 256 presets, each over an instrument of two key
// splits of its own 256 KB sample.
const fs::path& LargeBank()
{
    static const fs::path path = [] {
        using namespace sf2_builder;
        Bank bank;
        bank.info = StandardInfo("Large Bench Bank");
        for (std::uint32_t i = 0; i < kSamples; ++i) {
            const auto index = static_cast<std::uint16_t>(i);
            std::vector<std::int16_t> points(kPointsPerSample);
            for (std::uint32_t p = 0; p < kPointsPerSample; ++p)
                points[p] = static_cast<std::int16_t>((p * (i + 7)) & 0x7FFF);
            bank.samples.push_back({"Sample " + std::to_string(i), std::move(points), 1000, kPointsPerSample - 40});
            bank.instruments.push_back({"Inst " + std::to_string(i),
                                        {{{{kGenKeyRange, Range(0, 63)}, {kGenSampleModes, 1}, {kGenSampleId, index}}},
                                         {{{kGenKeyRange, Range(64, 127)}, {kGenSampleId, index}}}}});
            bank.presets.push_back({"Preset " + std::to_string(i), static_cast<std::uint16_t>(i % 128),
                                    static_cast<std::uint16_t>(i / 128), {{{{kGenInstrument, index}}}}});
        }
        const fs::path file = Places().root() / "large.sf2";
        std::ofstream(file, std::ios::binary) << Build(bank);
        return file;
    }();
    return path;
}

class BankLoad {
  public:
    BankLoad()
    {
        HMODULE library = LoadLibrary(kBankEngineLibrary);
        entry_ = library ? reinterpret_cast<VirUrevManagerProc>(GetProcAddress(library, kBankEngineEntry)) : nullptr;
        if (entry_ && entry_(0, ZMM_OPEN, reinterpret_cast<DWORD_PTR>(&handle_), 0) != ZMR_OK) entry_ = nullptr;
        path_ = LargeBank().string();
    }
    bool Ready() const { return entry_ != nullptr; }
    bool RoundTrip()
    {
        ZarnManagerBuffer buffer{static_cast<DWORD>(path_.size() + 1), path_.data(), 0, 0};
        return entry_(handle_, ZMM_LOAD_USER_BANK, 5, reinterpret_cast<DWORD_PTR>(&buffer)) == ZMR_OK;
    }

  private:
    VirUrevManagerProc entry_ = nullptr;
    DWORD handle_ = 0;
    std::string path_;
};

// The same load of a file that changed since the last one: nothing of an
// earlier read may answer it.
class FirstBankLoad : public BankLoad {
  public:
    bool Prepare()
    {
        std::error_code error;
        const auto modified = fs::last_write_time(LargeBank(), error);
        if (error) return false;
        fs::last_write_time(LargeBank(), modified + std::chrono::seconds(1), error);
        return !error;
    }
};

class FileRead {
  public:
    FileRead() : buffer_(1 << 20) {}
    bool RoundTrip()
    {
        const int fd = ::open(LargeBank().c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        std::size_t total = 0;
        for (ssize_t n; (n = ::read(fd, buffer_.data(), buffer_.size())) > 0;)
            total += static_cast<std::size_t>(n);
        ::close(fd);
        return total == fs::file_size(LargeBank());
    }

  private:
    std::vector<char> buffer_;
};

template <class Load> void MeasureLoads(benchmark::State& state)
{
    Load load;
    FileRead read;
    if (!load.Ready()) {
        state.SkipWithError("the bank engine cannot be loaded or opened");
        return;
    }
    read.RoundTrip(); // the file in the page cache before anything is timed
    const auto times = bench_support::AlternateRoundTrips(state, load, read);
    state.counters["load_us"] = times.measuredUs;
    state.counters["read_us"] = times.baselineUs;
    state.counters["load_per_read"] = times.baselineUs > 0 ? times.measuredUs / times.baselineUs : 0;
    state.counters["bank_MB"] = static_cast<double>(fs::file_size(LargeBank())) / (1 << 20);
}

void BM_FirstLoadOfALargeBank(benchmark::State& state)
{
    MeasureLoads<FirstBankLoad>(state);
}
BENCHMARK(BM_FirstLoadOfALargeBank)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_CachedLoadOfALargeBank(benchmark::State& state)
{
    MeasureLoads<BankLoad>(state);
}
BENCHMARK(BM_CachedLoadOfALargeBank)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    Places();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
