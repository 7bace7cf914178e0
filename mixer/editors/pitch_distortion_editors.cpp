// The two plain editors: the pitch shifter (effect 5: semitones and cents,
// twenty-five presets from an octave down to an octave up) and the
// distortion (effect 6: five knobs, nine presets).

#include "mixer/editors/effect_panel_view.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include <array>

namespace {

using namespace editor_layout;

constexpr EditorLabel kPitchLabels[] = {
    {IDS_LABEL_SEMITONES, nullptr, 65, 44},
    {IDS_LABEL_CENTS, nullptr, 149, 44},
};

// Semitones, then cents (always 0): unison, -12 .. -1, +1 .. +12.
constexpr WORD kPitchPresetOrder[] = {0, 1};
// Twenty-five rows of two values each, in the order of kPitchPresetOrder: the semitones (parameter
// 0), then the cents (parameter 1).
constexpr int kPitchPresetCount = 25;
constexpr std::array<double, kPitchPresetCount * 2> PitchPresetValues()
{
    std::array<double, kPitchPresetCount * 2> values{};
    for (int row = 0; row < kPitchPresetCount; ++row) {
        // Row 0 is unison. Rows 1..12 give row - 13, so row 1 is -12 and row 12 is -1. Rows 13..24
        // give row - 12, so row 13 is +1 and row 24 is +12. The two branches skip 0, so unison
        // appears only once.
        const int semitones = row == 0 ? 0 : row <= 12 ? row - 13 : row - 12;
        values[row * 2] = semitones;
        // Cents stay at 0 in every preset.
        values[row * 2 + 1] = 0;
    }
    return values;
}
// Filled at compile time so that the constexpr editor record below can refer to the table.
constexpr std::array<double, kPitchPresetCount * 2> kPitchPresetValues = PitchPresetValues();

// Effect 5 takes its panel origin from entry 5 of the skin's table. The preset commands count up
// from ID_PRESET_PITCH_FIRST.
constexpr EffectEditorRecord kPitchShifterEditor{
    .effect = 5,
    .panelOrigin = SkinEditorPanelOrigin[5],
    .knobs = kPitchKnobs,
    .displays = kPitchDisplays,
    .labels = kPitchLabels,
    .toggles = {},
    .presets = {0, ID_PRESET_PITCH_FIRST, kPitchPresetOrder, kPitchPresetValues},
    .helpContext = 137,
    .displayFont = FontArial12,
};

// The distortion record below names no displayFont, so its displays use the record's default
// instead of FontArial12.
constexpr EditorLabel kDistortionLabels[] = {
    {IDS_LABEL_EDGE, nullptr, 164, 43},          {IDS_LABEL_GAIN, nullptr, 64, 43},
    {IDS_LABEL_LOWPASS, nullptr, 88, 149},       {IDS_LABEL_EQ_FREQUENCY, nullptr, 8, 123},
    {IDS_LABEL_EQ_BANDWIDTH, nullptr, 168, 123},
};

// Edge, gain, pre-lowpass cutoff, post-EQ centre frequency and bandwidth.
constexpr WORD kDistortionPresetOrder[] = {0, 1, 2, 3, 4};
// Forty-five values make nine rows of five. Each row follows kDistortionPresetOrder. Every row but
// the last keeps the pre-lowpass cutoff at 8000.
constexpr double kDistortionPresetValues[] = {
    20,  -18, 8000, 2400, 2400, //
    100, -38, 8000, 3000, 1000, //
    5,   -14, 8000, 5000, 3400, //
    30,  -38, 8000, 5200, 4000, //
    50,  -40, 8000, 5000, 4300, //
    90,  -30, 8000, 1800, 100,  //
    0,   0,   8000, 5000, 3500, //
    100, -30, 8000, 4200, 2200, //
    25,  -20, 5300, 6300, 1000, //
};

constexpr EffectEditorRecord kDistortionEditor{
    .effect = 6,
    .panelOrigin = SkinEditorPanelOrigin[6],
    .knobs = kDistortionKnobs,
    .displays = kDistortionDisplays,
    .labels = kDistortionLabels,
    .toggles = {},
    .presets = {5, ID_PRESET_DISTORTION_FIRST, kDistortionPresetOrder, kDistortionPresetValues},
    .helpContext = 138,
};

using CEffectPitchShifterView = TEffectEditorView<kPitchShifterEditor>;
using CEffectDistortionView = TEffectEditorView<kDistortionEditor>;
// The flag exists only to run both registrations during static initialization. Because of &&, the
// distortion view is registered only when the pitch view's registration returns true.
const bool kPitchDistortionEditorsRegistered =
    RegisterCreatableClass<CEffectPitchShifterView>() && RegisterCreatableClass<CEffectDistortionView>();

} // namespace
