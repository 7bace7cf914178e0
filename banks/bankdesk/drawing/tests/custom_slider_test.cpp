// The slider's behaviour through injected input, read back from its state
// and from the scroll messages its parent receives: the geometry of its
// thumb and of the areas beside it; its range and position; the thumb
// dragged (rounding, the ends, the capture, the pointer hidden and put back
// on the thumb); the keys; a held button stepping at once, after 500 ms and
// then every 125 ms on the test clock, pausing while the pointer is off its
// side; and, attached to the track bar of the main dialog's template, the
// messages it does not handle reaching the system's default procedure.

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/tests/slider_test.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/notify_types.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/input/input_types.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <vector>

namespace bank_drawing_tests {
namespace {

using win_input::Button;

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string Show(const RECT& r)
{
    return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
           ", " + std::to_string(r.bottom) + "}";
}

TEST_F(SliderTest, TheThumbAndTheAreasBesideItFollowTheValue)
{
    struct Case {
        bool vertical;
        int length;
        int cross;
        int thumb;
        int minimum, maximum, value;
        RECT thumbRect;
        RECT low;
        RECT high;
    };
    const Case cases[] = {
        // Range 0..3 at 1, 100 high, thumb 15: centre 7 + 85 - 28 = 64.
        {true, 100, 18, 15, 0, 3, 1, {0, 57, 18, 71}, {0, 72, 18, 100}, {0, 0, 18, 56}},
        {true, 100, 18, 15, 0, 3, 3, {0, 0, 18, 14}, {0, 15, 18, 100}, {0, 0, 18, -1}},
        {true, 64, 18, 15, 0, 3, 0, {0, 49, 18, 63}, {0, 64, 18, 64}, {0, 0, 18, 48}},
        // Horizontal: centre 5 + 54 * (v - min) / range.
        {false, 64, 14, 10, 0, 127, 64, {27, 0, 37, 14}, {0, 0, 26, 14}, {38, 0, 64, 14}},
        {false, 64, 14, 10, 0, 16383, 8192, {27, 0, 37, 14}, {0, 0, 26, 14}, {38, 0, 64, 14}},
        {false, 64, 14, 10, 10, 20, 20, {54, 0, 64, 14}, {0, 0, 53, 14}, {65, 0, 64, 14}},
    };
    for (const Case& c : cases) {
        CSkinSlider slider;
        const RECT rect = c.vertical ? RECT{10, 10, 10 + c.cross, 10 + c.length}
                                     : RECT{10, 10, 10 + c.length, 10 + c.cross};
        MakeSlider(slider, rect, c.vertical, c.minimum, c.maximum, c.value, c.thumb);
        EXPECT_TRUE(SameRect(slider.ThumbRect(c.value), c.thumbRect)) << Show(slider.ThumbRect(c.value));
        EXPECT_TRUE(SameRect(slider.LowSideRect(), c.low)) << Show(slider.LowSideRect());
        EXPECT_TRUE(SameRect(slider.HighSideRect(), c.high)) << Show(slider.HighSideRect());
        EXPECT_TRUE(
            SameRect(slider.ChannelRect(), RECT{0, 0, rect.right - rect.left, rect.bottom - rect.top}));
    }
}

TEST_F(SliderTest, TheChannelKeepsTheSizeOfTheFirstLayout)
{
    CSkinSlider slider;
    MakeSlider(slider, RECT{10, 10, 74, 24}, false, 0, 127, 0, 10);
    slider.MoveWindow(10, 10, 64, 30);
    EXPECT_TRUE(SameRect(slider.ChannelRect(), RECT{0, 8, 64, 22})) << Show(slider.ChannelRect());
}

TEST_F(SliderTest, RangeAndPositionAreKeptWithinEachOther)
{
    CSkinSlider slider;
    MakeSlider(slider, RECT{10, 10, 74, 24}, false, 0, 100, 50, 10);
    EXPECT_EQ(slider.SetLineSize(16), 1);
    EXPECT_EQ(slider.SetPageSize(512), 1);
    EXPECT_EQ(slider.SetThumbSize(12), 10);
    EXPECT_EQ(slider.SetThumbCursor(LoadCursor(nullptr, IDC_ARROW)), nullptr);
    slider.SetThumbSize(10);
    // A narrower range pulls the value in without repainting.
    ValidateRect(slider.GetSafeHwnd(), nullptr);
    EXPECT_EQ(slider.SetRange(0, 10), MAKELONG(0, 100));
    EXPECT_EQ(slider.GetPos(), 10);
    RECT dirty{};
    EXPECT_FALSE(GetUpdateRect(slider.GetSafeHwnd(), &dirty, FALSE));
    // SetPos limits, answers the old value, and moves the thumb when asked.
    EXPECT_EQ(slider.SetPos(-4, FALSE), 10);
    EXPECT_EQ(slider.GetPos(), 0);
    EXPECT_EQ(slider.SetPos(99, TRUE), 0);
    EXPECT_EQ(slider.GetPos(), 10);
    EXPECT_EQ(slider.SetRange(-8192, 8191), MAKELONG(0, 10));
    EXPECT_EQ(slider.GetPos(), 10);
    EXPECT_TRUE(recorder.scrolls.empty()); // nothing the user did
    // A slider that makes its own window starts at 0..1 with a thumb of 10.
    CCustomSlider own;
    ASSERT_TRUE(own.Create(WS_VISIBLE, RECT{10, 40, 60, 50}, &recorder, 7));
    EXPECT_EQ(own.GetRangeMin(), 0);
    EXPECT_EQ(own.GetRangeMax(), 1);
    EXPECT_EQ(own.GetThumbSize(), 10);
    EXPECT_EQ(own.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS);
}

TEST_F(SliderTest, ADraggedThumbRoundsToTheNearestValueAndTellsItsParent)
{
    struct Case {
        bool vertical;
        int pointer; // where the pointer goes along the slider, in client pixels
        int value;   // the value it leaves
    };
    // 110 long, thumb 10 (span 100), range 0..3: the thumb's leading edge p
    // gives p * 3 / 100 rounded (horizontal), (100 - p) * 3 / 100 (vertical).
    const Case cases[] = {
        {false, 16, 0},  {false, 22, 1}, {false, 55, 2}, {false, 70, 2}, {false, 89, 3}, {false, -40, 0},
        {false, 500, 3}, {true, 94, 0},  {true, 60, 1},  {true, 15, 3},  {true, -5, 3},  {true, 400, 0},
    };
    for (const Case& c : cases) {
        CSkinSlider slider;
        const RECT rect = c.vertical ? RECT{20, 20, 38, 130} : RECT{20, 20, 130, 34};
        MakeSlider(slider, rect, c.vertical, 0, 3, c.vertical ? 3 : 0, 10);
        recorder.scrolls.clear();
        // Grab the thumb 5 pixels into it (at value 0, or at 3 when vertical: at the start).
        const POINT grab = c.vertical ? OnScreen(slider, 9, 5) : OnScreen(slider, 5, 7);
        win_input::MoveMouse(grab);
        win_input::PressButton(Button::Left);
        Pump();
        EXPECT_TRUE(slider.IsDragging());
        EXPECT_EQ(GetCapture(), slider.GetSafeHwnd());
        win_input::MoveMouse(c.vertical ? OnScreen(slider, 9, c.pointer) : OnScreen(slider, c.pointer, 7));
        Pump();
        EXPECT_EQ(slider.GetPos(), c.value) << c.vertical << " " << c.pointer;
        win_input::ReleaseButton(Button::Left);
        Pump();
        EXPECT_FALSE(slider.IsDragging());
        EXPECT_EQ(GetCapture(), nullptr);
        // Code 5 at the grab with the value then, 5 for the change, then 4 and 8.
        const WORD start = c.vertical ? 3 : 0;
        std::vector<ScrollRecord> expected = {{c.vertical, SB_THUMBTRACK, start, slider.GetSafeHwnd()}};
        if (c.value != start)
            expected.push_back({c.vertical, SB_THUMBTRACK, WORD(c.value), slider.GetSafeHwnd()});
        expected.push_back({c.vertical, SB_THUMBPOSITION, WORD(c.value), slider.GetSafeHwnd()});
        expected.push_back({c.vertical, SB_ENDSCROLL, WORD(c.value), slider.GetSafeHwnd()});
        EXPECT_EQ(recorder.scrolls, expected) << c.vertical << " " << c.pointer;
        EXPECT_EQ(GetFocus(), slider.GetSafeHwnd()); // it took the focus
    }
}

TEST_F(SliderTest, WithoutAThumbCursorThePointerHidesAndComesBackOnTheThumb)
{
    CSkinSlider slider;
    MakeSlider(slider, RECT{20, 20, 130, 34}, false, 0, 100, 0, 10);
    HCURSOR before = GetCursor();
    win_input::MoveMouse(OnScreen(slider, 3, 7));
    win_input::PressButton(Button::Left);
    Pump();
    EXPECT_EQ(GetCursor(), nullptr);
    win_input::MoveMouse(OnScreen(slider, 60, 12));
    Pump();
    const int value = slider.GetPos();
    win_input::ReleaseButton(Button::Left);
    Pump();
    EXPECT_EQ(GetCursor(), before);
    const RECT thumb = slider.ThumbRect(value);
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, OnScreen(slider, (thumb.left + thumb.right) / 2, 0).x);
    EXPECT_EQ(at.y, OnScreen(slider, 0, (thumb.top + thumb.bottom) / 2).y);
    EXPECT_EQ(slider.GetPos(), value); // putting the pointer back moves nothing

    // With the arrow as the thumb cursor it shows, and the pointer stays where it was let go.
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    slider.SetThumbCursor(arrow);
    const RECT now = slider.ThumbRect(slider.GetPos());
    win_input::MoveMouse(OnScreen(slider, now.left + 2, 7));
    win_input::PressButton(Button::Left);
    Pump();
    EXPECT_EQ(GetCursor(), arrow);
    win_input::MoveMouse(OnScreen(slider, 100, 13));
    Pump();
    win_input::ReleaseButton(Button::Left);
    Pump();
    GetCursorPos(&at);
    EXPECT_EQ(at.x, OnScreen(slider, 100, 0).x);
    EXPECT_EQ(at.y, OnScreen(slider, 0, 13).y);
}

TEST_F(SliderTest, KeysStepPageAndJumpAndReleasingThemEndsTheScroll)
{
    struct Case {
        bool vertical;
        int key;
        int value;      // after the key
        WORD firstCode; // what the key sends (0: nothing)
    };
    // Range 0..127 at 60, line 1, page 16.
    const Case cases[] = {
        {false, VK_END, 127, SB_THUMBTRACK},        {false, VK_HOME, 0, SB_THUMBTRACK},
        {false, VK_PRIOR, 44, SB_THUMBTRACK},       {false, VK_NEXT, 76, SB_THUMBTRACK},
        {false, VK_LEFT, 59, SB_THUMBTRACK},        {false, VK_UP, 59, SB_THUMBTRACK},
        {false, VK_RIGHT, 61, SB_THUMBTRACK},       {false, VK_DOWN, 61, SB_THUMBTRACK},
        {true, VK_LEFT, 61, SB_THUMBTRACK},         {true, VK_UP, 61, SB_THUMBTRACK},
        {true, VK_RIGHT, 59, SB_THUMBTRACK},        {true, VK_DOWN, 59, SB_THUMBTRACK},
        {true, VK_PRIOR, 44, SB_THUMBTRACK},        {true, VK_END, 127, SB_THUMBTRACK},
        {false, VK_SPACE, 60, kSliderResetRequest},
    };
    for (const Case& c : cases) {
        CSkinSlider slider;
        MakeSlider(slider, c.vertical ? RECT{20, 20, 38, 84} : RECT{20, 20, 84, 34}, c.vertical, 0, 127, 60,
                   10);
        slider.SetPageSize(16);
        slider.SetFocus();
        Pump();
        recorder.scrolls.clear();
        win_input::PressKey(c.key);
        Pump();
        EXPECT_EQ(slider.GetPos(), c.value) << c.key;
        ASSERT_EQ(recorder.scrolls.size(), 1u) << c.key;
        EXPECT_EQ(recorder.scrolls[0].code, c.firstCode) << c.key;
        EXPECT_EQ(recorder.scrolls[0].value, c.firstCode == kSliderResetRequest ? 0 : c.value) << c.key;
        EXPECT_EQ(recorder.scrolls[0].vertical, c.vertical) << c.key;
        win_input::ReleaseKey(c.key);
        Pump();
        EXPECT_EQ(recorder.Codes(), (std::vector<WORD>{c.firstCode, SB_ENDSCROLL})) << c.key;
    }
}

TEST_F(SliderTest, KeysThatChangeNothingOrAreNotTheSlidersStayQuiet)
{
    CSkinSlider slider;
    MakeSlider(slider, RECT{20, 20, 84, 34}, false, 0, 127, 127, 10);
    slider.SetFocus();
    Pump();
    recorder.scrolls.clear();
    // At the maximum End changes nothing: only its release ends the scroll.
    win_input::PressAndReleaseKey(VK_END);
    Pump();
    EXPECT_EQ(recorder.Codes(), std::vector<WORD>{SB_ENDSCROLL});
    recorder.scrolls.clear();
    win_input::PressAndReleaseKey('A');
    Pump();
    EXPECT_TRUE(recorder.scrolls.empty());
    // A button pressed while a key is held is ignored.
    win_input::PressKey(VK_LEFT);
    Pump();
    win_input::MoveMouse(OnScreen(slider, 2, 7));
    win_input::PressButton(Button::Left);
    Pump();
    EXPECT_EQ(slider.GetTrackState(), CCustomSlider::TrackIdle);
    EXPECT_EQ(GetCapture(), nullptr);
    win_input::ReleaseButton(Button::Left);
    win_input::ReleaseKey(VK_LEFT);
    Pump();
    EXPECT_EQ(slider.GetPos(), 126);
}

TEST_F(SliderTest, AHeldButtonStepsAtOnceAfterHalfASecondAndThenEveryEighthOfOne)
{
    TestClock clock(1000);
    CSkinSlider slider;
    // 300 long, thumb 10, range 0..127: a step moves the thumb 2 or 3 pixels.
    MakeSlider(slider, RECT{20, 20, 320, 34}, false, 0, 127, 0, 10);
    win_input::MoveMouse(OnScreen(slider, 250, 7)); // on the high side
    win_input::PressButton(Button::Left);
    Pump();
    EXPECT_EQ(slider.GetPos(), 1);
    EXPECT_TRUE(slider.IsRepeating());
    EXPECT_EQ(GetCapture(), slider.GetSafeHwnd());
    struct Tick {
        int advance;
        int value;
    };
    // One step per tick: a timer that fell behind fires once, as window timers do.
    const Tick ticks[] = {{499, 1}, {1, 2}, {124, 2}, {1, 3}, {125, 4}, {125, 5}, {125, 6}, {125, 7}};
    for (const Tick& t : ticks) {
        clock.Advance(t.advance);
        Pump();
        EXPECT_EQ(slider.GetPos(), t.value) << clock.Now();
    }
    // Off its side (below the slider) the held button pauses; back on it, it goes on.
    win_input::MoveMouse(OnScreen(slider, 250, 40));
    Pump();
    for (int i = 0; i < 3; ++i) {
        clock.Advance(125);
        Pump();
    }
    EXPECT_EQ(slider.GetPos(), 7);
    win_input::MoveMouse(OnScreen(slider, 250, 7));
    Pump();
    clock.Advance(125);
    Pump();
    EXPECT_EQ(slider.GetPos(), 8);
    win_input::ReleaseButton(Button::Left);
    Pump();
    EXPECT_FALSE(slider.IsRepeating());
    EXPECT_EQ(GetCapture(), nullptr);
    clock.Advance(1000);
    Pump();
    EXPECT_EQ(slider.GetPos(), 8); // the timers are gone
    std::vector<WORD> codes(8, SB_THUMBTRACK);
    codes.push_back(SB_ENDSCROLL);
    EXPECT_EQ(recorder.Codes(), codes);
    EXPECT_EQ(recorder.scrolls.back().value, 8);
}

TEST_F(SliderTest, AHeldButtonBelowAVerticalSliderStepsItDown)
{
    TestClock clock(0);
    CSkinSlider slider;
    MakeSlider(slider, RECT{20, 20, 38, 84}, true, 0, 3, 3, 15);
    win_input::MoveMouse(OnScreen(slider, 9, 60)); // under the thumb: the low side
    win_input::PressButton(Button::Left);
    Pump();
    EXPECT_EQ(slider.GetPos(), 2);
    clock.Advance(500);
    Pump();
    EXPECT_EQ(slider.GetPos(), 1);
    win_input::ReleaseButton(Button::Left);
    Pump();
    EXPECT_EQ(recorder.Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_ENDSCROLL}));
    EXPECT_TRUE(recorder.scrolls.front().vertical);
}

INT_PTR PlainSliderDialog(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

TEST_F(SliderTest, AttachedToTheMainDialogsTrackBarItAnswersInsteadOfTheTrackBar)
{
    InitCommonControls();
    HWND dialog = CreateDialogParam(Module(), IDD_BANKDESK_DIALOG, nullptr, PlainSliderDialog, 0);
    ASSERT_NE(dialog, nullptr);
    HWND item = GetDlgItem(dialog, IDC_CONTROLLER_SLIDER_1);
    ASSERT_NE(item, nullptr);
    SendMessage(item, TBM_SETRANGE, TRUE, MAKELONG(0, 50));
    SendMessage(item, TBM_SETPOS, TRUE, 17);
    ASSERT_EQ(SendMessage(item, TBM_GETPOS, 0, 0), 17);
    CSkinSlider slider;
    ASSERT_TRUE(slider.SubclassDlgItem(IDC_CONTROLLER_SLIDER_1, CWnd::FromHandle(dialog)));
    // Laid out and set up as the main dialog does it.
    const SkinRect place = bank_layout::kControllerSliders[0];
    slider.MoveWindow(place.left, place.top, place.Width(), place.Height());
    slider.SetSkin(&skin, place.left, place.top);
    slider.SetThumbCursor(LoadCursor(nullptr, IDC_ARROW));
    slider.SetThumbSize(bank_layout::kControllerThumbSize);
    slider.SetRange(0, 127);
    slider.SetPos(64, FALSE);
    slider.PrepareDrawing();
    // The track bar's own messages reach the system's default procedure.
    EXPECT_EQ(slider.SendMessage(TBM_GETPOS), 0);
    EXPECT_EQ(slider.SendMessage(WM_GETDLGCODE), DLGC_WANTARROWS);
    // Its scrolling goes to the dialog as WM_HSCROLL.
    slider.SetFocus();
    win_input::PressAndReleaseKey(VK_RIGHT);
    Pump();
    EXPECT_EQ(slider.GetPos(), 65);
    EXPECT_TRUE(SameRect(slider.ChannelRect(), RECT{0, 0, place.Width(), place.Height()}));
    // Destroyed with its dialog while attached, as the main dialog's are (the
    // track bar's own state goes with it: the sanitizers' leak check sees to that).
    DestroyWindow(dialog);
    EXPECT_EQ(slider.GetSafeHwnd(), nullptr);
}

} // namespace
} // namespace bank_drawing_tests
