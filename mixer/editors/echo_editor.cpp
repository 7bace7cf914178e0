// The stereo echo's editor: the two delay knobs and the feedback knob with
// their displays, the panned-delay switch, the delay link and its presets.

#include "mixer/editors/echo_editor.h"

#include "mixer/editors/echo_presets.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/skin_drawing.h"
#include "platform/afx/message_entries.h"
#include "varimix/varimix_ids.h"

namespace {

using namespace editor_layout;

// Parameter 3 is the one the panned-delay switch writes.
constexpr WORD kPannedDelay = 3;

constexpr EditorToggle kPannedSwitch[] = {
    {kEchoToggles[0].x, kEchoToggles[0].y, CEffectEchodelayView::kPannedCommand, kPannedDelay},
};

constexpr EditorLabel kEchoLabels[] = {
    {IDS_LABEL_LEFT_DELAY, nullptr, 54, 43}, {IDS_LABEL_RIGHT_DELAY, nullptr, 161, 43},
    {IDS_LABEL_FEEDBACK, nullptr, 202, 119}, {IDS_LABEL_PANNED, nullptr, 21, 120},
    {IDS_LABEL_LINK, nullptr, 118, 67},      {IDS_LABEL_ON, nullptr, 10, 136},
    {IDS_LABEL_OFF, nullptr, 10, 146},
};

// Echo presets come from submenu 6 and are written in echo_presets::kWriteOrder.
constexpr EffectEditorRecord kEchoEditor{
    .effect = EffectStereoEcho,
    .panelOrigin = SkinEditorPanelOrigin[EffectStereoEcho],
    .knobs = kEchoKnobs,
    .displays = kEchoDisplays,
    .labels = kEchoLabels,
    .toggles = kPannedSwitch,
    .presets = {6, ID_PRESET_ECHO_FIRST, echo_presets::kWriteOrder, echo_presets::kEcho},
    .helpContext = 134,
};

// Initializing this bool registers the echo view's creator during static initialization.
const bool kEchoEditorRegistered = RegisterCreatableClass<CEffectEchodelayView>();

} // namespace

// Built once, on the first call, and shared by every echo view.
const CRuntimeClass* CEffectEchodelayView::Class()
{
    static const CRuntimeClass cls(kEditorViewClassNames[EffectStereoEcho], &CEffectPanelView::Class,
                                   &CreatorOf<CEffectEchodelayView>);
    return &cls;
}

const MessageMap& CEffectEchodelayView::ThisMessageMap()
{
    // Chains to the common panel's map, so every message not listed here still reaches
    // CEffectPanelView. The link button's command goes to OnLink, and window destruction goes to
    // OnDestroyEditor.
    static const MessageMap map(&CEffectPanelView::ThisMessageMap,
                                {
                                    on::Command(CEchoLinkControl::kCommand, &CEffectEchodelayView::OnLink),
                                    on::Destroy(&CEffectEchodelayView::OnDestroyEditor),
                                });
    return map;
}

CEffectEchodelayView::CEffectEchodelayView() : CEffectPanelView(kEchoEditor) {}

BOOL CEffectEchodelayView::PositionControls()
{
    // The link control is made only after the common controls succeed. It gets the document, the
    // skin and the panel origin to place itself from.
    if (!CEffectPanelView::PositionControls()) return FALSE;
    const SkinPoint origin = Record().panelOrigin;
    return link_.Create(this, GetMixdeskDoc(), GetSkinDib(), POINT{origin.x, origin.y});
}

void CEffectEchodelayView::OnUpdate(CView* sender, LPARAM hint, void* hintObject)
{
    // Every hint except an effect-parameter report goes to the common view unchanged.
    if (hint != HintEffectParamChanged) return CEffectPanelView::OnUpdate(sender, hint, hintObject);
    // Only the echo's own reports, which the common view leaves to it.
    const VarimixEventParam param = HintParam(hintObject);
    // The hint's low part names the effect and its high part the parameter. Reports for other
    // effects are dropped here.
    if (VarimixParamLow(param) == EffectStereoEcho) OnEffectParamChanged(EffectStereoEcho, VarimixParamHigh(param));
}

BOOL CEffectEchodelayView::LoadSettings(const std::string& path)
{
    // BeginLoad and EndLoad bracket the load whatever it returns, so a failed or cancelled load
    // still restores the link's chosen state.
    link_.BeginLoad();
    const BOOL loaded = CEffectPanelView::LoadSettings(path);
    link_.EndLoad();
    return loaded;
}

void CEffectEchodelayView::OnLink()
{
    link_.OnLinkButton();
}

void CEffectEchodelayView::OnDestroyEditor()
{
    // The link is saved while the window still exists, before CEffectsView's own destroy handling
    // runs.
    link_.Save();
    CEffectsView::OnDestroy();
}
