// The insert popup's chain edits: effects and inserts dropped on it, and the
// panels' removal. Every change goes through the document's engine wrappers;
// the panels follow the engine's events.

#include "mixer/surface/inserts/insert_popup_view.h"

#include "mixer/surface/inserts/insert_chain_edits.h"
#include "mixer/surface/inserts/insert_controls.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "platform/afx/win_app.h"
#include "varimix/varimix_ids.h"

namespace {

// Who uses an input of an effect: a StripType (6 an aux bus) and its index.
struct InputUser {
    WORD type = kNone;
    WORD index = kNone;
};

// Returns kNone for both type and index when the input is free; otherwise GetEffectInputUsage
// returns the user's type and writes its index into the result.
InputUser UserOfInput(CMixdeskDoc& doc, WORD effect, WORD input)
{
    InputUser user;
    if (!doc.EffectInputInUse(effect, input)) return user;
    user.type = doc.GetEffectInputUsage(effect, input, FALSE, &user.index, nullptr);
    return user;
}

// The first position of `effect` in the chain (channel 0) of strip (type, index).
int FindInChain(CMixdeskDoc& doc, WORD type, WORD index, WORD effect)
{
    // The loop stops at the reported count or at kMaxInserts, whichever comes first; -1 means the
    // effect is not in that chain.
    const WORD count = doc.GetStripInsertCount(type, index, 0);
    for (WORD i = 0; i < count && i < kMaxInserts; ++i)
        if (doc.GetStripInsertedEffectAt(type, index, 0, i) == effect) return i;
    return -1;
}

} // namespace

void CInsertPopupView::DropAtEnd(const EffectDragRecord* record)
{
    // insertCount_ as the position places the effect after the last panel.
    if (record) InsertDroppedEffect(*record, insertCount_);
}

void CInsertPopupView::DropAtPoint(const EffectDragRecord* record, POINT point)
{
    if (!record) return;
    // A drop on a panel inserts before that panel's insert, because the panel index is its chain
    // position; a drop outside every panel appends.
    const int panel = PanelAt(point);
    InsertDroppedEffect(*record, panel < 0 ? insertCount_ : static_cast<WORD>(panel));
}

BOOL CInsertPopupView::RemoveInsertAt(WORD type, WORD index, WORD position)
{
    CMixdeskDoc* doc = GetDocument();
    // Without a document nothing is removed and the result is FALSE.
    return doc && ::RemoveInsertAt(*doc, type, index, position);
}

BOOL CInsertPopupView::UsedByThisStrip(WORD effect)
{
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return FALSE;
    // Both inputs of the effect are checked, so a stereo use of it also counts as this strip's
    // use.
    for (WORD input : {WORD{0}, WORD{1}}) {
        const InputUser user = UserOfInput(*doc, effect, input);
        if (user.type == StripType() && user.index == StripIndex()) return TRUE;
    }
    return FALSE;
}

void CInsertPopupView::ShowError(UINT textId)
{
    AfxMessageBox(textId, MB_OK | MB_ICONSTOP);
}

BOOL CInsertPopupView::TakeInsertFromItsPlace(const EffectDragRecord& record, WORD* position)
{
    CMixdeskDoc* doc = GetDocument();
    const WORD type = StripType();
    const WORD index = StripIndex();
    const bool ownStrip = record.stripType == type && record.stripIndex == index;
    // Dropping an insert of this strip on its own position is no move.
    if (ownStrip && record.detail == *position) return FALSE;
    // A mono insert moved onto a stereo strip: no free input means another strip holds the second
    // input. After the user agrees, that strip is found through input 0, or through input 1 when
    // input 0 belongs to the source strip, and its insert is removed.
    if (record.stripType == StripMonoAnalog && type != StripMonoAnalog) {
        // A stereo chain needs both inputs: the effect's other mono user gives it up, if the user agrees.
        WORD freeInputs = 0;
        doc->IsEffectAvailableForMonoInsertion(record.effect, &freeInputs);
        if (freeInputs == 0) {
            if (AfxMessageBox(IDS_MOVE_FROM_OTHER_STRIP, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
            InputUser other = UserOfInput(*doc, record.effect, 0);
            if (other.type == record.stripType && other.index == record.stripIndex)
                other = UserOfInput(*doc, record.effect, 1);
            const int at = FindInChain(*doc, other.type, other.index, record.effect);
            if (at >= 0) RemoveInsertAt(other.type, other.index, static_cast<WORD>(at));
        }
    }
    // Dropping just after itself is no move either: with detail 2 and position 3, removing
    // position 2 would turn the position back into 2.
    if (ownStrip && record.detail + 1 == *position) return FALSE;
    // A mono-to-mono move from another strip is refused when this strip already uses an input of
    // the effect.
    if (!ownStrip && record.stripType == StripMonoAnalog && type == StripMonoAnalog &&
        UsedByThisStrip(record.effect)) {
        ShowError(IDS_EFFECT_ALREADY_INSERTED);
        return FALSE;
    }
    // The insert leaves its source chain first, so the checks of free inputs below already count
    // the inputs it gave up.
    if (!RemoveInsertAt(record.stripType, record.stripIndex, record.detail)) return FALSE;
    // Removing from the same chain shifts later inserts down: with detail 1 and position 4, the
    // insert goes in at 3.
    if (ownStrip && *position > record.detail) --*position;
    return TRUE;
}

void CInsertPopupView::InsertDroppedEffect(const EffectDragRecord& record, WORD position)
{
    CMixdeskDoc* doc = GetDocument();
    // Ids at or past kDraggableEffects are ignored.
    if (!doc || record.effect >= kDraggableEffects) return;
    // Positions past the chain are clamped, so they append.
    position = std::min(position, insertCount_);
    if (record.origin == EffectDragFromExistingInsert && !TakeInsertFromItsPlace(record, &position)) return;
    WORD freeInputs = 0;
    doc->IsEffectAvailableForMonoInsertion(record.effect, &freeInputs);
    // With no free input the drop ends silently.
    if (freeInputs == 0) return;
    const WORD type = StripType();
    const WORD index = StripIndex();
    if (IsStereo()) {
        // freeInputs has bit 0 for input 0 and bit 1 for input 1; a stereo chain needs both, which
        // is the value 3.
        if (freeInputs == 3)
            doc->InsertStereoEffect(type, index, position, record.effect);
        else
            ShowError(IDS_EFFECT_NEEDS_BOTH_INPUTS);
        return;
    }
    if (UsedByThisStrip(record.effect)) {
        ShowError(IDS_EFFECT_ALREADY_INSERTED);
        return;
    }
    // A mono chain takes input 0 when it is free, else input 1, and passes the same input for both
    // arguments.
    const WORD input = (freeInputs & 1) ? 0 : 1;
    doc->AddInsertEffect(type, index, 0, position, record.effect, input, input);
}

void CInsertPopupView::OnRemoveInsert()
{
    // contextPoint_ comes from the panel's right-button press; the panel index found there is also
    // the chain position.
    const int panel = PanelAt(contextPoint_);
    if (panel < 0) return;
    // The effect is read before the removal, because panels_ may change once the engine reports
    // InsertRemoved.
    const WORD effect = panels_[static_cast<std::size_t>(panel)]->GetEffectId();
    RemoveInsertAt(StripType(), StripIndex(), static_cast<WORD>(panel));
    if (CMixdeskDoc* doc = GetDocument()) doc->RefreshEffectsList(effect);
}

void CInsertPopupView::OnAddEffect(UINT command)
{
    // The table's index is the effect id: entry i is the command that appends effect i.
    static constexpr UINT kCommands[kDraggableEffects] = {
        ID_EFFECT_REVERB,          ID_EFFECT_CHORUS,          ID_EFFECT_FLANGER,         ID_EFFECT_STEREO_ECHO,
        ID_EFFECT_AUTO_WAH,        ID_EFFECT_PITCH_SHIFTER,   ID_EFFECT_DISTORTION,      ID_EFFECT_COMPRESSOR,
        ID_EFFECT_SHELVING_EQ_1,   ID_EFFECT_SHELVING_EQ_2,   ID_EFFECT_SHELVING_EQ_3,   ID_EFFECT_SHELVING_EQ_4,
        ID_EFFECT_PARAMETRIC_EQ_1, ID_EFFECT_PARAMETRIC_EQ_2, ID_EFFECT_PARAMETRIC_EQ_3, ID_EFFECT_PARAMETRIC_EQ_4,
    };
    // A command that is not in the table does nothing; a matching one appends the effect as if it
    // had been dropped from the effects list, so the rules for moving an insert do not apply.
    for (WORD effect = 0; effect < kDraggableEffects; ++effect) {
        if (kCommands[effect] != command) continue;
        EffectDragRecord record;
        record.effect = effect;
        record.origin = EffectDragFromEffectsList;
        InsertDroppedEffect(record, insertCount_);
        return;
    }
}
