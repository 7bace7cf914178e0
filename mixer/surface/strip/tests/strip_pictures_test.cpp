// Pictures of the channel strips of every kind (mono, stereo digital, Wave,
// MIDI, user) on the mixer's skin: normal, muted, soloed, focused, and the
// grey look of strips on a front unit that is not connected. Written to
// ZARN_SCREENSHOTS when it names a folder, for a person to look at; the
// checks here are of what each picture must show where.

#include "mixer/surface/strip/tests/strip_fixture.h"

#include "mixer/surface/strip/solo_mute_logic.h"
#include "mixer/surface/tests/text_clearance.h"

#include "mixer/mixtext/surface_layout.h"

#include "controls/skin_layout.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <cstdlib>

namespace strip_tests {
namespace {

class StripPictures : public StripTest {
  protected:
    BitmapPixels Picture(const std::string& name)
    {
        Pump();
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteWindowPng(frame_->GetSafeHwnd(), std::string(folder) + "/" + name + ".png"));
        }
        return WindowPicture(frame_->GetSafeHwnd());
    }
    // A pixel of a strip in the frame's picture.
    POINT InPicture(WORD type, WORD index, int x, int y) const
    {
        POINT point{x, y};
        ClientToScreen(Strip(type, index)->GetSafeHwnd(), &point);
        const RECT frame = FrameRect();
        return POINT{point.x - frame.left, point.y - frame.top};
    }
    COLORREF PixelOf(const BitmapPixels& picture, WORD type, WORD index, int x, int y) const
    {
        const POINT at = InPicture(type, index, x, y);
        return picture.At(at.x, at.y);
    }
    void ClickEvery(UINT id)
    {
        for (auto [type, index] : kAllStrips)
            ClickControl(type, index, id);
    }
    static constexpr std::pair<WORD, WORD> kAllStrips[] = {
        {StripMonoAnalog, 0}, {StripMonoAnalog, 1}, {StripStereoDigital, 0}, {StripWave, 0},
        {StripMidi, 0},       {StripUser, 0},       {StripUser, 1},          {StripUser, 2},
    };
};

TEST_F(StripPictures, EveryKindNormalMutedSoloedAndFocused)
{
    StartStrips();
    fake->SetText("ZarnGetStripUserTag", {"4", "0"}, "Vocals");
    fake->SetText("ZarnGetStripUserTag", {"0", "0"}, "Kick");
    fake->SetText("ZarnGetStripUserTag", {"4", "1"}, "A long tag text");
    for (auto [type, index] : {std::pair<WORD, WORD>{StripUser, 0}, {StripMonoAnalog, 0}, {StripUser, 1}})
        Hint(HintUserTagChanged, VarimixParamWords(type, index));
    const BitmapPixels normal = Picture("strips_normal");
    ClickEvery(strip_ids::kMuteButton);
    const BitmapPixels muted = Picture("strips_muted");
    // The mute button's picture changed from the normal to the pressed one.
    const int mx = strip_layout::kMuteButton.x + 10, my = strip_layout::kMuteButton.y + 10;
    EXPECT_NE(PixelOf(normal, StripWave, 0, mx, my), PixelOf(muted, StripWave, 0, mx, my));
    ClickEvery(strip_ids::kMuteButton);
    ClickEvery(strip_ids::kSoloButton);
    EXPECT_EQ(ProgramSoloCount().Get(), 8);
    const BitmapPixels soloed = Picture("strips_soloed");
    const int sx = strip_layout::kSoloButton.x + 10, sy = strip_layout::kSoloButton.y + 10;
    EXPECT_NE(PixelOf(normal, StripUser, 2, sx, sy), PixelOf(soloed, StripUser, 2, sx, sy));
    ClickEvery(strip_ids::kSoloButton);
    Strip(StripStereoDigital, 0)->SetFocus();
    ASSERT_TRUE(Strip(StripStereoDigital, 0)->IsFocused());
    // Only one strip shows the mark, though the others' buttons had the focus.
    for (auto [type, index] : kAllStrips)
        EXPECT_EQ(Strip(type, index)->IsFocused(), type == StripStereoDigital) << type << " " << index;
    const BitmapPixels focused = Picture("strips_focused");
    // The focus frame's left edge beside the mute button.
    const int fx = strip_layout::kFocusArea.x, fy = strip_layout::kFocusArea.y + 8;
    EXPECT_NE(PixelOf(normal, StripStereoDigital, 0, fx, fy),
              PixelOf(focused, StripStereoDigital, 0, fx, fy));
}

// Every strip's texts (its name, record mark and bus names) inside the
// glass the skin draws for them and under no other window, and the letters
// the skin prints beside the send bars clear of every control.
TEST_F(StripPictures, EveryTextIsDrawnWholeInsideItsField)
{
    using namespace strip_layout;
    ScriptRouting();
    // Both sends of a user strip on buses whose names reach below the line.
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", {"2"}, 0);
    fake->SetValue("ZarnIsAuxBusConnectedToEffect", {"2"}, 1);
    fake->SetValue("ZarnGetAuxBusEffect", {"2"}, 2);
    fake->SetValue("ZarnIsAuxBusConnectedToNothing", {"3"}, 0);
    fake->SetReply("ZarnIsAuxBusConnectedToPhysicalOutput", {"3"}, {S_OK, {1, 0, 1}, {}});
    fake->SetValue("ZarnGetStripAuxBusSelect", {"4", "0", "0"}, 2);
    fake->SetValue("ZarnGetStripAuxBusSelect", {"4", "0", "1"}, 3);
    StartSurface(TypicalMixer());
    Pump();
    struct Text {
        UINT id;
        PanelBox field;
    } const buttons[] = {
        {strip_ids::kNameButton, kNameField},
        {strip_ids::kRecordIndicator, kNameField},
        {strip_ids::kAuxBusButton0, kAuxBusField[0]},
        {strip_ids::kAuxBusButton1, kAuxBusField[1]},
    };
    for (auto [type, index] : kAllStrips) {
        const HWND strip = Strip(type, index)->GetSafeHwnd();
        std::vector<DrawnText> texts;
        for (const Text& text : buttons) {
            auto* button =
                dynamic_cast<COwnerDrawButton*>(CWnd::FromHandlePermanent(Control(type, index, text.id)));
            ASSERT_NE(button, nullptr) << text.id;
            if (button->GetText().empty()) continue;
            texts.push_back({button->GetText(), ButtonTextInk(*button, strip), RectOf(text.field),
                             button->GetSafeHwnd()});
        }
        for (int send = 0; send < 2; ++send) {
            const RECT letter = RectOf(kSendLetter[send]);
            texts.push_back({send == 0 ? "letter A" : "letter B", letter, letter, nullptr});
        }
        for (const DrawnText& text : texts)
            for (const std::string& fault : ClearanceFaults(strip, text))
                ADD_FAILURE() << "strip " << type << " " << index << ": " << fault;
    }
}

TEST_F(StripPictures, StripsOnAMissingFrontUnitAreGrey)
{
    ScriptRouting();
    // Mono strip 2 on analog input 3, the digital pair's source the front unit.
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"0", "1", "0"}, 2);
    fake->SetValue("ZarnGetAssignedDigitalSource", {"0"}, 2);
    fake->SetText("ZarnGetStripUserTag", {"0", "1"}, "Guitar");
    StartSurface(TypicalMixer());
    // The 20 ms refresh finds the front unit missing.
    clock_.Advance(100);
    Pump();
    EXPECT_TRUE(Strip(StripMonoAnalog, 1)->ShowsGreyLook());
    EXPECT_TRUE(Strip(StripStereoDigital, 0)->ShowsGreyLook());
    EXPECT_FALSE(Strip(StripMonoAnalog, 0)->ShowsGreyLook());
    EXPECT_FALSE(Strip(StripMonoAnalog, 1)->IsGainKnobShown());
    Picture("strips_front_unit_missing");
}

} // namespace
} // namespace strip_tests
