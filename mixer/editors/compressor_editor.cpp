// The compressor's editor (effect 7): six knobs with their displays, the
// input-level and gain-reduction meters with their printed scales, and
// sixteen presets. The document feeds the meters from its 20 ms timer; the
// editor only shows them.

#include "mixer/editors/compressor_editor.h"

#include "mixer/app/effect_param_sets.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

namespace {

using namespace editor_layout;

const bool kCompressorEditorRegistered = RegisterCreatableClass<CEffectCompressorView>();

constexpr EditorLabel kCompressorLabels[] = {
    {IDS_LABEL_RATIO, nullptr, 73, 39},
    {IDS_LABEL_OUTPUT_GAIN, nullptr, 150, 39},
    {IDS_LABEL_ATTACK, nullptr, 205, 117},
    {IDS_LABEL_RELEASE, nullptr, 203, 180},
    {IDS_LABEL_THRESHOLD, nullptr, 24, 117},
    {IDS_LABEL_PRE_DELAY, nullptr, 26, 180},
    {IDS_LABEL_INPUT_LEVEL, nullptr, 82, 118},
    {IDS_LABEL_GAIN_REDUCTION, nullptr, 82, 180},
    // The input meter's scale.
    {0, "0", 174, 149},
    {0, "-15", 156, 149},
    {0, "-30", 141, 149},
    {0, "-45", 126, 149},
    {0, "-60", 111, 149},
    {0, "-75", 96, 149},
    {0, "-90", 81, 149},
    // The reduction meter's scale.
    {0, "0", 168, 211},
    {0, "-15", 145, 211},
    {0, "-30", 125, 211},
    {0, "-45", 105, 211},
    {0, "-60", 85, 211},
};

// Attack, release, threshold, ratio, post gain, pre-delay.
constexpr WORD kCompressorPresetOrder[] = {0, 1, 2, 3, 4, 5};
constexpr double kCompressorPresetValues[] = {
    10,  200,  -20, 3,   0,  4, //
    40,  500,  -60, 100, 40, 4, //
    114, 2000, -20, 10,  3,  3, //
    500, 500,  -35, 4,   0,  2, //
    15,  1500, -60, 80,  35, 4, //
    7,   700,  -60, 30,  30, 4, //
    129, 352,  -44, 50,  12, 0, //
    295, 352,  -57, 50,  25, 0, //
    0,   955,  -57, 25,  40, 0, //
    0,   955,  -60, 10,  15, 0, //
    279, 700,  -57, 18,  19, 0, //
    279, 212,  -50, 100, 30, 0, //
    55,  250,  -50, 100, 30, 0, //
    190, 119,  -52, 100, 30, 0, //
    0,   250,  -55, 20,  25, 0, //
    0,   1100, -60, 100, 30, 0, //
};

constexpr EffectEditorRecord kCompressorEditor{
    .effect = 7,
    .panelOrigin = SkinEditorPanelOrigin[7],
    .knobs = kCompressorKnobs,
    .displays = kCompressorDisplays,
    .labels = kCompressorLabels,
    .toggles = {},
    .presets = {4, ID_PRESET_COMPRESSOR_FIRST, kCompressorPresetOrder, kCompressorPresetValues},
    .helpContext = 139,
};

// Field order of MeterStyle: horizontal, segment 0 at the left, segment
// size and gap, look, hold, decay, marker, count, zones, colours, brush.
MeterStyle InputMeterStyle()
{
    return MeterStyle{0, 1, 2, 8, 1, 1, 500, 60, 1, 30, {16, 10, 4}, {8, 9, 7}, {1, 2, 0}, ColorBlack, 0, 0};
}
MeterStyle ReductionMeterStyle()
{
    return MeterStyle{0, 0, 3, 8, 1, 1, 500, 60, 1, 20, {10, 7, 3}, {8, 9, 7}, {1, 2, 0}, ColorBlack, 0, 0};
}

} // namespace

const CRuntimeClass* CEffectCompressorView::Class()
{
    static const CRuntimeClass cls(kEditorViewClassNames[7], &CEffectPanelView::Class,
                                   &CreatorOf<CEffectCompressorView>);
    return &cls;
}

CEffectCompressorView::CEffectCompressorView()
    : CEffectPanelView(kCompressorEditor), inputStyle_(InputMeterStyle()), reductionStyle_(ReductionMeterStyle())
{
}

CEffectCompressorView::~CEffectCompressorView() = default;

BOOL CEffectCompressorView::BindControls()
{
    if (!CEffectPanelView::BindControls()) return FALSE;
    CEffectParamSet* set = ParamSet();
    inputMeter_.SetStyle(&inputStyle_);
    reductionMeter_.SetStyle(&reductionStyle_);
    inputMeter_.SetTaper(&inputTaper_);
    reductionMeter_.SetTaper(&reductionTaper_);
    // Binding starts each meter's reading at the floor, silently.
    if (CDoubleParameter* input = set->GetMember(CCompressorParamSet::kInputMeterMember))
        inputMeter_.Bind(input, FALSE);
    if (CDoubleParameter* reduction = set->GetMember(CCompressorParamSet::kReductionMeterMember))
        reductionMeter_.Bind(reduction, FALSE);
    return TRUE;
}

BOOL CEffectCompressorView::PositionControls()
{
    if (!CEffectPanelView::PositionControls()) return FALSE;
    if (!inputMeter_.Create(this, kInputMeter.x, kInputMeter.y, kInputMeterId) ||
        !reductionMeter_.Create(this, kReductionMeter.x, kReductionMeter.y, kReductionMeterId))
        return FALSE;
    // A meter made after its binding would show its first segment until the
    // next reading; each takes the reading it holds now (the -186 dB start
    // lights nothing).
    for (CPeakMeter* meter : {&inputMeter_, &reductionMeter_})
        meter->OnParamEvent(meter->GetParameter(), ParamAttached, nullptr);
    return TRUE;
}
