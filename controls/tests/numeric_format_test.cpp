// The numeric value control's texts and steps without a window: the number
// formats of the styles in use, the sign, the place of each digit, and where
// a step of a tapered value lands.
#include "controls/numeric_format.h"
#include "controls/numeric_stepping.h"
#include "controls/taper.h"

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

namespace {

// Both zero flags default to on. The fifth field is always false here.
NumericFormat NumberFormat(int digits, int decimals, bool leadingZeros = true, bool trailingZeros = true)
{
    return NumericFormat{digits, decimals, leadingZeros, trailingZeros, false};
}

TEST(NumericFormat, PrintsEachStyleOfTheDisplays)
{
    // text is FormatValue without a sign. signedText is AddSign's result with the plus switched
    // off.
    const struct {
        double value;
        NumericFormat format;
        bool limitWidth;
        const char* text; // FormatValue
        const char* signedText;
    } rows[] = {
        {1.5, NumberFormat(3, 3), true, "001.500", "001.500"},
        {-1.5, NumberFormat(3, 3), true, "001.500", "-001.500"},
        {2.0, NumberFormat(3, 3, true, false), true, "002.", "002."},
        {2.25, NumberFormat(3, 3, true, false), true, "002.25", "002.25"},
        {7.9, NumberFormat(3, 0), true, "7", "7"},
        {-7.9, NumberFormat(3, 0), true, "7", "-7"},
        {3.0, NumberFormat(2, 0), true, "3", "3"},   // truncated, never rounded down to 2
        {2.999, NumberFormat(2, 0), true, "2", "2"}, // nor up to 3
        {-0.4, NumberFormat(2, 0), true, "0", "0"},  // reads as 0: no sign
        {12345.6, NumberFormat(3, 3), true, "345.600", "345.600"},
        {12345.6, NumberFormat(3, 3), false, "12345.600", "12345.600"},
        {12345.0, NumberFormat(3, 0), true, "2345", "2345"}, // no point: the last digits + 1 characters
        {1.5, NumberFormat(5, 1), true, "00001.5", "00001.5"},
        {-6.0206, NumberFormat(2, 1), true, "06.0", "-06.0"}, // a strip's level read-out
        {-96.33, NumberFormat(2, 1), true, "96.3", "-96.3"},
        {0.25, NumberFormat(3, 2, false), true, "0.25", "0.25"}, // the editors: no leading zeros
        {-0.0004, NumberFormat(3, 3), true, "000.000", "000.000"},
    };
    // AddSign takes its sign from the value, not the text. So -0.0004 printed as 000.000 gets no
    // minus, because the text reads as zero.
    for (const auto& row : rows) {
        const std::string text = FormatValue(row.value, row.format, row.limitWidth);
        EXPECT_EQ(text, row.text) << row.value;
        EXPECT_EQ(AddSign(text, row.value, false), row.signedText) << row.value;
    }
}

TEST(NumericFormat, APlusGoesOnlyBeforePositiveValuesThatDoNotReadAsZero)
{
    // A plus appears only when the third argument is true and the text is not zero: 0.3 printed as
    // 0 stays "0".
    EXPECT_EQ(AddSign("12", 12.0, true), "+12");
    EXPECT_EQ(AddSign("12", -12.0, true), "-12");
    EXPECT_EQ(AddSign("0", 0.3, true), "0");
    EXPECT_EQ(AddSign("12", 12.0, false), "12");
}

TEST(NumericFormat, ShownNumberIsWhatTheTextReadsBackAs)
{
    // ShownNumber truncates toward zero as the text does: 1.998 → 1, -2.0001 → -2, -6.0206 at one
    // decimal → -6.0.
    EXPECT_EQ(ShownNumber(1.998, NumberFormat(2, 0)), 1.0);
    EXPECT_EQ(ShownNumber(-2.0001, NumberFormat(2, 0)), -2.0);
    EXPECT_EQ(ShownNumber(-6.0206, NumberFormat(2, 1)), -6.0);
    EXPECT_EQ(ShownNumber(12345.6, NumberFormat(3, 3)), 12345.6); // the whole number, not the cut one
    // The resolution is one unit of the last decimal: 3 decimals would give 0.001, 2 give 0.01.
    EXPECT_DOUBLE_EQ(FormatResolution(NumberFormat(3, 2)), 0.01);
}

TEST(NumericFormat, EachDigitHasItsPlace)
{
    // Each character has a place value: the point has 0, and the digits left and right of it have
    // powers of ten. DigitIndex is checked as the inverse only for characters with a place.
    const std::string text = "012.340";
    const std::vector<double> places = {100, 10, 1, 0, 0.1, 0.01, 0.001};
    for (int i = 0; i < static_cast<int>(text.size()); ++i) {
        EXPECT_DOUBLE_EQ(DigitPlace(text, i), places[static_cast<std::size_t>(i)]) << i;
        if (places[static_cast<std::size_t>(i)] > 0) {
            EXPECT_EQ(DigitIndex(text, places[static_cast<std::size_t>(i)]), i);
        }
    }
    // An index past the end of "45" has place 0. "9.5" has no tens digit, so DigitIndex gives -1.
    EXPECT_EQ(DigitPlace("45", 1), 1.0);
    EXPECT_EQ(DigitPlace("45", 2), 0.0);
    EXPECT_EQ(DigitIndex("9.5", 10), -1); // no tens digit
    EXPECT_EQ(DigitIndex("10.5", 10), 0);
}

// Steps of the pan read-out (whole steps around the centre) land on the next
// number it shows, in both directions, with the taper's own values where
// they show that number.
TEST(NumericStepping, APanStepsOneShownStepAtATime)
{
    // From the centre, four whole steps up show 1 to 4, and eight down show 3 through -4. The
    // optional is dereferenced because none of these steps reaches an end of the range.
    CPanTaper pan;
    CWordParameter value;
    value.SetValue(CPanTaper::kCentre);
    const NumericFormat format = NumberFormat(2, 0);
    auto shown = [&] { return ShownNumber(pan.ToScale(value.GetValue()), format); };
    std::vector<double> up, down;
    for (int i = 0; i < 4; ++i) {
        value.SetValue(*SteppedValue(value, &pan, format, 1.0));
        up.push_back(shown());
    }
    for (int i = 0; i < 8; ++i) {
        value.SetValue(*SteppedValue(value, &pan, format, -1.0));
        down.push_back(shown());
    }
    EXPECT_EQ(up, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(down, (std::vector<double>{3, 2, 1, 0, -1, -2, -3, -4}));
    // Four steps up from -4 must land on kCentre exactly, not just on any raw value that shows 0.
    for (int i = 0; i < 4; ++i)
        value.SetValue(*SteppedValue(value, &pan, format, 1.0));
    EXPECT_EQ(value.GetValue(), CPanTaper::kCentre); // back on the engine's centre
}

TEST(NumericStepping, StepsLandOnTheNextShownNumber)
{
    // A row with a NAN shown number expects SteppedValue to return nothing. This happens at full
    // level, at silence going down, at either pan end, and for a step of 0.
    CDecibelTaper decibels;
    CPanTaper pan;
    const struct {
        const char* name;
        CTaper* taper;
        double from;
        NumericFormat format;
        double step;
        double shown; // after the step; NAN: no step
    } rows[] = {
        {"1 dB up", &decibels, 32768, NumberFormat(3, 3), 1.0, -5.020},
        {"0.1 dB up", &decibels, 32768, NumberFormat(3, 3), 0.1, -5.920},
        {"0.01 dB up", &decibels, 32768, NumberFormat(3, 3), 0.01, -6.010},
        {"1 dB down", &decibels, 32768, NumberFormat(3, 3), -1.0, -7.020},
        {"up from silence", &decibels, 0, NumberFormat(2, 1), 1.0, -96.3},
        {"down to silence", &decibels, 1, NumberFormat(2, 1), -1.0, -10000},
        {"up near silence, one level further", &decibels, 2, NumberFormat(2, 1), 1.0, -86.8},
        {"up at full level", &decibels, 65535, NumberFormat(2, 1), 1.0, NAN},
        {"down at silence", &decibels, 0, NumberFormat(2, 1), -1.0, NAN},
        {"pan up at the right end", &pan, 65535, NumberFormat(2, 0), 1.0, NAN},
        {"pan down at the left end", &pan, 0, NumberFormat(2, 0), -1.0, NAN},
        {"a fine pan step from the centre", &pan, 32768, NumberFormat(2, 0), 0.1, 0},
        {"a fine pan step down from +1", &pan, 33791, NumberFormat(2, 0), -0.1, 1},
        {"a step of 0", &pan, 32768, NumberFormat(2, 0), 0.0, NAN},
    };
    // Each row starts from a new parameter set to its raw value.
    for (const auto& row : rows) {
        CWordParameter value;
        value.SetValue(row.from);
        const auto stepped = SteppedValue(value, row.taper, row.format, row.step);
        if (std::isnan(row.shown)) {
            EXPECT_FALSE(stepped.has_value()) << row.name;
            continue;
        }
        ASSERT_TRUE(stepped.has_value()) << row.name;
        value.SetValue(*stepped);
        // The step is checked by the number the new raw value shows through the taper, within
        // 1e-9.
        EXPECT_NEAR(ShownNumber(row.taper->ToScale(value.GetValue()), row.format), row.shown, 1e-9)
            << row.name;
    }
}

// Starting at 33791, each -0.1 step must lower the raw value strictly. The first nine still show
// 1; only the tenth shows 0. The fine steps add up instead of jumping a whole shown step.
TEST(NumericStepping, FineStepsOfATaperedValueAddUp)
{
    CPanTaper pan;
    CWordParameter value;
    value.SetValue(33791); // +1, at the top of its run
    const NumericFormat format = NumberFormat(2, 0);
    std::vector<double> shown;
    for (int i = 0; i < 10; ++i) {
        const double before = value.GetValue();
        value.SetValue(*SteppedValue(value, &pan, format, -0.1));
        EXPECT_LT(value.GetValue(), before) << i;
        shown.push_back(ShownNumber(pan.ToScale(value.GetValue()), format));
    }
    EXPECT_EQ(shown, (std::vector<double>{1, 1, 1, 1, 1, 1, 1, 1, 1, 0}));
}

// Without a taper a step is added to the raw value: 7.9 + 1 = 8.9, not the shown 8. Values past a
// limited range are held at its ends: 19.5 + 1 gives 20.0 and -3 gives 0.1.
TEST(NumericStepping, UntaperedValuesStepAsTheyAreAndStopAtTheRange)
{
    CDoubleParameter time;
    time.SetRange(0.1, 20.0);
    time.SetRangeLimit(TRUE);
    time.SetValue(19.5);
    EXPECT_DOUBLE_EQ(*SteppedValue(time, nullptr, NumberFormat(2, 1), 1.0), 20.0);
    time.SetValue(7.9);
    EXPECT_DOUBLE_EQ(*SteppedValue(time, nullptr, NumberFormat(2, 0), 1.0), 8.9); // shows 8
    EXPECT_DOUBLE_EQ(ParameterValueOf(time, nullptr, -3.0), 0.1);

    CWordParameter level;
    level.SetRange(100, 200);
    level.SetRangeLimit(TRUE);
    level.SetValue(150);
    // A value of 500 is clamped to the range end 200 instead of being refused. A 60 dB step up
    // from 150 also stops at 200.
    EXPECT_EQ(ParameterValueOf(level, nullptr, 500.0), 200.0); // the limit, not a refusal
    CDecibelTaper decibels;
    EXPECT_EQ(*SteppedValue(level, &decibels, NumberFormat(2, 1), 60.0), 200.0);
}

} // namespace
