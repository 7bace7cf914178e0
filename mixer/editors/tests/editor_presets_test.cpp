// The presets: every command of every editor writes its effect's
// parameters in the editor's order, rows checked value by value where the
// design names them, the menu names the preset in the title, and toggles
// follow presets, loads, bulk changes and other clients.

#include "mixer/editors/tests/editor_fixture.h"

#include "mixer/mixtext/mixdesk_command_ids.h"

#include "platform/win/dialogs/ui_script.h"

#include <gmock/gmock.h>

namespace editor_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// One effect's run of preset commands: count consecutive ids starting at first, each expected to
// write the effect's parameters in order.
struct PresetBlock {
    WORD effect;
    // Command id of the block's first row; the rows are first through first+count-1.
    UINT first;
    int count;
    // Parameter indices in the order the editor writes them, which need not be ascending; for
    // effect 4, parameter 0 comes last.
    std::vector<WORD> order;
};

// For example, the reverb's block covers commands 32967 through 32982, sixteen rows, each writing
// parameters 0 to 6.
const PresetBlock kBlocks[] = {
    {0, 32967, 16, {0, 1, 2, 3, 4, 5, 6}},
    {1, 32919, 9, {0, 1, 2, 3, 5, 4}},
    {2, 32929, 11, {0, 1, 2, 3, 5, 4}},
    {3, 32949, 18, {0, 1, 2, 3}},
    {4, 32911, 7, {1, 2, 3, 4, 5, 6, 0}},
    {5, 32989, 25, {0, 1}},
    {6, 32940, 9, {0, 1, 2, 3, 4}},
    {7, 33014, 16, {0, 1, 2, 3, 4, 5}},
};

class EditorPresets : public EditorTest {
  protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        StartMixer();
    }
    // Earlier recorded calls are cleared first, so the result holds only this preset's writes to
    // the given effect, as parameter=value.
    std::vector<std::string> Apply(WORD effect, UINT command)
    {
        TakeCalls();
        ViewOf(effect)->ApplyPreset(command);
        Pump();
        return TakeEffectWrites(effect);
    }
    // Keeps the number before '=' in each write, so "3=40" gives 3.
    static std::vector<WORD> Parameters(const std::vector<std::string>& writes)
    {
        std::vector<WORD> parameters;
        for (const std::string& write : writes)
            parameters.push_back(static_cast<WORD>(std::stoi(write.substr(0, write.find('=')))));
        return parameters;
    }
};

TEST_F(EditorPresets, EveryCommandWritesEachParameterOnceInTheEditorsOrder)
{
    for (const PresetBlock& block : kBlocks) {
        ASSERT_NE(Open(block.effect), nullptr);
        for (int row = 0; row < block.count; ++row) {
            const UINT command = block.first + static_cast<UINT>(row);
            // ElementsAreArray checks count and order, and since the order lists each parameter
            // once, no parameter may be skipped or written twice.
            EXPECT_THAT(Parameters(Apply(block.effect, command)), ElementsAreArray(block.order)) << command;
        }
        // Past the block: nothing.
        EXPECT_TRUE(Apply(block.effect, block.first + static_cast<UINT>(block.count)).empty());
        // The ids just before and just after a block are not rows of this effect and must write
        // nothing.
        EXPECT_TRUE(Apply(block.effect, block.first - 1).empty());
    }
}

TEST_F(EditorPresets, TheNamedRowsWriteTheirValues)
{
    // Each editor is opened first, since Apply reaches the preset through its view.
    for (WORD effect : {0, 4, 5, 6, 7}) Open(effect);
    EXPECT_THAT(Apply(0, 32967), ElementsAre("0=8", "1=50", "2=50", "3=50", "4=100", "5=0", "6=0"));
    EXPECT_THAT(Apply(0, 32968), ElementsAre("0=4.9", "1=37", "2=50", "3=196", "4=100", "5=3", "6=0"));
    EXPECT_THAT(Apply(0, 32979), ElementsAre("0=3.5", "1=0", "2=50", "3=1", "4=50", "5=3", "6=3"));
    EXPECT_THAT(Apply(0, 32981), ElementsAre("0=15", "1=100", "2=50", "3=102", "4=100", "5=3", "6=-10"));
    EXPECT_THAT(Apply(0, 32982), ElementsAre("0=1.5", "1=100", "2=50", "3=25", "4=100", "5=3", "6=-10"));
    // The auto-wah writes its switch, parameter 0, last, after the six knob values.
    EXPECT_THAT(Apply(4, 32911), ElementsAre("1=40", "2=60", "3=50", "4=120", "5=120", "6=0", "0=0"));
    EXPECT_THAT(Apply(4, 32913), ElementsAre("1=0", "2=10", "3=15", "4=1400", "5=350", "6=10", "0=1"));
    EXPECT_THAT(Apply(4, 32917), ElementsAre("1=35", "2=95", "3=20", "4=80", "5=300", "6=5", "0=0"));
    EXPECT_THAT(Apply(5, 32989), ElementsAre("0=0", "1=0"));
    EXPECT_THAT(Apply(5, 32990), ElementsAre("0=-12", "1=0"));
    EXPECT_THAT(Apply(5, 33001), ElementsAre("0=-1", "1=0"));
    EXPECT_THAT(Apply(5, 33002), ElementsAre("0=1", "1=0"));
    EXPECT_THAT(Apply(5, 33013), ElementsAre("0=12", "1=0"));
    EXPECT_THAT(Apply(6, 32940), ElementsAre("0=20", "1=-18", "2=8000", "3=2400", "4=2400"));
    EXPECT_THAT(Apply(6, 32945), ElementsAre("0=90", "1=-30", "2=8000", "3=1800", "4=100"));
    EXPECT_THAT(Apply(6, 32948), ElementsAre("0=25", "1=-20", "2=5300", "3=6300", "4=1000"));
    EXPECT_THAT(Apply(7, 33014), ElementsAre("0=10", "1=200", "2=-20", "3=3", "4=0", "5=4"));
    EXPECT_THAT(Apply(7, 33016), ElementsAre("0=114", "1=2000", "2=-20", "3=10", "4=3", "5=3"));
    EXPECT_THAT(Apply(7, 33029), ElementsAre("0=0", "1=1100", "2=-60", "3=100", "4=30", "5=0"));
}

TEST_F(EditorPresets, TheChorusFlangerAndEchoRowsWriteTheirValues)
{
    for (WORD effect : {1, 2, 3}) Open(effect);
    // Chorus and flanger write parameter 5 before 4, matching their blocks' order.
    EXPECT_THAT(Apply(1, 32919), ElementsAre("0=10", "1=25", "2=16", "3=1.1", "5=1", "4=3"));
    EXPECT_THAT(Apply(1, 32920), ElementsAre("0=100", "1=90", "2=5", "3=0.16", "5=1", "4=0"));
    EXPECT_THAT(Apply(1, 32927), ElementsAre("0=100", "1=-50", "2=10", "3=0.2", "5=1", "4=2"));
    EXPECT_THAT(Apply(2, 32929), ElementsAre("0=100", "1=-50", "2=2", "3=0.25", "5=1", "4=2"));
    EXPECT_THAT(Apply(2, 32932), ElementsAre("0=100", "1=80", "2=1.5", "3=0.1", "5=1", "4=0"));
    EXPECT_THAT(Apply(2, 32939), ElementsAre("0=100", "1=-90", "2=1", "3=0.1", "5=1", "4=0"));
    EXPECT_THAT(Apply(3, 32949), ElementsAre("0=500", "1=500", "2=50", "3=0"));
    EXPECT_THAT(Apply(3, 32954), ElementsAre("0=1600", "1=1800", "2=75", "3=0"));
    EXPECT_THAT(Apply(3, 32957), ElementsAre("0=110", "1=90", "2=20", "3=0"));
    EXPECT_THAT(Apply(3, 32966), ElementsAre("0=75", "1=75", "2=10", "3=0"));
}

TEST_F(EditorPresets, TheMenuAppliesThePresetAndNamesItInTheTitleEvenWithTheEngineSilent)
{
    Open(0);
    // The menu script is set before the command, so the tracked popup picks the third reverb
    // preset; the fake sends no notice back, yet the title names the preset.
    win_script::ChooseMenuCommand(ID_PRESET_REVERB_FIRST + 2);
    ViewOf(0)->SendMessage(WM_COMMAND, ID_EFFECT_PRESETS, 0);
    Pump();
    EXPECT_THAT(TakeEffectWrites(0), ElementsAre("0=25.3", "1=100", "2=50", "3=72", "4=75", "5=3", "6=0"));
    EXPECT_EQ(Title(0), "Reverb : Cathedral");
    const auto menus = win_script::TrackedMenus();
    ASSERT_FALSE(menus.empty());
    // Dismissed: nothing written, the title kept.
    win_script::DismissMenu();
    // With the menu dismissed, the preset command ends without writing anything or changing the
    // title.
    ViewOf(0)->SendMessage(WM_COMMAND, ID_EFFECT_PRESETS, 0);
    Pump();
    EXPECT_TRUE(TakeEffectWrites(0).empty());
    EXPECT_EQ(Title(0), "Reverb : Cathedral");
}

TEST_F(EditorPresets, TheEnvelopeSwitchFollowsPresetsClicksLoadsAndTheEngine)
{
    // The fake answers 0 for the switch, so the editor opens with it released.
    fake->SetValue("ZarnGetEffectParam", {"4", "0"}, 0);
    Open(4);
    COwnerDrawButton* envelope = ViewOf(4)->GetToggle(0);
    ASSERT_NE(envelope, nullptr);
    EXPECT_FALSE(envelope->IsPressed());
    // The switch follows the preset's write to parameter 0; row 32913 writes 0=1, as the
    // named-rows test shows.
    Apply(4, 32913);
    EXPECT_TRUE(envelope->IsPressed());
    Apply(4, 32915);
    EXPECT_FALSE(envelope->IsPressed());

    // A click writes the new state.
    TakeCalls();
    RECT rect{};
    envelope->GetClientRect(&rect);
    // A press and release at (3, 3), inside the button, toggle it, and the click writes the new
    // state to the engine.
    envelope->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    envelope->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
    Pump();
    EXPECT_TRUE(envelope->IsPressed());
    EXPECT_THAT(TakeEffectWrites(4), ElementsAre("0=1"));

    // Another client turns it off; then bulk changes from anywhere.
    EngineChanged(4, 0, 0);
    // EngineChanged sets the fake's answer to 0, then sends hint 26 for (4, 0), and the switch
    // takes the new value.
    EXPECT_FALSE(envelope->IsPressed());
    fake->SetValue("ZarnGetEffectParam", {"4", "0"}, 1);
    // Each bulk hint makes the switch read parameter 0 from the fake again, so its state follows
    // each changed answer.
    Hint(HintDefaultMixerSet);
    EXPECT_TRUE(envelope->IsPressed());
    fake->SetValue("ZarnGetEffectParam", {"4", "0"}, 0);
    Hint(HintMixerSnapshotLoaded);
    EXPECT_FALSE(envelope->IsPressed());
    fake->SetValue("ZarnGetEffectParam", {"4", "0"}, 1);
    Hint(HintEffectSnapshotLoaded);
    EXPECT_TRUE(envelope->IsPressed());
    // A settings load of its own.
    fake->SetValue("ZarnGetEffectParam", {"4", "0"}, 0);
    // The file dialog is answered and the fake's answer set to 0 beforehand, so the switch shows 0
    // after this editor's own load.
    win_script::AnswerFileDialog({"/tmp/wah.FXS"});
    EXPECT_TRUE(ViewOf(4)->LoadSettings(""));
    EXPECT_FALSE(envelope->IsPressed());
    // Changes of other parameters leave it.
    fake->SetValue("ZarnGetEffectParam", {"4", "0"}, 1);
    // The fake now answers 1 for parameter 0, but a report about parameter 3 must not make the
    // switch read it again, so it stays released.
    EngineChanged(4, 3, 40);
    EXPECT_FALSE(envelope->IsPressed());
}

} // namespace
} // namespace editor_tests
