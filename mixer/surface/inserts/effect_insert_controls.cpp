// The panel of an inserted effect 0-7: its name and, for Reverb, Chorus,
// Flanger, Stereo Echo and Pitch Shifter, one knob on the effect's level
// parameter; a double click opens the effect's editor.

#include "mixer/surface/inserts/insert_controls.h"

#include "mixer/surface/inserts/insert_panel_styles.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/surface_layout.h"

#include "controls/skin_drawing.h"
#include "platform/afx/dc.h"
#include "platform/afx/message_entries.h"
#include "platform/win/windows/window_geometry.h"

namespace {

const bool kEffectInsertControlsRegistered = RegisterCreatableClass<CEffectInsertControls>();

constexpr UINT kKnobId = 20;
// Where the panel's pictures lie in the skin, with and without a knob, and
// where the knob sits in the first.
constexpr POINT kSkinWithKnob{648, 300};
constexpr POINT kSkinWithoutKnob{648, 278};
constexpr POINT kKnobBackground{650, 303};
// The title starts right of the knob.
constexpr int kTitleLeftWithKnob = 20;

// The member of the effect's parameter set a panel's knob turns; -1: no knob.
int KnobMember(WORD effect)
{
    switch (effect) {
    case 0: return 2; // Reverb
    case 1: return 4; // Chorus
    case 2: return 4; // Flanger
    case 3: return 3; // Stereo Echo
    case 5: return 2; // Pitch Shifter
    default: return -1;
    }
}

} // namespace

const CRuntimeClass* CEffectInsertControls::Class()
{
    static const CRuntimeClass cls("CEffectInsertControls", &CInsertControls::Class,
                                   &CreatorOf<CEffectInsertControls>);
    return &cls;
}

const MessageMap& CEffectInsertControls::ThisMessageMap()
{
    static const MessageMap map(&CInsertControls::ThisMessageMap,
                                {
                                    on::Create(&CEffectInsertControls::OnCreate),
                                    on::EraseBkgnd(&CEffectInsertControls::OnEraseBkgnd),
                                    on::Paint(&CEffectInsertControls::OnPaint),
                                    on::RButtonDown(&CEffectInsertControls::OnRButtonDown),
                                    on::LButtonDblClk(&CEffectInsertControls::OnLButtonDblClk),
                                });
    return map;
}

CEffectInsertControls::~CEffectInsertControls() = default;

SIZE CEffectInsertControls::PanelSize() const
{
    return SIZE{insert_layout::kWidth, insert_layout::kEffectPanelHeight};
}

int CEffectInsertControls::OnCreate(CREATESTRUCT* cs)
{
    if (CWnd::OnCreate(cs) == -1) return -1;
    const int member = KnobMember(GetEffectId());
    CMixdeskDoc* doc = GetDocument();
    if (member < 0 || !doc) return 0;
    CEffectParamSet* set = doc->GetEffectParamSet(GetEffectId());
    knob_ = std::make_unique<CKnob>();
    knobStyle_ = InsertKnobStyle(false);
    BindInsertKnob(*knob_, &knobStyle_, taper_, set ? set->GetMember(member) : nullptr);
    if (!knob_->Create(this, insert_layout::kEffectKnob.x, insert_layout::kEffectKnob.y, kKnobBackground.x,
                       kKnobBackground.y, kKnobId))
        return -1;
    knob_->SetPalette(InsertPanelPalette());
    return 0;
}

BOOL CEffectInsertControls::OnEraseBkgnd(HDC dc)
{
    const POINT skin = knob_ ? kSkinWithKnob : kSkinWithoutKnob;
    const SIZE size = PanelSize();
    DrawSkinPart(dc, skin.x, skin.y, size.cx, size.cy, 0, 0);
    return TRUE;
}

void CEffectInsertControls::OnPaint()
{
    CPaintDC dc(this);
    HDC hdc = dc.GetSafeHdc();
    OnEraseBkgnd(hdc);
    DrawRaisedEdge(hdc);
    RECT band{};
    GetClientRect(&band);
    if (knob_) band.left = kTitleLeftWithKnob;
    DrawTitle(hdc, band);
}

void CEffectInsertControls::OnLButtonDblClk(UINT, POINT point)
{
    POINT screen = point;
    ::ClientToScreen(GetSafeHwnd(), &screen);
    if (CMixdeskDoc* doc = GetDocument()) doc->OpenEffectEditor(GetEffectId(), screen.x, screen.y, "", this);
    Default();
}
