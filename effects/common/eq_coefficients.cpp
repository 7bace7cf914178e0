/*
 * Computes the EQ coefficient values: the whole-number mix scale, its register word, the bandwidth
 * term alpha and the all-pass coefficient. Each function depends only on its arguments, and none
 * keeps state.
 */
#include "effects/common/eq_coefficients.h"

#include "effects/framework/dsp_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

double EqMixScale(double mixA, double mixB)
{
    const double largest = std::max(std::fabs(mixA), std::fabs(mixB));
    // For example, mix terms 2.5 and -3.2 give ceil(3.2) = 4, and 0.7 and -1 give 1.
    return largest <= 1 ? 1.0 : std::ceil(largest);
}

DWORD EqScaleWord(double scale)
{
    return DspFraction(4 * scale);
}

double EqAlpha(double angle, double width, double divisor)
{
    const double sine = std::sin(angle);
    if (sine == 0) return std::numeric_limits<double>::quiet_NaN();
    const double y = std::numbers::ln2 * width * angle / (divisor * sine);
    return sine * std::sinh(y);
}

double EqAllPassCoefficient(double alpha, double linearGain)
{
    const double k = alpha / std::sqrt(linearGain);
    return (1 - k) / (1 + k);
}
