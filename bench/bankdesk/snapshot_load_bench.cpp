// A bank snapshot loaded into the card's synthesizer: the file read and
// checked whole, its variation banks and user instruments cleared and loaded
// again through the bank engine binding (the part of a load that reaches the
// synthesizer), beside a plain read of the same file (load_per_read). Two
// sizes: a studio's configuration (8 variation banks, 16 user instruments)
// and a full one (127 banks, 128 instruments), each over small SoundFont
// banks and WAVE samples of its own. The load's time is also given in its
// two parts: reading and checking the file (read_check_ms), and the requests
// to the synthesizer (apply_ms), and as ratios: to reading and checking
// alone (load_per_read_check) and to the 5 ms goal (load_per_5ms_goal, below
// 1 when met). Runs in private ZARN_HOME and ZARN_RUNTIME folders, removed
// at its end.

#include "banks/bankdesk/engine/bank_engine.h"
#include "banks/bankdesk/slots/user_preset_snapshot.h"
#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "banks/bankdesk/testing/test_sound_files.h"
#include "bench/common/alternate_round_trips.h"
#include "bench/common/private_places.h"
#include "controls/registry_settings.h"
#include "platform/card/bankengine/factory_banks.h"
#include "platform/card/bankengine/testing/bank_engine_testing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

bench_support::PrivatePlaces& Places()
{
    static bench_support::PrivatePlaces places("zarn-snapshot-load-bench");
    return places;
}

// A SoundFont bank of `presets` presets 0, 1, ... of bank 0.
std::string WriteBank(const std::string& name, int presets)
{
    std::vector<TestPreset> list;
    for (int i = 0; i < presets; ++i)
        list.push_back({"Preset " + std::to_string(i), 0, static_cast<WORD>(i)});
    return WriteTestBankIn(Places().root(), name, list);
}

// A snapshot file of `banks` variation banks and `presets` user instruments
// whose files exist.
fs::path WriteSnapshot(std::size_t banks, std::size_t presets)
{
    BankSnapshot s = snapshot_fixtures::FilledSnapshot(banks, presets);
    const std::string instruments = WriteBank("instruments.sf2", 128);
    const std::string wave = WriteTestWaveIn(Places().root(), "sample.wav");
    for (SnapshotVariationBank& bank : s.variationBanks)
        bank.path = WriteBank("variation" + std::to_string(bank.bank + 1) + ".sf2", 4);
    for (SnapshotUserPreset& preset : s.userPresets) {
        preset.path = preset.isWave ? wave : instruments;
        if (!preset.isWave) {
            preset.sourceBank = 0;
            preset.sourcePreset = preset.slot;
        }
    }
    const fs::path path = Places().root() / ("load" + std::to_string(banks) + ".sbs");
    if (!WriteBankSnapshotFile(path, s, nullptr)) std::abort();
    return path;
}

constexpr double kLoadGoalMs = 5.0;

class SnapshotLoad {
  public:
    explicit SnapshotLoad(fs::path path) : path_(std::move(path)), engine_(nullptr, settings_) {}
    bool Open() { return engine_.IsBound() && engine_.Open(); }
    bool RoundTrip()
    {
        const auto start = std::chrono::steady_clock::now();
        const SnapshotFileRead read = ReadBankSnapshotFile(path_);
        if (!read.opened || read.decoded.status != SnapshotReadStatus::Complete) return false;
        const auto checked = std::chrono::steady_clock::now();
        engine_.ClearAllUserBanks();
        engine_.ClearAllUserPresets();
        for (const SnapshotVariationBank& bank : read.decoded.snapshot.variationBanks)
            engine_.LoadUserBank(static_cast<BYTE>(bank.bank + 1), bank.path);
        const bool restored = RestoreUserPresetRecords(engine_, read.decoded.snapshot.userPresets);
        checkTime_ += checked - start;
        applyTime_ += std::chrono::steady_clock::now() - checked;
        return restored;
    }

    // Mean milliseconds of the read and check, and of the apply, over `trips`.
    double CheckMs(double trips) const
    {
        return std::chrono::duration<double, std::milli>(checkTime_).count() / trips;
    }
    double ApplyMs(double trips) const
    {
        return std::chrono::duration<double, std::milli>(applyTime_).count() / trips;
    }

  private:
    std::chrono::steady_clock::duration checkTime_{}, applyTime_{};
    fs::path path_;
    CRegistrySettings settings_;
    CBankEngine engine_;
};

class PlainRead {
  public:
    explicit PlainRead(fs::path path) : path_(std::move(path)), bytes_(fs::file_size(path_), '\0') {}
    bool RoundTrip()
    {
        std::FILE* in = std::fopen(path_.c_str(), "rb");
        if (!in) return false;
        const bool read = std::fread(bytes_.data(), 1, bytes_.size(), in) == bytes_.size();
        std::fclose(in);
        return read;
    }

  private:
    fs::path path_;
    std::string bytes_;
};

void BM_LoadSnapshotIntoTheSynthesizer(benchmark::State& state)
{
    const fs::path path =
        WriteSnapshot(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    SnapshotLoad load(path);
    PlainRead read(path);
    if (!load.Open()) {
        state.SkipWithError("the bank engine cannot be bound or opened");
        return;
    }
    const auto times = bench_support::AlternateRoundTrips(state, load, read);
    const double trips = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["load_ms"] = times.measuredUs / 1000;
    state.counters["read_check_ms"] = load.CheckMs(trips);
    state.counters["apply_ms"] = load.ApplyMs(trips);
    state.counters["read_us"] = times.baselineUs;
    state.counters["load_per_read"] = times.baselineUs > 0 ? times.measuredUs / times.baselineUs : 0;
    const double checkMs = load.CheckMs(trips);
    state.counters["load_per_read_check"] = checkMs > 0 ? times.measuredUs / 1000 / checkMs : 0;
    // The goal: a studio's configuration loads in under 5 ms (below 1).
    state.counters["load_per_5ms_goal"] = times.measuredUs / 1000 / kLoadGoalMs;
}
BENCHMARK(BM_LoadSnapshotIntoTheSynthesizer)
    ->Args({8, 16})
    ->Args({127, 128})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    Places();
    if (!InstallFactoryBanks({}, nullptr, nullptr) || !RegisterBankEngineDevice()) {
        std::fprintf(stderr, "snapshot_load_bench: the card's synthesizer cannot be set up\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
