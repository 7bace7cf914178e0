#include "wavrate/core/resampler_kernels.h"
#include "wavrate/core/resampler_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Table {
    const float* entries;
    unsigned phases, taps;
    float step;
};

const Table kTables[] = {
    {Coefficients44To48, kPhases44To48, kTaps44To48, 44100.0f / 48000.0f},
    {Coefficients48To44, kPhases48To44, kTaps48To44, 48000.0f / 44100.0f},
    {CoefficientsLinear, kPhasesLinear, kTapsLinear, 0.3f},
};

// The formula for output k, straight from the table as stored.
double Formula(const Table& table, const std::vector<double>& x, long first, double origin, double step,
               int k)
{
    const double t = origin + k * step;
    const double i = std::floor(t);
    const double p = (t - i) * table.phases;
    const double j = std::floor(p);
    const double g = p - j;
    double acc = 0.0;
    for (unsigned m = 0; m < table.taps; ++m) {
        const double a = table.entries[static_cast<int>(j) + m * table.phases];
        const double b = table.entries[static_cast<int>(j) + m * table.phases + 1];
        acc += x[static_cast<std::size_t>(static_cast<long>(i) - m - first)] * (a + (b - a) * g);
    }
    return acc;
}

// Every path gives the formula's sums bit for bit, before clipping and
// truncation hide the low bits: full-scale noise, positions all over the
// phase range, runs that start anywhere and end on any lane.
TEST(ResamplerKernels, EveryPathMatchesTheFormulaBitForBit)
{
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (FilterPath path : {FilterPath::Portable, FilterPath::Avx2, FilterPath::Avx512}) {
        if (!FilterPathSupported(path)) continue;
        for (const auto& table : kTables) {
            const FilterRows* rows = FilterRows::For(table.entries);
            ASSERT_NE(rows, nullptr);
            for (int trial = 0; trial < 40; ++trial) {
                const long first = trial % 5;
                const double origin = first + unit(gen) + (table.taps - 1);
                const int begin = trial % 7;
                const int end = begin + 1 + trial * 13 % 300;
                const double step = table.step;
                const auto frames = static_cast<std::size_t>(std::floor(origin + end * step)) + 1;
                std::vector<double> x(frames - static_cast<std::size_t>(first));
                for (auto& v : x)
                    v = sample(gen);
                std::vector<double> sums(static_cast<std::size_t>(end - begin));
                FilterSums(path, *rows, {x.data(), first, origin, step, begin, end}, sums.data());
                for (int k = begin; k < end; ++k) {
                    const double expected = Formula(table, x, first, origin, step, k);
                    ASSERT_EQ(std::memcmp(&sums[k - begin], &expected, sizeof expected), 0)
                        << "path " << static_cast<int>(path) << " taps " << table.taps << " output " << k
                        << ": " << sums[k - begin] << " != " << expected;
                }
            }
        }
    }
}

// A path runs only where every instruction it uses exists: the AVX-512 path
// converts its input with AVX2 instructions, so a processor with AVX-512F but
// without AVX2 must not be given it.
TEST(ResamplerKernels, APathRunsOnlyWhereAllItsInstructionsExist)
{
    struct Case {
        CpuFeatures cpu;
        bool avx2, avx512;
    } cases[] = {
        {{false, false}, false, false},
        {{true, false}, true, false},
        {{false, true}, false, false},
        {{true, true}, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(FilterPathRunsOn(FilterPath::Portable, c.cpu));
        EXPECT_EQ(FilterPathRunsOn(FilterPath::Avx2, c.cpu), c.avx2) << c.cpu.avx2 << c.cpu.avx512f;
        EXPECT_EQ(FilterPathRunsOn(FilterPath::Avx512, c.cpu), c.avx512) << c.cpu.avx2 << c.cpu.avx512f;
    }
}

TEST(ResamplerKernels, OnlyTheResamplersTablesHaveRows)
{
    EXPECT_NE(FilterRows::For(Coefficients44To48), nullptr);
    const float other[3] = {0.0f, 1.0f, 0.0f};
    EXPECT_EQ(FilterRows::For(other), nullptr);
}

} // namespace
