// The peak meter: readings to segments through the meter tapers, rises at
// once and falls at one segment per decay period of the test clock, the
// hold and the marker, DecayStep, and no segment drawn outside the meter
// whatever the reading.
#include "controls/bitmap_fader.h"
#include "controls/peak_meter.h"
#include "controls/testing/control_access.h"
#include "controls/testing/spy_observer.h"
#include "controls/tests/control_fixture.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/painting/paint.h"

#include <gmock/gmock.h>

#include <string>

namespace controls_test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Access = ControlTestAccess;

// Logs every segment it is asked to draw: "12 lit", "3 dark".
class LoggingMeter : public CPeakMeter {
  public:
    std::vector<std::string> drawn;
    std::vector<int> indices;

  protected:
    void DrawSegment(HDC dc, int index, BOOL lit) override
    {
        drawn.push_back(std::to_string(index) + (lit ? " lit" : " dark"));
        indices.push_back(index);
        CPeakMeter::DrawSegment(dc, index, lit);
    }
};

class PeakMeter : public ControlTest {
  protected:
    // A meter of the default style (100 segments, vertical) at (20, 10), on a
    // reading that tells it every value, as the master meters' readings do.
    void Make(CPeakMeter& meter, CDoubleParameter& reading, CTaper* taper, MeterStyle* style = nullptr)
    {
        if (style) meter.SetStyle(style);
        meter.SetTaper(taper);
        reading.SetChangedOnly(FALSE);
        meter.Bind(&reading, FALSE);
        ASSERT_TRUE(meter.Create(&host_, 20, 10, 3));
        Pump();
    }
    CMeterDecibelTaper decibels_;
};

TEST_F(PeakMeter, BindStartsTheReadingBelowEveryFloor)
{
    CDoubleParameter reading;
    reading.SetValue(-3.0);
    SpyObserver spy;
    reading.Attach(&spy, FALSE);
    reading.SetChangedOnly(FALSE);
    LoggingMeter meter;
    meter.SetTaper(&decibels_);
    meter.Bind(&reading, FALSE);
    EXPECT_EQ(reading.GetValue(), CPeakMeter::kStartReading);
    ASSERT_EQ(spy.Calls().size(), 2u);
    EXPECT_EQ(spy.Calls()[1].valueThen, -186.0);
    ASSERT_TRUE(meter.Create(&host_, 20, 10, 3));
    RECT r{};
    meter.GetClientRect(&r);
    EXPECT_EQ(r.right, 12);
    EXPECT_EQ(r.bottom, 302);
    // A new meter shows its bottom segment until the first reading it is told.
    EXPECT_EQ(Access::Level(meter), 0);
    reading.SetValue(-186.0);
    EXPECT_EQ(Access::Level(meter), -1);
}

TEST_F(PeakMeter, ReadingsToSegments)
{
    const struct {
        double reading;
        int segment;
    } rows[] = {{-62, -1}, {-90, -1}, {-186, -1}, {0, 99}, {6, 99}, {-31, 49}, {-61.9, 0}, {-0.1, 98}};
    for (const auto& row : rows) {
        CDoubleParameter reading;
        CPeakMeter meter;
        Make(meter, reading, &decibels_);
        reading.SetValue(row.reading);
        EXPECT_EQ(Access::Level(meter), row.segment) << row.reading;
    }
}

// Rises show at once; a fall shows one segment per 60 ms since the last change.
TEST_F(PeakMeter, FallTimingOnTheTestClock)
{
    struct Step {
        int waitMs;
        double reading;
        int level;
    };
    auto dB = [](int segment) { return -62.0 + 62.0 * (segment + 0.5) / 99; };
    // Each notification comes twice (before the change, with the reading
    // then, and after it), and each change of the level restarts the period.
    const Step steps[] = {
        {0, dB(80), 80},    // a rise: at once
        {120, dB(20), 78},  // 120 ms later: two periods, two segments
        {59, dB(20), 78},   // 59 ms after that change: not a whole period
        {1, dB(20), 77},    // the 60th ms: one more
        {600, dB(20), 67},  // ten periods: ten segments
        {10, dB(90), 90},   // a rise again
        {30, dB(85), 90},   // half a period: holds
        {30, dB(85), 89},   // a period since the rise
        {1000, dB(-5), 85}, // the reading told before the change is the level
        {6000, dB(-5), -1}, // below the floor: nothing lit
    };
    CDoubleParameter reading;
    LoggingMeter meter;
    Make(meter, reading, &decibels_);
    for (const Step& s : steps) {
        clock_.Advance(s.waitMs);
        reading.SetValue(s.reading);
        EXPECT_EQ(Access::Level(meter), s.level) << s.waitMs << " " << s.reading;
    }
    EXPECT_THAT(meter.indices, Each(::testing::AllOf(::testing::Ge(0), ::testing::Le(99))));
}

TEST_F(PeakMeter, TheHeldSegmentAndItsTime)
{
    MeterStyle style;
    style.markerEnabled = 1;
    CDoubleParameter reading;
    LoggingMeter meter;
    Make(meter, reading, &decibels_, &style);
    reading.SetValue(-31); // segment 49
    EXPECT_EQ(Access::Held(meter), 49);
    const DWORD rose = Access::HoldStart(meter);
    EXPECT_EQ(rose, GetTickCount());
    EXPECT_EQ(Access::LastChange(meter), rose);
    // Unchanged within the hold time: held (the marker is drawn again for
    // each of the two notifications of a change).
    clock_.Advance(500);
    meter.drawn.clear();
    reading.SetValue(-31.01);
    EXPECT_EQ(Access::Held(meter), 49);
    EXPECT_EQ(Access::HoldStart(meter), rose);
    EXPECT_THAT(meter.drawn, ElementsAre("49 lit", "49 lit"));
    // Past it: the hold ends; the segment stays lit while the level is there.
    clock_.Advance(1);
    meter.drawn.clear();
    reading.SetValue(-31.02);
    EXPECT_EQ(Access::Held(meter), -1);
    EXPECT_EQ(Access::HoldStart(meter), 0u);
    EXPECT_EQ(Access::Level(meter), 49);
    EXPECT_THAT(meter.drawn, ElementsAre("49 lit", "49 lit", "49 lit"));
}

TEST_F(PeakMeter, TheMarkerKeepsTheMaximumUntilAClick)
{
    MeterStyle style;
    style.markerEnabled = 1;
    CDoubleParameter reading;
    LoggingMeter meter;
    Make(meter, reading, &decibels_, &style);
    reading.SetValue(-10); // segment 83
    clock_.Advance(1000);
    meter.drawn.clear();
    reading.SetValue(-40); // 1000 ms after the rise: 16 segments down; the marker stays
    EXPECT_EQ(Access::Level(meter), 67);
    EXPECT_EQ(Access::Marker(meter), 83);
    EXPECT_EQ(meter.drawn.back(), "83 lit");
    meter.drawn.clear();
    Click(meter.GetSafeHwnd(), {5, 5});
    EXPECT_EQ(Access::Marker(meter), -1);
    EXPECT_THAT(meter.drawn, ElementsAre("83 dark"));
    // A click with no marker set draws nothing.
    meter.drawn.clear();
    Click(meter.GetSafeHwnd(), {5, 5});
    EXPECT_THAT(meter.drawn, IsEmpty());
    // A reading sets it again (told before the change too: the reading then).
    clock_.Advance(1000);
    reading.SetValue(-41);
    EXPECT_EQ(Access::Marker(meter), 35);
    EXPECT_EQ(Access::Level(meter), 35);
    // Cleared where the level still reaches: the segment stays lit.
    meter.drawn.clear();
    Click(meter.GetSafeHwnd(), {5, 5});
    EXPECT_THAT(meter.drawn, ElementsAre("35 lit"));
    EXPECT_EQ(Access::Marker(meter), -1);
}

TEST_F(PeakMeter, AMarkerNeverSetAndReadingsBelowTheFloorDrawNothing)
{
    MeterStyle style;
    style.markerEnabled = 1;
    CInputMeterTaper input; // -90 dB .. 0 dB
    CDoubleParameter reading;
    LoggingMeter meter;
    Make(meter, reading, &input, &style);
    meter.drawn.clear();
    meter.indices.clear();
    for (double r : {-186.0, -120.0, -95.0, -186.0, -1000.0}) {
        clock_.Advance(700);
        reading.SetValue(r);
    }
    EXPECT_EQ(Access::Level(meter), -1);
    EXPECT_EQ(Access::Marker(meter), -1);
    EXPECT_THAT(meter.drawn, ElementsAre("0 dark")); // the new meter's bottom segment goes out
    // A decay step and a repaint stay inside the meter as well.
    meter.indices.clear();
    meter.DecayStep();
    meter.Invalidate(TRUE);
    Pump();
    EXPECT_THAT(meter.indices, Each(::testing::AllOf(::testing::Ge(0), ::testing::Le(99))));
    EXPECT_EQ(meter.indices.size(), 100u);
}

TEST_F(PeakMeter, ClickingAMeterWithoutMarkerChangesNothing)
{
    CDoubleParameter reading;
    LoggingMeter meter;
    Make(meter, reading, &decibels_);
    reading.SetValue(-5);
    meter.drawn.clear();
    Click(meter.GetSafeHwnd(), {5, 5});
    EXPECT_THAT(meter.drawn, IsEmpty());
    EXPECT_EQ(Access::Level(meter), 91);
    EXPECT_EQ(Access::Marker(meter), -1);
}

TEST_F(PeakMeter, DecayStepFallsOneSegmentPerCall)
{
    CDoubleParameter reading;
    LoggingMeter meter;
    Make(meter, reading, &decibels_);
    reading.SetValue(-61.5); // segment 0
    ASSERT_EQ(Access::Level(meter), 0);
    ASSERT_EQ(Access::Held(meter), 0);
    meter.drawn.clear();
    meter.DecayStep();
    EXPECT_EQ(Access::Level(meter), -1);
    EXPECT_EQ(Access::Held(meter), -1);
    EXPECT_THAT(meter.drawn, ElementsAre("0 dark", "0 dark"));
    meter.drawn.clear();
    meter.DecayStep();
    EXPECT_THAT(meter.drawn, IsEmpty());

    reading.SetValue(-31); // 49
    meter.drawn.clear();
    meter.DecayStep();
    EXPECT_EQ(Access::Level(meter), 48);
    EXPECT_EQ(Access::Held(meter), 48);
    EXPECT_THAT(meter.drawn, ElementsAre("49 dark", "48 lit", "49 dark", "48 lit"));
}

TEST_F(PeakMeter, AMeterWithoutTaperStaysAtSegmentZero)
{
    CDoubleParameter reading;
    CPeakMeter meter;
    Make(meter, reading, nullptr);
    reading.SetValue(-3);
    EXPECT_EQ(Access::Level(meter), 0);
}

TEST_F(PeakMeter, TheDecayPeriodZeroFallsAtOnce)
{
    MeterStyle style;
    style.decayPeriod = 0;
    CDoubleParameter reading;
    CPeakMeter meter;
    Make(meter, reading, &decibels_, &style);
    reading.SetValue(-1);
    reading.SetValue(-40);
    EXPECT_EQ(Access::Level(meter), 35);
}

// Segment 0 at the bottom (or right) unless the style puts it first; the
// two looks drawn as calls.
TEST_F(PeakMeter, SegmentPlacesAndLooks)
{
    MeterStyle across;
    across.vertical = 0;
    across.segmentWidth = 4;
    across.segmentHeight = 6;
    across.segmentCount = 10;
    across.zoneSizes[0] = 5;
    across.zoneSizes[1] = 3;
    across.zoneSizes[2] = 2;
    CDoubleParameter reading;
    CPeakMeter meter;
    Make(meter, reading, &decibels_, &across);
    RECT r{};
    meter.GetClientRect(&r);
    EXPECT_EQ(r.right, 52);
    EXPECT_EQ(r.bottom, 8);
    EXPECT_EQ(meter.SegmentRect(0).left, 52 - 1 - 4);
    EXPECT_EQ(meter.SegmentRect(9).left, 52 - 46 - 4);
    Pump();
    HWND window = meter.GetSafeHwnd();
    {
        DrawingRecorder recorder([window](HDC dc) { return WindowFromDC(dc) == window; });
        // The new meter's segment 0 goes out (told the old reading), then
        // segments 0..9 light, each a fill and its highlight pixel.
        reading.SetValue(0);
        auto lines = recorder.Lines();
        ASSERT_EQ(lines.size(), 22u);
        EXPECT_EQ(lines[0], "FillRect 47,1 51,7");
        EXPECT_EQ(lines[2], "FillRect 47,1 51,7");
        EXPECT_EQ(lines[3], "FillRect 48,2 49,3");
        EXPECT_EQ(lines[21], "FillRect 3,2 4,3"); // segment 9, at the left end
    }
    MeterStyle thirds = across;
    thirds.look = 1;
    thirds.topFirst = 1;
    CDoubleParameter other;
    CPeakMeter second;
    second.SetStyle(&thirds);
    second.SetTaper(&decibels_);
    second.Bind(&other, FALSE);
    ASSERT_TRUE(second.Create(&host_, 20, 40, 4));
    Pump();
    HWND secondWindow = second.GetSafeHwnd();
    DrawingRecorder recorder([secondWindow](HDC dc) { return WindowFromDC(dc) == secondWindow; });
    second.Invalidate(FALSE);
    Pump();
    // Look 1 from the left: the new meter's segment 0 lit whole; unlit ones
    // with the outer thirds of the height in the background, the middle dark.
    auto lines = recorder.Lines();
    ASSERT_EQ(lines.size(), 1u + 9u * 3u);
    EXPECT_THAT(
        std::vector<std::string>(lines.begin(), lines.begin() + 4),
        ElementsAre("FillRect 1,1 5,7", "FillRect 6,1 10,3", "FillRect 6,3 10,5", "FillRect 6,5 10,7"));
}

TEST_F(PeakMeter, TheLookIsNormalisedAndAStyleAfterCreateIgnored)
{
    MeterStyle odd;
    odd.look = 4;
    CPeakMeter meter;
    meter.SetStyle(&odd);
    EXPECT_EQ(odd.look, 1);
}

} // namespace
} // namespace controls_test

namespace controls_test {
namespace {

// Whoever drives a meter's fall finds its observer part among the
// parameter's observers, and only a meter's.
TEST_F(PeakMeter, TheMetersObserverPartFallsWhenAsked)
{
    CDoubleParameter reading;
    CPeakMeter meter;
    Make(meter, reading, &decibels_);
    reading.SetValue(-31);
    ASSERT_EQ(Access::Level(meter), 49);
    auto* part = dynamic_cast<CPeakMeterObserver*>(reading.GetObserver(0));
    ASSERT_NE(part, nullptr);
    part->DecayStep();
    EXPECT_EQ(Access::Level(meter), 48);
    CWordParameter level;
    CBitmapFader fader;
    fader.Bind(&level, FALSE);
    EXPECT_EQ(dynamic_cast<CPeakMeterObserver*>(level.GetObserver(0)), nullptr);
}

} // namespace
} // namespace controls_test
