#pragma once
// The coefficient math that the shelving and the parametric EQ share. Both
// programs mix an all-pass filter's output with the dry signal through two
// mix terms, scaled down into the 1.31 range by a whole-number factor that
// the program multiplies back in; the all-pass coefficient comes from the
// filter's angle, its width and the linear gain.

#include "platform/base/types.h"

// The whole-number factor s that brings both mix terms into [-1, 1]: 1 while
// the larger magnitude e is at most 1, otherwise ceil(e).
double EqMixScale(double mixA, double mixB);

// The scale register's word, DspFraction(4 * s). 4 * s lies beyond the
// fraction range and wraps through the 64-bit truncation to -4 * s
// (0xFFFFFFFC for s = 1, 0xFFFFFFF0 for s = 4), the form the programs read.
DWORD EqScaleWord(double scale);

// alpha = sin w * sinh(ln 2 * width * w / (divisor * sin w)), the
// bandwidth-in-octaves form with width / (divisor / 2) octaves. At sin w = 0
// the expression has no value: the result is then a quiet NaN, which the
// 1.31 conversion turns into a 0 word.
double EqAlpha(double angle, double width, double divisor);

// The all-pass coefficient (1 - k) / (1 + k), k = alpha / sqrt(A)
// for the linear gain A.
double EqAllPassCoefficient(double alpha, double linearGain);
