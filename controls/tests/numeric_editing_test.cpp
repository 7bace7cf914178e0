// The numeric value control's mouse editing driven by injected input: a
// held digit counted up or down like an odometer (carries, borrows, the
// sign, the limits, leading zeros), its repeat pace, and the in-place edit
// box with Enter, Escape, the loss of its focus and text that is no number.
#include "controls/numeric_control.h"
#include "controls/testing/control_access.h"
#include "controls/tests/numeric_test_styles.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace controls_test {
namespace {

using Access = ControlTestAccess;

NumericControlStyle DigitStyle(int decimals, bool leadingZeros)
{
    NumericControlStyle style;
    style.width = 90;
    style.height = 16;
    style.font = FontArial12;
    style.spinButtons = 0;
    style.decimals = decimals;
    style.leadingZeros = leadingZeros;
    return style;
}

class NumericEditing : public NumericTest {
  protected:
    // The centre of character `index` of the drawn text.
    static POINT CharacterCentre(const CNumericControl& control, int index)
    {
        const RECT cell = Access::CharacterCell(control, index);
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    }
    // Holds character `index` with the pointer `above` pixels above its cell
    // (negative: below) for `ticks` repeats of the pace that distance gives.
    void Count(const CNumericControl& control, int index, int above, int ticks)
    {
        clock_.Advance(1000);
        Press(control.GetSafeHwnd(), CharacterCentre(control, index));
        const RECT cell = Access::CharacterCell(control, index);
        const int y = above > 0 ? cell.top - above : cell.bottom - 1 - above;
        MoveTo(control.GetSafeHwnd(), {CharacterCentre(control, index).x, y});
        const int pace = std::max(500 - 10 * (std::abs(above) / 10), 10);
        for (int i = 0; i < ticks; ++i)
            Wait(pace);
    }
    void Type(const std::string& text)
    {
        for (char c : text) {
            win_input::TypeCharacter(static_cast<char32_t>(c));
            Pump();
        }
    }
    void OpenBox(CNumericControl& control)
    {
        Click(control.GetSafeHwnd(), {1, 8});
        ClickAgain(control.GetSafeHwnd(), {1, 8});
        ASSERT_TRUE(Access::EditBox(control).IsWindowVisible());
    }
    CPanTaper pan_;
};

TEST_F(NumericEditing, AHeldDigitCountsLikeAnOdometer)
{
    struct Case {
        const char* name;
        double from;
        int decimals;
        bool leadingZeros;
        int index; // of the drawn text
        int above; // pixels; negative: below
        int ticks;
        const char* text;
        int selected; // the digit held afterwards, -1: editing ended
    };
    const Case cases[] = {
        {"units up across a carry", 9.5, 1, true, 2, 35, 1, "010.5", 2},
        {"units up across a carry, the text grows", 9.5, 1, false, 0, 35, 1, "10.5", 1},
        {"tenths down across a borrow", 10.0, 1, true, 4, -35, 1, "009.9", 4},
        {"hundreds up three times", 5.25, 2, true, 0, 20, 3, "305.25", 0},
        {"units down through zero changes the sign", 0.5, 1, false, 0, -35, 2, "-1.5", 0},
        {"a value that reads as 0, counted down", 0.0, 1, false, 2, -35, 1, "-0.1", 2},
        {"the tens counted down leave the text", 10.5, 1, false, 0, -35, 1, "0.5", -1},
        {"leading zeros: the integer part would pass its digits", 999.5, 1, true, 2, 35, 1, "999.5", -1},
        {"the sign is no digit", -5.5, 1, false, 0, 35, 1, "-5.5", -1},
        {"the point is no digit", 5.5, 1, false, 1, 35, 1, "5.5", -1},
        {"level with the digit: no count", 5.5, 1, false, 0, 0, 3, "5.5", 0},
        {"5 pixels away: no count at the slowest pace", 5.5, 1, false, 0, 5, 3, "5.5", 0},
    };
    for (const Case& c : cases) {
        CDoubleParameter value;
        value.SetValue(c.from);
        CNumericControl control;
        Make(control, &value, DigitStyle(c.decimals, c.leadingZeros));
        Count(control, c.index, c.above, c.ticks);
        EXPECT_EQ(control.ValueText(), c.text) << c.name;
        EXPECT_EQ(Access::SelectedDigit(control), c.selected) << c.name;
        EXPECT_EQ(Access::HoldsDigit(control), c.selected >= 0) << c.name;
        Release();
        EXPECT_EQ(Access::SelectedDigit(control), -1) << c.name;
        EXPECT_EQ(GetCapture(), nullptr) << c.name;
    }
}

TEST_F(NumericEditing, ACountStopsAtTheEndsOfTheRange)
{
    CDoubleParameter value;
    value.SetRange(0, 100);
    value.SetRangeLimit(TRUE);
    value.SetValue(98.5);
    CNumericControl control;
    Make(control, &value, DigitStyle(1, true));
    Count(control, 2, 35, 4); // the units, up
    EXPECT_EQ(value.GetValue(), 100);
    EXPECT_EQ(control.ValueText(), "100.0");
    Release();

    // A tapered value counts in shown steps: the pan's units, from the centre.
    CWordParameter pan;
    pan.SetValue(CPanTaper::kCentre);
    CNumericControl panDisplay;
    Make(panDisplay, &pan, StripPanStyle(), &pan_, 10, 10);
    Count(panDisplay, 0, 35, 3);
    EXPECT_EQ(panDisplay.ValueText(), "+3");
    EXPECT_EQ(Access::SelectedDigit(panDisplay), 0);
    Release();
}

// The pace: 500 ms less 10 for every 10 pixels away, at least 10 ms; a
// new pace only when it differs by 10 ms or more; level with the digit the
// repeat stops, and starts again when the pointer goes away again.
TEST_F(NumericEditing, TheRepeatQuickensWithTheDistance)
{
    CDoubleParameter value;
    value.SetValue(100.0);
    CNumericControl control;
    Make(control, &value, DigitStyle(1, false));
    HWND window = control.GetSafeHwnd();
    clock_.Advance(1000);
    Press(window, CharacterCentre(control, 2)); // the units
    const RECT cell = Access::CharacterCell(control, 2);
    const int x = (cell.left + cell.right) / 2;
    MoveTo(window, {x, cell.top - 5});
    EXPECT_FALSE(Access::Repeating(control));
    MoveTo(window, {x, cell.top - 35});
    EXPECT_TRUE(Access::Repeating(control));
    EXPECT_EQ(Access::RepeatInterval(control), 470u);
    EXPECT_EQ(Access::Direction(control), 1);
    Wait(460);
    EXPECT_EQ(value.GetValue(), 100.0);
    Wait(10);
    EXPECT_EQ(value.GetValue(), 101.0);
    MoveTo(window, {x, cell.top - 38}); // still 470: the pace holds
    EXPECT_EQ(Access::RepeatInterval(control), 470u);
    MoveTo(window, {x, cell.bottom - 1 + 35}); // below: down at the same pace
    EXPECT_EQ(Access::Direction(control), -1);
    Wait(470);
    EXPECT_EQ(value.GetValue(), 100.0);
    MoveTo(window, {x, cell.bottom - 1 + 600});
    EXPECT_EQ(Access::RepeatInterval(control), 10u);
    Wait(100);
    EXPECT_EQ(value.GetValue(), 90.0);
    MoveTo(window, {x, (cell.top + cell.bottom) / 2});
    EXPECT_FALSE(Access::Repeating(control));
    Wait(1000);
    EXPECT_EQ(value.GetValue(), 90.0);
    MoveTo(window, {x, cell.bottom - 1 + 35}); // away again: counting again
    Wait(470);
    EXPECT_EQ(value.GetValue(), 89.0);
    Release();
    Wait(1000);
    EXPECT_EQ(value.GetValue(), 89.0);
}

TEST_F(NumericEditing, LosingTheCaptureEndsTheCount)
{
    CDoubleParameter value;
    value.SetValue(5.5);
    CNumericControl control;
    Make(control, &value, DigitStyle(1, false));
    Count(control, 0, 35, 1);
    ASSERT_TRUE(Access::HoldsDigit(control));
    SetCapture(host_.GetSafeHwnd());
    Pump();
    EXPECT_FALSE(Access::HoldsDigit(control));
    EXPECT_EQ(Access::SelectedDigit(control), -1);
    Wait(2000);
    EXPECT_EQ(value.GetValue(), 6.5);
    Release();
    ReleaseCapture();
}

TEST_F(NumericEditing, TheEditBox)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        double value;
    };
    const Case cases[] = {
        {"a number and Enter",
         [this]() {
             Type("-12");
             Key(VK_RETURN);
         },
         CPanTaper().FromScale(-12)},
        {"Escape leaves the value exactly as it was",
         [this]() {
             Type("5");
             Key(VK_ESCAPE);
         },
         30000},
        {"Enter without typing leaves the value exactly as it was", [this]() { Key(VK_RETURN); }, 30000},
        {"the focus leaving without typing leaves it too",
         [this]() {
             host_.SetFocus();
             Pump();
         },
         30000},
        {"the focus leaving after typing writes the number",
         [this]() {
             Type("20");
             host_.SetFocus();
             Pump();
         },
         CPanTaper().FromScale(20)},
        {"text that is no number reads as 0",
         [this]() {
             Type("-.");
             Key(VK_RETURN);
         },
         CPanTaper::kCentre},
        {"letters are dropped",
         [this]() {
             Type("x1y0");
             Key(VK_RETURN);
         },
         CPanTaper().FromScale(10)},
        {"a number past the range gives its end",
         [this]() {
             Type("99");
             Key(VK_RETURN);
         },
         65535},
    };
    for (const Case& c : cases) {
        CWordParameter pan;
        pan.SetValue(30000); // shows -5, which reads back as 30207
        CNumericControl control;
        Make(control, &pan, StripPanStyle(), &pan_);
        OpenBox(control);
        CInPlaceEdit& box = Access::EditBox(control);
        EXPECT_EQ(std::string(box.GetWindowText()), "-5") << c.name;
        EXPECT_EQ(GetFocus(), box.GetSafeHwnd()) << c.name;
        int from = 0, to = 0;
        box.GetSel(from, to);
        EXPECT_EQ(from, 0) << c.name;
        EXPECT_EQ(to, 2) << c.name;
        c.act();
        EXPECT_EQ(pan.GetValue(), static_cast<double>(static_cast<WORD>(c.value))) << c.name;
        EXPECT_FALSE(box.IsWindowVisible()) << c.name;
    }
}

TEST_F(NumericEditing, EnterAndEscapeGiveTheFocusBackToTheValue)
{
    CDoubleParameter value;
    value.SetValue(2.5);
    CNumericControl control;
    Make(control, &value, DigitStyle(1, false));
    control.SetFocus();
    Key(VK_SPACE); // a double click on the focused part
    CInPlaceEdit& box = Access::EditBox(control);
    ASSERT_TRUE(box.IsWindowVisible());
    RECT r{};
    box.GetWindowRect(&r);
    EXPECT_EQ(r.right - r.left, Access::Part(control, CNumericControl::kValuePart).right);
    Type("7.25");
    Key(VK_RETURN);
    EXPECT_EQ(value.GetValue(), 7.25);
    EXPECT_EQ(GetFocus(), control.GetSafeHwnd());
    EXPECT_EQ(Access::FocusedPart(control), 0);
    EXPECT_EQ(box.GetLastKey(), CInPlaceEdit::kNoKey);

    OpenBox(control);
    Type("1");
    Key(VK_ESCAPE);
    EXPECT_EQ(std::string(box.GetWindowText()), "7.200000"); // the number it showed (7.2), put back
    EXPECT_EQ(value.GetValue(), 7.25);
    EXPECT_EQ(GetFocus(), control.GetSafeHwnd());

    // An unbound control opens no box.
    CNumericControl unbound;
    Make(unbound, nullptr, DigitStyle(1, false), nullptr, 10, 10);
    Click(unbound.GetSafeHwnd(), {1, 8});
    ClickAgain(unbound.GetSafeHwnd(), {1, 8});
    EXPECT_FALSE(Access::EditBox(unbound).IsWindowVisible());
}

// The box in text mode (a strip's name): Escape puts the text back, letters
// may be allowed.
TEST_F(NumericEditing, TheBoxInTextMode)
{
    CInPlaceEdit box;
    ASSERT_TRUE(box.Create(&host_));
    box.SetAllowLetters(TRUE);
    box.BeginText("Vocal");
    EXPECT_TRUE(box.IsWindowVisible());
    EXPECT_EQ(GetFocus(), box.GetSafeHwnd());
    Type("Bass"); // at the caret, before the text
    EXPECT_TRUE(box.IsTextChanged());
    EXPECT_EQ(box.GetText(), "BassVocal");
    Type("!");
    Key(VK_ESCAPE);
    EXPECT_EQ(std::string(box.GetWindowText()), "BassVocal"); // GetText made it the remembered text
    EXPECT_EQ(box.GetLastKey(), CInPlaceEdit::kEscape);
    EXPECT_FALSE(box.IsWindowVisible());
    EXPECT_EQ(GetFocus(), host_.GetSafeHwnd());
}

} // namespace
} // namespace controls_test
