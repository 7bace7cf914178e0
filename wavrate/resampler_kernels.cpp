/*
 * Builds rows of doubles once for each known coefficient table and sends each run of outputs to
 * the AVX2 or portable summing loop. A phase's row holds its taps' coefficients reversed, followed
 * by their differences to the next phase. An output at fraction g therefore reads a[q] + d[q]*g
 * along one contiguous row.
 */
#include "wavrate/resampler_kernels.h"

#include "wavrate/resampler_kernel_paths.h"
#include "wavrate/resampler_tables.h"

#include <cmath>

FilterRows::FilterRows(const float* table, unsigned phases, unsigned taps)
    : phases_(phases), taps_(taps), rows_(new double[2 * static_cast<std::size_t>(taps) * phases])
{
    for (unsigned j = 0; j < phases; ++j) {
        // Each phase row spans 2*taps doubles: the coefficients first, then the differences.
        double* row = rows_.get() + 2 * static_cast<std::size_t>(taps) * j;
        for (unsigned m = 0; m < taps; ++m) {
            const double a = table[j + m * phases];
            const double b = table[j + m * phases + 1];
            // Storing tap m at index taps-1-m means that a descending q visits m = 0 first; with
            // 24 taps, m = 0 lands at row[23].
            row[taps - 1 - m] = a;
            row[2 * taps - 1 - m] = b - a;
        }
    }
}

// Tables are matched by pointer, and each row set is built on first use; any other table yields
// nullptr.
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

void FilterSumsPortable(const FilterRows& rows, const FilterRun& run, double* sums)
{
    const int taps = static_cast<int>(rows.Taps());
    const double phases = rows.Phases();
    for (int k = run.begin; k < run.end; ++k) {
        const double t = run.origin + k * run.step;
        const double i = std::floor(t);
        const double p = (t - i) * phases;
        const double j = std::floor(p);
        const double g = p - j;
        const double* a = rows.Row(static_cast<long>(j));
        const double* d = a + taps;
        // x[taps-1] is input frame i, and x[0] is the oldest frame in the window.
        const double* x = run.x + (static_cast<long>(i) - (taps - 1) - run.first);
        double acc = 0.0;
        // Walking q downward adds the taps with m ascending, in the formula's order.
        for (int q = taps - 1; q >= 0; --q)
            acc += x[q] * (a[q] + d[q] * g);
        sums[k - run.begin] = acc;
    }
}

bool FilterPathSupported(FilterPath path)
{
    switch (path) {
    case FilterPath::Portable:
        return true;
    case FilterPath::Avx2:
        return __builtin_cpu_supports("avx2");
    }
    return false;
}

FilterPath FastestFilterPath()
{
    static const FilterPath fastest =
        FilterPathSupported(FilterPath::Avx2) ? FilterPath::Avx2 : FilterPath::Portable;
    return fastest;
}

void FilterSums(FilterPath path, const FilterRows& rows, const FilterRun& run, double* sums)
{
    // The AVX2 loop loads four taps per vector, so other tap counts take the portable loop.
    if (path == FilterPath::Avx2 && rows.Taps() % 4 == 0)
        FilterSumsAvx2(rows, run, sums);
    else
        FilterSumsPortable(rows, run, sums);
}
