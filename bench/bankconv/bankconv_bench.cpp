// Conversion throughput of a large SoundFont 1 bank (64 MB of sample data,
// 256 presets over 256 instruments), against the plain copy of the same file
// as the baseline that the disk allows, and against the same copy synced to
// the disk, as the conversion's atomic replace syncs its file. All report
// bytes of bank data per second; the conversion is bounded by the disk when
// they are close. Beside them: how long a hostile bank of instruments layering
// each other in a chain (75 KB) takes to be refused, and the renaming of
// 100,000 presets of one name.

#include "banks/bankconv/bank_naming.h"
#include "banks/bankconv/convert_bank_file.h"
#include "banks/bankconv/testing/sf1_fixture.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSamples = 256;
constexpr std::uint32_t kPointsPerSample = 128 * 1024; // 256 KB each, 64 MB in all

const fs::path& Folder()
{
    static const fs::path folder = [] {
        fs::path dir =
            fs::temp_directory_path() / ("bankconv-bench-" + std::to_string(std::random_device()()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

// Writes the large bank once: one sample, one instrument and one preset per
// step, with the usual generators.
const fs::path& LargeBank()
{
    static const fs::path path = [] {
        sf1_fixture::Bank bank;
        for (std::uint32_t i = 0; i < kSamples; ++i) {
            const std::uint32_t start = i * (kPointsPerSample + 46);
            const std::string name = "Sample " + std::to_string(i % 64);
            bank.samples.push_back(
                {name, start, start + kPointsPerSample, start + 1000, start + kPointsPerSample - 40});
            bank.instruments.push_back(
                {"Inst " + std::to_string(i % 32),
                 {{{{17, 64}, {48, 100}, {35, 500}, {36, 2000}}},
                  {{{43, sf1_fixture::Range(0, 63)},
                    {55, 6050},
                    {54, 1},
                    {53, static_cast<std::uint16_t>(i)}}},
                  {{{43, sf1_fixture::Range(64, 127)}, {55, 7200}, {53, static_cast<std::uint16_t>(i)}}}}});
            bank.presets.push_back({"Preset " + std::to_string(i % 100),
                                    static_cast<std::uint16_t>(i % 128),
                                    static_cast<std::uint16_t>(i / 128),
                                    {{{{16, 40}}}, {{{17, 20}, {41, static_cast<std::uint16_t>(i)}}}}});
        }
        const fs::path file = Folder() / "large.sbk";
        sf1_fixture::WriteFile(file, sf1_fixture::Build(bank));
        return file;
    }();
    return path;
}

void BM_ConvertLargeBank(benchmark::State& state)
{
    const fs::path source = LargeBank(), target = Folder() / "large.sf2";
    for (auto _ : state) {
        if (ConvertBankFile(source.string(), target.string()) != CONVERT_OK)
            state.SkipWithError("conversion failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(source)));
}
BENCHMARK(BM_ConvertLargeBank)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: the same bytes copied from file to file.
void BM_CopyLargeBank(benchmark::State& state)
{
    const fs::path source = LargeBank(), target = Folder() / "copy.sbk";
    for (auto _ : state)
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(source)));
}
BENCHMARK(BM_CopyLargeBank)->Unit(benchmark::kMillisecond)->UseRealTime();

bool SyncFile(const fs::path& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    return synced;
}

// The same copy made durable: synced before it counts as written.
void BM_CopyLargeBankDurably(benchmark::State& state)
{
    const fs::path source = LargeBank(), target = Folder() / "copy.sbk";
    for (auto _ : state) {
        fs::copy_file(source, target, fs::copy_options::overwrite_existing);
        if (!SyncFile(target)) state.SkipWithError("sync failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(source)));
}
BENCHMARK(BM_CopyLargeBankDurably)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 75 KB bank whose 16 instruments each layer the next twice, with global
// zones of 1100 generators: expanded, 65536 zones of 17600 generators each.
void BM_RefuseLayerChainBank(benchmark::State& state)
{
    const fs::path source = Folder() / "chain.sbk", target = Folder() / "chain.sf2";
    sf1_fixture::WriteFile(source, sf1_fixture::Build(sf1_fixture::LayerChainBank(16, 2, 1100)));
    for (auto _ : state) {
        if (ConvertBankFile(source.string(), target.string()) != CONVERT_BAD_CHUNK)
            state.SkipWithError("the chain bank was not refused");
    }
}
BENCHMARK(BM_RefuseLayerChainBank)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenameSameNamedPresets(benchmark::State& state)
{
    std::vector<PresetNode> presets(100000);
    for (PresetNode& p : presets)
        std::memcpy(p.name.data(), "Piano", 5);
    for (auto _ : state) {
        std::vector<PresetNode> copy = presets;
        RenameDuplicatePresets(copy);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_RenameSameNamedPresets)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    return 0;
}
