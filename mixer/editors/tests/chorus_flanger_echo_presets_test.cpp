// Every built-in preset of the chorus, flanger and stereo echo written
// through the document to the recording fake of the engine: one call per
// parameter, in the write order of its table, with the table's values.

#include "mixer/editors/chorus_flanger_presets.h"
#include "mixer/editors/echo_presets.h"

#include "mixer/app/tests/mixdesk_test_support.h"
#include "mixer/mixtext/mixdesk_command_ids.h"

#include <string>
#include <vector>

namespace preset_write_order {
namespace {

using namespace mixdesk_tests;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class PresetWriteOrder : public MixdeskDocTest {
  protected:
    void SetUp() override
    {
        MixdeskDocTest::SetUp();
        // Every test writes presets to the typical document.
        StartTypicalDocument();
    }
    std::vector<std::string> Writes()
    {
        // Each call drains the recorded calls and keeps only the setter calls, so the result holds
        // just the writes since the last call.
        std::vector<std::string> writes;
        for (const std::string& call : TakeCalls())
            if (call.starts_with("ZarnSetEffectParam")) writes.push_back(call);
        return writes;
    }
    static std::string Write(int effect, int parameter, const char* value)
    {
        return "ZarnSetEffectParam(" + std::to_string(effect) + ", " + std::to_string(parameter) + ", " + value + ")";
    }
};

// The parameters each table writes, in order, as the editors' Parts give them.
const std::vector<int> kModulationOrder{0, 1, 2, 3, 5, 4};
const std::vector<int> kEchoOrder{0, 1, 2, 3};

template <class Preset>
std::vector<std::string> Expected(int effect, const std::vector<int>& order, const Preset& preset)
{
    std::vector<std::string> calls;
    for (std::size_t i = 0; i < order.size(); ++i)
        calls.push_back("ZarnSetEffectParam(" + std::to_string(effect) + ", " + std::to_string(order[i]) + ", " +
                        varimix_testing::detail::FormatNumber(preset.values[i]) + ")");
    return calls;
}

TEST_F(PresetWriteOrder, ChorusPresetsWriteDepthFeedbackDelayFrequencyWaveformThenPhase)
{
    // The command ids must run consecutively from the first id of the preset family.
    ASSERT_EQ(std::size(chorus_flanger_presets::kChorus), 9u);
    unsigned command = ID_PRESET_CHORUS_FIRST;
    for (const auto& preset : chorus_flanger_presets::kChorus) {
        EXPECT_EQ(preset.command, command++);
        chorus_flanger_presets::WritePreset(*doc, 1, preset);
        EXPECT_THAT(Writes(), ElementsAreArray(Expected(1, kModulationOrder, preset))) << preset.command;
    }
    // Spells out one row. Preset 32919 writes 10, 25, 16 and 1.1 to parameters 0..3, then waveform
    // 1 to parameter 5, then phase 3 to parameter 4.
    chorus_flanger_presets::WritePreset(*doc, 1, chorus_flanger_presets::kChorus[0]); // 32919
    EXPECT_THAT(Writes(), ElementsAre(Write(1, 0, "10"), Write(1, 1, "25"), Write(1, 2, "16"), Write(1, 3, "1.1"),
                                      Write(1, 5, "1"), Write(1, 4, "3")));
    chorus_flanger_presets::WritePreset(*doc, 1, chorus_flanger_presets::kChorus[8]); // 32927
    EXPECT_THAT(Writes(), ElementsAre(Write(1, 0, "100"), Write(1, 1, "-50"), Write(1, 2, "10"),
                                      Write(1, 3, "0.2"), Write(1, 5, "1"), Write(1, 4, "2")));
}

TEST_F(PresetWriteOrder, FlangerPresetsWriteTheSameOrderAndAlwaysWaveformOne)
{
    ASSERT_EQ(std::size(chorus_flanger_presets::kFlanger), 11u);
    unsigned command = ID_PRESET_FLANGER_FIRST;
    for (const auto& preset : chorus_flanger_presets::kFlanger) {
        EXPECT_EQ(preset.command, command++);
        // values[4] is the waveform, written to parameter 5.
        EXPECT_EQ(preset.values[4], 1.0) << preset.command;
        chorus_flanger_presets::WritePreset(*doc, 2, preset);
        EXPECT_THAT(Writes(), ElementsAreArray(Expected(2, kModulationOrder, preset))) << preset.command;
    }
    // Preset 32930 ends by writing phase 4. The flanger editor test expects that value as button
    // 5.
    chorus_flanger_presets::WritePreset(*doc, 2, chorus_flanger_presets::kFlanger[1]); // 32930
    EXPECT_THAT(Writes(), ElementsAre(Write(2, 0, "20"), Write(2, 1, "-99"), Write(2, 2, "4"), Write(2, 3, "0.95"),
                                      Write(2, 5, "1"), Write(2, 4, "4")));
}

TEST_F(PresetWriteOrder, EchoPresetsWriteBothDelaysFeedbackThenPannedDelayOff)
{
    ASSERT_EQ(std::size(echo_presets::kEcho), 18u);
    unsigned command = ID_PRESET_ECHO_FIRST;
    for (const auto& preset : echo_presets::kEcho) {
        EXPECT_EQ(preset.command, command++);
        // values[3] is the panned-delay setting, written last as 0 by every echo preset.
        EXPECT_EQ(preset.values[3], 0.0) << preset.command;
        echo_presets::WritePreset(*doc, 3, preset);
        EXPECT_THAT(Writes(), ElementsAreArray(Expected(3, kEchoOrder, preset))) << preset.command;
    }
    // Preset 32954 writes unequal delays, 1600 / 1800, with feedback 75.
    echo_presets::WritePreset(*doc, 3, echo_presets::kEcho[5]); // 32954
    EXPECT_THAT(Writes(),
                ElementsAre(Write(3, 0, "1600"), Write(3, 1, "1800"), Write(3, 2, "75"), Write(3, 3, "0")));
}

} // namespace
} // namespace preset_write_order
