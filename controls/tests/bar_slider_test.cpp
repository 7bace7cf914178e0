// The bar slider driven by injected input: a press jumps the bar's end to
// the pointer, a drag moves it one position per pixel between -1 and the
// width - 1, values are written through the parameter, a drag ends on the
// release or when the capture goes, and a change repaints only its band.
#include "controls/bar_slider.h"
#include "controls/observer_group.h"
#include "controls/testing/control_access.h"
#include "controls/testing/spy_observer.h"
#include "controls/tests/control_fixture.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/paint.h"
#include "platform/win/painting/window_picture.h"

#include <gmock/gmock.h>

#include <functional>

namespace controls_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Access = ControlTestAccess;

class BarSlider : public ControlTest {
  protected:
    // Style and binding are set before Create, and the slider sits at (20, y) in the host's client
    // area, so checks on host pixels add 20 to the slider's own coordinates.
    void Make(CBarSlider& bar, CWordParameter& amount, BarSliderStyle* style, int y = 20)
    {
        bar.SetStyle(style);
        bar.Bind(&amount, FALSE);
        ASSERT_TRUE(bar.Create(&host_, 20, y, 5));
    }
    BarSliderStyle style_; // 32 x 8, growing from the left, brushes
};

TEST_F(BarSlider, IsOneLessWideThanItsStyleAndShowsTheValue)
{
    CWordParameter amount;
    amount.SetValue(20480);
    CBarSlider bar;
    Make(bar, amount, &style_);
    RECT r{};
    bar.GetClientRect(&r);
    EXPECT_EQ(r.right, 31);
    EXPECT_EQ(r.bottom, 8);
    // A position is value / 2048: 20480 / 2048 = 10, while 65535 / 2048 = 31.99 gives 31, one past
    // the last column, 30.
    EXPECT_EQ(Access::Position(bar), 10);
    amount.SetValue(65535);
    EXPECT_EQ(Access::Position(bar), 31);
}

TEST_F(BarSlider, InputTable)
{
    struct Case {
        const char* name;
        std::function<void(BarSlider&, HWND)> act;
        int position;
        double value;
    };
    // Each case starts from 4096 (position 2) and expects the value position * 2048, or 0 below
    // column 0. A click at 30 gives 61440, and drags past either end stop at 31 (63488) or -1 (0).
    // The drag above the bar shows that the pointer's height does not matter.
    const Case cases[] = {
        {"a click at x = 10",
         [](BarSlider& t, HWND b) {
             t.Click(b, {10, 4});
         },
         10, 20480},
        {"a click at the last column",
         [](BarSlider& t, HWND b) {
             t.Click(b, {30, 4});
         },
         30, 61440},
        {"a drag past the right end",
         [](BarSlider& t, HWND b) {
             t.Drag(b, {20, 4}, {45, 4});
         },
         31, 63488},
        {"a drag past the left end",
         [](BarSlider& t, HWND b) {
             t.Drag(b, {5, 4}, {-6, 4});
         },
         -1, 0},
        {"a drag back to column 0",
         [](BarSlider& t, HWND b) {
             t.Drag(b, {5, 4}, {0, 4});
         },
         0, 0},
        {"a drag from 12 to 16 above the bar",
         [](BarSlider& t, HWND b) {
             t.Drag(b, {12, 4}, {16, -20});
         },
         16, 32768},
        {"a double click",
         [](BarSlider& t, HWND b) {
             t.Click(b, {7, 4});
             // The quick second press changes nothing: the bar stays at 7, and 7 * 2048 = 14336.
             t.ClickAgain(b, {9, 4});
         },
         7, 14336},
        {"the wheel and keys after a click",
         [](BarSlider& t, HWND b) {
             t.Click(b, {8, 4});
             // Neither the wheel nor the arrow key moves the bar from 8 (16384).
             t.Wheel(-WHEEL_DELTA);
             t.Key(VK_LEFT);
         },
         8, 16384},
    };
    for (const Case& c : cases) {
        CWordParameter amount;
        amount.SetValue(4096); // position 2
        CBarSlider bar;
        Make(bar, amount, &style_);
        c.act(*this, bar.GetSafeHwnd());
        // Whatever the input, the drag must be over, the capture released and the pointer shown
        // again (show count 0).
        EXPECT_EQ(Access::Position(bar), c.position) << c.name;
        EXPECT_EQ(amount.GetValue(), c.value) << c.name;
        EXPECT_FALSE(Access::Dragging(bar)) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
        EXPECT_EQ(PointerShowCount(), 0) << c.name;
    }
}

TEST_F(BarSlider, TheBarSliderSendsNoDragEvents)
{
    CWordParameter amount;
    CBarSlider bar;
    Make(bar, amount, &style_);
    SpyObserver spy;
    amount.Attach(&spy, FALSE);
    Drag(bar.GetSafeHwnd(), {3, 4}, {5, 4});
    // A drag from 3 to 5 is a press and two one-pixel moves. Each is one change of the parameter,
    // giving three before/after pairs and no drag begin or end events.
    EXPECT_THAT(spy.Events(), ElementsAre(ParamBeforeChange, ParamAfterChange, ParamBeforeChange,
                                          ParamAfterChange, ParamBeforeChange, ParamAfterChange));
    EXPECT_EQ(GetFocus(), bar.GetSafeHwnd());
}

TEST_F(BarSlider, ABarGrowingFromTheRightMeasuresFromItsRightEdge)
{
    BarSliderStyle style;
    style.growsLeft = 0;
    CWordParameter amount;
    CBarSlider bar;
    Make(bar, amount, &style);
    Pump();
    HWND window = bar.GetSafeHwnd();
    DrawingRecorder recorder([window](HDC dc) { return WindowFromDC(dc) == window; });
    Click(window, {10, 4});
    // Measured from the right edge of the 32-wide style, a click at column 10 leaves 32 - 10 = 22
    // positions, and 22 * 2048 = 45056.
    EXPECT_EQ(Access::Position(bar), 22);
    EXPECT_EQ(amount.GetValue(), 45056);
    // Repainted at once with the new length: background, then the bar from
    // column 10 to the right edge.
    auto fills = recorder.Lines("FillRect");
    ASSERT_GE(fills.size(), 2u);
    EXPECT_EQ(fills[fills.size() - 2], "FillRect 0,0 32,8");
    EXPECT_EQ(fills.back(), "FillRect 10,3 32,5");
    BitmapPixels picture = WindowPicture(host_.GetSafeHwnd());
    // Column 9 stays black and columns from 10 are green; host coordinates add the slider's place
    // at (20, 20).
    EXPECT_EQ(picture.ColorAt(20 + 9, 20 + 3), RGB(0, 0, 0));
    EXPECT_EQ(picture.ColorAt(20 + 10, 20 + 3), RGB(0, 255, 0));
    EXPECT_EQ(picture.ColorAt(20 + 30, 20 + 4), RGB(0, 255, 0));
}

TEST_F(BarSlider, ChangesRepaintOnlyTheirBand)
{
    CWordParameter amount;
    amount.SetValue(10 * 2048);
    CBarSlider bar;
    Make(bar, amount, &style_);
    Pump();
    HWND window = bar.GetSafeHwnd();
    DrawingRecorder recorder([window](HDC dc) { return WindowFromDC(dc) == window; });
    amount.SetValue(14 * 2048);     // grows: the new part of the bar
    amount.SetValue(11 * 2048);     // shrinks: the background over the band given back
    amount.SetValue(11 * 2048 + 5); // the same position: the whole bar again
    // Each SetValue repaints at once, with no pump. First comes the background over the whole 32 x
    // 8 client, then the fills in the bar's band, y from 3 to 5. Any change to the drawing must
    // keep these ten fills in this order.
    EXPECT_THAT(recorder.Lines(), ElementsAre("FillRect 0,0 32,8", "FillRect 0,3 10,5", "FillRect 10,3 14,5",
                                              "FillRect 0,0 32,8", "FillRect 0,3 14,5", "FillRect 11,3 14,5",
                                              "FillRect 0,0 32,8", "FillRect 0,3 11,5", "FillRect 0,0 32,8",
                                              "FillRect 0,3 11,5"));
}

TEST_F(BarSlider, LosingTheCaptureEndsTheDrag)
{
    // The drag ends once when another window takes the capture and once on WM_CANCELMODE; both
    // paths must end it the same way.
    for (bool cancelMode : {false, true}) {
        CWordParameter amount;
        CBarSlider bar, other;
        Make(bar, amount, &style_);
        ASSERT_TRUE(other.Create(&host_, 20, 60, 6));
        // Without the release the slider keeps the capture and the pointer is hidden once, so the
        // show count is -1.
        Drag(bar.GetSafeHwnd(), {4, 4}, {8, 4}, false);
        ASSERT_TRUE(Access::Dragging(bar));
        EXPECT_EQ(PointerShowCount(), -1);
        if (cancelMode)
            SendMessage(bar.GetSafeHwnd(), WM_CANCELMODE, 0, 0);
        else
            SetCapture(other.GetSafeHwnd());
        Pump();
        EXPECT_FALSE(Access::Dragging(bar)) << cancelMode;
        EXPECT_EQ(PointerShowCount(), 0) << cancelMode;
        POINT cursor{};
        GetCursorPos(&cursor);
        // Ending the drag puts the cursor back over column 8, where the bar ended.
        EXPECT_EQ(cursor.x, OnScreen(bar.GetSafeHwnd(), {8, 3}).x) << cancelMode;
        MoveTo(bar.GetSafeHwnd(), {20, 4});
        Release();
        // Moves and a release after the drag has ended leave the bar at 8.
        EXPECT_EQ(Access::Position(bar), 8) << cancelMode;
        // After SetCapture the other slider may still hold the capture; letting it go lets the
        // next click reach the bar.
        if (GetCapture()) ReleaseCapture();
        Click(bar.GetSafeHwnd(), {12, 4});
        EXPECT_EQ(Access::Position(bar), 12) << cancelMode;
    }
}

// Neither slider moves from position 0 on a click at column 10, and the disabled one leaves its
// parameter at 0.
TEST_F(BarSlider, UnboundOrDisabledSlidersIgnoreTheMouse)
{
    CBarSlider unbound;
    unbound.SetStyle(&style_);
    ASSERT_TRUE(unbound.Create(&host_, 20, 20, 1));
    Click(unbound.GetSafeHwnd(), {10, 4});
    EXPECT_EQ(Access::Position(unbound), 0);
    CWordParameter amount;
    CBarSlider disabled;
    Make(disabled, amount, &style_, 40);
    disabled.SetDisabled(TRUE);
    Click(disabled.GetSafeHwnd(), {10, 4});
    EXPECT_EQ(Access::Position(disabled), 0);
    EXPECT_EQ(amount.GetValue(), 0);
}

TEST_F(BarSlider, AGroupedSliderTellsTheGroupWithoutFollowingIt)
{
    CWordParameter a, b;
    CBarSlider sa, sb;
    Make(sa, a, &style_, 20);
    Make(sb, b, &style_, 40);
    SpyObserver member("member");
    CObserverGroup group;
    group.Add(sa.GetObserver());
    group.Add(sb.GetObserver());
    group.Add(&member);
    Click(sa.GetSafeHwnd(), {6, 4});
    EXPECT_EQ(Access::Position(sa), 6);
    EXPECT_EQ(Access::Position(sb), 0); // a bar slider does not follow a group
    // The group is first asked for its limit, then told the delta: a click from 0 to 6 reports 6.
    ASSERT_EQ(member.Calls().size(), 2u);
    EXPECT_EQ(member.Calls()[0].slot, SpyObserver::Slot::LimitGroupDelta);
    EXPECT_EQ(member.Calls()[1].slot, SpyObserver::Slot::GroupDelta);
    EXPECT_EQ(member.Calls()[1].delta, 6);
}

TEST_F(BarSlider, ATaperSpreadsTheValueOverTheWidth)
{
    CUnitTaper unit;
    CWordParameter amount;
    CBarSlider bar;
    bar.SetTaper(&unit);
    Make(bar, amount, &style_);
    Click(bar.GetSafeHwnd(), {31 / 2, 4});
    EXPECT_EQ(Access::Position(bar), 15);
    // With a taper the value is the taper's FromScale of position / width, here 15 / 31, not
    // position * 2048.
    EXPECT_EQ(amount.GetValue(), static_cast<WORD>(unit.FromScale(15.0 / 31)));
}

} // namespace
} // namespace controls_test
