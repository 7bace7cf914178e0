// The document's hints on the surface: each is checked against the strips
// the view holds and handed to the window concerned.

#include "mixer/surface/main_mixer_view.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"

#include "controls/source_names.h"
#include "platform/afx/frame_wnd.h"
#include "platform/win/windows/system_metrics.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

namespace {

// Attribute codes matched against the third byte of a strip-attribute hint's parameter; any other
// code changes nothing.
constexpr BYTE kAttributeMute = 2;
constexpr BYTE kAttributeAuxBusSelect = 3;

// True only for the three section types; hints that create or remove strips of any other type are
// ignored.
bool IsSectionType(WORD type)
{
    return type == StripMonoAnalog || type == StripStereoDigital || type == StripUser;
}

} // namespace

// Scroll sizes go back to zero on every hint, even one that is then ignored. The parameter is
// decoded once here, except for HintRevealInsertedEffect, whose hint object is read as an
// InsertLocationHint, so param stays 0 for it.
void CMainMixerView::OnUpdate(CView*, LPARAM hint, void* hintObject)
{
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return;
    const DWORD param = hint == HintRevealInsertedEffect ? 0 : HintParam(hintObject);
    switch (hint) {
    case HintDefaultMixerSet:
    case HintMixerSnapshotLoaded:
    case HintMixerResyncing: RemoveAllStripWindows(); break;
    case HintStripCreated: OnStripCreatedHint(param); break;
    case HintStripRemoved: OnStripRemovedHint(param); break;
    case HintUserTagChanged: {
        // Type and index are the parameter's low and high words. Types above StripUser are
        // ignored, and a strip the view does not hold means view and document disagree, so the
        // whole view resyncs.
        const WORD type = VarimixParamLow(param), index = VarimixParamHigh(param);
        if (type > StripUser) return;
        if (!HoldsStrip(type, index)) return Resync();
        std::string tag;
        doc->GetStripUserTag(type, index, tag);
        if (IMixerStripWindow* strip = StripOf(type, index)) strip->SetUserTag(tag);
        break;
    }
    case HintInsertAdded:
    case HintInsertRemoved: {
        // Insert hints pack type and index as bytes 0 and 1 rather than words, with the same
        // ignore-or-resync checks.
        const WORD type = VarimixParamByte(param, 0), index = VarimixParamByte(param, 1);
        if (type > StripUser) return;
        if (!HoldsStrip(type, index)) return Resync();
        if (IMixerStripWindow* strip = StripOf(type, index)) strip->OnInsertEvent(hint, param);
        break;
    }
    case HintStereoMixRoutingChanged:
        // Routing hints go straight to the panel concerned and are dropped when that panel's slot
        // is empty.
        if (stereoMix_) stereoMix_.as->RefreshOutputRouting();
        break;
    case HintAuxBusRoutingChanged:
        if (auxPanel_)
            auxPanel_.window->SendMessage(WM_MIXDESK_AUX_BUS_ROUTING, VarimixParamLow(param), VarimixParamHigh(param));
        break;
    case HintRecordSelectChanged: OnRecordSelectHint(); break;
    case HintStripAttributeChanged: OnStripAttributeHint(param); break;
    case HintMixerReloaded: ReloadMixer(); break;
    case HintRevealInsertedEffect: OnRevealInsertHint(static_cast<const InsertLocationHint*>(hintObject)); break;
    case HintMixerReset:
        // A reset keeps every strip window but makes each one release its link.
        ForEachStrip([](IMixerStripWindow* strip) { strip->ReleaseLink(); });
        break;
    default: break;
    }
}

// StripAdded runs before AfterStripAdded because that sizes the frame from state_.Flags(). With
// three strips held, indices 0 to 2, only index 3 passes the check; index 2 or 5 resyncs.
void CMainMixerView::OnStripCreatedHint(DWORD param)
{
    const WORD type = VarimixParamLow(param), index = VarimixParamHigh(param);
    if (!IsSectionType(type)) return;
    // Only the next strip of its section can be new; anything else means
    // the view and the document disagree.
    if (index != ArrayOf(type)->size()) return Resync();
    AddStripWindow(type, index);
    state_.StripAdded(type, true);
    UpdateAddButtons();
    AfterStripAdded(type);
    // Only for a user strip does the internal-sources panel, when present, refresh its user source
    // names.
    if (type == StripUser && internalSources_) internalSources_.as->RefreshUserSourceNames();
}

void CMainMixerView::OnStripRemovedHint(DWORD param)
{
    const WORD type = VarimixParamLow(param), index = VarimixParamHigh(param);
    if (!IsSectionType(type)) return;
    if (!HoldsStrip(type, index)) return Resync();
    // The flags are captured before removal, so the frame's new left edge is worked out from the
    // layout as it was; ApplyLayout then runs before FitFrame.
    const SurfaceFlags before = state_.Flags();
    if (IMixerStripWindow* strip = StripOf(type, index)) strip->OnEngineStripRemoved();
    RemoveStripWindow(type, index);
    const int left = FrameLeftAfterStripRemoved(type, before, FrameRect());
    ApplyLayout();
    FitFrame(left);
    if (type == StripUser && internalSources_) internalSources_.as->RefreshUserSourceNames();
}

void CMainMixerView::AfterStripAdded(WORD type)
{
    ApplyLayout();
    // The left edge comes from the current flags, frame and full screen width, and the parent
    // frame is then repainted with its background erased.
    FitFrame(FrameLeftAfterStripAdded(type, state_.Flags(), FrameRect(), GetSystemMetrics(SM_CXSCREEN)));
    if (CFrameWnd* frame = GetParentFrame()) frame->Invalidate(TRUE);
}

void CMainMixerView::OnStripAttributeHint(DWORD param)
{
    // This hint packs four bytes: type, index, attribute code and channel.
    const WORD type = VarimixParamByte(param, 0), index = VarimixParamByte(param, 1);
    const BYTE attribute = VarimixParamByte(param, 2), channel = VarimixParamByte(param, 3);
    CMixdeskDoc* doc = GetDocument();
    // The stereo mix is handled before the range check; only its mute is forwarded, to the command
    // panel.
    if (type == StripStereoMix) {
        if (attribute == kAttributeMute && commandPanel_)
            commandPanel_.window->SendMessage(WM_MIXDESK_SET_MUTE, doc->GetStripMute(type, index), 0);
        return;
    }
    if (type > StripUser) return;
    if (!HoldsStrip(type, index)) return Resync();
    CWnd* strip = GetStripWindow(type, index);
    if (!strip) return;
    if (attribute == kAttributeMute) {
        strip->SendMessage(WM_MIXDESK_SET_MUTE, doc->GetStripMute(type, index), 0);
    } else if (attribute == kAttributeAuxBusSelect) {
        // The channel from the hint is both the lookup key and the message's lParam.
        const WORD bus = doc->GetStripAuxBusSelect(type, index, channel);
        strip->SendMessage(WM_MIXDESK_SET_AUX_BUS_SELECT, bus, channel);
    }
}

void CMainMixerView::OnRevealInsertHint(const InsertLocationHint* location)
{
    if (!location || location->usageType > StripUser) return;
    if (!HoldsStrip(location->usageType, location->usageIndex)) return Resync();
    if (IMixerStripWindow* strip = StripOf(location->usageType, location->usageIndex))
        strip->RevealInsertPopup(location->channel);
}

void CMainMixerView::OnRecordSelectHint()
{
    // The hint carries the mode as the other program passed it: after the
    // default mixer it holds the output variant (10 or more), and for a host
    // channel pair its values name that pair, not the source. The selection
    // in force is read back from the engine, the source pair asked for.
    CMixdeskDoc* doc = GetDocument();
    WORD a = 10, b = 0;
    int variant = 0;
    const WORD mode = doc->GetRecordSelectMode(&a, &b, &variant);
    if (recordPanel_) recordPanel_.as->ShowRecordSelection(mode, a, b, variant);
    // Listeners hear only of a real change in the engine's record source, each getting the old and
    // new index.
    const int previous = recordSource_;
    NoteRecordSource();
    if (previous == recordSource_) return;
    if (auxPanel_) auxPanel_.as->OnRecordSourceChanged(previous, recordSource_);
    if (stereoMix_) stereoMix_.as->OnRecordSourceChanged(previous, recordSource_);
    BroadcastRecordSourceChange(previous, recordSource_);
}

void CMainMixerView::NoteRecordSource()
{
    // Without a document recordSource_ keeps its value, which OnRecordSelectHint then reads as no
    // change.
    if (CMixdeskDoc* doc = GetDocument()) recordSource_ = GetRecordSourceIndex(*doc);
}

// The index arrives in wParam and the type in lParam; both are range-checked before narrowing, so
// a value above 0xFFFF cannot wrap onto a held strip.
LRESULT CMainMixerView::OnStripFocused(WPARAM index, LPARAM type)
{
    // Only a strip the view holds can be the focused one.
    if (index <= 0xFFFF && type >= 0 && type <= 0xFFFF && HoldsStrip(static_cast<WORD>(type), static_cast<WORD>(index)))
        state_.SetFocused(static_cast<WORD>(type), static_cast<WORD>(index));
    return 0;
}

LRESULT CMainMixerView::OnSoloChanged(WPARAM change, LPARAM)
{
    ForEachStrip([change](IMixerStripWindow* strip) { strip->OnSoloChanged(change); });
    return 0;
}

// A type of 0xFFFF stands for the focused strip. FALSE when nothing is focused, the strip is not
// held, the type is no section type or its section is hidden; a hidden section never reaches the
// document, since && stops first.
BOOL CMainMixerView::RemoveEngineStrip(WORD type, WORD index)
{
    if (type == 0xFFFF) {
        if (!state_.Focused()) return FALSE;
        type = state_.Focused()->type;
        index = state_.Focused()->index;
    }
    if (!HoldsStrip(type, index)) return FALSE;
    CMixdeskDoc* doc = GetDocument();
    const SurfaceFlags& flags = state_.Flags();
    switch (type) {
    case StripMonoAnalog: return flags.showInputs && doc->RemoveMonoAnalogInputStrip(index);
    case StripStereoDigital: return flags.showInputs && doc->RemoveStereoDigitalInputStrip(index);
    case StripUser: return flags.showUser && doc->RemoveUserInputStrip(index);
    default: return FALSE;
    }
}
