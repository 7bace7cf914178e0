#pragma once
// The individual paths behind resampler_kernels.h. Each vector path is
// compiled for its instruction set through target attributes, so the library
// runs on any x86-64 and calls a path only when the processor supports it.

#include "wavrate/resampler_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Where a path puts output k: its sum, or its clipped, truncated sample.
struct SumSink {
    double* sums;
    void Put(int index, double acc) const { sums[index] = acc; }
    SumSink Skip(int outputs) const { return {sums + outputs}; }
};

struct SampleSink {
    std::int16_t* out;
    int stride;
    void Put(int index, double acc) const
    {
        out[static_cast<std::ptrdiff_t>(index) * stride] =
            static_cast<std::int16_t>(std::clamp(acc, -32768.0, 32767.0));
    }
    SampleSink Skip(int outputs) const
    {
        return {out + static_cast<std::ptrdiff_t>(outputs) * stride, stride};
    }
};

// The formula one output at a time, straight along each row; the vector
// paths finish their runs with it.
template <class Sink> void FilterPortable(const FilterRows& rows, const FilterRun& run, const Sink& sink)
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
        const double* x = run.x + (static_cast<long>(i) - (taps - 1) - run.first);
        double acc = 0.0;
        for (int q = taps - 1; q >= 0; --q)
            acc += x[q] * (a[q] + d[q] * g);
        sink.Put(k - run.begin, acc);
    }
}

// The AVX2 path handles these tap counts and leaves others to the portable one.
bool Avx2HandlesTaps(unsigned taps);
void FilterAvx2(const FilterRows& rows, const FilterRun& run, const SumSink& sink);
void FilterAvx2(const FilterRows& rows, const FilterRun& run, const SampleSink& sink);
void FramesToDoublesAvx2(const std::int16_t* in, int stride, long count, double* x);
