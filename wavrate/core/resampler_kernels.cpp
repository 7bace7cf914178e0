/*
 * Rearranges coefficient tables into FilterRows, reads the processor's vector features, and routes
 * each conversion and filter call to the AVX-512, AVX2 or portable path. FilterRows::For builds
 * each known table's rows once and shares them; FastestFilterPath picks a path once from
 * ThisProcessor; Filter sends a run to a vector path only when that path was asked for and the
 * table has 24 or 32 taps.
 */
#include "wavrate/core/resampler_kernels.h"

#include "wavrate/core/resampler_kernel_paths.h"
#include "wavrate/core/resampler_tables.h"

// Every row takes 2 * taps doubles from one 64-byte-aligned block; with 24 taps and m = 0, a lands
// at row[23] and b - a at row[47], so row[0..23] holds the reversed entries and row[24..47] the
// reversed differences.
FilterRows::FilterRows(const float* table, unsigned phases, unsigned taps)
    : table_(table), phases_(phases), taps_(taps),
      rows_(static_cast<double*>(::operator new[](2 * sizeof(double) * taps * phases, std::align_val_t{64})))
{
    for (unsigned j = 0; j < phases; ++j) {
        double* row = rows_.get() + 2 * static_cast<std::size_t>(taps) * j;
        for (unsigned m = 0; m < taps; ++m) {
            const double a = table[j + m * phases];
            const double b = table[j + m * phases + 1];
            row[taps - 1 - m] = a;
            row[2 * taps - 1 - m] = b - a;
        }
    }
}

// Each known table gets a function-local static, built on the first call that names it and
// returned by address afterwards; the match is by pointer, so a copy of a table's contents yields
// null.
const FilterRows* FilterRows::For(const float* table)
{
    if (table == Coefficients44To48) {
        static const FilterRows rows(Coefficients44To48, kPhases44To48, kTaps44To48);
        return &rows;
    }
    if (table == Coefficients48To44) {
        static const FilterRows rows(Coefficients48To44, kPhases48To44, kTaps48To44);
        return &rows;
    }
    if (table == CoefficientsLinear) {
        static const FilterRows rows(CoefficientsLinear, kPhasesLinear, kTapsLinear);
        return &rows;
    }
    return nullptr;
}

CpuFeatures ThisProcessor()
{
    // Reads the processor's features now, in case this runs from a static
    // initializer before the compiler's own start-up code did.
    __builtin_cpu_init();
    return CpuFeatures{__builtin_cpu_supports("avx2") != 0, __builtin_cpu_supports("avx512f") != 0};
}

bool FilterPathRunsOn(FilterPath path, const CpuFeatures& cpu)
{
    switch (path) {
    case FilterPath::Portable:
        return true;
    case FilterPath::Avx2:
        return cpu.avx2;
    case FilterPath::Avx512:
        return cpu.avx512f && cpu.avx2;
    }
    // Reached only for a value outside the named enumerators.
    return false;
}

bool FilterPathSupported(FilterPath path)
{
    return FilterPathRunsOn(path, ThisProcessor());
}

FilterPath FastestFilterPath()
{
    // Chosen once on the first call; later calls return the same path without querying the
    // processor again.
    static const FilterPath fastest = FilterPathSupported(FilterPath::Avx512) ? FilterPath::Avx512
                                      : FilterPathSupported(FilterPath::Avx2) ? FilterPath::Avx2
                                                                              : FilterPath::Portable;
    return fastest;
}

void FramesToDoubles(FilterPath path, const std::int16_t* in, int stride, long count, double* x)
{
    // Both vector paths share the AVX2 conversion, so the caller must pass only a path this
    // processor runs.
    if (path == FilterPath::Avx2 || path == FilterPath::Avx512) {
        FramesToDoublesAvx2(in, stride, count, x);
        return;
    }
    for (long n = 0; n < count; ++n)
        x[n] = in[n * stride];
}

bool VectorPathHandles(unsigned taps)
{
    return taps == 24 || taps == 32;
}

namespace {

template <class Sink>
void Filter(FilterPath path, const FilterRows& rows, const FilterRun& run, const Sink& sink)
{
    // A tap count other than 24 or 32 drops to the portable path even when a vector path was asked
    // for.
    if (path == FilterPath::Avx512 && VectorPathHandles(rows.Taps()))
        FilterAvx512(rows, run, sink);
    else if (path == FilterPath::Avx2 && VectorPathHandles(rows.Taps()))
        FilterAvx2(rows, run, sink);
    else
        FilterPortable(rows, run, sink);
}

} // namespace

void FilterSamples(FilterPath path, const FilterRows& rows, const FilterRun& run, std::int16_t* out,
                   int stride)
{
    Filter(path, rows, run, SampleSink{out, stride});
}

void FilterSums(FilterPath path, const FilterRows& rows, const FilterRun& run, double* sums)
{
    Filter(path, rows, run, SumSink{sums});
}
