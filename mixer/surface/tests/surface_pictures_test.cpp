// Pictures of the surface with its stand-in strips and panels on the mixer's
// own skin: every section shown, the inputs hidden, and collapsed. Written
// to ZARN_SCREENSHOTS when it names a folder, for a person to look at; the
// checks here are of what each picture must show where.

#include "mixer/surface/tests/surface_fixture.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/surface/standin_windows.h"

#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <cstdlib>
#include <string>

namespace surface_tests {
namespace {

class SurfacePictures : public SurfaceTest {
  protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        RegisterStandInSurfaceWindows(true);
    }
    void TearDown() override
    {
        SurfaceTest::TearDown();
        RegisterRecordingWindows();
    }
    BitmapPixels Picture(const std::string& name)
    {
        Pump();
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteWindowPng(frame_->GetSafeHwnd(), std::string(folder) + "/" + name + ".png"));
        }
        return WindowPicture(frame_->GetSafeHwnd());
    }
    // A pixel of the view's client area in the frame's picture.
    POINT InPicture(int x, int y) const
    {
        POINT point{x, y};
        ClientToScreen(surface_->GetSafeHwnd(), &point);
        const RECT frame = FrameRect();
        return POINT{point.x - frame.left, point.y - frame.top};
    }
};

TEST_F(SurfacePictures, EverySectionWithItsStripsAndThePanel)
{
    ScriptedMixer mixer = TypicalMixer();
    mixer.mono[0].level = 0xC000;
    mixer.user[1].level = 0x4000;
    StartSurface(mixer);
    fake->SetText("ZarnGetStripUserTag", {"4", "0"}, "Vocals");
    fake->SetValue("ZarnGetStripMute", {"1", "0"}, 1);
    Hint(HintUserTagChanged, VarimixParamWords(4, 0));
    Hint(HintStripAttributeChanged, VarimixParamBytes(1, 0, 2, 0));
    const BitmapPixels picture = Picture("surface_all_sections");
    ASSERT_FALSE(picture.pixels.empty());
    // A separator's column differs from the strip face beside it.
    const POINT separator = InPicture(115, 200), strip = InPicture(60, 200);
    EXPECT_NE(picture.At(separator.x, separator.y), picture.At(strip.x, strip.y));
}

TEST_F(SurfacePictures, InputsHiddenAndCollapsed)
{
    StartSurface(TypicalMixer());
    Command(ID_VIEW_INPUTS);
    Picture("surface_inputs_hidden");
    Command(ID_VIEW_COLLAPSE);
    const BitmapPixels collapsed = Picture("surface_collapsed");
    EXPECT_EQ(static_cast<int>(collapsed.width), 132);
}

} // namespace
} // namespace surface_tests
