// The channel strip in the main mixer view on the recording fake: what each
// kind shows, mute and solo through the buttons, the link groups across a
// restart, a reset and a snapshot load, and the user tag.

#include "mixer/surface/strip/tests/strip_fixture.h"

#include "mixer/app/strip_param_set.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/strip/solo_mute_logic.h"
#include "mixer/surface/strip/strip_links.h"

#include "controls/control_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace strip_tests {
namespace {

using MixerStrip = StripTest;
namespace ids = strip_ids;

TEST_F(MixerStrip, EveryKindNamesItsInputAndHasTheControlsOfItsKind)
{
    StartStrips();
    EXPECT_EQ(Strip(StripMonoAnalog, 0)->GetNameText(), "   " + LoadResString(IDS_MONO_INPUT_NAME_1));
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetNameText(), "   " + LoadResString(IDS_MONO_INPUT_NAME_1 + 1));
    EXPECT_EQ(Strip(StripStereoDigital, 0)->GetNameText(), "   " + LoadResString(IDS_DIGITAL_PAIR_NAME_1));
    EXPECT_EQ(Strip(StripWave, 0)->GetNameText(), "  " + LoadResString(IDS_SOURCE_WAVE));
    EXPECT_EQ(Strip(StripMidi, 0)->GetNameText(), "   " + LoadResString(IDS_SOURCE_MIDI));
    EXPECT_EQ(Strip(StripUser, 2)->GetNameText(), " " + LoadResString(IDS_SOURCE_USER_PAIR_1 + 2));
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetPopupTitle(), LoadResString(IDS_MONO_POPUP_TITLE_1 + 1));
    // Analog inputs 1 and 2 have a gain knob bound to their gain.
    ASSERT_TRUE(Strip(StripMonoAnalog, 1)->IsGainKnobShown());
    EXPECT_EQ(Strip(StripMonoAnalog, 1)->GetGainKnob()->GetParameter(), doc->GetAnalogGainParam(1));
    EXPECT_NE(Control(StripStereoDigital, 0, ids::kDigitalSource0), nullptr);
    EXPECT_EQ(Control(StripMonoAnalog, 0, ids::kDigitalSource0), nullptr);
    EXPECT_EQ(Control(StripUser, 0, ids::kGainKnob), nullptr);
    // Bus 1 feeds the reverb; bus 2 the analog outputs 1/2.
    EXPECT_EQ(Strip(StripUser, 0)->GetAuxBusText(0), LoadResString(IDS_EFFECT_REVERB));
    EXPECT_EQ(Strip(StripUser, 0)->GetAuxBusText(1), LoadResString(IDS_BUS_LABEL_ANALOG_OUT_1));
    EXPECT_TRUE(Strip(StripUser, 0)->IsSendActive(1));
}

TEST_F(MixerStrip, SoloAndMuteThroughTheButtonsWriteTheEnginesMutes)
{
    StartStrips();
    ClickControl(StripMonoAnalog, 0, ids::kSoloButton);
    EXPECT_TRUE(Strip(StripMonoAnalog, 0)->IsSoloed());
    EXPECT_TRUE(Strip(StripUser, 2)->IsMuted());
    EXPECT_THAT(TakeCallsOf({"ZarnSetStripMute"}),
                UnorderedElementsAre("ZarnSetStripMute(0, 1, 1)", "ZarnSetStripMute(1, 0, 1)",
                                     "ZarnSetStripMute(4, 0, 1)", "ZarnSetStripMute(4, 1, 1)",
                                     "ZarnSetStripMute(4, 2, 1)", "ZarnSetStripMute(3, 0, 1)",
                                     "ZarnSetStripMute(2, 0, 1)"));
    // Muting the soloed strip ends the solo: the others are heard again.
    ClickControl(StripMonoAnalog, 0, ids::kMuteButton);
    EXPECT_FALSE(Strip(StripMonoAnalog, 0)->IsSoloed());
    EXPECT_TRUE(Strip(StripMonoAnalog, 0)->IsMuted());
    EXPECT_FALSE(Strip(StripUser, 2)->IsMuted());
    EXPECT_EQ(ProgramSoloCount().Get(), 0);
}

TEST_F(MixerStrip, TheEngineRemovingTheSoloedStripBringsTheOthersBack)
{
    StartStrips();
    ClickControl(StripUser, 1, ids::kSoloButton);
    ASSERT_TRUE(Strip(StripWave, 0)->IsMuted());
    TakeCalls();
    CMixdeskDoc::DispatchVarimixEvent(6, VarimixParamWords(StripUser, 1));
    Pump();
    EXPECT_EQ(ProgramSoloCount().Get(), 0);
    EXPECT_FALSE(Strip(StripWave, 0)->IsMuted());
    EXPECT_FALSE(Strip(StripMonoAnalog, 0)->IsMuted());
    EXPECT_EQ(fake->CountCalls("ZarnSetStripMute"),
              7); // every other strip: 2 mono, digital, 2 user, Wave, MIDI
}

TEST_F(MixerStrip, AnotherClientsMuteIsShownAndTheSolosEndWithAReload)
{
    StartStrips();
    fake->SetValue("ZarnGetStripMute", {"4", "0"}, 1);
    Hint(HintStripAttributeChanged, VarimixParamBytes(StripUser, 0, 2, 0));
    EXPECT_TRUE(Strip(StripUser, 0)->IsMuted());
    ClickControl(StripWave, 0, ids::kSoloButton);
    ASSERT_EQ(ProgramSoloCount().Get(), 1);
    // A snapshot load: the engine's mutes rule, nobody is soloed.
    CMixdeskDoc::DispatchVarimixEvent(3, 0);
    Pump();
    EXPECT_EQ(ProgramSoloCount().Get(), 0);
    EXPECT_FALSE(Strip(StripWave, 0)->IsSoloed());
    EXPECT_FALSE(Strip(StripWave, 0)->SoloLogic().MutedBeforeSolo());
}

// The link groups: faders of linked strips move together, and the link
// survives a restart and a snapshot load by the strip's input, not a reset.
class MixerStripLinks : public StripTest {
  protected:
    void DragFaderUp(WORD type, WORD index, int pixels)
    {
        CBitmapFader& fader = Strip(type, index)->GetFader();
        POINT at{12, 140 - fader.GetPosition()};
        ClientToScreen(fader.GetSafeHwnd(), &at);
        clock_.Advance(1000);
        win_input::MoveMouse(at);
        win_input::PressButton(win_input::Button::Left);
        Pump();
        at.y -= pixels;
        win_input::MoveMouse(at);
        Pump();
        win_input::ReleaseButton(win_input::Button::Left);
        Pump();
    }
    int Position(WORD type, WORD index) { return Strip(type, index)->GetFader().GetPosition(); }
};

TEST_F(MixerStripLinks, LinkedFadersMoveTogetherAndTheLinkSurvivesARestart)
{
    StartStrips();
    ClickControl(StripMonoAnalog, 0, ids::kLinkButton);
    ClickControl(StripUser, 1, ids::kLinkButton);
    const int mono = Position(StripMonoAnalog, 0), user = Position(StripUser, 1),
              wave = Position(StripWave, 0);
    DragFaderUp(StripMonoAnalog, 0, 10);
    EXPECT_EQ(Position(StripMonoAnalog, 0), mono + 10);
    EXPECT_EQ(Position(StripUser, 1), user + 10);
    EXPECT_EQ(Position(StripWave, 0), wave);
    EXPECT_GT(fake->CountCalls("ZarnSetStripLevel"), 1);

    CloseSurface();
    StartSurface(TypicalMixer());
    EXPECT_TRUE(Strip(StripMonoAnalog, 0)->IsLinked());
    EXPECT_TRUE(Strip(StripUser, 1)->IsLinked());
    EXPECT_FALSE(Strip(StripUser, 0)->IsLinked());
    const int after = Position(StripUser, 1);
    DragFaderUp(StripMonoAnalog, 0, 5);
    EXPECT_EQ(Position(StripUser, 1), after + 5);
}

TEST_F(MixerStripLinks, AResetUnlinksEveryStripAndASnapshotLoadKeepsTheLinksOfTheInputs)
{
    StartStrips();
    for (WORD type : {StripMonoAnalog, StripWave})
        ClickControl(type, 0, ids::kLinkButton);
    ClickControl(StripUser, 2, ids::kLinkButton);
    // Snapshot load: the new mixer puts user source 5 on strip 0, so the
    // link goes with the input to strip 0.
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"4", "0", "0"}, 4);
    fake->SetValue("ZarnGetPhysicalInputToStrip", {"4", "2", "0"}, 0);
    CMixdeskDoc::DispatchVarimixEvent(3, 0);
    Pump();
    EXPECT_TRUE(Strip(StripMonoAnalog, 0)->IsLinked());
    EXPECT_TRUE(Strip(StripWave, 0)->IsLinked());
    EXPECT_TRUE(Strip(StripUser, 0)->IsLinked());
    EXPECT_FALSE(Strip(StripUser, 2)->IsLinked());

    // Reset to the default mixer: nobody is linked, now or after a restart.
    Hint(HintMixerReset, 0);
    CMixdeskDoc::DispatchVarimixEvent(2, 0);
    Pump();
    for (WORD type : {StripMonoAnalog, StripWave, StripMidi})
        EXPECT_FALSE(Strip(type, 0)->IsLinked()) << type;
    const int wave = Position(StripWave, 0);
    DragFaderUp(StripMonoAnalog, 0, 4);
    EXPECT_EQ(Position(StripWave, 0), wave);
    CloseSurface();
    StartSurface(TypicalMixer());
    EXPECT_FALSE(Strip(StripWave, 0)->IsLinked());
    EXPECT_FALSE(Strip(StripUser, 0)->IsLinked());
}

TEST_F(MixerStripLinks, ARemovedStripComesBackUnlinkedAndARefusedRemoveKeepsTheLink)
{
    StartStrips();
    ClickControl(StripMonoAnalog, 1, ids::kLinkButton);
    ClickControl(StripUser, 0, ids::kLinkButton);
    fake->FailMethod("ZarnRemoveUserInputStrip", E_FAIL);
    Strip(StripUser, 0)->SendMessage(WM_COMMAND, ID_REMOVE_USER_STRIP, 0);
    Pump();
    EXPECT_TRUE(Strip(StripUser, 0)->IsLinked());
    // The engine removes mono strip 1 (another client did it).
    CMixdeskDoc::DispatchVarimixEvent(6, VarimixParamWords(StripMonoAnalog, 1));
    Pump();
    CloseSurface();
    // What a strip made again on those inputs will read.
    EXPECT_FALSE(LoadStripLink(*StripRegistryPrefix(StripMonoAnalog, 1)));
    EXPECT_TRUE(LoadStripLink(*StripRegistryPrefix(StripUser, 0)));
}

TEST_F(MixerStrip, TheTagIsEditedInPlaceAndFollowsAnotherClient)
{
    StartStrips();
    CMixerStrip* strip = Strip(StripUser, 1);
    DoubleClickAt(strip->GetSafeHwnd(), POINT{20, 400});
    HWND edit = GetDlgItem(strip->GetSafeHwnd(), ids::kTagEdit);
    ASSERT_TRUE(IsWindowVisible(edit));
    for (char c : std::string("  Lead Vox "))
        win_input::TypeCharacter(static_cast<char32_t>(c));
    Pump();
    TakeCalls();
    win_input::PressAndReleaseKey(VK_RETURN);
    Pump();
    EXPECT_EQ(strip->GetUserTag(), "Lead Vox");
    EXPECT_THAT(TakeCallsOf({"ZarnSetStripUserTag"}), ElementsAre("ZarnSetStripUserTag(4, 1, 9, Lead Vox)"));
    EXPECT_FALSE(IsWindowVisible(edit));
    // The same text again is not sent.
    DoubleClickAt(strip->GetSafeHwnd(), POINT{20, 400});
    win_input::PressAndReleaseKey(VK_RETURN);
    Pump();
    EXPECT_THAT(TakeCallsOf({"ZarnSetStripUserTag"}), IsEmpty());
    // Another client's tag.
    fake->SetText("ZarnGetStripUserTag", {"4", "1"}, "Choir");
    Hint(HintUserTagChanged, VarimixParamWords(StripUser, 1));
    EXPECT_EQ(strip->GetUserTag(), "Choir");
}

} // namespace
} // namespace strip_tests
