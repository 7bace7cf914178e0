// The chorus's and flanger's editors: four knobs with their displays, the
// LFO waveform switch, the phase selector and their presets.

#include "mixer/editors/chorus_flanger_editors.h"

#include "mixer/editors/chorus_flanger_presets.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/skin_drawing.h"
#include "controls/skin_styles.h"

namespace {

using namespace editor_layout;

// Both editors share this one switch: command 95 at the modulation toggle position, bound to the
// waveform parameter 5.
constexpr EditorToggle kWaveformSwitch[] = {
    {kModulationToggles[0].x, kModulationToggles[0].y, CChorusFlangerView::kWaveformCommand,
     chorus_flanger_presets::kWaveformParam},
};

constexpr EditorLabel kChorusLabels[] = {
    {IDS_LABEL_DEPTH, nullptr, 73, 44},     {IDS_LABEL_FEEDBACK, nullptr, 148, 44},
    {IDS_LABEL_FREQUENCY, nullptr, 7, 105}, {IDS_LABEL_DELAY, nullptr, 14, 158},
    {IDS_LABEL_PHASE, nullptr, 114, 171},   {IDS_LABEL_TRIANGLE, nullptr, 208, 128},
    {IDS_LABEL_SINE, nullptr, 208, 139},
};

// The flanger shows an LFO rate where the chorus shows a frequency. Its depth, feedback and delay
// labels sit at its own positions.
constexpr EditorLabel kFlangerLabels[] = {
    {IDS_LABEL_DEPTH, nullptr, 73, 43},    {IDS_LABEL_FEEDBACK, nullptr, 10, 157},
    {IDS_LABEL_LFO_RATE, nullptr, 152, 43}, {IDS_LABEL_DELAY, nullptr, 12, 104},
    {IDS_LABEL_PHASE, nullptr, 114, 171},  {IDS_LABEL_TRIANGLE, nullptr, 208, 128},
    {IDS_LABEL_SINE, nullptr, 208, 139},
};

// Chorus presets come from submenu 2. kWriteOrder writes parameters 0, 1, 2, 3, then 5 (the
// waveform), then 4 (the phase), so each row's last value is the phase selector's value.
constexpr EffectEditorRecord kChorusEditor{
    .effect = 1,
    .panelOrigin = SkinEditorPanelOrigin[1],
    .knobs = kChorusKnobs,
    .displays = kChorusDisplays,
    .labels = kChorusLabels,
    .toggles = kWaveformSwitch,
    .presets = {2, ID_PRESET_CHORUS_FIRST, chorus_flanger_presets::kWriteOrder, chorus_flanger_presets::kChorus},
    .helpContext = 133,
};

// Same layout of presets as the chorus, from submenu 3, with the flanger's own table of eleven
// rows.
constexpr EffectEditorRecord kFlangerEditor{
    .effect = 2,
    .panelOrigin = SkinEditorPanelOrigin[2],
    .knobs = kFlangerKnobs,
    .displays = kFlangerDisplays,
    .labels = kFlangerLabels,
    .toggles = kWaveformSwitch,
    .presets = {3, ID_PRESET_FLANGER_FIRST, chorus_flanger_presets::kWriteOrder, chorus_flanger_presets::kFlanger},
    .helpContext = 135,
};

// Class() builds its CRuntimeClass once, as a function-local static, from the name
// kEditorViewClassNames[1], the CEffectPanelView base and a creator for this type. Passing false
// to the base constructor leaves a chorus preset's phase on the selector until the engine reports
// it.
class CEffectChorusView final : public CChorusFlangerView {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kEditorViewClassNames[1], &CEffectPanelView::Class,
                                       &CreatorOf<CEffectChorusView>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    CEffectChorusView() : CChorusFlangerView(kChorusEditor, false) {}
};

class CEffectFlangerView final : public CChorusFlangerView {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kEditorViewClassNames[2], &CEffectPanelView::Class,
                                       &CreatorOf<CEffectFlangerView>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    // Passing true makes a flanger preset refresh the selector as soon as the preset is applied.
    CEffectFlangerView() : CChorusFlangerView(kFlangerEditor, true) {}
};

const bool kChorusRegistered = RegisterCreatableClass<CEffectChorusView>();
const bool kFlangerRegistered = RegisterCreatableClass<CEffectFlangerView>();

} // namespace

// The flag is const, so whether presets refresh the selector is fixed for the view's lifetime.
CChorusFlangerView::CChorusFlangerView(const EffectEditorRecord& record, bool showPresetPhaseAtOnce)
    : CEffectPanelView(record), showPresetPhaseAtOnce_(showPresetPhaseAtOnce)
{
}

BOOL CChorusFlangerView::PositionControls()
{
    // If the base controls fail, the selector is never created and FALSE goes up.
    if (!CEffectPanelView::PositionControls()) return FALSE;
    CDib* skin = GetSkinDib();
    // The selector takes the panel's pixels at its own position as its background before Create.
    // It is bound to this effect's phase parameter 4 and draws with the skin's normal and pressed
    // phase-button images. It has no third image: null and an empty rect.
    const POINT background = PanelBackground(kPhaseSelector.x, kPhaseSelector.y);
    selector_.SetBackground(skin, background.x, background.y);
    return selector_.Create(this, kPhaseSelector.x, kPhaseSelector.y, kSelectorId, GetEffectId(),
                            chorus_flanger_presets::kPhaseParam, skin, ToRect(SkinPhaseButton), skin,
                            ToRect(SkinPhaseButtonPressed), nullptr, RECT{});
}

void CChorusFlangerView::OnUpdate(CView* sender, LPARAM hint, void* hintObject)
{
    CEffectPanelView::OnUpdate(sender, hint, hintObject);
    // The phase has no parameter object in the document. So after a default mixer, a mixer
    // snapshot or an effect snapshot, the selector re-reads the engine itself.
    if (hint == HintDefaultMixerSet || hint == HintMixerSnapshotLoaded || hint == HintEffectSnapshotLoaded)
        selector_.RefreshFromEngine();
}

void CChorusFlangerView::OnEffectParamChanged(WORD effect, WORD parameter)
{
    CEffectPanelView::OnEffectParamChanged(effect, parameter);
    // Only a report of parameter 4 for this view's own effect refreshes the selector. Other
    // reports are left to the base class.
    if (effect == GetEffectId() && parameter == chorus_flanger_presets::kPhaseParam) selector_.RefreshFromEngine();
}

void CChorusFlangerView::OnSettingsLoaded()
{
    CEffectPanelView::OnSettingsLoaded();
    // A loaded settings file may set the phase without any parameter object seeing it, so the
    // selector re-reads it.
    selector_.RefreshFromEngine();
}

// The row is unused. A chorus preset's phase reaches the selector through OnEffectParamChanged
// once the engine reports it.
void CChorusFlangerView::OnPresetApplied(int)
{
    if (showPresetPhaseAtOnce_) selector_.RefreshFromEngine();
}
