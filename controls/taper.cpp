/*
 * Implements each taper's two conversions. The 16-bit kinds scale by kFullScale, the curve kinds
 * delegate to the curve_table lookups, and the meter kinds map a decibel reading linearly onto
 * 0..1 with no inverse.
 */
#include "controls/taper.h"

#include "controls/curve_table.h"

#include <cmath>

namespace {

constexpr double kFullScale = 65535.0;

} // namespace

double CLinearTaper::ToScale(double value) const
{
    // The negated test also catches NaN bounds and a zero-width range, which would otherwise
    // divide by zero. Over 0..100, a value of 150 is held to 100 and gives 1.0.
    if (!(maximum_ > minimum_)) return 0.0;
    if (!(value >= minimum_)) value = minimum_; // NaN too
    if (value > maximum_) value = maximum_;
    return (value - minimum_) / (maximum_ - minimum_);
}

double CLinearTaper::FromScale(double scale) const
{
    if (!(maximum_ > minimum_)) return minimum_;
    // The scale is not held first: 1.2 over 0..100 gives 120, which the checks below bring back to
    // 100.
    double value = minimum_ + (maximum_ - minimum_) * scale;
    if (!(value >= minimum_)) return minimum_; // NaN too
    if (value > maximum_) return maximum_;
    return value;
}

double CDecibelTaper::ToScale(double value) const
{
    // Zero, negative and NaN levels all count as silence, so log10 never sees a non-positive
    // argument. 65535 gives 0 dB, and 32768 gives about -6.02 dB.
    if (!(value > 0.0)) return kSilenceDecibels;
    return 20.0 * std::log10(value / kFullScale);
}

double CDecibelTaper::FromScale(double scale) const
{
    // For example, 0 dB gives 65535 and -6.02 dB gives about 32768.
    if (scale <= kSilenceDecibels) return 0.0;
    return kFullScale * std::pow(10.0, scale / 20.0);
}

double CPanTaper::ToScale(double value) const
{
    if (value >= kDeadZoneLow && value <= kDeadZoneHigh) return 0.0;
    // Outside the dead zone, 0 maps to -64 and 65535 to 64; 16384 gives about -32.
    return value / kFullScale * 128.0 - 64.0;
}

double CPanTaper::FromScale(double scale) const
{
    if (scale == 0.0) return kCentre;
    if (scale < -64.0) scale = -64.0;
    if (scale > 64.0) scale = 64.0;
    // Positive steps get one extra step. Scale 32 gives (32 + 64 + 1) / 128 = 0.7578, which is
    // 49663, and that reads back as about 33. Scale 64 gives 129/128, which is held to 1, that is
    // 65535.
    double fraction = (scale + 64.0 + (scale > 0.0 ? 1.0 : 0.0)) / 128.0;
    if (fraction > 1.0) fraction = 1.0;
    return fraction * kFullScale;
}

double CFaderCurveTaper::ToScale(double value) const
{
    return LookupCurvePosition(value / kFullScale, kFaderCurve);
}

double CFaderCurveTaper::FromScale(double scale) const
{
    // The added 0.5 makes the later truncation to a word round to the nearest value.
    return LookupCurveValue(scale, kFaderCurve) * kFullScale + 0.5;
}

double CKnobCurveTaper::ToScale(double value) const
{
    return LookupCurvePosition(value / kFullScale, kKnobCurve);
}

double CKnobCurveTaper::FromScale(double scale) const
{
    return LookupCurveValue(scale, kKnobCurve) * kFullScale + 0.5;
}

double CUnitTaper::ToScale(double value) const
{
    return value / kFullScale;
}

double CUnitTaper::FromScale(double scale) const
{
    return scale * kFullScale + 0.5;
}

double CMeterDecibelTaper::ToScale(double value) const
{
    double d = value + 12.0;
    // A reading of -62 gives d = -50, which is 0; -31 gives 31/62 = 0.5; 0 gives d = 12, which is
    // 1.
    if (!(d > -50.0)) return 0.0; // the bottom, NaN included
    if (d >= 12.0) return 1.0;
    return (d + 50.0) / 62.0;
}

double CMeterDecibelTaper::FromScale(double) const
{
    return 0.0;
}

double CInputMeterTaper::ToScale(double value) const
{
    // The result is not clamped: -90 gives 0 and -45 gives 0.5, while readings below -90 give a
    // negative fraction and readings above 0 give more than 1.
    return 1.0 + value / 90.0;
}

double CInputMeterTaper::FromScale(double) const
{
    return 0.0;
}

double CReductionMeterTaper::ToScale(double value) const
{
    // The result is not clamped: 30 dB of reduction gives 0.5.
    return value / 60.0;
}

double CReductionMeterTaper::FromScale(double) const
{
    return 0.0;
}
