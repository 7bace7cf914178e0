/*
 * Decides, while an OLE drag passes over one window, whether an effect may drop there, and passes
 * a dropped record on. SetMode chooses which window interface receives the drop. OnDragEnter and
 * OnDragOver keep accepted_ and dropEffect_ up to date. OnDropEx reads and checks the record only
 * if the drag was last accepted, and then hands it to the window. The target keeps no record
 * between drags.
 */
#include "mixer/surface/inserts/effect_drop_target.h"

#include "mixer/surface/inserts/effect_drag_check.h"

#include "platform/afx/image_list.h"
#include "platform/afx/wnd.h"
#include "platform/win/input/input_types.h"

namespace {

// The rectangle is half-open: with {0,0,10,10}, the point (10,5) lies outside, and an empty RECT{}
// contains no point at all.
bool Inside(const RECT& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool OffersRecord(COleDataObject* data)
{
    FORMATETC format = EffectDragRecordFormatEtc();
    return data && data->IsDataAvailable(format.cfFormat, &format);
}

} // namespace

CEffectDropTarget::CEffectDropTarget(CWnd* owner, CMixerEngineCalls* engine) : owner_(owner), engine_(engine) {}

void CEffectDropTarget::SetMode(EffectDropMode mode, IEffectDropWindow* window)
{
    // A mode that does not fit this overload, or a null window, falls back to None. The other
    // pointer is cleared, so HandOver can reach only the window set last.
    const bool usable = window && (mode == EffectDropStripInsertButton || mode == EffectDropAuxBusPanel);
    mode_ = usable ? mode : EffectDropNone;
    window_ = usable ? window : nullptr;
    chain_ = nullptr;
}

void CEffectDropTarget::SetMode(EffectDropMode mode, IInsertChainDropWindow* view)
{
    const bool usable = view && mode == EffectDropInsertPopupView;
    mode_ = usable ? mode : EffectDropNone;
    chain_ = usable ? view : nullptr;
    window_ = nullptr;
}

DROPEFFECT CEffectDropTarget::OnDragEnter(CWnd* wnd, COleDataObject* data, DWORD keyState, POINT point)
{
    dropEffect_ = DROPEFFECT_NONE;
    // The drag image enters even when the data is refused, so that OnDragLeave's DragLeave always
    // has a matching enter.
    CImageList::DragEnter(wnd, point);
    if ((keyState & MK_RBUTTON) || mode_ == EffectDropNone || !OffersRecord(data)) {
        accepted_ = FALSE;
        return DROPEFFECT_NONE;
    }
    // Only the window the target was registered for gets MOVE. Accepting also needs the left
    // button, so a drag entering without it stays refused until OnDragOver sees the button.
    if (wnd == owner_) {
        dropEffect_ = DROPEFFECT_MOVE;
        accepted_ = (keyState & MK_LBUTTON) ? TRUE : FALSE;
        // The header rectangle is cleared first, so that outside popup mode Inside never matches
        // and no header from an earlier mode remains.
        noDropRect_ = RECT{};
        if (mode_ == EffectDropInsertPopupView) chain_->GetHeaderRect(&noDropRect_, TRUE);
    }
    return dropEffect_;
}

DROPEFFECT CEffectDropTarget::OnDragOver(CWnd*, COleDataObject* data, DWORD keyState, POINT point)
{
    CImageList::DragMove(point);
    if (mode_ == EffectDropNone) return DROPEFFECT_NONE;
    // The header area, the right button and foreign data are refused on every move, even if the
    // drag was accepted a moment before.
    if (Inside(noDropRect_, point) || (keyState & MK_RBUTTON) || !OffersRecord(data)) {
        accepted_ = FALSE;
        return DROPEFFECT_NONE;
    }
    if (keyState & MK_LBUTTON) {
        accepted_ = TRUE;
        dropEffect_ = DROPEFFECT_MOVE;
    }
    // Without a button reported (the drop itself) the drag's last answer stands.
    return accepted_ ? dropEffect_ : DROPEFFECT_NONE;
}

void CEffectDropTarget::OnDragLeave(CWnd* wnd)
{
    CImageList::DragLeave(wnd);
}

DROPEFFECT CEffectDropTarget::OnDropEx(CWnd*, COleDataObject* data, DROPEFFECT, DROPEFFECT, POINT point)
{
    EffectDragRecord record;
    // A drop that was last refused is never read. The engine check in ReadDroppedRecord runs only
    // once the record itself has passed the structural checks.
    if (!accepted_ || mode_ == EffectDropNone || !ReadDroppedRecord(data, &record)) {
        accepted_ = FALSE;
        return DROPEFFECT_NONE;
    }
    // Cleared before the hand-over, so that the next drag starts out refused.
    accepted_ = FALSE;
    HandOver(record, point);
    return DROPEFFECT_MOVE;
}

bool CEffectDropTarget::ReadDroppedRecord(COleDataObject* data, EffectDragRecord* record)
{
    // Preset so that failed GetData, or a medium other than a global block, is reported as
    // WrongSize.
    lastCheck_ = EffectDragCheck::WrongSize;
    FORMATETC format = EffectDragRecordFormatEtc();
    STGMEDIUM medium;
    if (!data || !data->GetData(format.cfFormat, &medium, &format)) return false;
    if (medium.tymed == TYMED_HGLOBAL) lastCheck_ = ReadEffectDragRecord(medium.hGlobal, record);
    // The record has already been copied out, so the medium can be released before the engine
    // check runs.
    ReleaseStgMedium(&medium);
    if (lastCheck_ == EffectDragCheck::Valid) lastCheck_ = CheckEffectDragRecord(engine_, *record);
    return lastCheck_ == EffectDragCheck::Valid;
}

void CEffectDropTarget::HandOver(const EffectDragRecord& record, POINT point)
{
    switch (mode_) {
    case EffectDropStripInsertButton:
    case EffectDropAuxBusPanel: window_->OnEffectDropped(&record); break;
    case EffectDropInsertPopupView: {
        // The chain rectangle is asked for in device coordinates, to match the drop point, which
        // is in the view's client coordinates.
        RECT chain{};
        chain_->GetChainRect(&chain, TRUE);
        if (Inside(chain, point))
            chain_->DropAtEnd(&record);
        else
            chain_->DropAtPoint(&record, point);
        break;
    }
    case EffectDropNone: break;
    }
}
