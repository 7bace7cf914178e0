#pragma once
// The resampler's inner loop: the filter sums for a run of consecutive output
// frames of one channel. Every path computes, for each output, exactly the
// double operations of the formula in the formula's order
//   t = origin + k * step; i = floor(t); p = (t - i) * L; j = floor(p);
//   g = p - j; acc = 0; acc += x[i - m] * (a + (b - a) * g) for m = 0 .. N-1
// (a = table[j + m L], b = table[j + m L + 1]), so all paths give the same
// bits. What differs is only how independent work is laid out: the vector
// paths compute coefficients and products along the taps of one output, then
// add them up with one vector lane per output frame, each lane adding its
// frame's products in the formula's order.
//
// The code must be compiled without fused multiply-add contraction
// (-ffp-contract=off), which would change the rounding.

#include <cstdint>
#include <memory>
#include <new>

// A coefficient table rearranged for the kernels. Row j (j = 0 .. L-1) holds
// 2N doubles: the N entries a_m = table[j + m L], then the N differences
// d_m = table[j + m L + 1] - a_m (rounded as the formula rounds b - a), both
// with the taps in reverse order (m = N-1 first), so that the taps line up
// with a forward run of input frames x[i - N + 1] .. x[i]. Every table has a
// power-of-two L, so p = f L is exact and j never reaches L.
class FilterRows {
  public:
    // The rows of one of the tables in resampler_tables.h, built on first use
    // and shared; null for any other table.
    static const FilterRows* For(const float* table);

    unsigned Phases() const { return phases_; }
    unsigned Taps() const { return taps_; }
    // The table the rows were built from.
    const float* Table() const { return table_; }
    const double* Row(long j) const { return rows_.get() + j * 2 * static_cast<long>(taps_); }

  private:
    FilterRows(const float* table, unsigned phases, unsigned taps);
    const float* table_;
    unsigned phases_;
    unsigned taps_;
    // Rows start on 64-byte lines (for both filter tables 2N doubles is a
    // whole number of lines), so a vector load from a row never straddles two.
    struct AlignedDelete {
        void operator()(double* p) const { ::operator delete[](p, std::align_val_t{64}); }
    };
    std::unique_ptr<double[], AlignedDelete> rows_;
};

// One run of outputs. x[n - first] is input frame n as a double; output k
// (k = begin .. end-1) is centred by t = origin + k * step. The caller
// guarantees that every frame an output reads, i - N + 1 .. i, lies inside x.
struct FilterRun {
    const double* x;
    long first;
    double origin;
    double step;
    int begin;
    int end;
};

enum class FilterPath {
    Portable, // plain C++, any x86-64
    Avx2,     // four outputs side by side in 256-bit vectors
    Avx512,   // eight outputs side by side in 512-bit vectors
};

// The processor features the vector paths use.
struct CpuFeatures {
    bool avx2 = false;
    bool avx512f = false;
};

// This processor's features.
CpuFeatures ThisProcessor();

// Whether a processor with these features can run the path. The AVX-512 path
// converts its input frames with the AVX2 code, so it needs both.
bool FilterPathRunsOn(FilterPath path, const CpuFeatures& cpu);

// Whether this processor can run the path.
bool FilterPathSupported(FilterPath path);

// The fastest path this processor runs.
FilterPath FastestFilterPath();

// Converts count frames of one channel, in[n * stride], to doubles.
void FramesToDoubles(FilterPath path, const std::int16_t* in, int stride, long count, double* x);

// Writes the run's outputs, each sum clipped to [-32768, 32767] and truncated
// toward zero, to out[(k - begin) * stride].
void FilterSamples(FilterPath path, const FilterRows& rows, const FilterRun& run, std::int16_t* out,
                   int stride);

// Writes the run's sums themselves to sums[k - begin] (to check them bit for bit).
void FilterSums(FilterPath path, const FilterRows& rows, const FilterRun& run, double* sums);
