// The channel strip's state that follows the engine: the gain knob and its
// link group as a mono strip changes input, the tag's length, an aux bus
// becoming the record source, and the insert button's pictures on a front
// unit that is not connected.

#include "mixer/surface/strip/tests/strip_fixture.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/strip/strip_links.h"

#include "controls/observer_group.h"
#include "controls/resource_strings.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

namespace strip_tests {
namespace {

namespace ids = strip_ids;
using StripState = StripTest;

TEST_F(StripState, AMonoStripLeavesAndRejoinsTheGainGroupAsItsInputChanges)
{
    StartStrips();
    fake->SetValue("ZarnIsDriveBayConnected", {}, 1);
    MixdeskEngine().RefreshHardware(true);
    ClickControl(StripMonoAnalog, 0, ids::kLinkButton);
    ClickControl(StripMonoAnalog, 1, ids::kLinkButton);
    CMixerStrip* strip = Strip(StripMonoAnalog, 1);
    ASSERT_TRUE(GainLinkGroup().Contains(strip->GetGainKnob()->GetObserver()));
    EXPECT_EQ(GainLinkGroup().GetCount(), 2);
    // Input 2 to input 3: no gain there.
    strip->SendMessage(WM_COMMAND, ID_STRIP_INPUT_3, 0);
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"0", "1", "0"}, 2);
    EXPECT_FALSE(strip->IsGainKnobShown());
    EXPECT_FALSE(GainLinkGroup().Contains(strip->GetGainKnob()->GetObserver()));
    EXPECT_EQ(strip->GetGainKnob()->GetParameter(), nullptr);
    // Back to input 1:
    // bound to input 1's gain and in the gain group again, its fader being linked.
    strip->SendMessage(WM_COMMAND, ID_STRIP_INPUT_1, 0);
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"0", "1", "0"}, 0);
    EXPECT_TRUE(strip->IsGainKnobShown());
    EXPECT_EQ(strip->GetGainKnob()->GetParameter(), doc->GetAnalogGainParam(0));
    EXPECT_TRUE(GainLinkGroup().Contains(strip->GetGainKnob()->GetObserver()));
}

TEST_F(StripState, TheTagTakesNineteenCharacters)
{
    StartStrips();
    CMixerStrip* strip = Strip(StripWave, 0);
    clock_.Advance(1000);
    Pump();
    POINT at{20, 400};
    ClientToScreen(strip->GetSafeHwnd(), &at);
    win_input::Click(at);
    clock_.Advance(50);
    win_input::Click(at);
    Pump();
    for (char c : std::string("ABCDEFGHIJKLMNOPQRSTUV"))
        win_input::TypeCharacter(static_cast<char32_t>(c));
    win_input::PressAndReleaseKey(VK_RETURN);
    Pump();
    EXPECT_EQ(strip->GetUserTag(), "ABCDEFGHIJKLMNOPQRS");
}

TEST_F(StripState, ABusTakenAsRecordSourceSaysSoOnTheSendsThatFeedIt)
{
    StartStrips();
    CMixerStrip* strip = Strip(StripUser, 0);
    // Bus 3 (index 2) is routed nowhere; send 1 picks it.
    fake->SetValue("ZarnGetStripAuxBusSelect", {"4", "0", "1"}, 2);
    strip->RefreshAuxBusButtons();
    EXPECT_EQ(strip->GetAuxBusText(1), LoadResString(IDS_ROUTED_NOWHERE));
    EXPECT_FALSE(strip->IsSendActive(1));
    strip->OnRecordSourceChanged(0, 4);
    EXPECT_EQ(strip->GetAuxBusText(1), LoadResString(IDS_BUS_IS_RECORD_SOURCE));
    EXPECT_EQ(strip->GetAuxBusText(0), LoadResString(IDS_EFFECT_REVERB));
    // Recording moves to the strip itself: the bus is named again.
    strip->OnRecordSourceChanged(4, 16);
    EXPECT_EQ(strip->GetAuxBusText(1), LoadResString(IDS_ROUTED_NOWHERE));
    EXPECT_EQ(strip->GetRecordIndicatorText(), LoadResString(IDS_RECORD_INDICATOR));
    // Switched off.
    strip->OnRecordSourceChanged(16, 16);
    EXPECT_EQ(strip->GetRecordIndicatorText(), "");
}

TEST_F(StripState, OnAMissingFrontUnitTheInsertButtonGreysOnlyForTheFrontUnitsPair)
{
    ScriptRouting();
    fake->SetValue("ZarnGetAssignedDigitalSource", {"0"}, 2);
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"0", "1", "0"}, 3);
    StartSurface(TypicalMixer());
    clock_.Advance(100);
    Pump();
    // Digital pair 1/2 fed by the front unit: grey look, normal insert button.
    EXPECT_TRUE(Strip(StripStereoDigital, 0)->ShowsGreyLook());
    EXPECT_EQ(Strip(StripStereoDigital, 0)->GetInsertButtonPicture(), IDB_NO_INSERTS);
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetInsertButtonPicture(), IDB_NO_INSERTS_DISABLED);
    EXPECT_EQ(Strip(StripMonoAnalog, 0)->GetInsertButtonPicture(), IDB_NO_INSERTS);
    // The front unit comes back.
    fake->SetValue("ZarnIsDriveBayConnected", {}, 1);
    MixdeskEngine().RefreshHardware(true);
    clock_.Advance(100);
    Pump();
    EXPECT_FALSE(Strip(StripMonoAnalog, 1)->ShowsGreyLook());
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetInsertButtonPicture(), IDB_NO_INSERTS);
}

TEST_F(StripState, InsertsAddedAndRemovedElsewhereShowOnTheInsertButtonWithItsPopupClosed)
{
    StartStrips();
    CMixerStrip* strip = Strip(StripMonoAnalog, 1);
    ASSERT_EQ(strip->GetInsertButtonPicture(), IDB_NO_INSERTS);
    // Another program inserts an effect on the strip: the engine's event.
    fake->SetValue("ZarnGetStripInsertCount", {"0", "1", "0"}, 1);
    fake->SetValue("ZarnGetStripInsertedEffectAt", {"0", "1", "0", "0"}, 7);
    CMixdeskDoc::DispatchVarimixEvent(VarimixInsertAdded, VarimixParamBytes(0, 1, 0, 0));
    Pump();
    EXPECT_EQ(strip->GetInsertButtonPicture(), IDB_INSERTS);
    EXPECT_EQ(Strip(StripMonoAnalog, 0)->GetInsertButtonPicture(), IDB_NO_INSERTS);
    // And takes it out again.
    fake->SetValue("ZarnGetStripInsertCount", {"0", "1", "0"}, 0);
    CMixdeskDoc::DispatchVarimixEvent(VarimixInsertRemoved, VarimixParamBytes(0, 1, 0, 0));
    Pump();
    EXPECT_EQ(strip->GetInsertButtonPicture(), IDB_NO_INSERTS);
}

} // namespace
} // namespace strip_tests
