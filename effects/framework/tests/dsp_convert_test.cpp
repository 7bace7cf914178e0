/*
 * Checks the DSP number conversions: doubles to signed fraction words, truncation to 32-bit words
 * and to LONG, and unit conversions at a 48 kHz rate. Each table row pairs an input with the exact
 * word expected, including NaN, infinities and values far outside the fraction range.
 */
#include "effects/framework/dsp_convert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct FractionCase {
    double x;
    DWORD word;
};

TEST(DspFractionTest, MapsTheSigned131FormatAndWrapsBeyondOne)
{
    // 1.0 gives 0x7FFFFFFF while -1.0 gives 0x80000000, so positive and negative inputs are not
    // scaled by the same factor. For example, 0.5 × 0x7FFFFFFF = 1073741823.5 truncates to
    // 0x3FFFFFFF, while -0.5 gives 0xC0000000 = -2^30.
    const FractionCase cases[] = {
        {1.0, 0x7FFFFFFF},
        {0.5, 0x3FFFFFFF},
        {0.0, 0x00000000},
        {-0.0, 0x00000000},
        {-0.5, 0xC0000000},
        {-1.0, 0x80000000},
        {0.6875, 0x57FFFFFF},
        // Beyond +-1 the low 32 bits of the 64-bit truncation are written:
        // the equaliser's scale register reads -4s for DspFraction(4s).
        {4.0, 0xFFFFFFFC},
        {8.0, 0xFFFFFFF8},
        {12.0, 0xFFFFFFF4},
        {16.0, 0xFFFFFFF0},
        {-2.0, 0x00000000},
        {-1.5, 0x40000000},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DspFraction(c.x), c.word) << c.x;
}

TEST(DspFractionTest, NanIsZeroAndHugeValuesSaturateWithoutUndefinedBehaviour)
{
    EXPECT_EQ(DspFraction(kNaN), 0u);
    // Saturated at INT64_MAX / INT64_MIN, whose low words are all ones / zero.
    EXPECT_EQ(DspFraction(kInf), 0xFFFFFFFFu);
    EXPECT_EQ(DspFraction(1e300), 0xFFFFFFFFu);
    EXPECT_EQ(DspFraction(-kInf), 0x00000000u);
    EXPECT_EQ(DspFraction(-1e300), 0x00000000u);
}

TEST(DspTruncateTest, TruncatesTowardZeroAndKeepsTheLowWord)
{
    // 10 Hz at 48 kHz is 10 / 48000 × 2^32 = 894784.85, which truncates to 894784. The same value
    // is checked through FrequencyToPhaseIncrement below.
    EXPECT_EQ(DspTruncate(894784.8533), 894784u);
    EXPECT_EQ(DspTruncate(-1.9), 0xFFFFFFFFu);
    // -1045025 as a 32-bit two's-complement word is 2^32 - 1045025 = 0xFFF00DDF.
    EXPECT_EQ(DspTruncate(-1045025.9), 0xFFF00DDFu);
    // 2^32 + 5.5 truncates to 4294967301, whose low word is 5.
    EXPECT_EQ(DspTruncate(4294967296.0 + 5.5), 5u);
    EXPECT_EQ(DspTruncate(kNaN), 0u);
    EXPECT_EQ(DspTruncate(kInf), 0xFFFFFFFFu);
    EXPECT_EQ(DspTruncate(-kInf), 0u);
}

TEST(TruncateToLongTest, SaturatesAtTheInt32RangeAndMapsNanToZero)
{
    EXPECT_EQ(TruncateToLong(-186.7), -186);
    EXPECT_EQ(TruncateToLong(186.7), 186);
    EXPECT_EQ(TruncateToLong(3e9), std::numeric_limits<LONG>::max());
    EXPECT_EQ(TruncateToLong(-3e9), std::numeric_limits<LONG>::min());
    // Truncating toward zero gives exactly INT32_MIN, which is in range and not clamped.
    EXPECT_EQ(TruncateToLong(-2147483648.9), std::numeric_limits<LONG>::min());
    EXPECT_EQ(TruncateToLong(kInf), std::numeric_limits<LONG>::max());
    EXPECT_EQ(TruncateToLong(kNaN), 0);
}

TEST(DspUnitConversionTest, ConvertsUnitsAt48kHz)
{
    EXPECT_DOUBLE_EQ(PercentToFraction(50), 0.5);
    EXPECT_DOUBLE_EQ(DecibelsToGain(0), 1.0);
    EXPECT_NEAR(DecibelsToGain(-20), 0.1, 1e-15);
    EXPECT_NEAR(DecibelsToGain(60), 1000.0, 1e-9);
    // Falls by a factor 10 over t milliseconds: the factor to the 48t is 0.1.
    EXPECT_NEAR(std::pow(TimeConstantFactor(10), 480), 0.1, 1e-12);
    // 50 ms at 48 samples per millisecond is 2400 samples.
    EXPECT_DOUBLE_EQ(MillisecondsToSamples(50), 2400.0);
    // One hertz is 2π/48000 ≈ 1.309e-4 radians per sample. The half and quarter angles divide this
    // by 2 and 4.
    EXPECT_DOUBLE_EQ(FrequencyToAngle(1000), 1000 * 0.00013089969389583334);
    EXPECT_DOUBLE_EQ(FrequencyToHalfAngle(1000), 1000 * 6.544984694791667e-05);
    EXPECT_DOUBLE_EQ(FrequencyToQuarterAngle(1000), 1000 * 3.2724923473958335e-05);
    EXPECT_EQ(DspTruncate(FrequencyToPhaseIncrement(10)), 894784u);
    EXPECT_EQ(DspTruncate(FrequencyToPhaseIncrement(0)), 0u);
}

} // namespace
