// The AVX2 path: outputs four at a time, one per vector lane. Each output's
// coefficients and products are computed four taps per vector along its own
// row; a 4x4 transpose then gives vectors holding one tap of four outputs,
// and the lanes add them tap by tap in the formula's order (m = 0 first), so
// each lane performs exactly its output's sequence of roundings. Two groups
// of four run side by side to keep two addition chains in flight.

#include "wavrate/core/resampler_kernel_dispatch.h"

#include <immintrin.h>

#define ZARN_AVX2 __attribute__((target("avx2")))

namespace {

// The lanes of one group of four outputs: where each one's row and input
// window start, and its interpolation fraction g in every element.
struct Lanes {
    const double* row[4];
    const double* x[4];
    __m256d g[4];
};

template <int Taps> struct Setup {
    const double* table;
    const double* x;
    __m256d origin, step, phases, rowLength, window;

    ZARN_AVX2 Setup(const FilterRows& rows, const FilterRun& run)
        : table(rows.Row(0)), x(run.x), origin(_mm256_set1_pd(run.origin)), step(_mm256_set1_pd(run.step)),
          phases(_mm256_set1_pd(rows.Phases())), rowLength(_mm256_set1_pd(2 * Taps)),
          window(_mm256_set1_pd(static_cast<double>(Taps - 1 + run.first)))
    {
    }

    // Outputs k .. k+3: t, i, p, j and g exactly as the formula has them.
    ZARN_AVX2 void Lanes4(int k, Lanes& lanes) const
    {
        const __m256d index = _mm256_add_pd(_mm256_set1_pd(k), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
        const __m256d t = _mm256_add_pd(origin, _mm256_mul_pd(index, step));
        const __m256d i = _mm256_floor_pd(t);
        const __m256d p = _mm256_mul_pd(_mm256_sub_pd(t, i), phases);
        const __m256d j = _mm256_floor_pd(p);
        alignas(32) double g[4];
        alignas(16) int rowStart[4], windowStart[4];
        _mm256_store_pd(g, _mm256_sub_pd(p, j));
        _mm_store_si128(reinterpret_cast<__m128i*>(rowStart),
                        _mm256_cvttpd_epi32(_mm256_mul_pd(j, rowLength)));
        _mm_store_si128(reinterpret_cast<__m128i*>(windowStart),
                        _mm256_cvttpd_epi32(_mm256_sub_pd(i, window)));
        for (int l = 0; l < 4; ++l) {
            lanes.row[l] = table + rowStart[l];
            lanes.x[l] = x + windowStart[l];
            lanes.g[l] = _mm256_broadcast_sd(&g[l]);
        }
    }
};

// Adds taps q+3, q+2, q+1, q of the group's four outputs to acc, in that
// order (m ascending, as the rows are reversed).
template <int Taps> ZARN_AVX2 inline __m256d AddProducts(__m256d acc, const Lanes& lanes, int q)
{
    __m256d product[4];
    for (int l = 0; l < 4; ++l) {
        const __m256d a = _mm256_loadu_pd(lanes.row[l] + q);
        const __m256d d = _mm256_loadu_pd(lanes.row[l] + Taps + q);
        const __m256d coefficient = _mm256_add_pd(a, _mm256_mul_pd(d, lanes.g[l]));
        product[l] = _mm256_mul_pd(_mm256_loadu_pd(lanes.x[l] + q), coefficient);
    }
    const __m256d lo01 = _mm256_unpacklo_pd(product[0], product[1]);
    const __m256d hi01 = _mm256_unpackhi_pd(product[0], product[1]);
    const __m256d lo23 = _mm256_unpacklo_pd(product[2], product[3]);
    const __m256d hi23 = _mm256_unpackhi_pd(product[2], product[3]);
    acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(hi01, hi23, 0x31));
    acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(lo01, lo23, 0x31));
    acc = _mm256_add_pd(acc, _mm256_permute2f128_pd(hi01, hi23, 0x20));
    return _mm256_add_pd(acc, _mm256_permute2f128_pd(lo01, lo23, 0x20));
}

ZARN_AVX2 inline void Put4(const SumSink& sink, int index, __m256d acc)
{
    _mm256_storeu_pd(sink.sums + index, acc);
}

// Clipped, then truncated toward zero, as std::clamp and the cast do.
ZARN_AVX2 inline void Put4(const SampleSink& sink, int index, __m256d acc)
{
    const __m256d clipped =
        _mm256_min_pd(_mm256_max_pd(acc, _mm256_set1_pd(-32768.0)), _mm256_set1_pd(32767.0));
    const __m128i samples = _mm256_cvttpd_epi32(clipped);
    const std::ptrdiff_t stride = sink.stride;
    std::int16_t* out = sink.out + index * stride;
    out[0] = static_cast<std::int16_t>(_mm_extract_epi16(samples, 0));
    out[stride] = static_cast<std::int16_t>(_mm_extract_epi16(samples, 2));
    out[2 * stride] = static_cast<std::int16_t>(_mm_extract_epi16(samples, 4));
    out[3 * stride] = static_cast<std::int16_t>(_mm_extract_epi16(samples, 6));
}

// The group kernel behind FilterVector. Two groups of four per pass: two
// chains of additions in flight (one leaves the adder waiting, three run out
// of registers).
struct Kernel {
    static constexpr int kGroups = 2;

    // Groups outputs per pass (1 or 2 groups of four); returns the first
    // output left for the portable path.
    template <int Taps, int Groups, class Sink>
    ZARN_AVX2 static int FilterGroups(const FilterRows& rows, const FilterRun& run, const Sink& sink, int k)
    {
        const Setup<Taps> setup(rows, run);
        for (; k + 4 * Groups <= run.end; k += 4 * Groups) {
            Lanes lanes[Groups];
            __m256d acc[Groups];
            for (int group = 0; group < Groups; ++group) {
                setup.Lanes4(k + 4 * group, lanes[group]);
                acc[group] = _mm256_setzero_pd();
            }
            for (int q = Taps - 4; q >= 0; q -= 4)
                for (int group = 0; group < Groups; ++group)
                    acc[group] = AddProducts<Taps>(acc[group], lanes[group], q);
            for (int group = 0; group < Groups; ++group)
                Put4(sink, k + 4 * group - run.begin, acc[group]);
        }
        return k;
    }
};

} // namespace

void FilterAvx2(const FilterRows& rows, const FilterRun& run, const SumSink& sink)
{
    FilterVector<Kernel>(rows, run, sink);
}

void FilterAvx2(const FilterRows& rows, const FilterRun& run, const SampleSink& sink)
{
    FilterVector<Kernel>(rows, run, sink);
}

ZARN_AVX2 void FramesToDoublesAvx2(const std::int16_t* in, int stride, long count, double* x)
{
    long n = 0;
    if (stride == 1) {
        for (; n + 4 <= count; n += 4) {
            const __m128i words = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + n));
            _mm256_storeu_pd(x + n, _mm256_cvtepi32_pd(_mm_cvtepi16_epi32(words)));
        }
    } else if (stride == 2) {
        // Four frames are eight words; the last one, the other channel of the
        // fourth frame, is read only while a fifth frame follows.
        for (; n + 4 < count; n += 4) {
            const __m128i pairs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * n));
            const __m128i ours = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
            _mm256_storeu_pd(x + n, _mm256_cvtepi32_pd(ours));
        }
    }
    for (; n < count; ++n)
        x[n] = in[n * stride];
}
