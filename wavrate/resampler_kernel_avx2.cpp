// The AVX2 path: four consecutive outputs at a time. Each output's
// coefficients and products are computed four taps per vector along its own
// row; a 4x4 transpose then puts one output in each lane, and the lanes add
// their products tap by tap in the formula's order (m = 0 first), so each
// lane performs exactly its output's sequence of additions.

#include "wavrate/resampler_kernel_paths.h"

#include <immintrin.h>

namespace {

#define ZARN_AVX2 __attribute__((target("avx2")))

// Four outputs' products for taps q .. q+3 of each row, added to acc in the
// order q+3, q+2, q+1, q (that is m ascending, as the rows are reversed).
ZARN_AVX2 inline __m256d AddProducts(__m256d acc, const double* const row[4], const double* const x[4],
                                     const __m256d g[4], int taps, int q)
{
    __m256d product[4];
    for (int l = 0; l < 4; ++l) {
        const __m256d a = _mm256_loadu_pd(row[l] + q);
        const __m256d d = _mm256_loadu_pd(row[l] + taps + q);
        const __m256d coefficient = _mm256_add_pd(a, _mm256_mul_pd(d, g[l]));
        product[l] = _mm256_mul_pd(_mm256_loadu_pd(x[l] + q), coefficient);
    }
    const __m256d lo01 = _mm256_unpacklo_pd(product[0], product[1]);
    const __m256d hi01 = _mm256_unpackhi_pd(product[0], product[1]);
    const __m256d lo23 = _mm256_unpacklo_pd(product[2], product[3]);
    const __m256d hi23 = _mm256_unpackhi_pd(product[2], product[3]);
    acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(hi01, hi23, 0x31));  // tap q+3 of each output
    acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(lo01, lo23, 0x31));  // q+2
    acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(hi01, hi23, 0x20));  // q+1
    return _mm256_add_pd(acc, _mm256_permute2f128_pd(lo01, lo23, 0x20)); // q
}

// Taps is the tap count when known at compile time (fully unrolled), else 0.
template <int Taps> ZARN_AVX2 int SumGroups(const FilterRows& rows, const FilterRun& run, double* sums)
{
    const int taps = Taps ? Taps : static_cast<int>(rows.Taps());
    const __m256d origin = _mm256_set1_pd(run.origin);
    const __m256d step = _mm256_set1_pd(run.step);
    const __m256d phases = _mm256_set1_pd(rows.Phases());
    const __m256d lanes = _mm256_setr_pd(0.0, 1.0, 2.0, 3.0);
    int k = run.begin;
    for (; k + 4 <= run.end; k += 4) {
        const __m256d t = _mm256_add_pd(origin, _mm256_mul_pd(_mm256_add_pd(_mm256_set1_pd(k), lanes), step));
        const __m256d i = _mm256_floor_pd(t);
        const __m256d p = _mm256_mul_pd(_mm256_sub_pd(t, i), phases);
        const __m256d j = _mm256_floor_pd(p);
        alignas(32) double fraction[4];
        alignas(16) int frame[4], phase[4];
        _mm256_store_pd(fraction, _mm256_sub_pd(p, j));
        _mm_store_si128(reinterpret_cast<__m128i*>(frame), _mm256_cvttpd_epi32(i));
        _mm_store_si128(reinterpret_cast<__m128i*>(phase), _mm256_cvttpd_epi32(j));
        const double* row[4];
        const double* x[4];
        __m256d g[4];
        for (int l = 0; l < 4; ++l) {
            row[l] = rows.Row(phase[l]);
            x[l] = run.x + (frame[l] - (taps - 1) - run.first);
            g[l] = _mm256_broadcast_sd(&fraction[l]);
        }
        __m256d acc = _mm256_setzero_pd();
        for (int q = taps - 4; q >= 0; q -= 4)
            acc = AddProducts(acc, row, x, g, taps, q);
        _mm256_storeu_pd(sums + (k - run.begin), acc);
    }
    return k;
}

} // namespace

void FilterSumsAvx2(const FilterRows& rows, const FilterRun& run, double* sums)
{
    FilterRun rest = run;
    switch (rows.Taps()) {
    case 24:
        rest.begin = SumGroups<24>(rows, run, sums);
        break;
    case 32:
        rest.begin = SumGroups<32>(rows, run, sums);
        break;
    default:
        rest.begin = SumGroups<0>(rows, run, sums);
        break;
    }
    FilterSumsPortable(rows, rest, sums + (rest.begin - run.begin));
}
