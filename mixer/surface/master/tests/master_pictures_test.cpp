// Pictures of the stereo-mix strip and the record panel on the mixer's own
// skin in several states, written to ZARN_SCREENSHOTS when it names a
// folder, for a person to look at; the checks are of what each must show.

#include "mixer/surface/master/tests/master_fixture.h"
#include "mixer/surface/tests/text_clearance.h"

#include "mixer/mixtext/mixdesk_command_ids.h"

#include "platform/gdi/gdi.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/window_picture.h"
#include "varimix/varimix_events.h"

#include <cstdlib>

namespace master_tests {
namespace {

class MasterPictures : public MasterTest {
  protected:
    static constexpr RECT kIndicator{90, 195, 97, 207};
    void Meters(double left, double right)
    {
        fake->SetReply("ZarnTriggerAndGetPeakMeterValues", {}, {S_OK, {left, right}, {}});
        doc->OnTimer(2);
    }
};

TEST_F(MasterPictures, TheStereoMixStripRoutedRecordingLinkedAndLoud)
{
    fake->SetValue("ZarnIsStereoMixRoutedToAnything", {}, 1);
    fake->SetValue("ZarnGetStereoMixLeftPhysicalOutput", {}, 0);
    StoredRecordSelection(11, 0, 0);
    ScriptedMixer mixer = TypicalMixer();
    mixer.stereoMix[0] = 0xD000;
    mixer.stereoMix[1] = 0xB000;
    StartSurface(mixer);
    surface_->ToggleStereoMixLink();
    Meters(0, 7);
    Strip()->SetFocus();
    Screenshot(Strip(), "master_strip_routed_recording");
    Screenshot(frame_, "master_surface");
    // The left meter's top segment is lit red (full scale), the right's is not.
    const RECT leftTop{52, 42, 57, 46}, rightTop{61, 42, 66, 46};
    EXPECT_GT(CountPixels(Strip(), leftTop, IsBrightRed), 0);
    EXPECT_EQ(CountPixels(Strip(), rightTop, IsBrightRed), 0);
    // The record indicator's letter in red.
    EXPECT_GT(CountPixels(Strip(), kIndicator, IsBrightRed), 0);
}

TEST_F(MasterPictures, TheStereoMixStripUnroutedAndQuiet)
{
    fake->SetValue("ZarnIsStereoMixRoutedToAnything", {}, 0);
    StoredRecordSelection(15, 0, 1);
    ScriptedMixer mixer = TypicalMixer();
    mixer.stereoMix[0] = 0x3000;
    mixer.stereoMix[1] = 0x3000;
    StartSurface(mixer);
    Meters(40, 55);
    Screenshot(Strip(), "master_strip_unrouted_quiet");
    EXPECT_EQ(CountPixels(Strip(), kIndicator, IsBrightRed), 0);
}

TEST_F(MasterPictures, TheRoutingMenuAsItOpens)
{
    fake->SetValue("ZarnIsStereoMixRoutedToAnything", {}, 1);
    StoredRecordSelection(11, 0, 0);
    StartSurface(TypicalMixer());
    Hardware(false, false);
    OutputsInUse({0, 1}, {2, 3});
    fake->SetReply("ZarnFindWherePhysicalOutputUsed", {"1", "2"}, {S_OK, {1, 3}, {}});
    win_script::DismissMenu();
    Strip()->SendMessage(WM_COMMAND, CStereoMixStrip::kRoutingButtonId, 0);
    Pump();
    const std::vector<win_script::TrackedMenu> menus = win_script::TrackedMenus();
    ASSERT_FALSE(menus.empty());
    const BitmapPixels& picture = menus.back().picture;
    ASSERT_GT(picture.width, 0);
    // Every item is drawn by the strip over the skin's menu patch.
    for (const win_script::MenuItemSeen& item : menus.back().items)
        EXPECT_TRUE(item.type & MFT_OWNERDRAW) << item.id;
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        HBITMAP bitmap = CreateBitmap(picture.width, picture.height, 1, 32, picture.pixels.data());
        EXPECT_TRUE(WriteBitmapPng(bitmap, std::string(folder) + "/master_routing_menu.png"));
        DeleteObject(bitmap);
    }
}

// The routing plate's every text and the record indicator's mark inside
// the glass the skin draws for them and under no other window.
TEST_F(MasterPictures, EveryTextIsDrawnWholeInsideItsField)
{
    using namespace stereo_layout;
    StoredRecordSelection(11, 0, 0);
    StartSurface(TypicalMixer());
    const struct {
        BOOL routed, digital;
        WORD left;
        bool multiOut;
    } routings[] = {{FALSE, FALSE, 0, false}, {TRUE, FALSE, 0, false}, {TRUE, FALSE, 2, false},
                    {TRUE, FALSE, 4, false},  {TRUE, TRUE, 0, false},  {TRUE, TRUE, 2, false},
                    {TRUE, TRUE, 2, true}};
    const HWND strip = Strip()->GetSafeHwnd();
    for (const auto& routing : routings) {
        Hardware(true, routing.multiOut);
        fake->SetValue("ZarnIsStereoMixRoutedToAnything", {}, routing.routed);
        fake->SetValue("ZarnIsStereoMixRoutedToDigitalOutputs", {}, routing.digital);
        fake->SetValue("ZarnGetStereoMixLeftPhysicalOutput", {}, routing.left);
        // A routing command reads the engine's routing back.
        Strip()->SendMessage(WM_COMMAND, ID_STEREO_ANALOG_12, 0);
        COwnerDrawButton& button = Strip()->RoutingButton();
        COwnerDrawButton& indicator = Strip()->RecordIndicator();
        const DrawnText texts[] = {
            {button.GetText(), ButtonTextInk(button, strip), RectOf(kRoutingField), button.GetSafeHwnd()},
            {"record mark " + indicator.GetText(), ButtonTextInk(indicator, strip),
             RectOf(kRecordIndicatorField), indicator.GetSafeHwnd()},
        };
        for (const DrawnText& text : texts)
            for (const std::string& fault : ClearanceFaults(strip, text))
                ADD_FAILURE() << fault;
    }
}

TEST_F(MasterPictures, TheRecordPanelInEachKindOfSelection)
{
    const struct {
        WORD stored, a, b;
        const char* name;
    } states[] = {
        {11, 0, 0, "master_record_mix_to_host"},         {25, 2, 2, "master_record_input_3_to_host_pair"},
        {14, 1, 0, "master_record_aux_2_to_host"},       {22, 0, 0, "master_record_wave_to_host_pair"},
        {27, 3, 0, "master_record_user_4_to_host_pair"}, {10, 0, 0, "master_record_nothing"},
    };
    for (const auto& state : states) {
        StoredRecordSelection(state.stored, state.a, state.b);
        StartSurface(TypicalMixer());
        Screenshot(Panel(), state.name);
        // The lamp: green while something is recorded, dark red otherwise.
        const bool recording = state.stored % 10 != 0;
        EXPECT_GT(CountPixels(Panel(), RECT{18, 39, 43, 46}, recording ? IsBrightGreen : IsDarkRed), 0)
            << state.name;
        CloseSurface();
    }
}

} // namespace
} // namespace master_tests
