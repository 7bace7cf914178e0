#pragma once
// The individual paths behind resampler_kernels.h. Each vector path is
// compiled for its instruction set through target attributes, so the library
// runs on any x86-64 and calls a path only when the processor supports it.

#include "wavrate/core/resampler_kernels.h"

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

// Outputs k .. k+Lanes-1 by the formula along each row; their chains of
// additions overlap, each in its own output's order.
template <int Lanes, class Sink>
inline void FilterLanes(const FilterRows& rows, const FilterRun& run, const Sink& sink, int k)
{
    const int taps = static_cast<int>(rows.Taps());
    const double* a[Lanes];
    const double* x[Lanes];
    double g[Lanes];
    double acc[Lanes] = {};
    for (int l = 0; l < Lanes; ++l) {
        const double t = run.origin + (k + l) * run.step;
        const double i = std::floor(t);
        const double p = (t - i) * rows.Phases();
        const double j = std::floor(p);
        g[l] = p - j;
        a[l] = rows.Row(static_cast<long>(j));
        x[l] = run.x + (static_cast<long>(i) - (taps - 1) - run.first);
    }
    for (int q = taps - 1; q >= 0; --q)
        for (int l = 0; l < Lanes; ++l)
            acc[l] += x[l][q] * (a[l][q] + a[l][taps + q] * g[l]);
    for (int l = 0; l < Lanes; ++l)
        sink.Put(k + l - run.begin, acc[l]);
}

// The whole run four outputs at a time, then one at a time; the vector paths
// finish their runs with it.
template <class Sink> void FilterPortable(const FilterRows& rows, const FilterRun& run, const Sink& sink)
{
    int k = run.begin;
    for (; k + 4 <= run.end; k += 4)
        FilterLanes<4>(rows, run, sink, k);
    for (; k < run.end; ++k)
        FilterLanes<1>(rows, run, sink, k);
}

// The vector paths handle 24 and 32 taps and leave others to the portable one.
bool VectorPathHandles(unsigned taps);
void FilterAvx2(const FilterRows& rows, const FilterRun& run, const SumSink& sink);
void FilterAvx2(const FilterRows& rows, const FilterRun& run, const SampleSink& sink);
void FramesToDoublesAvx2(const std::int16_t* in, int stride, long count, double* x);
void FilterAvx512(const FilterRows& rows, const FilterRun& run, const SumSink& sink);
void FilterAvx512(const FilterRows& rows, const FilterRun& run, const SampleSink& sink);
