#pragma once
// What the vector paths share around their group kernel: full passes of
// Kernel::kGroups groups, then single groups, then the portable path for the
// outputs left over, with 24 or 32 taps fixed at compile time. Kernel keeps
// the target attribute its instruction set needs on its own FilterGroups.

#include "wavrate/core/resampler_kernel_paths.h"

template <class Kernel, int Taps, class Sink>
void FilterVectorTaps(const FilterRows& rows, const FilterRun& run, const Sink& sink)
{
    int k = Kernel::template FilterGroups<Taps, Kernel::kGroups>(rows, run, sink, run.begin);
    k = Kernel::template FilterGroups<Taps, 1>(rows, run, sink, k);
    FilterRun rest = run;
    rest.begin = k;
    FilterPortable(rows, rest, sink.Skip(k - run.begin));
}

template <class Kernel, class Sink>
void FilterVector(const FilterRows& rows, const FilterRun& run, const Sink& sink)
{
    if (rows.Taps() == 24)
        FilterVectorTaps<Kernel, 24>(rows, run, sink);
    else
        FilterVectorTaps<Kernel, 32>(rows, run, sink);
}
