// The AVX-512 path: outputs eight at a time, one per vector lane. Each
// output's coefficients and products are computed eight taps per vector along
// its own row; an 8x8 transpose then gives vectors holding one tap of eight
// outputs, and the lanes add them tap by tap in the formula's order (m = 0
// first), so each lane performs exactly its output's sequence of roundings.
// Two groups of eight run side by side, fully unrolled, to keep two addition
// chains in flight.

#include "wavrate/core/resampler_kernel_dispatch.h"

// GCC 12's AVX-512 intrinsics start their results from a deliberately
// undefined vector and warn about it when inlined into a function with a
// target attribute (GCC bug 105593); the warning says nothing about this code.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define ZARN_AVX512 __attribute__((target("avx512f")))

namespace {

// The lanes of one group of eight outputs: where each one's row and input
// window start, and its interpolation fraction g.
struct Lanes {
    const double* row[8];
    const double* x[8];
    double g[8];
};

template <int Taps> struct Setup {
    const double* table;
    const double* x;
    __m512d origin, step, phases, rowLength, window;

    ZARN_AVX512 Setup(const FilterRows& rows, const FilterRun& run)
        : table(rows.Row(0)), x(run.x), origin(_mm512_set1_pd(run.origin)), step(_mm512_set1_pd(run.step)),
          phases(_mm512_set1_pd(rows.Phases())), rowLength(_mm512_set1_pd(2 * Taps)),
          window(_mm512_set1_pd(static_cast<double>(Taps - 1 + run.first)))
    {
    }

    // Outputs k .. k+7: t, i, p, j and g exactly as the formula has them.
    ZARN_AVX512 void Lanes8(int k, Lanes& lanes) const
    {
        const __m512d index =
            _mm512_add_pd(_mm512_set1_pd(k), _mm512_setr_pd(0.0, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0));
        const __m512d t = _mm512_add_pd(origin, _mm512_mul_pd(index, step));
        const __m512d i = _mm512_roundscale_pd(t, _MM_FROUND_TO_NEG_INF);
        const __m512d p = _mm512_mul_pd(_mm512_sub_pd(t, i), phases);
        const __m512d j = _mm512_roundscale_pd(p, _MM_FROUND_TO_NEG_INF);
        alignas(32) int rowStart[8], windowStart[8];
        _mm512_storeu_pd(lanes.g, _mm512_sub_pd(p, j));
        _mm256_store_si256(reinterpret_cast<__m256i*>(rowStart),
                           _mm512_cvttpd_epi32(_mm512_mul_pd(j, rowLength)));
        _mm256_store_si256(reinterpret_cast<__m256i*>(windowStart),
                           _mm512_cvttpd_epi32(_mm512_sub_pd(i, window)));
        for (int l = 0; l < 8; ++l) {
            lanes.row[l] = table + rowStart[l];
            lanes.x[l] = x + windowStart[l];
        }
    }
};

// Adds taps q+7 .. q of the group's eight outputs to acc, in that order (m
// ascending, as the rows are reversed).
template <int Taps> ZARN_AVX512 inline __m512d AddProducts(__m512d acc, const Lanes& lanes, int q)
{
    __m512d product[8];
    for (int l = 0; l < 8; ++l) {
        const __m512d a = _mm512_loadu_pd(lanes.row[l] + q);
        const __m512d d = _mm512_loadu_pd(lanes.row[l] + Taps + q);
        const __m512d coefficient = _mm512_add_pd(a, _mm512_mul_pd(d, _mm512_set1_pd(lanes.g[l])));
        product[l] = _mm512_mul_pd(_mm512_loadu_pd(lanes.x[l] + q), coefficient);
    }
    // Pairs of outputs, then quads, then all eight per tap.
    __m512d pair[8], quad[8];
    for (int l = 0; l < 8; l += 2) {
        pair[l] = _mm512_unpacklo_pd(product[l], product[l + 1]);     // taps 0 2 4 6
        pair[l + 1] = _mm512_unpackhi_pd(product[l], product[l + 1]); // taps 1 3 5 7
    }
    for (int h = 0; h < 8; h += 4) {
        quad[h] = _mm512_shuffle_f64x2(pair[h], pair[h + 2], 0x88);         // taps 0 4
        quad[h + 1] = _mm512_shuffle_f64x2(pair[h], pair[h + 2], 0xDD);     // taps 2 6
        quad[h + 2] = _mm512_shuffle_f64x2(pair[h + 1], pair[h + 3], 0x88); // taps 1 5
        quad[h + 3] = _mm512_shuffle_f64x2(pair[h + 1], pair[h + 3], 0xDD); // taps 3 7
    }
    const __m512d tap[8] = {
        _mm512_shuffle_f64x2(quad[0], quad[4], 0x88), _mm512_shuffle_f64x2(quad[2], quad[6], 0x88),
        _mm512_shuffle_f64x2(quad[1], quad[5], 0x88), _mm512_shuffle_f64x2(quad[3], quad[7], 0x88),
        _mm512_shuffle_f64x2(quad[0], quad[4], 0xDD), _mm512_shuffle_f64x2(quad[2], quad[6], 0xDD),
        _mm512_shuffle_f64x2(quad[1], quad[5], 0xDD), _mm512_shuffle_f64x2(quad[3], quad[7], 0xDD),
    };
    for (int n = 7; n >= 0; --n)
        acc = _mm512_add_pd(acc, tap[n]);
    return acc;
}

ZARN_AVX512 inline void Put8(const SumSink& sink, int index, __m512d acc)
{
    _mm512_storeu_pd(sink.sums + index, acc);
}

// Clipped, then truncated toward zero, as std::clamp and the cast do.
ZARN_AVX512 inline void Put8(const SampleSink& sink, int index, __m512d acc)
{
    const __m512d clipped =
        _mm512_min_pd(_mm512_max_pd(acc, _mm512_set1_pd(-32768.0)), _mm512_set1_pd(32767.0));
    alignas(32) int samples[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(samples), _mm512_cvttpd_epi32(clipped));
    const std::ptrdiff_t stride = sink.stride;
    std::int16_t* out = sink.out + index * stride;
    for (int l = 0; l < 8; ++l)
        out[l * stride] = static_cast<std::int16_t>(samples[l]);
}

// The group kernel behind FilterVector: two groups of eight per pass.
struct Kernel {
    static constexpr int kGroups = 2;

    // Groups outputs per pass (1 or 2 groups of eight); returns the first
    // output left for the portable path.
    template <int Taps, int Groups, class Sink>
    ZARN_AVX512 static int FilterGroups(const FilterRows& rows, const FilterRun& run, const Sink& sink, int k)
    {
        const Setup<Taps> setup(rows, run);
        for (; k + 8 * Groups <= run.end; k += 8 * Groups) {
            Lanes lanes[Groups];
            __m512d acc[Groups];
            for (int group = 0; group < Groups; ++group) {
                setup.Lanes8(k + 8 * group, lanes[group]);
                acc[group] = _mm512_setzero_pd();
            }
#pragma GCC unroll 4
            for (int q = Taps - 8; q >= 0; q -= 8)
#pragma GCC unroll 4
                for (int group = 0; group < Groups; ++group)
                    acc[group] = AddProducts<Taps>(acc[group], lanes[group], q);
            for (int group = 0; group < Groups; ++group)
                Put8(sink, k + 8 * group - run.begin, acc[group]);
        }
        return k;
    }
};

} // namespace

void FilterAvx512(const FilterRows& rows, const FilterRun& run, const SumSink& sink)
{
    FilterVector<Kernel>(rows, run, sink);
}

void FilterAvx512(const FilterRows& rows, const FilterRun& run, const SampleSink& sink)
{
    FilterVector<Kernel>(rows, run, sink);
}
