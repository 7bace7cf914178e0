// The numeric value control in each style the mixer and the effect editors
// use, drawn on the host's panel and compared with the stored pictures in
// tests/data (ZARN_WRITE_PICTURES=<folder> writes them anew, to be looked
// at): the strips' pan and level read-outs (at silence, and while the fader
// is dragged), the stereo-mix read-outs, the insert panels' and the editors'
// displays with their spin buttons, one on the editors' dark inset, the
// default style focused with a digit held, and the in-place edit box.
#include "controls/level_display.h"
#include "controls/testing/control_access.h"
#include "controls/testing/control_art.h"
#include "controls/tests/numeric_test_styles.h"
#include "platform/win/input/input_injector.h"

#include <array>
#include <string>

namespace controls_test {
namespace {

using Access = ControlTestAccess;

class NumericPictures : public NumericTest {
  protected:
    CDecibelTaper decibels_;
    CPanTaper pan_;
};

TEST_F(NumericPictures, EachStyleInUse)
{
    SizeHost(420, 250);
    // A channel strip: pan, level, level at silence, silence while dragged.
    CWordParameter pan, level, silent, dragged;
    pan.SetValue(CPanTaper().FromScale(12));
    level.SetValue(32768);
    CNumericControl panDisplay;
    Make(panDisplay, &pan, StripPanStyle(), &pan_, 12, 30, 1);
    std::array<CLevelDisplay, 3> levels;
    CWordParameter* levelValues[3] = {&level, &silent, &dragged};
    for (int i = 0; i < 3; ++i) {
        Make(levels[static_cast<std::size_t>(i)], levelValues[i], StripLevelStyle(), &decibels_, 56 + i * 44,
             30, 2 + static_cast<UINT>(i));
        levels[static_cast<std::size_t>(i)].SetDisabled(TRUE, TRUE);
    }
    dragged.Notify(ParamDragBegin);
    host_.AddCaption(12, 10, "channel strip: pan, level, silence, dragged");

    // The stereo-mix strip's two read-outs.
    CWordParameter left, right;
    left.SetValue(43700);
    std::array<CLevelDisplay, 2> masters;
    Make(masters[0], &left, MasterLevelStyle(), &decibels_, 300, 30, 5);
    Make(masters[1], &right, MasterLevelStyle(), &decibels_, 340, 30, 6);
    for (CLevelDisplay& m : masters)
        m.SetDisabled(TRUE, TRUE);
    host_.AddCaption(300, 10, "stereo mix");

    // An insert panel: a parametric EQ's frequency and gain.
    CDoubleParameter frequency, gain;
    frequency.SetValue(250);
    gain.SetValue(3.5);
    CNumericControl insertFrequency, insertGain;
    Make(insertFrequency, &frequency, InsertStyle(0, "Hz", 1), nullptr, 12, 82, 7);
    NumericControlStyle shelving = InsertStyle(1, "dB", 0.5);
    shelving.width = 49;
    Make(insertGain, &gain, shelving, nullptr, 66, 82, 8);
    host_.AddCaption(12, 62, "insert panel");

    // Effect editors: the reverb's time and pre-delay, a level on the dark inset.
    CDoubleParameter time, delay, diffusion;
    time.SetValue(2.5);
    delay.SetValue(12);
    diffusion.SetValue(40);
    CNumericControl editorTime, editorDelay, editorInset;
    Make(editorTime, &time, EditorStyle(2, 1, "s", 0.1), nullptr, 170, 82, 9);
    NumericControlStyle small = EditorStyle(2, 1, "ms", 0.1);
    small.width = 39;
    small.height = 10;
    small.showPlus = 1;
    Make(editorDelay, &delay, small, nullptr, 224, 83, 10);
    NumericControlStyle inset = EditorStyle(3, 0, "%", 1);
    inset.spinButtons = 0;
    inset.skin = 1;
    inset.skinDib = &skin_;
    inset.skinX = kDisplayInset.left;
    inset.skinY = kDisplayInset.top;
    Make(editorInset, &diffusion, inset, nullptr, 272, 82, 11);
    host_.AddCaption(170, 62, "effect editors");

    // The default style, focused, its tens digit held.
    CDoubleParameter value;
    value.SetValue(42.125);
    CNumericControl big;
    Make(big, &value, NumericControlStyle{}, nullptr, 12, 140, 12);
    host_.AddCaption(12, 120, "default style: focused, a digit held");
    clock_.Advance(1000);
    Press(big.GetSafeHwnd(),
          POINT{(Access::CharacterCell(big, 1).left + Access::CharacterCell(big, 1).right) / 2, 40});
    ASSERT_EQ(Access::SelectedDigit(big), 1);
    ExpectHostPicture("numeric_displays.png");
    Release();
    dragged.Notify(ParamDragEnd);
}

TEST_F(NumericPictures, TheEditBoxOpen)
{
    SizeHost(160, 50);
    CDoubleParameter time;
    time.SetValue(2.5);
    NumericControlStyle style = EditorStyle(2, 1, "s", 0.1);
    CNumericControl display;
    Make(display, &time, style, nullptr, 12, 24, 1);
    host_.AddCaption(12, 6, "typing a number");
    Click(display.GetSafeHwnd(), {1, 6});
    ClickAgain(display.GetSafeHwnd(), {1, 6});
    for (char c : std::string("12.5")) {
        win_input::TypeCharacter(static_cast<char32_t>(c));
        Pump();
    }
    ASSERT_TRUE(Access::EditBox(display).IsWindowVisible());
    ExpectHostPicture("numeric_edit_box.png");
}

} // namespace
} // namespace controls_test
