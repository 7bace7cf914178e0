// The bitmap fader driven by injected mouse and keyboard input: it moves
// only when its thumb is dragged, one position per pixel, writes through its
// parameter, tells every observer DragBegin and DragEnd, ends a drag when it
// loses the capture, moves an observer group together, and repaints only
// what a move uncovers.
#include "controls/observer_group.h"
#include "controls/testing/control_access.h"
#include "controls/testing/spy_observer.h"
#include "controls/testing/spy_param_sink.h"
#include "controls/tests/control_fixture.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/paint.h"

#include <gmock/gmock.h>

#include <functional>
#include <memory>

namespace controls_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Access = ControlTestAccess;

// The control skin's 128-position vertical fader: the thumb's origin at
// position p is (5, 131 - p), its centre (12, 142 - p).
FaderStyle SkinFaderStyle()
{
    // positionsKind 1 is the kind that the last test in this file reads back from GetPositionCount
    // as 128 positions.
    FaderStyle style;
    style.positionsKind = 1;
    style.thumbX = kFaderThumbX;
    style.thumbY = kFaderThumbY;
    style.skin = 1;
    style.skinTrack = kFaderTrack;
    style.skinThumb = kFaderThumb;
    return style;
}

POINT ThumbCentre(int position)
{
    // The thumb centre rises one pixel for each position. Position 0 is at y 142 and position 127
    // is at y 15. So a drag of n pixels upward from ThumbCentre(p) aims at position p + n.
    return POINT{12, 142 - position};
}

class Fader : public ControlTest {
  protected:
    // A fader on `level` (with a spy observer and sink) at (20, 20).
    void Make(CBitmapFader& fader, CWordParameter& level, int x = 20, CTaper* taper = nullptr)
    {
        // The style is set before Create because a style set after Create is ignored, as the last
        // test here checks.
        fader.SetStyle(&style_);
        fader.SetTaper(taper);
        fader.Bind(&level, FALSE);
        // A failed ASSERT_TRUE here returns only from Make. The calling test carries on against a
        // fader that has no window.
        ASSERT_TRUE(fader.Create(&host_, x, 20, 100 + x));
    }
    // The spy becomes the parameter's second observer after the bound fader, so GetObserverCount
    // reads 2. The sink records every value written through the parameter.
    void Watch(CWordParameter& level)
    {
        level.Attach(&spy_, FALSE);
        level.SetSink(&sink_);
    }

    FaderStyle style_ = SkinFaderStyle();
    // The one spy serves every case of a table test, so each case has to clear and detach it
    // before the next parameter is made.
    SpyObserver spy_{"spy"};
    SpyParamSink sink_;
};

TEST_F(Fader, ShowsTheParametersPositionAndTheTracksSize)
{
    CWordParameter level;
    level.SetValue(65535);
    CBitmapFader fader;
    Make(fader, level);
    RECT r{};
    fader.GetClientRect(&r);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 158);
    // The mapping rounds to the nearest position. 65535 gives 127. 32768 × 127 / 65535 ≈ 63.501,
    // which gives 64 rather than 63.
    EXPECT_EQ(Access::Position(fader), 127);
    level.SetValue(0);
    EXPECT_EQ(Access::Position(fader), 0);
    level.SetValue(32768);
    EXPECT_EQ(Access::Position(fader), 64);
}

// What each kind of input does to a fader at position 40 (value 20640).
TEST_F(Fader, InputTable)
{
    struct Case {
        const char* name;
        std::function<void(Fader&, HWND)> act;
        int position;                   // afterwards
        double value;                   // of the parameter afterwards
        std::vector<ParamEvent> events; // the spy's drag events
        bool dragging;
    };
    // The value is stored as a WORD, so 20640.9 is cut to 20640. Read back, 20640 × 127 / 65535 ≈
    // 39.998, which still rounds to position 40.
    const double start = 40 * 65535.0 / 127; // 20640.9 -> 20640
    const Case cases[] = {
        {"a press on the track above the thumb",
         [](Fader& t, HWND f) {
             // At position 40 the thumb's origin is y 91, so y 60 lies on the track above the
             // thumb. A press there neither jumps nor starts a drag.
             t.Click(f, {12, 60});
         },
         40,
         20640,
         {},
         false},
        {"a press beside the thumb",
         [](Fader& t, HWND f) {
             // x 2 lies left of the thumb, which begins at x 5. At y 102 the point is level with
             // the thumb's centre, so only the horizontal miss keeps this press from dragging.
             t.Click(f, {2, 102});
         },
         40,
         20640,
         {},
         false},
        {"a click on the thumb",
         [](Fader& t, HWND f) { t.Click(f, ThumbCentre(40)); },
         40,
         20640,
         {ParamDragBegin, ParamDragEnd},
         false},
        {"a drag up by 10 pixels",
         [](Fader& t, HWND f) {
             // Ten pixels up gives position 50. The parameter receives 50 × 65535 / 127 cut to a
             // WORD.
             t.Drag(f, ThumbCentre(40), {12, ThumbCentre(40).y - 10});
         },
         50,
         static_cast<WORD>(50 * 65535.0 / 127),
         {ParamDragBegin, ParamDragEnd},
         false},
        {"a drag down past the bottom",
         [](Fader& t, HWND f) {
             // Sixty pixels down from position 40 would give −20. The position clamps at 0 and the
             // value at 0.
             t.Drag(f, ThumbCentre(40), {12, ThumbCentre(40).y + 60});
         },
         0,
         0,
         {ParamDragBegin, ParamDragEnd},
         false},
        {"a drag held without release",
         [](Fader& t, HWND f) {
             // The last argument false keeps the button held. The fader stays in its drag, DragEnd
             // is not sent and the pointer stays hidden.
             t.Drag(f, ThumbCentre(40), {12, ThumbCentre(40).y - 3}, false);
         },
         43,
         static_cast<WORD>(43 * 65535.0 / 127),
         {ParamDragBegin},
         true},
        {"a drag that goes sideways off the fader",
         [](Fader& t, HWND f) {
             // Only the vertical distance counts. Five pixels up gives 45 even though x 80 lies
             // well outside the 24-pixel-wide fader.
             t.Drag(f, ThumbCentre(40), {80, ThumbCentre(40).y - 5});
         },
         45,
         static_cast<WORD>(45 * 65535.0 / 127),
         {ParamDragBegin, ParamDragEnd},
         false},
        {"a double click on the thumb",
         [](Fader& t, HWND f) {
             t.Click(f, ThumbCentre(40));
             // The second click is a double click. It starts no second drag, so the spy sees a
             // single Begin/End pair.
             t.ClickAgain(f, ThumbCentre(40));
         },
         40,
         20640,
         {ParamDragBegin, ParamDragEnd},
         false},
        {"the wheel and the arrow keys",
         [](Fader& t, HWND f) {
             t.Click(f, ThumbCentre(40)); // takes the focus
             // Neither the wheel nor the arrow keys move the fader, even with the focus on it. The
             // only drag events are those of the first click.
             t.Wheel(WHEEL_DELTA);
             t.Key(VK_UP);
             t.Key(VK_DOWN);
         },
         40,
         20640,
         {ParamDragBegin, ParamDragEnd},
         false},
        {"a right click on the thumb",
         [](Fader& t, HWND f) {
             // A right click starts no drag, so no drag events are expected at all.
             win_input::Click(t.OnScreen(f, ThumbCentre(40)), win_input::Button::Right);
             Pump();
         },
         40,
         20640,
         {},
         false},
    };
    for (const Case& c : cases) {
        CWordParameter level;
        level.SetValue(start);
        CBitmapFader fader;
        Make(fader, level);
        Watch(level);
        // Each case gets a new parameter and fader that start at position 40. Nothing is left over
        // from the case before.
        c.act(*this, fader.GetSafeHwnd());
        EXPECT_EQ(Access::Position(fader), c.position) << c.name;
        EXPECT_EQ(level.GetValue(), c.value) << c.name;
        std::vector<ParamEvent> drags;
        // The spy also sees the events that each write causes. Only DragBegin and DragEnd are
        // compared.
        for (ParamEvent e : spy_.Events())
            if (e == ParamDragBegin || e == ParamDragEnd) drags.push_back(e);
        EXPECT_EQ(drags, c.events) << c.name;
        EXPECT_EQ(Access::Dragging(fader), c.dragging) << c.name;
        EXPECT_EQ(PointerShowCount(), c.dragging ? -1 : 0) << c.name; // hidden while dragging
        // A held drag still has the button down. Releasing it here keeps that button from leaking
        // into the next case.
        if (c.dragging) Release();
        spy_.Clear();
        // The parameter dies at the end of the loop body, so the shared spy is detached before it
        // goes.
        level.Detach(&spy_, FALSE);
    }
}

TEST_F(Fader, EveryPixelOfADragIsOnePositionAndOneWriteThrough)
{
    CWordParameter level;
    CBitmapFader fader;
    Make(fader, level);
    Watch(level);
    Drag(fader.GetSafeHwnd(), ThumbCentre(0), {12, ThumbCentre(0).y - 5});
    std::vector<double> written;
    for (const auto& call : sink_.Calls())
        written.push_back(call.valueThen);
    // Each pixel writes p × 65535 / 127 cut to a WORD. For example, 5 × 516.02 ≈ 2580.1 gives
    // 2580.
    EXPECT_THAT(written, ElementsAre(516, 1032, 1548, 2064, 2580));
    // The fader itself is not told of the writes it makes; another observer is.
    EXPECT_EQ(spy_.Events().size(), 2u + 5u * 2u);
    EXPECT_EQ(level.GetObserverCount(), 2);
}

TEST_F(Fader, TaperedPositionsWriteTheTapersValue)
{
    CFaderCurveTaper curve;
    CWordParameter level;
    // The value is placed between positions 60 and 61 on the taper. The fader still reads it as
    // 60, as the assertion below requires.
    level.SetValue(curve.FromScale(60.5 / 127));
    CBitmapFader fader;
    Make(fader, level, 20, &curve);
    ASSERT_EQ(Access::Position(fader), 60);
    Drag(fader.GetSafeHwnd(), ThumbCentre(60), {12, ThumbCentre(60).y - 4});
    EXPECT_EQ(Access::Position(fader), 64);
    // A tapered fader writes the taper's value for the new position, not a linear one.
    EXPECT_EQ(level.GetValue(), static_cast<WORD>(curve.FromScale(64.0 / 127)));
}

TEST_F(Fader, UnboundOrDisabledFadersIgnoreTheMouse)
{
    CBitmapFader unbound;
    unbound.SetStyle(&style_);
    // This fader is never bound, so it keeps position 0 and ignores the drag.
    ASSERT_TRUE(unbound.Create(&host_, 20, 20, 1));
    EXPECT_EQ(Access::Position(unbound), 0);
    Drag(unbound.GetSafeHwnd(), ThumbCentre(0), {12, ThumbCentre(0).y - 5});
    EXPECT_EQ(Access::Position(unbound), 0);
    EXPECT_FALSE(Access::Dragging(unbound));

    CWordParameter level;
    CBitmapFader disabled;
    // The disabled fader is placed at x 60 so that it does not lie on top of the unbound fader at
    // x 20.
    Make(disabled, level, 60);
    Watch(level);
    disabled.SetDisabled(TRUE);
    Drag(disabled.GetSafeHwnd(), ThumbCentre(0), {12, ThumbCentre(0).y - 5});
    EXPECT_EQ(Access::Position(disabled), 0);
    EXPECT_THAT(spy_.Events(), IsEmpty());
    // A disabled fader does not even take the capture for the press.
    EXPECT_EQ(GetCapture(), nullptr);
}

// Another window taking the capture, or WM_CANCELMODE, ends the drag as a
// release would (but leaves the focus alone); the next press drags again.
TEST_F(Fader, LosingTheCaptureEndsTheDrag)
{
    struct Case {
        const char* name;
        std::function<void(HWND fader, HWND other)> interrupt;
    };
    const Case cases[] = {
        {"another window takes the capture", [](HWND, HWND other) { SetCapture(other); }},
        {"WM_CANCELMODE", [](HWND fader, HWND) { SendMessage(fader, WM_CANCELMODE, 0, 0); }},
        {"the fader releases the capture itself", [](HWND, HWND) { ReleaseCapture(); }},
    };
    for (const Case& c : cases) {
        CWordParameter level;
        CBitmapFader fader, other;
        Make(fader, level);
        ASSERT_TRUE(other.Create(&host_, 100, 20, 7));
        Watch(level);
        // The button stays held after a five-pixel drag up, so the fader sits at position 5 in
        // mid-drag.
        Drag(fader.GetSafeHwnd(), ThumbCentre(0), {12, ThumbCentre(0).y - 5}, false);
        ASSERT_TRUE(Access::Dragging(fader)) << c.name;
        c.interrupt(fader.GetSafeHwnd(), other.GetSafeHwnd());
        Pump();
        EXPECT_FALSE(Access::Dragging(fader)) << c.name;
        EXPECT_NE(GetCapture(), fader.GetSafeHwnd()) << c.name;
        EXPECT_EQ(PointerShowCount(), 0) << c.name;
        EXPECT_THAT(spy_.Events(), ::testing::Contains(ParamDragEnd)) << c.name;
        // The pointer is back on the thumb.
        POINT cursor{};
        GetCursorPos(&cursor);
        // After the interruption, the cursor is put back on the thumb's centre at the position the
        // drag reached.
        EXPECT_EQ(cursor.x, OnScreen(fader.GetSafeHwnd(), ThumbCentre(5)).x) << c.name;
        EXPECT_EQ(cursor.y, OnScreen(fader.GetSafeHwnd(), ThumbCentre(5)).y) << c.name;
        // Moves no longer drag; the next press does.
        MoveTo(fader.GetSafeHwnd(), {12, 20});
        Release();
        EXPECT_EQ(Access::Position(fader), 5) << c.name;
        // In the first case, the other window still holds the capture. It is released so that the
        // next press reaches the fader.
        if (GetCapture()) ReleaseCapture();
        Drag(fader.GetSafeHwnd(), ThumbCentre(5), {12, ThumbCentre(5).y - 2});
        // A fresh press drags again: 2 pixels up from 5 gives 7.
        EXPECT_EQ(Access::Position(fader), 7) << c.name;
        level.Detach(&spy_, FALSE);
        spy_.Clear();
    }
}

TEST_F(Fader, AFaderDestroyedInADragShowsThePointerAgain)
{
    CWordParameter level;
    {
        CBitmapFader fader;
        Make(fader, level);
        // Only the fader observes this parameter; Watch is not called. An observer count of 0
        // afterwards shows that destruction detached it.
        Drag(fader.GetSafeHwnd(), ThumbCentre(0), {12, ThumbCentre(0).y - 3}, false);
        EXPECT_EQ(PointerShowCount(), -1);
    }
    EXPECT_EQ(PointerShowCount(), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(level.GetObserverCount(), 0);
    // The button held since the unreleased drag is let go here, after the fader is gone.
    Release();
}

TEST_F(Fader, AGroupMovesTogetherNoFurtherThanItsMostLimitedMember)
{
    CWordParameter a, b, c;
    a.SetValue(20 * 65535.0 / 127);
    // 124 × 65535 / 127 cut to a WORD reads back as position 124.
    b.SetValue(124 * 65535.0 / 127); // 3 positions from the top
    c.SetValue(0);
    CBitmapFader fa, fb, fc;
    Make(fa, a, 20);
    Make(fb, b, 60);
    Make(fc, c, 100);
    ASSERT_EQ(Access::Position(fb), 124);
    CObserverGroup group;
    group.Add(fa.GetObserver());
    group.Add(fb.GetObserver());
    group.Add(fc.GetObserver());
    // A asks to move up 10, but b has only 3 positions left. The whole group moves 3: a goes
    // 20→23, b 124→127 and c 0→3.
    Drag(fa.GetSafeHwnd(), ThumbCentre(20), {12, ThumbCentre(20).y - 10});
    EXPECT_EQ(Access::Position(fa), 23);
    EXPECT_EQ(Access::Position(fb), 127);
    EXPECT_EQ(Access::Position(fc), 3);
    // At the top position b writes the full 65535.
    EXPECT_EQ(b.GetValue(), 65535);
    // Down again by 5: the one at 3 stops the group at 0.
    Drag(fa.GetSafeHwnd(), ThumbCentre(23), {12, ThumbCentre(23).y + 5});
    // The requested −5 is cut to −3 by c, which was at 3. A returns to 20 and b to 124.
    EXPECT_EQ(Access::Position(fa), 20);
    EXPECT_EQ(Access::Position(fb), 124);
    EXPECT_EQ(Access::Position(fc), 0);
}

TEST_F(Fader, LimitGroupDeltaStopsAtEitherEnd)
{
    CWordParameter level;
    level.SetValue(125 * 65535.0 / 127);
    CBitmapFader fader;
    Make(fader, level);
    ASSERT_EQ(Access::Position(fader), 125);
    // From 125 there are 2 positions of room upward and 125 downward. A delta inside that room
    // passes unchanged, a larger one is cut to the room, and 0 stays 0.
    EXPECT_EQ(fader.LimitGroupDelta(nullptr, 1, 1), 1);
    EXPECT_EQ(fader.LimitGroupDelta(nullptr, 2, 1), 2);
    EXPECT_EQ(fader.LimitGroupDelta(nullptr, 9, 1), 2);
    EXPECT_EQ(fader.LimitGroupDelta(nullptr, -9, 1), -9);
    EXPECT_EQ(fader.LimitGroupDelta(nullptr, -200, 1), -125);
    EXPECT_EQ(fader.LimitGroupDelta(nullptr, 0, 1), 0);
}

TEST_F(Fader, AMoveRepaintsOnlyTheBandTheThumbLeft)
{
    CWordParameter level;
    level.SetValue(10 * 65535.0 / 127);
    CBitmapFader fader;
    Make(fader, level);
    Pump();
    HWND window = fader.GetSafeHwnd();
    DrawingRecorder recorder([window](HDC dc) { return WindowFromDC(dc) == window; });
    // Each SetPosition that changes the position first redraws the track band the old thumb
    // leaves, across the full width, then the thumb. From position 10 (thumb rows 121 to 144) to
    // 12 (rows 119 to 142), rows 142 to 144 are uncovered.
    fader.SetPosition(12); // up two: the band under the old thumb's bottom two rows
    // From 12 to 9 (thumb rows 122 to 145), rows 119 to 122 are uncovered. The third call, with
    // the same position, draws nothing.
    fader.SetPosition(9);  // down three: the band above the new thumb's top
    fader.SetPosition(9);  // unchanged: nothing
    EXPECT_THAT(recorder.Lines(), ElementsAre("StretchDIBits 0,142 24,144", "StretchDIBits 4,119 19,142",
                                              "StretchDIBits 0,119 24,122", "StretchDIBits 4,122 19,145"));
    // A change of the value that shows the same position draws nothing; a
    // paint request redraws track and thumb whole.
    recorder.Clear();
    // 9 × 65535 / 127 cut to a WORD maps back to position 9. The shown position does not change,
    // so nothing is drawn.
    level.SetValue(9 * 65535.0 / 127);
    EXPECT_THAT(recorder.Lines(), IsEmpty());
    level.Notify(ParamPaintRequest);
    EXPECT_THAT(recorder.Lines(), ElementsAre("StretchDIBits 0,0 24,158", "StretchDIBits 4,122 19,145"));
    // The parameter's change to another position moves the thumb as SetPosition does.
    recorder.Clear();
    level.SetValue(10 * 65535.0 / 127);
    // Going back from 9 to 10 uncovers only row 144, the old thumb's bottom row.
    EXPECT_THAT(recorder.Lines(), ElementsAre("StretchDIBits 0,144 24,145", "StretchDIBits 4,121 19,144"));
}

TEST_F(Fader, TheBitmapLookDrawsTheTrackAndThumbResources)
{
    FaderStyle style = SkinFaderStyle();
    style.skin = 0;
    style.trackBitmapId = IDB_TEST_FADER_TRACK;
    style.thumbBitmapId = IDB_TEST_FADER_THUMB;
    CWordParameter level;
    level.SetValue(65535);
    CBitmapFader fader;
    fader.SetStyle(&style);
    fader.Bind(&level, FALSE);
    // The bitmap look still takes its size, 24 × 158, from the track.
    ASSERT_TRUE(fader.Create(&host_, 20, 20, 1));
    RECT r{};
    fader.GetClientRect(&r);
    EXPECT_EQ(r.right, 24);
    EXPECT_EQ(r.bottom, 158);
    HWND window = fader.GetSafeHwnd();
    DrawingRecorder recorder([window](HDC dc) { return WindowFromDC(dc) == window; });
    fader.SetPosition(100); // the bitmap look redraws whole
    // The thumb's origin at position 100 is y 131 − 100 = 31. Unlike the skin look, the track is
    // redrawn whole.
    EXPECT_THAT(recorder.Lines(), ElementsAre("StretchDIBits 0,0 24,158", "StretchDIBits 4,31 19,54"));
}

TEST_F(Fader, AStyleSetAfterCreateIsIgnoredAndABadSkinFlagIsNoSkin)
{
    FaderStyle odd = SkinFaderStyle();
    odd.skin = 7;
    CBitmapFader fader;
    fader.SetStyle(&odd);
    // SetStyle writes the corrected flag back into the caller's style. A skin value other than 0
    // or 1 becomes 0.
    EXPECT_EQ(odd.skin, 0);
    FaderStyle skinned = SkinFaderStyle();
    CBitmapFader created;
    created.SetStyle(&skinned);
    ASSERT_TRUE(created.Create(&host_, 20, 20, 1));
    FaderStyle other = SkinFaderStyle();
    other.positionsKind = 2;
    created.SetStyle(&other);
    // After Create, the changed positionsKind has no effect and the count stays 128.
    EXPECT_EQ(created.GetPositionCount(), 128);
}

} // namespace
} // namespace controls_test
