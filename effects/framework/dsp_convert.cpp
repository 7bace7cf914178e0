#include "effects/framework/dsp_convert.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Truncation toward zero into int64 without undefined behaviour. The bounds are
// the exact doubles -2^63 and 2^63; every double strictly between them fits.
std::int64_t TruncateToInt64(double x)
{
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (std::isnan(x)) return 0;
    if (x >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (x <= -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

} // namespace

DWORD DspTruncate(double x)
{
    // Conversion of a signed value to an unsigned type is modular: the low 32 bits.
    return static_cast<DWORD>(static_cast<std::uint64_t>(TruncateToInt64(x)));
}

LONG TruncateToLong(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= 2147483647.0) return std::numeric_limits<LONG>::max();
    if (x <= -2147483648.0) return std::numeric_limits<LONG>::min();
    return static_cast<LONG>(x);
}

DWORD DspFraction(double x)
{
    if (std::isnan(x)) return 0;
    if (x >= 0) return DspTruncate(x * 2147483647.0);
    return DspTruncate(4294967296.0 + x * 2147483648.0);
}

double PercentToFraction(double percent) { return percent * 0.01; }

double DecibelsToGain(double decibels) { return std::pow(10.0, 0.05 * decibels); }

double PeakWordDecibels(DWORD word)
{
    // The factor 186 / 2147483647 as the meters have always held it.
    constexpr double kDecibelsPerStep = 8.661299947957182e-08;
    return (static_cast<double>(word) - 2147483647.0) * kDecibelsPerStep;
}

double TimeConstantFactor(double milliseconds)
{
    return std::pow(10.0, -1.0 / (kFxSamplesPerMillisecond * milliseconds));
}

double MillisecondsToSamples(double milliseconds) { return kFxSamplesPerMillisecond * milliseconds; }

double FrequencyToAngle(double hertz) { return hertz * kFxAnglePerHz; }
double FrequencyToHalfAngle(double hertz) { return hertz * kFxHalfAnglePerHz; }
double FrequencyToQuarterAngle(double hertz) { return hertz * kFxQuarterAnglePerHz; }

double FrequencyToPhaseIncrement(double hertz) { return hertz * kFxPhasePerHz; }
