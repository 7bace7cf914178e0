#pragma once
// The numeric value control's styles as the mixer and the effect editors
// set them, and a fixture that sets the test module's spin pictures, for the
// numeric control's tests.

#include "controls/numeric_control.h"
#include "controls/testing/test_module_ids.h"
#include "controls/tests/control_fixture.h"

namespace controls_test {

// A channel strip's level read-out (shown read-only) and pan read-out:
// 35 x 14, font 2, black, green, yellow while dragged, no spin buttons, two
// integer digits.
inline NumericControlStyle StripLevelStyle()
{
    NumericControlStyle style;
    style.width = 35;
    style.height = 14;
    style.font = FontArial12;
    style.textColor = ColorGreen;
    style.disabledTextColor = ColorGreen;
    style.dragColor = ColorYellow;
    style.spinButtons = 0;
    style.digits = 2;
    style.decimals = 1;
    style.unit = "dB";
    style.interactive = 0;
    return style;
}
inline NumericControlStyle StripPanStyle()
{
    NumericControlStyle style = StripLevelStyle();
    style.decimals = 0;
    style.unit.clear();
    style.interactive = 1;
    style.showPlus = 1;
    return style;
}
// The stereo-mix strip's two level read-outs: 30 x 14, blue, green when
// read-only, no unit.
inline NumericControlStyle MasterLevelStyle()
{
    NumericControlStyle style = StripLevelStyle();
    style.width = 30;
    style.textColor = ColorBlue;
    style.disabledTextColor = ColorGreen;
    style.unit.clear();
    return style;
}
// An effect editor's display (47 x 12, font 1, spin buttons, no leading
// zeros, no edge, the engine's increment as the only step).
inline NumericControlStyle EditorStyle(int digits, int decimals, const char* unit, double step)
{
    NumericControlStyle style;
    style.width = 47;
    style.height = 12;
    style.font = FontSmall10;
    style.textColor = ColorGreen;
    style.disabledTextColor = ColorGreen;
    style.dragColor = ColorYellow;
    style.digits = digits;
    style.decimals = decimals;
    style.leadingZeros = 0;
    style.steps[0] = step;
    style.steps[1] = 0;
    style.steps[2] = 0;
    style.unit = unit;
    style.edge = 0;
    style.focusFrame = 0;
    style.backgroundThroughDib = 1;
    return style;
}
// An insert panel's display (48 x 10, font 1, spin buttons).
inline NumericControlStyle InsertStyle(int decimals, const char* unit, double step)
{
    NumericControlStyle style = EditorStyle(decimals ? 2 : 3, decimals, unit, step);
    style.width = 48;
    style.height = 10;
    style.keepTrailingZeros = decimals ? 1 : 0;
    style.unused = decimals ? 1 : 0;
    style.showPlus = decimals ? 1 : 0;
    return style;
}

class NumericTest : public ControlTest {
  protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        CNumericControl::SetSpinBitmaps(IDB_TEST_SPIN_UP, IDB_TEST_SPIN_UP_PRESSED, IDB_TEST_SPIN_DOWN,
                                        IDB_TEST_SPIN_DOWN_PRESSED);
    }
    void TearDown() override
    {
        ControlTest::TearDown();
        CNumericControl::SetSpinBitmaps(-1, -1, -1, -1);
    }
    void Make(CNumericControl& control, CParameter* parameter, const NumericControlStyle& style,
              CTaper* taper = nullptr, int x = 100, int y = 120, UINT id = 13)
    {
        control.SetStyle(&style);
        control.SetTaper(taper);
        control.Bind(parameter, FALSE);
        ASSERT_TRUE(control.Create(&host_, x, y, id));
        Pump();
    }
    void Wait(int ms)
    {
        for (int t = 0; t < ms; t += 10) {
            clock_.Advance(10);
            Pump();
        }
    }
};

} // namespace controls_test
