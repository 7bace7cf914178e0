// The level display: a strip level in decibels, with the silence picture in
// place of the number at silence, swapped for its dragging picture while
// the level's fader is dragged.
#include "controls/level_display.h"
#include "controls/testing/control_access.h"
#include "controls/testing/control_art.h"
#include "controls/tests/numeric_test_styles.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

namespace controls_test {
namespace {

class LevelDisplay : public NumericTest {
  protected:
    // The colour of the window at a point of the display.
    COLORREF At(const CLevelDisplay& display, int x, int y)
    {
        Pump();
        POINT at{x, y};
        ClientToScreen(display.GetSafeHwnd(), &at);
        const BitmapPixels picture = WindowPicture(host_.GetSafeHwnd());
        return picture.ColorAt(at.x - CTestHost::kHostX, at.y - CTestHost::kHostY);
    }
    // A pixel of the silence picture's sign, in the display.
    POINT InkOfSilence() const
    {
        const IndexedPicture picture = SilencePicture(false);
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x)
                if (picture.At(x, y) != IndexOfChar('#'))
                    return POINT{x + CLevelDisplay::kSilenceX, y + CLevelDisplay::kSilenceY};
        return POINT{0, 0};
    }
    CDecibelTaper decibels_;
};

TEST_F(LevelDisplay, AtSilenceShowsThePictureAndWhileDraggedTheOtherOne)
{
    CWordParameter level;
    CLevelDisplay display;
    Make(display, &level, StripLevelStyle(), &decibels_);
    display.SetDisabled(TRUE, TRUE); // the strips show it read-only
    const POINT ink = InkOfSilence();
    EXPECT_EQ(At(display, ink.x, ink.y), RGB(0, 255, 0));
    EXPECT_TRUE(display.IsShowingSilence());
    EXPECT_EQ(display.GetSilenceBitmap(), static_cast<UINT>(IDB_SILENCE));

    level.Notify(ParamDragBegin);
    EXPECT_EQ(display.GetSilenceBitmap(), static_cast<UINT>(IDB_SILENCE_DRAGGING));
    EXPECT_EQ(At(display, ink.x, ink.y), RGB(255, 255, 0));
    EXPECT_EQ(display.GetStyle().disabledTextColor, ColorYellow); // the sign and unit too
    level.Notify(ParamDragEnd);
    EXPECT_EQ(display.GetSilenceBitmap(), static_cast<UINT>(IDB_SILENCE));
    EXPECT_EQ(At(display, ink.x, ink.y), RGB(0, 255, 0));
}

TEST_F(LevelDisplay, TheNumberComesBackWhenTheLevelRises)
{
    CWordParameter level;
    CLevelDisplay display;
    Make(display, &level, StripLevelStyle(), &decibels_);
    const POINT ink = InkOfSilence();
    Pump();
    ASSERT_TRUE(display.IsShowingSilence());
    level.SetValue(32768);
    EXPECT_FALSE(display.IsShowingSilence());
    EXPECT_EQ(display.DrawnText(), "-06.0 dB");
    level.SetValue(0);
    EXPECT_EQ(At(display, ink.x, ink.y), RGB(0, 255, 0)); // back at silence
    EXPECT_TRUE(display.IsShowingSilence());

    // A level of 1 is no silence: -96.3 dB.
    level.SetValue(1);
    Pump();
    EXPECT_FALSE(display.IsShowingSilence());
    EXPECT_EQ(display.ValueText(), "-96.3");
}

TEST_F(LevelDisplay, AnUnboundDisplayShowsADash)
{
    CLevelDisplay display;
    Make(display, nullptr, StripLevelStyle(), &decibels_);
    Pump();
    EXPECT_FALSE(display.IsShowingSilence());
    EXPECT_EQ(display.DrawnText(), "-");
}

} // namespace
} // namespace controls_test
