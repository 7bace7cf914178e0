// The numeric value control driven by injected input: the arrow keys with
// Shift and Ctrl, the spin buttons clicked and held, Tab between the parts,
// the wheel (which it does not take), and the layout, the texts and the
// redraw of only the changed characters.
#include "controls/numeric_control.h"
#include "controls/numeric_stepping.h"
#include "controls/testing/control_access.h"
#include "controls/tests/numeric_test_styles.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/testing/drawing_recorder.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

namespace controls_test {
namespace {

using Access = ControlTestAccess;

// A level in decibels with three digits and three decimals and spin
// buttons: the default format on a small display.
NumericControlStyle DecibelStyle()
{
    NumericControlStyle style;
    style.width = 90;
    style.height = 16;
    style.font = FontArial12;
    return style;
}

class Numeric : public NumericTest {
  protected:
    void KeyWith(int modifier, int key)
    {
        win_input::PressKey(modifier);
        Key(key);
        win_input::ReleaseKey(modifier);
        Pump();
    }
    // The centre of the spin button, in its own client coordinates.
    static POINT SpinCentre(const CNumericControl& control, bool up)
    {
        RECT r{};
        Access::SpinButton(control, up)->GetClientRect(&r);
        return POINT{r.right / 2, r.bottom / 2};
    }
    CDecibelTaper decibels_;
    CPanTaper pan_;
};

TEST_F(Numeric, TheLayoutFollowsTheStyle)
{
    CWordParameter level;
    CNumericControl control;
    // Make is given no position here, while the later controls pass their own (10,10 or 10,40).
    Make(control, &level, DecibelStyle(), &decibels_);
    RECT r{};
    control.GetClientRect(&r);
    EXPECT_EQ(r.right, 90);
    EXPECT_EQ(r.bottom, 16);
    // b = 90 * 0.2 = 18, held at 15.
    EXPECT_EQ(Access::Part(control, CNumericControl::kSpinPart).left, 75);
    // The value part ends at 74, one pixel short of the spin part, which starts at 75.
    EXPECT_EQ(Access::Part(control, CNumericControl::kValuePart).right, 74);
    ASSERT_NE(Access::SpinButton(control, true), nullptr);
    RECT up{}, down{};
    Access::SpinButton(control, true)->GetWindowRect(&up);
    Access::SpinButton(control, false)->GetWindowRect(&down);
    // The up button takes the whole spin column, 90 - 75 = 15 pixels wide, and half the 16-pixel
    // height. The down button starts where the up button ends.
    EXPECT_EQ(up.right - up.left, 15);
    EXPECT_EQ(up.bottom - up.top, 8);
    EXPECT_EQ(down.top, up.bottom);
    EXPECT_EQ(GetDlgCtrlID(Access::SpinButton(control, false)->GetSafeHwnd()), 1002);
    // The edit box exists as soon as the control is made but stays hidden until an edit begins.
    EXPECT_FALSE(Access::EditBox(control).IsWindowVisible());
    EXPECT_EQ(Access::EditBox(control).GetDlgCtrlID(), 1000);

    // A narrow display keeps 5 pixels for its buttons; none without the pictures.
    NumericControlStyle narrow = DecibelStyle();
    // At 20 pixels, 20 * 0.2 = 4 is raised to 5, so the spin part starts at 20 - 5 = 15.
    narrow.width = 20;
    CNumericControl small;
    Make(small, &level, narrow, &decibels_, 10, 10);
    EXPECT_EQ(Access::Part(small, CNumericControl::kSpinPart).left, 15);
    // SetSpinBitmaps is static and is called before plain is made, so plain is built without spin
    // buttons.
    CNumericControl::SetSpinBitmaps(-1, -1, -1, -1);
    CNumericControl plain;
    Make(plain, &level, DecibelStyle(), &decibels_, 10, 40);
    EXPECT_EQ(Access::SpinButton(plain, true), nullptr);
}

TEST_F(Numeric, ShowsTheValueThroughItsTaperAndADashUnbound)
{
    CWordParameter level;
    // The value is set before Make, so the first drawing already shows it. Through the decibel
    // taper, 32768 reads as -6.020, printed with three digits and three decimals.
    level.SetValue(32768);
    CNumericControl control, unbound;
    NumericControlStyle style = DecibelStyle();
    style.unit = "dB";
    Make(control, &level, style, &decibels_);
    // The unbound control gets neither a parameter nor a taper.
    Make(unbound, nullptr, style, nullptr, 10, 10);
    EXPECT_EQ(control.ValueText(), "-006.020");
    EXPECT_EQ(control.DrawnText(), "-006.020 dB");
    EXPECT_EQ(unbound.DrawnText(), "-");
    // An arrow key on the focused unbound control has nothing to step, so the dash stays.
    unbound.SetFocus();
    Key(VK_UP);
    EXPECT_EQ(unbound.DrawnText(), "-");
}

TEST_F(Numeric, KeysSpinButtonsAndWheelStepTheValue)
{
    // Each case starts from a fresh control at 32768 (-6.020 dB) with the focus on part 0.
    // focusedPart is where the focus is afterwards: 0 the value, 1 the unit, 2 the spin column, as
    // the Tab cases show.
    struct Case {
        const char* name;
        std::function<void(CNumericControl&)> act;
        const char* text;
        int focusedPart;
    };
    // The steps add to the shown number: -6.020 + 1 = -5.020, + 0.1 = -5.920, + 0.01 = -6.010, and
    // two steps down give -8.020. Holding the up button for 600 ms steps at 0, 250 and 500 ms, so
    // three steps give -3.020.
    const Case cases[] = {
        {"Up: 1 dB", [this](CNumericControl&) { Key(VK_UP); }, "-005.020", 0},
        {"Shift+Up: 0.1 dB", [this](CNumericControl&) { KeyWith(VK_SHIFT, VK_UP); }, "-005.920", 0},
        {"Ctrl+Up: 0.01 dB", [this](CNumericControl&) { KeyWith(VK_CONTROL, VK_UP); }, "-006.010", 0},
        {"Down twice",
         [this](CNumericControl&) {
             Key(VK_DOWN);
             Key(VK_DOWN);
         },
         "-008.020", 0},
        {"the wheel is not taken", [this](CNumericControl&) { Wheel(WHEEL_DELTA); }, "-006.020", 0},
        {"a click on the up button",
         [this](CNumericControl& c) {
             Click(Access::SpinButton(c, true)->GetSafeHwnd(), SpinCentre(c, true));
         },
         "-005.020", 2},
        {"a click on the down button",
         [this](CNumericControl& c) {
             Click(Access::SpinButton(c, false)->GetSafeHwnd(), SpinCentre(c, false));
         },
         "-007.020", 2},
        {"the up button held 600 ms: at once, then every 250 ms",
         [this](CNumericControl& c) {
             Press(Access::SpinButton(c, true)->GetSafeHwnd(), SpinCentre(c, true));
             Wait(600);
             // The wait after the release checks that the repeat stops with the button; another
             // step would show -2.020.
             Release();
             Wait(600);
         },
         "-003.020", 2},
        {"keys reaching a spin button step the control",
         [this](CNumericControl& c) {
             // The click steps once, and then up, up, down adds one more, so -6.020 + 2 = -4.020,
             // with the focus still on the spin column.
             Click(Access::SpinButton(c, true)->GetSafeHwnd(), SpinCentre(c, true));
             Key(VK_UP);
             Key(VK_UP);
             Key(VK_DOWN);
         },
         "-004.020", 2},
        {"Tab from a spin button gives the focus back",
         [this](CNumericControl& c) {
             // The first Tab hands the focus from the button window back to the control. The
             // second moves on from the spin column to the value, where Up steps a second time
             // after the click, giving -4.020.
             Click(Access::SpinButton(c, true)->GetSafeHwnd(), SpinCentre(c, true));
             Key(VK_TAB);
             EXPECT_EQ(GetFocus(), c.GetSafeHwnd());
             Key(VK_TAB); // from the spin column on to the value
             Key(VK_UP);
         },
         "-004.020", 0},
        {"Tab to the unit part, empty here, where the keys do not step",
         [this](CNumericControl&) {
             // DecibelStyle sets no unit, so the unit part is empty, and Down there leaves -6.020.
             Key(VK_TAB);
             Key(VK_DOWN);
         },
         "-006.020", 1},
        {"Tab twice to the spin column, where the keys still step",
         [this](CNumericControl&) {
             Key(VK_TAB);
             Key(VK_TAB);
             Key(VK_DOWN);
         },
         "-007.020", 2},
    };
    // Each case gets its own parameter and control, so no value or focus carries over from the
    // case before.
    for (const Case& c : cases) {
        CWordParameter level;
        level.SetValue(32768);
        CNumericControl control;
        Make(control, &level, DecibelStyle(), &decibels_);
        control.SetFocus();
        Pump();
        ASSERT_EQ(Access::FocusedPart(control), 0) << c.name;
        c.act(control);
        EXPECT_EQ(control.ValueText(), c.text) << c.name;
        EXPECT_EQ(Access::FocusedPart(control), c.focusedPart) << c.name;
    }
}

// The pan read-out steps one shown step at a time, both ways, and stops at
// either end.
TEST_F(Numeric, APanReadOutStepsOneStepAtATime)
{
    // From the centre, three steps up and four down pass through 0 and give -1. Each step moves
    // exactly one shown number.
    CWordParameter pan;
    pan.SetValue(CPanTaper::kCentre);
    CNumericControl control;
    Make(control, &pan, StripPanStyle(), &pan_);
    control.SetFocus();
    std::vector<std::string> shown;
    for (int key : {VK_UP, VK_UP, VK_UP, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}) {
        Key(key);
        shown.push_back(control.ValueText());
    }
    EXPECT_THAT(shown, ::testing::ElementsAre("+1", "+2", "+3", "+2", "+1", "0", "-1"));
    // At either end of the word range a step has nowhere to go. The raw value stays at 65535 or 0,
    // showing +64 or -64.
    pan.SetValue(65535);
    Key(VK_UP);
    EXPECT_EQ(pan.GetValue(), 65535);
    EXPECT_EQ(control.ValueText(), "+64");
    pan.SetValue(0);
    Key(VK_DOWN);
    EXPECT_EQ(pan.GetValue(), 0);
    EXPECT_EQ(control.ValueText(), "-64");
}

// With interactive set to 0, neither a key, a spin click nor a double click changes 32768. The
// double click, which opens the box on an editable control, leaves it hidden and selects no digit.
TEST_F(Numeric, ANonInteractiveOrUnfocusedControlIgnoresInput)
{
    CWordParameter level;
    level.SetValue(32768);
    NumericControlStyle style = DecibelStyle();
    style.interactive = 0;
    CNumericControl control;
    Make(control, &level, style, &decibels_);
    control.SetFocus();
    Key(VK_UP);
    Click(Access::SpinButton(control, true)->GetSafeHwnd(), SpinCentre(control, true));
    Click(control.GetSafeHwnd(), {20, 8});
    ClickAgain(control.GetSafeHwnd(), {20, 8});
    EXPECT_EQ(level.GetValue(), 32768);
    EXPECT_FALSE(Access::EditBox(control).IsWindowVisible());
    EXPECT_EQ(Access::SelectedDigit(control), -1);

    // A disabled control (the read-only look) gets no input at all.
    CNumericControl disabled;
    Make(disabled, &level, DecibelStyle(), &decibels_, 10, 40);
    // SetDisabled(TRUE, TRUE) disables the window itself, so a click cannot give it the focus.
    disabled.SetDisabled(TRUE, TRUE);
    EXPECT_FALSE(disabled.IsWindowEnabled());
    Click(disabled.GetSafeHwnd(), {20, 8});
    EXPECT_NE(GetFocus(), disabled.GetSafeHwnd());
}

// A skin of 1 without skinDib becomes 0. A skin of 3 becomes 0 even with a picture. Only 1 with a
// picture is kept.
TEST_F(Numeric, TheStyleIsCopiedAndItsSkinFlagNormalised)
{
    NumericControlStyle style = DecibelStyle();
    style.skin = 1; // without a skin picture
    CNumericControl control;
    control.SetStyle(&style);
    EXPECT_EQ(control.GetStyle().skin, 0);
    style.skin = 3;
    style.skinDib = &skin_;
    control.SetStyle(&style);
    EXPECT_EQ(control.GetStyle().skin, 0);
    style.skin = 1;
    control.SetStyle(&style);
    // The control keeps the width it copied (90), however the caller's struct changes afterwards.
    style.width = 10; // the control keeps its copy
    EXPECT_EQ(control.GetStyle().skin, 1);
    EXPECT_EQ(control.GetStyle().width, 90);
    // A null style keeps the copy the control already holds.
    control.SetStyle(nullptr);
    EXPECT_EQ(control.GetStyle().width, 90);
}

// A change that keeps the text's length repaints only the characters that
// changed; one that changes the length repaints the value area.
TEST_F(Numeric, AChangeRepaintsOnlyTheChangedCharacters)
{
    CDoubleParameter value;
    value.SetValue(1.5);
    NumericControlStyle style = DecibelStyle();
    // The spin buttons are switched off for this test.
    style.spinButtons = 0;
    CNumericControl control;
    Make(control, &value, style);
    HWND window = control.GetSafeHwnd();
    std::vector<RECT> clips;
    // The recorder keeps the clip box of each drawing into this control's window only, ignoring
    // the host and other windows.
    DrawingRecorder recorder([&](HDC dc) {
        if (WindowFromDC(dc) != window) return false;
        RECT clip{};
        GetClipBox(dc, &clip);
        clips.push_back(clip);
        return true;
    });
    value.SetValue(1.6); // "001.500" -> "001.600": the tenths alone
    ASSERT_FALSE(clips.empty());
    // In 001.500 the tenths are character 4: 0, 0, 1, the point, then 5.
    const RECT cell = Access::CharacterCell(control, 4);
    for (const RECT& clip : clips) {
        EXPECT_EQ(clip.left, cell.left);
        EXPECT_EQ(clip.right, cell.right);
    }
    clips.clear();
    value.SetValue(12.75); // two characters
    Pump();
    RECT both{};
    // Going from 001.600 to 012.750, the first changed character is 1 and the last is 5. The clip
    // is expected to cover that span.
    const RECT tens = Access::CharacterCell(control, 1), hundredths = Access::CharacterCell(control, 5);
    UnionRect(&both, &tens, &hundredths);
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips.front().left, both.left);
    EXPECT_EQ(clips.front().right, both.right);
    clips.clear();
    // -012.750 is one character longer than 012.750, so the repaint covers the value part from 0
    // to its right edge.
    value.SetValue(-12.75); // a sign more: the value area
    Pump();
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ(clips.front().left, 0);
    EXPECT_EQ(clips.front().right, Access::Part(control, CNumericControl::kValuePart).right);
}

// DragBegin and DragEnd from the value's fader or knob swap the text's
// colour with the drag colour, and back.
TEST_F(Numeric, ADragElsewhereShowsTheTextInTheDragColour)
{
    CWordParameter level;
    level.SetValue(32768);
    CNumericControl control;
    Make(control, &level, StripLevelStyle(), &decibels_);
    // During a drag the text colour and the drag colour trade places: green and yellow swap, and
    // swap back at DragEnd.
    EXPECT_EQ(control.GetStyle().textColor, ColorGreen);
    level.Notify(ParamDragBegin);
    EXPECT_EQ(control.GetStyle().textColor, ColorYellow);
    EXPECT_EQ(control.GetStyle().dragColor, ColorGreen);
    level.Notify(ParamDragEnd);
    EXPECT_EQ(control.GetStyle().textColor, ColorGreen);
    // Once disabled, the drag colour goes to the disabled text colour instead.
    control.SetDisabled(TRUE, FALSE);
    level.Notify(ParamDragBegin);
    EXPECT_EQ(control.GetStyle().disabledTextColor, ColorYellow);
    level.Notify(ParamDragEnd);
}

} // namespace
} // namespace controls_test
