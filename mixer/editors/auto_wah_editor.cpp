// The auto-wah's editor (effect 4): six knobs with their displays, the
// envelope-response switch and seven presets.

#include "mixer/editors/effect_panel_view.h"

#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

namespace {

using namespace editor_layout;

// Command id the envelope-response switch sends; the switch record below pairs it with parameter
// 0.
constexpr UINT ID_ENVELOPE_RESPONSE = 95;

constexpr EditorLabel kAutoWahLabels[] = {
    {IDS_LABEL_SENSITIVITY, nullptr, 62, 44}, {IDS_LABEL_FREQUENCY, nullptr, 146, 44},
    {IDS_LABEL_ATTACK, nullptr, 30, 124},     {IDS_LABEL_BANDWIDTH, nullptr, 192, 124},
    {IDS_LABEL_RELEASE, nullptr, 26, 185},    {IDS_LABEL_RANGE, nullptr, 203, 185},
    {IDS_LABEL_INVERTED, nullptr, 124, 151},  {IDS_LABEL_NORMAL, nullptr, 120, 194},
};

// The one switch sits at the shared auto-wah toggle position and writes parameter 0, the envelope
// response, which the preset order also writes last.
constexpr EditorToggle kAutoWahSwitches[] = {
    {kAutoWahToggles[0].x, kAutoWahToggles[0].y, ID_ENVELOPE_RESPONSE, 0},
};

// Attack, release, range, base centre frequency, bandwidth, sensitivity,
// then the envelope response.
constexpr WORD kAutoWahPresetOrder[] = {1, 2, 3, 4, 5, 6, 0};
// Seven rows of seven values, one row per preset, each value going to the parameter at the same
// position in kAutoWahPresetOrder. For example, the first row writes 40 to parameter 1, 60 to
// parameter 2, and so on, then 0 to parameter 0.
constexpr double kAutoWahPresetValues[] = {
    40,  60,   50,  120,  120, 0,  0, //
    500, 1000, 30,  80,   100, 18, 1, //
    0,   10,   15,  1400, 350, 10, 1, //
    35,  95,   20,  80,   200, 4,  1, //
    0,   15,   20,  80,   1,   5,  0, //
    500, 462,  100, 80,   1,   5,  0, //
    35,  95,   20,  80,   300, 5,  0, //
};

constexpr EffectEditorRecord kAutoWahEditor{
    .effect = 4,
    .panelOrigin = SkinEditorPanelOrigin[4],
    .knobs = kAutoWahKnobs,
    .displays = kAutoWahDisplays,
    .labels = kAutoWahLabels,
    .toggles = kAutoWahSwitches,
    .presets = {1, ID_PRESET_AUTO_WAH_FIRST, kAutoWahPresetOrder, kAutoWahPresetValues},
    .helpContext = 136,
};

using CEffectAutoWahView = TEffectEditorView<kAutoWahEditor>;
// The bool only holds RegisterCreatableClass's result. Initializing it at namespace scope makes
// the registration run during static initialization, before any view is created.
const bool kAutoWahEditorRegistered = RegisterCreatableClass<CEffectAutoWahView>();

} // namespace
