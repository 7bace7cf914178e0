// The chorus, flanger and echo editors opened through the document on the
// recording fake of the engine: the phase selector following presets, loads,
// bulk changes and the engine's reports of its own effect only; the echo's
// link restored, kept out of the engine's values and saved; their pictures.

#include "mixer/editors/chorus_flanger_editors.h"
#include "mixer/editors/echo_editor.h"
#include "mixer/editors/tests/editor_fixture.h"

#include "controls/registry_settings.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/painting/window_picture.h"
#include "varimix/varimix_events.h"

#include <cstdlib>
#include <string>

namespace editor_tests {
namespace {

class ChorusFlangerEcho : public EditorTest {
  protected:
    // Every test starts the mixer before it opens an editor.
    void SetUp() override
    {
        EditorTest::SetUp();
        StartMixer();
    }
    // Null when the view of `effect` is not a CChorusFlangerView. Effects 1 (chorus) and 2
    // (flanger) use this class.
    CChorusFlangerView* Modulation(WORD effect) { return dynamic_cast<CChorusFlangerView*>(ViewOf(effect)); }
    CEffectEchodelayView* Echo() { return dynamic_cast<CEffectEchodelayView*>(ViewOf(3)); }
    // The pressed button is the engine's phase value + 1, or 0 when no button is pressed.
    int Phase(WORD effect) { return Modulation(effect)->Selector().GetSelectedButton(); }
    void SetEngine(WORD effect, WORD parameter, double value)
    {
        // Sets the value the fake returns to any later getter of this effect and parameter.
        fake->SetValue("ZarnGetEffectParam", {std::to_string(effect), std::to_string(parameter)}, value);
    }
    double Engine(WORD effect, WORD parameter)
    {
        auto reply = fake->StoredReply("ZarnGetEffectParam", {std::to_string(effect), std::to_string(parameter)});
        // -1 marks a getter the fake holds no reply for.
        return reply && !reply->outs.empty() ? reply->outs[0] : -1;
    }
};

// Preset 32919 writes phase 3, which the presets test shows. The chorus selector stays on button 1
// until the engine's report of effect 1, parameter 4 arrives; after that it shows button 4 (3 +
// 1).
TEST_F(ChorusFlangerEcho, TheChorusPresetsPhaseShowsOnceTheEngineReportsIt)
{
    SetEngine(1, 4, 0);
    Open(1);
    ASSERT_NE(Modulation(1), nullptr);
    EXPECT_EQ(Phase(1), 1);
    Modulation(1)->ApplyPreset(32919);
    Pump();
    EXPECT_EQ(Phase(1), 1) << "the chorus waits for the engine";
    Hint(HintEffectParamChanged, VarimixParamWords(1, 4)); // the engine holds 3 now
    EXPECT_EQ(Phase(1), 4);
    EXPECT_TRUE(Modulation(1)->GetToggle(0)->IsPressed()) << "waveform 1";
}

// Both selectors start on button 3 (value 2). Unlike the chorus, the flanger's selector moves to
// button 5 (phase 4 + 1) right after the preset, without waiting for a report.
TEST_F(ChorusFlangerEcho, AFlangerPresetShowsItsPhaseAtOnceAndItsReportsLeaveTheChorusAlone)
{
    SetEngine(1, 4, 2);
    SetEngine(2, 4, 2);
    Open(1);
    Open(2);
    Modulation(2)->ApplyPreset(32930); // phase 4
    Pump();
    EXPECT_EQ(Phase(2), 5);
    EXPECT_TRUE(Modulation(2)->GetToggle(0)->IsPressed());
    EngineChanged(2, 4, 0);
    EXPECT_EQ(Phase(2), 1);
    EXPECT_EQ(Phase(1), 3) << "a flanger report does not move the chorus's selector";
}

TEST_F(ChorusFlangerEcho, TheSelectorFollowsBulkChangesAndLoads)
{
    SetEngine(1, 4, 1);
    Open(1);
    EXPECT_EQ(Phase(1), 2);
    // Each hint gets the engine value hint % 5. That value is always in 0..4, so every hint must
    // land on a pressed button, hint % 5 + 1.
    for (LPARAM hint : {HintDefaultMixerSet, HintMixerSnapshotLoaded, HintEffectSnapshotLoaded}) {
        SetEngine(1, 4, static_cast<double>(hint % 5));
        Hint(hint);
        EXPECT_EQ(Phase(1), hint % 5 + 1) << hint;
    }
    SetEngine(1, 4, 4);
    // The load reads the engine's value 4 back, which selects button 5.
    EXPECT_TRUE(Modulation(1)->LoadSettings("/tmp/chorus.FXS"));
    EXPECT_EQ(Phase(1), 5);
    // A click writes the engine straight away.
    TakeCalls();
    // A command for button 2, while button 5 is selected, writes the value 2 - 1 = 1 to parameter
    // 4.
    Modulation(1)->Selector().SendMessage(WM_COMMAND, 2, 0);
    EXPECT_THAT(TakeEffectWrites(1), ::testing::ElementsAre("4=1"));
}

TEST_F(ChorusFlangerEcho, TheEchoRestoresItsLinkKeepsItOutOfTheEnginesValuesAndSavesIt)
{
    const CRegistrySettings settings;
    // Remembered as linked before the editor opens. Both delays get the range 0..2000, and the
    // document reads 200 / 200 through the effect-snapshot event.
    settings.SetDword("Settings", "Stereo Echo Delay Link", 1);
    for (WORD parameter : {0, 1})
        fake->SetReply("ZarnGetEffectParamRange", {"3", std::to_string(parameter)},
                       varimix_testing::VarimixReply{S_OK, {0, 2000}, {}});
    SetEngine(3, 0, 200);
    SetEngine(3, 1, 200);
    CMixdeskDoc::DispatchVarimixEvent(VarimixEffectSnapshotLoaded, 0);
    Open(3);
    ASSERT_NE(Echo(), nullptr);
    EXPECT_TRUE(Echo()->LinkControl().Button().IsPressed());
    EXPECT_TRUE(Echo()->LinkControl().Link().IsEngaged());

    // A snapshot holding 500 / 200: exactly that, with the link on.
    SetEngine(3, 0, 500);
    SetEngine(3, 1, 200);
    TakeCalls();
    CMixdeskDoc::DispatchVarimixEvent(VarimixMixerSnapshotLoaded, 0);
    Pump();
    // A reload writes nothing back to the engine. The unequal 500 / 200 stays as loaded while the
    // link stays engaged.
    EXPECT_TRUE(TakeEffectWrites(3).empty());
    EXPECT_EQ(Engine(3, 0), 500);
    EXPECT_EQ(Engine(3, 1), 200);
    EXPECT_EQ(doc->GetEffectParamSet(3)->GetParam(1)->GetValue(), 200);
    EXPECT_TRUE(Echo()->LinkControl().Link().IsEngaged());

    // A cancelled load of its own puts the link back.
    win_script::CancelFileDialog();
    EXPECT_FALSE(Echo()->LoadSettings(""));
    EXPECT_TRUE(Echo()->LinkControl().Link().IsEngaged());

    // Another effect's report does not reach the echo; its own does, one side only.
    SetEngine(3, 0, 260);
    // A report of parameter 0 alone changes only the left delay. With the link engaged, the right
    // delay keeps 200.
    Hint(HintEffectParamChanged, VarimixParamWords(3, 0));
    EXPECT_EQ(doc->GetEffectParamSet(3)->GetParam(0)->GetValue(), 260);
    EXPECT_EQ(doc->GetEffectParamSet(3)->GetParam(1)->GetValue(), 200);

    // Unlinked by the button, closed: remembered as 0.
    Echo()->LinkControl().Button().SetPressed(FALSE);
    // The command handler reads the button's state, so the button is released before the command
    // is sent.
    Echo()->SendMessage(WM_COMMAND, CEchoLinkControl::kCommand, 0);
    EXPECT_FALSE(Echo()->LinkControl().Link().IsEngaged());
    Open(3)->DestroyWindow();
    Pump();
    // Starts at 7 so that the check would fail if nothing were read from the registry.
    DWORD remembered = 7;
    settings.GetDword("Settings", "Stereo Echo Delay Link", &remembered);
    EXPECT_EQ(remembered, 0u);
}

TEST_F(ChorusFlangerEcho, Pictures)
{
    // The chorus starts with phase 3 (button 4) and parameter 5 at 1; the flanger starts on button
    // 1.
    SetEngine(1, 4, 3);
    SetEngine(1, 5, 1);
    SetEngine(2, 4, 0);
    const CRegistrySettings settings;
    settings.SetDword("Settings", "Stereo Echo Delay Link", 1);
    const char* names[] = {nullptr, "editor_chorus", "editor_flanger", "editor_echo"};
    for (WORD effect : {1, 2, 3}) {
        // The frames open 280 pixels apart horizontally, at x = 40, 320 and 600, so they do not
        // overlap.
        CEffectsFrameWnd* frame = Open(effect, 40 + 280 * (effect - 1), 60);
        ASSERT_NE(frame, nullptr);
        Pump();
        const BitmapPixels picture = WindowPicture(frame->GetSafeHwnd());
        EXPECT_EQ(picture.width, 268);
        // Pictures are written only when ZARN_SCREENSHOTS names a folder. Entry 0 of names is
        // never used.
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteWindowPng(frame->GetSafeHwnd(), std::string(folder) + "/" + names[effect] + ".png"));
        }
    }
}

} // namespace
} // namespace editor_tests
