// The reverb's editor (effect 0): seven knobs with their displays, the
// middle section's three displays on the dark inset without spin buttons,
// and sixteen presets. Context help is offered in its frame.

#include "mixer/editors/effect_panel_view.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

namespace {

using namespace editor_layout;

constexpr EditorLabel kReverbLabels[] = {
    {IDS_LABEL_DECAY, nullptr, 144, 47, ColorBlack},
    {IDS_LABEL_REVERB_LEVEL, nullptr, 69, 47, ColorBlack},
    {IDS_LABEL_DIFFUSION, nullptr, 112, 183, ColorCyan},
    {IDS_LABEL_EARLY_LEVEL, nullptr, 75, 213, ColorCyan, {75, 213, 120, 241}},
    {IDS_LABEL_LATE_DELAY, nullptr, 165, 213, ColorCyan, {165, 213, 190, 241}},
    {IDS_LABEL_HF_DECAY, nullptr, 17, 259, ColorBlack},
    {IDS_LABEL_LF_DECAY, nullptr, 199, 259, ColorBlack},
};

constexpr WORD kReverbPresetOrder[] = {0, 1, 2, 3, 4, 5, 6};
// Decay time, early reflections, reverb level, late delay, diffusion, HF and
// LF decay factors.
constexpr double kReverbPresetValues[] = {
    8,    50,  50, 50,  100, 0, 0,   //
    4.9,  37,  50, 196, 100, 3, 0,   //
    25.3, 100, 50, 72,  75,  3, 0,   //
    1.5,  0,   50, 100, 25,  0, 0,   //
    1.5,  0,   50, 150, 25,  0, 0,   //
    1.5,  0,   50, 200, 25,  0, 0,   //
    1.5,  0,   50, 250, 25,  0, 0,   //
    1.5,  0,   50, 300, 25,  0, 0,   //
    1.5,  0,   50, 350, 25,  0, 0,   //
    1.5,  0,   50, 50,  25,  0, 0,   //
    15,   75,  50, 75,  85,  0, 0,   //
    8,    100, 50, 50,  100, 0, 0,   //
    3.5,  0,   50, 1,   50,  3, 3,   //
    1.5,  100, 50, 1,   59,  3, 0,   //
    15,   100, 50, 102, 100, 3, -10, //
    1.5,  100, 50, 25,  100, 3, -10, //
};

constexpr EffectEditorRecord kReverbEditor{
    .effect = 0,
    .panelOrigin = SkinEditorPanelOrigin[0],
    .knobs = kReverbKnobs,
    .displays = kReverbDisplays,
    .labels = kReverbLabels,
    .toggles = {},
    .presets = {7, ID_PRESET_REVERB_FIRST, kReverbPresetOrder, kReverbPresetValues},
    .helpContext = 132,
    .extraExStyle = WS_EX_CONTEXTHELP,
};

using CEffectReverbView = TEffectEditorView<kReverbEditor>;
const bool kReverbEditorRegistered = RegisterCreatableClass<CEffectReverbView>();

} // namespace
