// The equalisers' panels: the shelving EQ (type button, two knobs with value
// displays) and the parametric EQ (three knobs with value displays), bound
// to the document's parameter sets of their effect.

#include "mixer/surface/inserts/insert_controls.h"

#include "mixer/surface/inserts/insert_panel_styles.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/mixtext/surface_layout.h"

#include "controls/resource_strings.h"
#include "controls/skin_drawing.h"
#include "platform/afx/dc.h"
#include "platform/afx/message_entries.h"

#include <cmath>

namespace {

// Registration happens when these namespace-scope constants are initialised, so both panel classes
// can be created from their runtime class.
const bool kShelvingRegistered = RegisterCreatableClass<CShelvingEqInsertControls>();
const bool kParametricRegistered = RegisterCreatableClass<CParametricEqInsertControls>();

using namespace insert_layout;

// Each panel's background is cut from the skin starting at this origin, and knob backgrounds are
// taken at the same offsets within it.
constexpr POINT kParametricSkin{650, 0};
constexpr POINT kShelvingSkin{650, 150};
// The shelving type button's command id, along with its released and pressed pictures in the skin
// (left, top, right, bottom).
constexpr UINT kTypeButtonId = 5;
constexpr RECT kTypeReleased{649, 409, 662, 429};
constexpr RECT kTypePressed{649, 433, 662, 453};

// One knob with its value display: the parameter, the member holding it,
// the ids, the display's digits and decimals, its fine step, unit and label.
struct EqControl {
    // The effect parameter index, used for the document's step size. It differs from the member
    // index on the shelving panel, where parameter 0 belongs to the type button.
    WORD parameter;
    // The index passed to CEffectParamSet::GetMember for the knob and the display.
    int member;
    UINT knobId;
    UINT displayId;
    int digits;
    int decimals;
    // Passed to InsertDisplayStyle together with the document's step.
    double fineStep;
    UINT unit;
    UINT label;
    // Passed to InsertKnobStyle; the first two parametric knobs and the shelving cutoff knob set
    // it.
    bool horizontalPopup;
};

// Centre, bandwidth and gain, with parameters and members 0-2. The Hz display shows 5 digits with
// no decimals, and gain shows one decimal.
constexpr EqControl kParametric[3] = {
    {0, 0, 1, 2, 5, 0, 0.0, IDS_UNIT_HZ, IDS_LABEL_CENTER, true},
    {1, 1, 3, 4, 2, 0, 0.0, IDS_UNIT_OCTAVES, IDS_LABEL_BANDWIDTH, true},
    {2, 2, 3, 4, 2, 1, 0.1, IDS_UNIT_DB, IDS_LABEL_GAIN, false},
};
// Cutoff and gain, which are parameters 1 and 2 but members 0 and 1, because parameter 0 is the
// shelf type held by the button.
constexpr EqControl kShelving[2] = {
    {1, 0, 1, 2, 5, 0, 0.0, IDS_UNIT_HZ, IDS_LABEL_CUTOFF, true},
    {2, 1, 3, 4, 2, 1, 0.0, IDS_UNIT_DB, IDS_LABEL_GAIN, false},
};

// Binds and creates knob i and display i of a panel whose skin picture lies at `skin`.
bool MakeEqControl(CWnd* panel, CMixdeskDoc* doc, WORD effect, const EqControl& c, POINT knobAt, PanelBox displayBox,
                   POINT skin, CKnob& knob, KnobStyle& style, CLinearTaper& taper, CNumericControl& display)
{
    // Without a document, or without a parameter set, the knob and display are still created but
    // are left unbound.
    CEffectParamSet* set = doc ? doc->GetEffectParamSet(effect) : nullptr;
    CDoubleParameter* member = set ? set->GetMember(c.member) : nullptr;
    style = InsertKnobStyle(c.horizontalPopup);
    BindInsertKnob(knob, &style, taper, member);
    // Without a document the display's step falls back to 1.0.
    const double step = doc ? doc->GetEffectParamIncDecAmount(effect, c.parameter) : 1.0;
    const NumericControlStyle displayStyle =
        InsertDisplayStyle(displayBox.width, c.digits, c.decimals, step, c.fineStep, LoadResString(c.unit));
    display.SetStyle(&displayStyle);
    if (member) display.Bind(member, TRUE);
    // The knob's background lies in the skin at the same offset as the knob on the panel. For
    // example, a parametric knob at (x, y) takes its background from (650 + x, y).
    if (!knob.Create(panel, knobAt.x, knobAt.y, skin.x + knobAt.x, skin.y + knobAt.y, c.knobId)) return false;
    if (!display.Create(panel, displayBox.x, displayBox.y, c.displayId)) return false;
    // Palettes are set only once both windows exist. A failed Create returns before this, and the
    // caller then fails the panel's creation with -1.
    knob.SetPalette(InsertPanelPalette());
    display.SetPalette(InsertPanelPalette());
    return true;
}

} // namespace

// Has no creator, so only the two derived panels can be created. InsertControlsClassFor returns
// one of them for effects 8-15.
const CRuntimeClass* CEqInsertControls::Class()
{
    static const CRuntimeClass cls("CEqInsertControls", &CInsertControls::Class, nullptr);
    return &cls;
}

const MessageMap& CEqInsertControls::ThisMessageMap()
{
    static const MessageMap map(&CInsertControls::ThisMessageMap,
                                {
                                    on::RButtonDown(&CEqInsertControls::OnRButtonDown),
                                    on::LButtonDown(&CEqInsertControls::OnLButtonDown),
                                });
    return map;
}

// Takes the keyboard focus on a click anywhere on the panel, then lets default handling run.
void CEqInsertControls::OnLButtonDown(UINT, POINT)
{
    SetFocus();
    Default();
}

const CRuntimeClass* CShelvingEqInsertControls::Class()
{
    static const CRuntimeClass cls("CShelvingEqInsertControls", &CEqInsertControls::Class,
                                   &CreatorOf<CShelvingEqInsertControls>);
    return &cls;
}

const MessageMap& CShelvingEqInsertControls::ThisMessageMap()
{
    static const MessageMap map(&CEqInsertControls::ThisMessageMap,
                                {
                                    on::Create(&CShelvingEqInsertControls::OnCreate),
                                    on::EraseBkgnd(&CShelvingEqInsertControls::OnEraseBkgnd),
                                    on::Paint(&CShelvingEqInsertControls::OnPaint),
                                    on::Command(kTypeButtonId, &CShelvingEqInsertControls::OnShelvingType),
                                });
    return map;
}

SIZE CShelvingEqInsertControls::PanelSize() const
{
    return SIZE{kWidth, kShelvingPanelHeight};
}

int CShelvingEqInsertControls::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    CMixdeskDoc* doc = GetDocument();
    const WORD effect = GetEffectId();
    // Creates cutoff and then gain. Any failure returns -1, which makes the window creation fail.
    for (int i = 0; i < 2; ++i) {
        const POINT knobAt{kShelvingKnobs[i].x, kShelvingKnobs[i].y};
        if (!MakeEqControl(this, doc, effect, kShelving[i], knobAt, kShelvingDisplays[i], kShelvingSkin, knobs_[i],
                           knobStyles_[i], tapers_[i], displays_[i]))
            return -1;
    }
    CDib* skin = GetSkinDib();
    typeButton_.SetSkin(skin, &kTypeReleased, skin, &kTypePressed, nullptr, nullptr, nullptr, 0, SkinKeyIndex, 0, 0,
                        FALSE);
    if (!typeButton_.Create(this, kTypeButtonId, kShelvingTypeButton.x, kShelvingTypeButton.y,
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP))
        return -1;
    typeButton_.SetPalette(InsertPanelPalette());
    typeButton_.SetToggleMode();
    // The button starts pressed when parameter 0's integer part is non-zero: 1.0 gives pressed,
    // 0.7 gives released. With no document it starts released.
    const double type = doc ? doc->GetEffectParam(effect, 0) : 0.0;
    typeButton_.SetPressed(std::trunc(type) != 0.0);
    return 0;
}

// Runs on the toggle button's command after it has changed state, and writes 1.0 when pressed or
// 0.0 when released into parameter 0.
void CShelvingEqInsertControls::OnShelvingType()
{
    if (CMixdeskDoc* doc = GetDocument()) doc->SetEffectParam(GetEffectId(), 0, typeButton_.IsPressed() ? 1.0 : 0.0);
}

// Fills the whole panel from the skin picture. OnPaint also calls it to redraw the background into
// the paint DC.
BOOL CShelvingEqInsertControls::OnEraseBkgnd(HDC dc)
{
    DrawSkinPart(dc, kShelvingSkin.x, kShelvingSkin.y, kWidth, kShelvingPanelHeight, 0, 0);
    return TRUE;
}

// Draws in layers: skin, title across the top band, the two knob labels, the two shelf-type
// labels, and finally the raised edge over everything.
void CShelvingEqInsertControls::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    OnEraseBkgnd(hdc);
    DrawTitle(hdc, RECT{0, 0, kWidth, kTitleBandHeight});
    for (int i = 0; i < 2; ++i)
        DrawLabel(hdc, kShelving[i].label, kShelvingLabels[i].x, kShelvingLabels[i].y);
    DrawLabel(hdc, IDS_LABEL_HIGH_SHELF, kShelvingTypeLabels[0].x, kShelvingTypeLabels[0].y);
    DrawLabel(hdc, IDS_LABEL_LOW_SHELF, kShelvingTypeLabels[1].x, kShelvingTypeLabels[1].y);
    DrawRaisedEdge(hdc);
}


const CRuntimeClass* CParametricEqInsertControls::Class()
{
    static const CRuntimeClass cls("CParametricEqInsertControls", &CEqInsertControls::Class,
                                   &CreatorOf<CParametricEqInsertControls>);
    return &cls;
}

const MessageMap& CParametricEqInsertControls::ThisMessageMap()
{
    static const MessageMap map(&CEqInsertControls::ThisMessageMap,
                                {
                                    on::Create(&CParametricEqInsertControls::OnCreate),
                                    on::EraseBkgnd(&CParametricEqInsertControls::OnEraseBkgnd),
                                    on::Paint(&CParametricEqInsertControls::OnPaint),
                                });
    return map;
}

SIZE CParametricEqInsertControls::PanelSize() const
{
    return SIZE{kWidth, kParametricPanelHeight};
}

int CParametricEqInsertControls::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    CMixdeskDoc* doc = GetDocument();
    for (int i = 0; i < 3; ++i) {
        const POINT knobAt{kParametricKnobs[i].x, kParametricKnobs[i].y};
        // The first two knobs share one style record.
        KnobStyle& style = knobStyles_[i < 2 ? 0 : 1];
        if (!MakeEqControl(this, doc, GetEffectId(), kParametric[i], knobAt, kParametricDisplays[i],
                           kParametricSkin, knobs_[i], style, tapers_[i], displays_[i]))
            return -1;
    }
    return 0;
}

// The parametric background has the same width as the shelving one but is taken from its own skin
// origin and height.
BOOL CParametricEqInsertControls::OnEraseBkgnd(HDC dc)
{
    DrawSkinPart(dc, kParametricSkin.x, kParametricSkin.y, kWidth, kParametricPanelHeight, 0, 0);
    return TRUE;
}

// Draws in the same layers as the shelving panel, with three labels and no type button.
void CParametricEqInsertControls::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    OnEraseBkgnd(hdc);
    DrawTitle(hdc, RECT{0, 0, kWidth, kTitleBandHeight});
    for (int i = 0; i < 3; ++i)
        DrawLabel(hdc, kParametric[i].label, kParametricLabels[i].x, kParametricLabels[i].y);
    DrawRaisedEdge(hdc);
}

