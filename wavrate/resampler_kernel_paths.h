#pragma once
// The individual paths behind FilterSums (resampler_kernels.h). Each vector
// path is compiled for its instruction set through a target attribute, so the
// library runs on any x86-64 and only calls a path the processor supports.

#include "wavrate/resampler_kernels.h"

void FilterSumsPortable(const FilterRows& rows, const FilterRun& run, double* sums);

// Needs AVX2 and a tap count that is a multiple of 4.
void FilterSumsAvx2(const FilterRows& rows, const FilterRun& run, double* sums);
