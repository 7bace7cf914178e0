// A full bank snapshot (127 variation banks, 128 user instruments, paths as
// deep as a user's) through the codec, beside a plain write and read of the same bytes:
// in memory (encode and decode against copying the bytes out and back,
// reported as codec_per_copy) and on disk (a checked save through a synced
// temporary renamed over the target, then a checked read, against writing
// and reading the bytes with stdio: save_load_per_plain). Runs in a private
// folder, removed at its end.

#include "banks/bankdesk/snapshot/snapshot_file.h"
#include "banks/bankdesk/testing/snapshot_fixtures.h"
#include "bench/common/alternate_round_trips.h"
#include "bench/common/private_places.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using namespace snapshot_fixtures;

const BankSnapshot& FullSnapshot()
{
    static const BankSnapshot snapshot =
        FilledSnapshot(127, 128, "/home/user/Music/SoundFonts/Studio banks/2026");
    return snapshot;
}

const std::string& FullBytes()
{
    static const std::string bytes = Encoded(FullSnapshot());
    return bytes;
}

bench_support::PrivatePlaces& Folder()
{
    static bench_support::PrivatePlaces folder("zarn-snapshot-bench", false);
    return folder;
}

struct Codec {
    std::string bytes;
    bool RoundTrip()
    {
        if (!EncodeBankSnapshot(FullSnapshot(), bytes, nullptr)) return false;
        const SnapshotDecodeResult decoded = DecodeBankSnapshot(Bytes(bytes));
        benchmark::DoNotOptimize(decoded.snapshot.userPresets.data());
        return decoded.status == SnapshotReadStatus::Complete;
    }
};

struct Copy {
    std::string bytes;
    std::string back;
    bool RoundTrip()
    {
        bytes.assign(FullBytes());
        back.resize(bytes.size());
        std::memcpy(back.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(back.data());
        return back.size() == FullBytes().size();
    }
};

struct SaveLoad {
    fs::path path = Folder().root() / "checked.sbs";
    bool RoundTrip()
    {
        if (!WriteBankSnapshotFile(path, FullSnapshot(), nullptr)) return false;
        const SnapshotFileRead read = ReadBankSnapshotFile(path);
        return read.opened && read.decoded.status == SnapshotReadStatus::Complete;
    }
};

struct PlainFile {
    fs::path path = Folder().root() / "plain.sbs";
    std::string back = std::string(FullBytes().size(), '\0');
    bool RoundTrip()
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return false;
        const bool written =
            std::fwrite(FullBytes().data(), 1, FullBytes().size(), out) == FullBytes().size();
        if (std::fclose(out) != 0 || !written) return false;
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) return false;
        const bool read = std::fread(back.data(), 1, back.size(), in) == back.size();
        std::fclose(in);
        return read;
    }
};

// Runs Measured beside Baseline and reports both means (µs) and their ratio.
template <class Measured, class Baseline>
void MeasureBeside(benchmark::State& state, const char* measured, const char* baseline, const char* ratio)
{
    Measured m;
    Baseline b;
    const auto times = bench_support::AlternateRoundTrips(state, m, b);
    state.counters[measured] = times.measuredUs;
    state.counters[baseline] = times.baselineUs;
    state.counters[ratio] = times.baselineUs > 0 ? times.measuredUs / times.baselineUs : 0;
}

void BM_SnapshotEncodeDecodeBesideACopy(benchmark::State& state)
{
    MeasureBeside<Codec, Copy>(state, "codec_us", "copy_us", "codec_per_copy");
    state.counters["snapshot_bytes"] = static_cast<double>(FullBytes().size());
}
BENCHMARK(BM_SnapshotEncodeDecodeBesideACopy)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

void BM_SnapshotSaveLoadBesideAPlainWriteRead(benchmark::State& state)
{
    MeasureBeside<SaveLoad, PlainFile>(state, "save_load_us", "plain_us", "save_load_per_plain");
}
BENCHMARK(BM_SnapshotSaveLoadBesideAPlainWriteRead)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    Folder();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
