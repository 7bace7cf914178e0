// The document's handling of the engine's events (the table in
// mixdesk_doc.h): each index an event carries is checked against the model
// before it is used, and an event for something the model does not hold
// makes the document read the whole mixer again.

#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/engine_link.h"

#include "mixer/app/engine_calls.h"
#include "mixer/app/mixdesk_text_ids.h"

#include "controls/resource_strings.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/dialogs.h"
#include "varimix/varimix_ids.h"

#include <cstdio>

using namespace engine_calls;
using V = IZarnVarimix;

namespace {

// The attributes of the strip events (byte 2 of their parameter).
constexpr BYTE kAttributeLevel = 0;
constexpr BYTE kAttributePan = 1;
constexpr BYTE kAttributeSendAmount = 4;

int AskUser(UINT textId, UINT type)
{
    return MessageBox(MixdeskMainWindow(), LoadResString(textId).c_str(), LoadResString(AFX_IDS_APP_TITLE).c_str(),
                      type);
}

// The mixer ends with a failure (exit status 1) for what textId says: the box
// tells the user, standard error a terminal or a script that started it.
void TellEnd(UINT textId)
{
    std::fprintf(stderr, "mixdesk: %s\n", LoadResString(textId).c_str());
    AskUser(textId, MB_ICONWARNING);
}

void AssignFromEngine(CWordParameter* parameter, std::optional<WORD> value)
{
    if (parameter && value) parameter->AssignFromEngine(*value);
}

} // namespace

LRESULT CMixdeskDoc::DispatchVarimixEvent(WPARAM code, LPARAM lParam)
{
    if (CMixdeskDoc* document = Current())
        document->OnVarimixEvent(static_cast<DWORD>(code), VarimixParamOf(lParam));
    return 0;
}

void CMixdeskDoc::OnEngineLost()
{
    ReportEngineLost();
}

void CMixdeskDoc::Hint(LPARAM hint, VarimixEventParam param)
{
    UpdateAllViews(nullptr, hint, &param);
}

bool CMixdeskDoc::HoldsStrip(WORD type, WORD index) const
{
    switch (type) {
    case StripMonoAnalog:
        return index < monoStrips_.size();
    case StripStereoDigital:
        return index < digitalStrips_.size();
    case StripUser:
        return index < userStrips_.size();
    case StripWave:
    case StripMidi:
        return index == 0;
    default:
        return false;
    }
}

void CMixdeskDoc::ReloadFromEngine(LPARAM first)
{
    UpdateAllViews(nullptr, first, nullptr);
    DeleteStripParamSets(FALSE);
    LoadAllStripsFromEngine();
    LoadAllEffectParamsFromEngine();
    LoadMixLevelsFromEngine();
    UpdateAllViews(nullptr, HintMixerReloaded, nullptr);
}

void CMixdeskDoc::OnVarimixEvent(DWORD code, VarimixEventParam param)
{
    const WORD low = VarimixParamLow(param);
    const WORD high = VarimixParamHigh(param);
    switch (code) {
    case VarimixCardDisabled:
        // The engine goes with the card: its calls failing from now on, the
        // engine server's own window leaving and the card's further news
        // (disabled, then taken out) tell nothing new.
        if (!MixdeskEngine().MarkLossReported()) break;
        TellEnd(param == VarimixCardGoneUnplugged ? IDS_CARD_UNPLUGGED : IDS_CARD_DISABLED);
        if (HWND main = MixdeskMainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
        break;
    case VarimixDefaultMixerSet:
        ReloadFromEngine(HintDefaultMixerSet);
        break;
    case VarimixMixerSnapshotLoaded:
        ReloadFromEngine(HintMixerSnapshotLoaded);
        break;
    case VarimixEffectSnapshotLoaded:
        LoadAllEffectParamsFromEngine();
        UpdateAllViews(nullptr, HintEffectSnapshotLoaded, nullptr);
        break;
    case VarimixStripCreated:
        OnStripCreated(param);
        break;
    case VarimixStripRemoved:
        OnStripRemoved(param);
        break;
    case VarimixLevel:
    case VarimixPan:
    case VarimixMute:
    case VarimixAuxBusSelect:
    case VarimixAuxSendAmount:
        ApplyStripEvent(param);
        break;
    case VarimixUserTag:
        HoldsStrip(low, high) ? Hint(HintUserTagChanged, param) : Resync();
        break;
    case VarimixInsertAdded:
    case VarimixInsertRemoved: {
        const bool held = HoldsStrip(VarimixParamByte(param, 0), VarimixParamByte(param, 1)) &&
                          VarimixParamByte(param, 2) < 2 && VarimixParamByte(param, 3) < kMaxInserts;
        if (!held) return Resync();
        Hint(code == VarimixInsertAdded ? HintInsertAdded : HintInsertRemoved, param);
        // Whoever changed the chain, the effects' usage changed with it.
        RefreshEffectsList(-1);
        break;
    }
    case VarimixStereoMixRouting:
        Hint(HintStereoMixRoutingChanged, param);
        break;
    case VarimixAuxBusRouting:
        if (low >= kAuxBuses || high >= 2) return Resync();
        Hint(HintAuxBusRoutingChanged, param);
        // A bus's send takes or frees an effect.
        RefreshEffectsList(-1);
        break;
    case VarimixAuxReturnLevel:
        if (low >= auxReturnLevels_.size()) return Resync();
        AssignFromEngine(&auxReturnLevels_[low], TryRead<WORD>(&V::ZarnGetAuxBusReturnLevel, low));
        break;
    case VarimixRecordSelect:
        Hint(HintRecordSelectChanged, param);
        break;
    case VarimixRecordLevel:
        AssignFromEngine(&recordLevel_, TryRead<WORD>(&V::ZarnGetRecordLevel));
        break;
    case VarimixMidiSubmixRouting:
    case VarimixMidiUserSourceRouting:
        if (low >= kMidiDevices || high >= kMidiChannels) return Resync();
        Hint(code == VarimixMidiSubmixRouting ? HintMidiSubmixRoutingChanged
                                              : HintMidiUserSourceRoutingChanged,
             param);
        break;
    case VarimixEffectParam:
        low < effectSets_.size() && high < kMaxEffectParams ? Hint(HintEffectParamChanged, param) : Resync();
        break;
    case VarimixAnalogGain:
        if (low >= analogGains_.size()) return Resync();
        AssignFromEngine(&analogGains_[low], TryRead<WORD>(&V::ZarnGetAnalogInputGain, low));
        break;
    case VarimixPrimaryClientGone:
        // After the card's going (or the engine's loss) was told, the server
        // leaving with it is no question: the mixer closes already. Once
        // asked, the calls failing after the server's end are no news.
        if (MixdeskEngine().LossReported()) break;
        MixdeskEngine().MarkServerEndAsked();
        if (AskUser(IDS_PRIMARY_CLIENT_GONE, MB_YESNO | MB_ICONWARNING) == IDYES) PostQuitMessage(-1);
        break;
    default: // 0 card enabled, 15, 17, 22, 25, 27, 29 and unknown codes
        break;
    }
}

void CMixdeskDoc::OnStripCreated(VarimixEventParam param)
{
    const WORD type = VarimixParamLow(param);
    const WORD index = VarimixParamHigh(param);
    if (ArrayOf(type)) {
        // The new set must take exactly the engine's index, else the document
        // has missed a change and reads everything again.
        if (ArrayOf(type)->size() != index || AddStripParams(type) != index) return Resync();
    } else if (!HoldsStrip(type, index)) {
        return Resync();
    }
    LoadStripFromEngine(type, index);
    Hint(HintStripCreated, param);
}

void CMixdeskDoc::OnStripRemoved(VarimixEventParam param)
{
    const WORD type = VarimixParamLow(param);
    const WORD index = VarimixParamHigh(param);
    if (!HoldsStrip(type, index)) return Resync();
    // The strip window can still read its set while it goes.
    Hint(HintStripRemoved, param);
    if (ArrayOf(type)) RemoveStripParams(type, index);
}

void CMixdeskDoc::ApplyStripEvent(VarimixEventParam param)
{
    const WORD type = VarimixParamByte(param, 0);
    const WORD index = VarimixParamByte(param, 1);
    const BYTE attribute = VarimixParamByte(param, 2);
    const WORD channel = VarimixParamByte(param, 3);
    if (type == StripStereoMix) {
        if (attribute != kAttributeLevel) return Hint(HintStripAttributeChanged, param);
        if (channel >= stereoMixLevels_.size()) return Resync();
        return AssignFromEngine(&stereoMixLevels_[channel],
                                TryRead<WORD>(&V::ZarnGetStereoMixLevel, channel));
    }
    // The Wave and MIDI strips are addressed as index 0 whatever the event says.
    const bool fixed = type == StripWave || type == StripMidi;
    CStripParamSet* set = fixed ? GetStripParams(type, 0) : GetStripParams(type, index);
    if (!set) return Resync();
    const WORD engineIndex = fixed ? 0 : index;
    switch (attribute) {
    case kAttributeLevel:
        return AssignFromEngine(set->GetLevel(), TryRead<WORD>(&V::ZarnGetStripLevel, type, engineIndex));
    case kAttributePan:
        return AssignFromEngine(set->GetPan(), TryRead<WORD>(&V::ZarnGetStripPan, type, engineIndex));
    case kAttributeSendAmount:
        if (channel >= kStripSends) return Resync();
        return AssignFromEngine(set->GetAuxSend(channel),
                                TryRead<WORD>(&V::ZarnGetStripAuxSendAmount, type, engineIndex, channel));
    default: // mute, aux bus select: the strip windows read them
        if (channel >= kStripSends) return Resync();
        return Hint(HintStripAttributeChanged, param);
    }
}
