// Conversion throughput of a large SoundFont 1 bank (64 MB of sample data,
// 256 presets over 256 instruments), against the plain copy of the same file
// as the baseline that the disk allows. Both report bytes of bank data per
// second; the conversion is bounded by the disk when the two are close.

#include "banks/bankconv/convert_bank_file.h"
#include "banks/bankconv/testing/sf1_fixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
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
