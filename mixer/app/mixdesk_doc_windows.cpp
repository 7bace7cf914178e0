// The windows the document opens: the effects list and the effect editors,
// created by runtime class name (mixdesk_windows.h), and the hint that
// reveals a freshly inserted EQ.

#include "mixer/app/mixdesk_doc.h"

#include "mixer/app/mixdesk_windows.h"

#include "platform/afx/frame_wnd.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"
#include "platform/win/core/window.h"
#include "varimix/varimix_ids.h"

namespace {

constexpr WORD kEditedEffects = 8; // EffectIds 0-7 have editors

// A new object of the creatable class `name`, when it is a CWnd of kind I.
template <class I> std::unique_ptr<CWnd> CreateWindowObject(const char* name, I*& as)
{
    std::unique_ptr<CWnd> object = CreateObjectAs<CWnd>(CRuntimeClass::FromName(name));
    as = dynamic_cast<I*>(object.get());
    if (!as) object.reset();
    return object;
}

} // namespace

void CMixdeskDoc::ShowEffectsList(BOOL show)
{
    // Made on first use, and again when its window went meanwhile.
    if (!effectsList_ || !effectsList_->GetSafeHwnd()) {
        effectsList_.reset();
        IEffectsListWindow* list = nullptr;
        std::unique_ptr<CWnd> window = CreateWindowObject(kEffectsListClassName, list);
        if (!window || !list->CreateForDocument(this)) return;
        effectsList_ = std::move(window);
    }
    effectsList_->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

BOOL CMixdeskDoc::IsEffectsListVisible() const
{
    return effectsList_ && effectsList_->GetSafeHwnd() && effectsList_->IsWindowVisible();
}

void CMixdeskDoc::RefreshEffectsList(int row)
{
    if (!IsEffectsListVisible()) return;
    if (auto* list = dynamic_cast<IEffectsListWindow*>(effectsList_.get())) list->RefreshRow(row);
}

CFrameWnd* CMixdeskDoc::GetEffectEditor(WORD effect) const
{
    if (effect >= kEditedEffects) return nullptr;
    const EditorSlot& slot = editorFrames_[effect];
    // A frame gone without telling the document is not used.
    if (!slot.frame || !IsWindow(slot.window) || CWnd::FromHandlePermanent(slot.window) != slot.frame)
        return nullptr;
    return slot.frame;
}

void CMixdeskDoc::OpenEffectEditor(WORD effect, int x, int y, const std::string& title, CWnd*)
{
    if (effect >= kEditedEffects) return;
    if (CFrameWnd* open = GetEffectEditor(effect)) {
        open->SetFocus();
        return;
    }
    IEffectEditorFrame* editor = nullptr;
    std::unique_ptr<CWnd> window = CreateWindowObject(kEffectEditorFrameClassName, editor);
    auto* frame = dynamic_cast<CFrameWnd*>(window.get());
    if (!frame || !editor->CreateEditor(AfxGetMainWnd(), x, y, effect, title)) return;
    editorFrames_[effect] = {frame, frame->GetSafeHwnd()};
    // From here the frame deletes itself when its window goes.
    window.release();
    AfxAdoptWindowObject(std::unique_ptr<CWnd>(frame));
}

void CMixdeskDoc::ForgetEffectEditor(WORD effect)
{
    if (effect < kEditedEffects) editorFrames_[effect] = {};
}

void CMixdeskDoc::InvalidateEffectEditors()
{
    for (WORD effect = 0; effect < kEditedEffects; ++effect)
        if (CFrameWnd* frame = GetEffectEditor(effect)) frame->Invalidate(TRUE);
}

void CMixdeskDoc::UpdateEffectEditorRouting()
{
    for (WORD effect = 0; effect < kEditedEffects; ++effect) {
        CFrameWnd* frame = GetEffectEditor(effect);
        if (!frame) continue;
        if (auto* view = dynamic_cast<IEffectEditorView*>(frame->GetActiveView()))
            view->UpdateRoutingLabels();
    }
}

void CMixdeskDoc::RevealInsertedEffect(WORD usageType, WORD effect, WORD usageIndex, WORD channel)
{
    if (effect <= EffectCompressor || effect >= GetEffectCount()) return;
    InsertLocationHint location{usageType, usageIndex, channel};
    UpdateAllViews(nullptr, HintRevealInsertedEffect, &location);
}
