/*
 * Handles effects dropped on a strip's insert button, and the button's focus hand-off.
 * DropEffectOnStrip checks the drag record, then appends the effect to channel 0's chain for a
 * mono strip or inserts it as a stereo effect. CInsertSlotButton makes its drop target once its
 * window exists, routes drops to that function for its strip, and refreshes the strip's insert
 * button afterwards.
 */
#include "mixer/surface/strip/insert_slot_button.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/strip/mixer_strip.h"

#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/win/core/window.h"
#include "varimix/varimix_ids.h"

namespace {

// drop.detail names the effect's free inputs: 1 means input 0, 2 means input 1 and 3 means both.
// Any other value is refused.
constexpr WORD kInput0Free = 1;
constexpr WORD kInput1Free = 2;
constexpr WORD kBothInputsFree = 3;

void ShowError(HWND owner, UINT textId)
{
    MessageBox(owner, LoadResString(textId).c_str(), LoadResString(AFX_IDS_APP_TITLE).c_str(), MB_ICONERROR);
}

} // namespace

DropOutcome DropEffectOnStrip(CMixdeskDoc& doc, WORD type, WORD index, BOOL mono, const EffectDragRecord& drop,
                              HWND owner)
{
    // An insert dragged out of a chain is moved by the insert popup, which
    // knows its place; here it would be inserted a second time.
    if (drop.origin != EffectDragFromEffectsList) return DropOutcome::Refused;
    const WORD inputs = drop.detail;
    // An effect number at or past the document's effect count is refused as well.
    if (inputs < kInput0Free || inputs > kBothInputsFree || drop.effect >= doc.GetEffectCount())
        return DropOutcome::Refused;
    const WORD count = doc.GetStripInsertCount(type, index, 0);
    // A mono strip refuses an effect that is already in its channel-0 chain; otherwise the effect
    // is appended at position count, the chain's end.
    if (mono) {
        for (WORD position = 0; position < count; ++position)
            if (doc.GetStripInsertedEffectAt(type, index, 0, position) == drop.effect) {
                ShowError(owner, IDS_EFFECT_ALREADY_INSERTED);
                return DropOutcome::AlreadyInChain;
            }
        // Only when input 1 alone is free is port 1 used; details 1 and 3 both use port 0.
        const WORD port = inputs == kInput1Free ? 1 : 0;
        doc.AddInsertEffect(type, index, 0, count, drop.effect, port, port);
        doc.UpdateEffectEditorRouting();
        return DropOutcome::Inserted;
    }
    // A stereo insert needs both inputs. The editors' routing is still updated on this refusal.
    if (inputs != kBothInputsFree) {
        ShowError(owner, IDS_EFFECT_NEEDS_BOTH_INPUTS);
        doc.UpdateEffectEditorRouting();
        return DropOutcome::NeedsBothInputs;
    }
    doc.InsertStereoEffect(type, index, count, drop.effect);
    doc.UpdateEffectEditorRouting();
    return DropOutcome::Inserted;
}

const MessageMap& CInsertSlotButton::ThisMessageMap()
{
    static const MessageMap map(&COwnerDrawButton::ThisMessageMap,
                                {
                                    on::KillFocus(&CInsertSlotButton::OnKillFocus),
                                    on::EraseBkgnd(&CInsertSlotButton::OnEraseBkgnd),
                                });
    return map;
}

CInsertSlotButton::CInsertSlotButton(CMixerStrip& strip) : strip_(strip) {}

CInsertSlotButton::~CInsertSlotButton()
{
    if (dropTarget_) dropTarget_->Revoke();
}

BOOL CInsertSlotButton::Create(CWnd* owner, UINT id, int x, int y, DWORD style)
{
    if (!COwnerDrawButton::Create(owner, id, x, y, style)) return FALSE;
    // If the button's window fails, no drop target is made and no drops arrive.
    dropTarget_ = std::make_unique<CEffectDropTarget>(this, strip_.GetDocument());
    dropTarget_->Register(this);
    dropTarget_->SetMode(EffectDropStripInsertButton, static_cast<IEffectDropWindow*>(this));
    return TRUE;
}

void CInsertSlotButton::OnEffectDropped(const EffectDragRecord* record)
{
    if (record) DropEffect(*record);
}

DropOutcome CInsertSlotButton::DropEffect(const EffectDragRecord& drop)
{
    CMixdeskDoc* doc = strip_.GetDocument();
    if (!doc) return DropOutcome::Refused;
    const DropOutcome outcome =
        DropEffectOnStrip(*doc, strip_.Type(), strip_.Index(), strip_.monoLayout_, drop, strip_.GetSafeHwnd());
    // The button is refreshed after an insert and after the both-inputs refusal.
    if (outcome != DropOutcome::AlreadyInChain && outcome != DropOutcome::Refused) strip_.RefreshInsertButton();
    return outcome;
}

void CInsertSlotButton::OnKillFocus(HWND next)
{
    COwnerDrawButton::OnKillFocus(next);
    // The strip keeps its focus while the focus stays inside the button.
    if (!next || ::GetParent(next) != GetSafeHwnd())
        strip_.SendMessage(WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
}
