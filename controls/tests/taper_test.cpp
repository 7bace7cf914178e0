// Tapers at their worked values and at both ends, the curve tables behind
// the fader and knob, and the steps of a control's travel.
#include "controls/curve_table.h"
#include "controls/parameter.h"
#include "controls/taper.h"
#include "controls/travel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Each case holds a pointer to one of these namespace-scope tapers, so they outlive the
// parameterised instantiation.
const CDecibelTaper kDecibel;
const CPanTaper kPan;
const CFaderCurveTaper kFader;
const CKnobCurveTaper kKnob;
const CUnitTaper kUnit;
const CMeterDecibelTaper kMeter;
const CInputMeterTaper kInputMeter;
const CReductionMeterTaper kReductionMeter;
const CLinearTaper kLinear(20.0, 20000.0);

// Used to check that FromScale and the curve lookups fall to a defined end, not to NaN.
constexpr double kNan = std::numeric_limits<double>::quiet_NaN();

// FromScaleStoredAsWord runs FromScale and then passes the result through a CWordParameter, to
// check the value as stored.
enum class Way { ToScale, FromScale, FromScaleStoredAsWord };

struct TaperCase {
    const char* name;
    const CTaper* taper;
    Way way;
    double in;
    double expected;
    // With tolerance 0 the case uses EXPECT_EQ, so the result must match bit for bit.
    double tolerance; // 0: exactly
};

// Printing only the name keeps gtest from dumping the struct's bytes in failure messages.
void PrintTo(const TaperCase& c, std::ostream* os)
{
    *os << c.name;
}

class TaperValues : public ::testing::TestWithParam<TaperCase> {};

TEST_P(TaperValues, GiveTheWorkedValue)
{
    const TaperCase& c = GetParam();
    // Both From ways call FromScale; they differ only in the storing step that follows.
    double out = c.way == Way::ToScale ? c.taper->ToScale(c.in) : c.taper->FromScale(c.in);
    if (c.way == Way::FromScaleStoredAsWord) { // what a word parameter keeps of it
        CWordParameter word;
        word.SetValue(out);
        out = word.GetValue();
    }
    if (c.tolerance == 0)
        EXPECT_EQ(out, c.expected);
    else
        EXPECT_NEAR(out, c.expected, c.tolerance);
}

// Short aliases keep each table row on one line.
constexpr Way To = Way::ToScale;
constexpr Way From = Way::FromScale;
constexpr Way Word = Way::FromScaleStoredAsWord;

// The name generator at the end makes each case's name its test name, so names must be unique and
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Worked, TaperValues,
    ::testing::Values(
        // Decibels of full scale, silence at both ends.
        TaperCase{"DecibelSilence", &kDecibel, To, 0, -10000, 0},
        TaperCase{"DecibelFullScale", &kDecibel, To, 65535, 0, 0},
        TaperCase{"DecibelHalfScale", &kDecibel, To, 32768, -6.02, 0.005},
        TaperCase{"DecibelFromSilence", &kDecibel, From, -10000, 0, 0},
        TaperCase{"DecibelFromBelowSilence", &kDecibel, From, -20000, 0, 0},
        TaperCase{"DecibelFrom0dB", &kDecibel, From, 0, 65535, 0},
        TaperCase{"DecibelFromPlus1dBStoredAtFullScale", &kDecibel, Word, 1, 65535, 0},
        // Pan: the dead zone, both ends, the extra step of positive pans.
        TaperCase{"PanDeadZoneLow", &kPan, To, 32512, 0, 0}, TaperCase{"PanCentre", &kPan, To, 32768, 0, 0},
        TaperCase{"PanDeadZoneHigh", &kPan, To, 33025, 0, 0},
        TaperCase{"PanJustBelowTheDeadZone", &kPan, To, 32511, -0.501, 0.0005},
        TaperCase{"PanLeftEnd", &kPan, To, 0, -64, 0}, TaperCase{"PanRightEnd", &kPan, To, 65535, 64, 0},
        TaperCase{"PanFrom0", &kPan, From, 0, 32768, 0}, TaperCase{"PanFrom64", &kPan, From, 64, 65535, 0},
        TaperCase{"PanFrom200", &kPan, From, 200, 65535, 0},
        TaperCase{"PanFromMinus64", &kPan, From, -64, 0, 0},
        TaperCase{"PanFromMinus200", &kPan, From, -200, 0, 0},
        TaperCase{"PanFrom1", &kPan, From, 1, 33791.48, 0.005},
        // Linear over 20..20000.
        TaperCase{"LinearBelowRange", &kLinear, To, 10, 0, 0},
        TaperCase{"LinearAboveRange", &kLinear, To, 30000, 1, 0},
        TaperCase{"LinearMiddle", &kLinear, To, 10010, 0.5, 1e-12},
        TaperCase{"LinearFromPastTheEnd", &kLinear, From, 1.5, 20000, 0},
        TaperCase{"LinearFromBeforeTheStart", &kLinear, From, -0.5, 20, 0},
        TaperCase{"LinearFromNan", &kLinear, From, kNan, 20, 0},
        // The fader curve: the worked positions, both ends, 6553 just below half travel.
        TaperCase{"FaderAt005", &kFader, Word, 0.05, 20, 0},
        TaperCase{"FaderAt015", &kFader, Word, 0.15, 197, 0},
        TaperCase{"FaderAtHalf", &kFader, Word, 0.5, 6554, 0},
        TaperCase{"FaderAtTop", &kFader, Word, 1.0, 65535, 0},
        TaperCase{"FaderAtBottom", &kFader, Word, 0.0, 0, 0},
        TaperCase{"FaderShows0AtTheBottom", &kFader, To, 0, 0, 0},
        TaperCase{"FaderShows65535AtTheTop", &kFader, To, 65535, 1, 1e-12},
        TaperCase{"FaderShows6553JustBelowHalf", &kFader, To, 6553, 0.49999, 0.00001},
        TaperCase{"FaderPastTheTopStaysAtTheTop", &kFader, To, 70000, 1, 1e-12},
        // The knob curve.
        TaperCase{"KnobAt0003", &kKnob, Word, 0.003, 20, 0},
        TaperCase{"KnobAt003", &kKnob, Word, 0.03, 9830, 0},
        TaperCase{"KnobAtTheEnd", &kKnob, Word, 1.0, 65535, 0},
        TaperCase{"KnobAtTheStart", &kKnob, Word, 0.0, 0, 0},
        TaperCase{"KnobShowsHalfScaleAtATenth", &kKnob, To, 32767.5, 0.1, 1e-12},
        // Unit.
        TaperCase{"UnitTop", &kUnit, To, 65535, 1, 0}, TaperCase{"UnitFromHalf", &kUnit, Word, 0.5, 32768, 0},
        // Meters: the decibel meter's both ends and middle; no inverse.
        TaperCase{"MeterFarBelow", &kMeter, To, -186, 0, 0}, TaperCase{"MeterBottom", &kMeter, To, -62, 0, 0},
        TaperCase{"MeterMiddle", &kMeter, To, -31, 0.5, 0}, TaperCase{"MeterTop", &kMeter, To, 0, 1, 0},
        TaperCase{"MeterAbove", &kMeter, To, 5, 1, 0}, TaperCase{"MeterNoInverse", &kMeter, From, 0.5, 0, 0},
        TaperCase{"InputMeterBottom", &kInputMeter, To, -90, 0, 0},
        TaperCase{"InputMeterTop", &kInputMeter, To, 0, 1, 0},
        TaperCase{"InputMeterNoInverse", &kInputMeter, From, 1, 0, 0},
        TaperCase{"ReductionMeterNone", &kReductionMeter, To, 0, 0, 0},
        TaperCase{"ReductionMeterFull", &kReductionMeter, To, 60, 1, 0},
        TaperCase{"ReductionMeterNoInverse", &kReductionMeter, From, 1, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecibelTaper, RoundTripsEveryLevel)
{
    // Starting at 1 leaves out level 0, whose silence, -10000, comes back as 0. The relative
    // tolerance of 1e-6 * v scales with the level, and ASSERT stops at the first mismatch instead
    // of reporting thousands of them.
    for (int v = 1; v <= 65535; ++v) {
        double back = kDecibel.FromScale(kDecibel.ToScale(v));
        ASSERT_NEAR(back, v, 1e-6 * v) << v;
    }
}

TEST(PanTaper, PositiveStepsComeBackOneStepFurther)
{
    // 64 is left out because FromScale(64) is 65535, whose shown value is 64, not the 65 this rule
    // expects.
    for (int p = -64; p <= 63; ++p) {
        double shown = kPan.ToScale(kPan.FromScale(p));
        double expected = p >= 1 ? p + 1 : p;
        EXPECT_NEAR(shown, expected, 0.01) << p;
    }
}

TEST(CurveTaper, ValueAndPositionAreInverse)
{
    // Both curve tapers must invert exactly within 1e-9 over 1001 evenly spaced positions.
    for (const CTaper* taper : {static_cast<const CTaper*>(&kFader), static_cast<const CTaper*>(&kKnob)}) {
        for (int i = 0; i <= 1000; ++i) {
            double s = i / 1000.0;
            double value = taper->FromScale(s) - 0.5; // without the rounding half
            EXPECT_NEAR(taper->ToScale(value), s, 1e-9) << s;
        }
    }
}

TEST(CurveTable, InterpolatesEachKind)
{
    EXPECT_DOUBLE_EQ(InterpolateSegment(1.5, 1, 2, 10, 20, CurveLinear), 15);
    // At the midpoint, linear gives 15 and exponential gives sqrt(10 * 40) = 20. At sqrt(2), the
    // geometric midpoint of 1..2, logarithmic gives 15 and power gives 20. Kinds 4 and -1 and a
    // zero-width segment all give 0.
    EXPECT_DOUBLE_EQ(InterpolateSegment(1.5, 1, 2, 10, 40, CurveExponential), 20); // geometric mean
    EXPECT_DOUBLE_EQ(InterpolateSegment(std::sqrt(2.0), 1, 2, 10, 20, CurveLogarithmic), 15);
    EXPECT_DOUBLE_EQ(InterpolateSegment(std::sqrt(2.0), 1, 2, 10, 40, CurvePower), 20);
    EXPECT_EQ(InterpolateSegment(1.5, 1, 2, 10, 20, 4), 0);
    EXPECT_EQ(InterpolateSegment(1.5, 1, 2, 10, 20, -1), 0);
    EXPECT_EQ(InterpolateSegment(1.0, 1, 1, 10, 20, CurveLinear), 0); // a segment of no width
}

TEST(CurveTable, LookupsHoldTheirInputWithinTheTable)
{
    // Past either end (or NaN) the search stops at the table's rows.
    EXPECT_EQ(LookupCurveValue(7.0, kFaderCurve), 1.0);
    EXPECT_EQ(LookupCurveValue(-3.0, kFaderCurve), 0.0);
    EXPECT_EQ(LookupCurveValue(kNan, kFaderCurve), 0.0);
    EXPECT_EQ(LookupCurvePosition(2.0, kKnobCurve), 1.0);
    EXPECT_EQ(LookupCurvePosition(kNan, kKnobCurve), 0.0);
}

// The steps of a control's travel.
TEST(Travel, FaderOf128PositionsWithoutTaper)
{
    CWordParameter level;
    level.SetValue(65535);
    // 128 * 65535 / 65536 is about 127.998, which the clamp holds at the last step, 127.
    EXPECT_EQ(ValueToStep(&level, 128, nullptr), 127);
    EXPECT_EQ(FaderPositionToValue(127, 128, nullptr), 65535);
    // Position 64 of 128 by the formula, and what a word parameter keeps.
    EXPECT_NEAR(FaderPositionToValue(64, 128, nullptr), 33025.51, 0.005);
    level.SetValue(FaderPositionToValue(64, 128, nullptr));
    EXPECT_EQ(level.GetWord(), 33025);
}

TEST(Travel, FaderWithTheCurveTaper)
{
    // With a taper, the value is exactly FromScale of the position's fraction 64/127.
    EXPECT_EQ(FaderPositionToValue(64, 128, &kFader), kFader.FromScale(64.0 / 127.0));
    CWordParameter level;
    level.SetValue(FaderPositionToValue(64, 128, &kFader));
    EXPECT_EQ(ValueToStep(&level, 128, &kFader), 63); // truncated just below 64
}

TEST(Travel, KnobOf31Frames)
{
    CWordParameter pan;
    pan.SetValue(32768);
    // 31 * 32768 / 65536 = 15.5 truncates to 15, and frame 15 goes back as 15 * 65536 / 30 =
    // 32768.
    EXPECT_EQ(ValueToStep(&pan, 31, nullptr), 15);
    EXPECT_EQ(KnobFrameToValue(15, 31, nullptr), 32768);
    pan.SetValue(65535);
    EXPECT_EQ(ValueToStep(&pan, 31, nullptr), 30); // 30.99 truncated
    // 30 * 65536 / 30 = 65536, which is held at 65535.
    EXPECT_EQ(KnobFrameToValue(30, 31, nullptr), 65535);
}

TEST(Travel, StepsStayOnTheTravel)
{
    // A double parameter keeps values outside 0..65535, so the clamps at both ends are reached.
    CDoubleParameter wild;
    EXPECT_EQ(ValueToStep(nullptr, 128, nullptr), 0);
    wild.SetValue(-50);
    EXPECT_EQ(ValueToStep(&wild, 128, nullptr), 0);
    wild.SetValue(1e9);
    EXPECT_EQ(ValueToStep(&wild, 128, nullptr), 127);
    wild.SetValue(-3);
    EXPECT_EQ(ValueToStep(&wild, 100, &kInputMeter), 95); // (1 - 3/90) * 99 truncated
    wild.SetValue(-300);
    // -300 lies below the input meter's -90 bottom, so the step is 0.
    EXPECT_EQ(ValueToStep(&wild, 100, &kInputMeter), 0);
    EXPECT_EQ(ValueToStep(&wild, 0, nullptr), 0);
    // One position has no interval to divide by, so it gives 0.
    EXPECT_EQ(FaderPositionToValue(1, 1, nullptr), 0);
}

} // namespace
