// The document's lifecycle, its model and the reading of the model from the
// engine. Events: mixdesk_doc_events.cpp; the sink, the timer and the title:
// mixdesk_doc_sink.cpp; the effects list and the editors:
// mixdesk_doc_windows.cpp.

#include "mixer/app/mixdesk_doc.h"

#include "mixer/app/engine_calls.h"
#include "mixer/app/param_tags.h"
#include "mixer/mixtext/mixdesk_command_ids.h"

#include "platform/afx/command_ids.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/message_entries.h"
#include "varimix/varimix_ids.h"

#include <algorithm>

using namespace engine_calls;
using V = IZarnVarimix;

namespace {

// Holds the document that Current() returns. Each constructor overwrites it, so the newest
// document wins, and the destructor clears it only while it still points at the dying document.
CMixdeskDoc* g_document = nullptr;

// The order in which the effects' parameters are read from the engine.
constexpr WORD kEffectLoadOrder[] = {1, 0, 2, 3, 5, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// Applies an engine read only when it succeeded. An empty optional, meaning a failed read, leaves
// the parameter with the value it already had.
void AssignFromEngine(CWordParameter& parameter, std::optional<WORD> value)
{
    if (value) parameter.AssignFromEngine(*value);
}

// Gives a bounds-checked pointer into a fixed array. For auxReturnLevels_ (size 4), bus 3 yields
// the last element and bus 4 yields null, so out-of-model indices come back as null rather than
// reaching past the array.
template <class Array> auto* ElementOf(Array& array, WORD index)
{
    return index < array.size() ? &array[index] : nullptr;
}

} // namespace

// The runtime-class record is built once, on the first call, as a function-local static. It names
// CDocument's class as the base and CreatorOf as the factory used to create the document.
const CRuntimeClass* CMixdeskDoc::Class()
{
    static const CRuntimeClass cls("CMixdeskDoc", &CDocument::Class, CreatorOf<CMixdeskDoc>);
    return &cls;
}

namespace {
// Registers the class as creatable during static initialization, before any document template
// looks it up.
const bool kMixdeskDocRegistered = RegisterCreatableClass<CMixdeskDoc>();
} // namespace

// Only these four commands are handled by the document. Any other command falls through to
// CDocument's map, which is named here as the base.
const MessageMap& CMixdeskDoc::ThisMessageMap()
{
    static const MessageMap map(
        &CDocument::ThisMessageMap,
        {
            on::UpdateCommandUI(ID_SHOW_EFFECTS_LIST, &CMixdeskDoc::OnUpdateShowEffectsList),
            on::Command(ID_FILE_SAVE, &CMixdeskDoc::OnFileSave),
            on::Command(ID_FILE_SAVE_AS, &CMixdeskDoc::OnFileSaveAs),
            on::Command(ID_DEFAULT_MIXER, &CMixdeskDoc::OnDefaultMixer),
        });
    return map;
}

CMixdeskDoc::CMixdeskDoc()
{
    g_document = this;
}

CMixdeskDoc::~CMixdeskDoc()
{
    // TRUE also drops the effect sets. The Wave and MIDI sets and the fixed parameters are plain
    // members and go with the object.
    DeleteStripParamSets(TRUE);
    if (effectsList_) effectsList_->DestroyWindow();
    effectsList_.reset();
    // Resets every slot to a null frame and window. The frames themselves are not destroyed here.
    editorFrames_ = {};
    if (g_document == this) g_document = nullptr;
}

CMixdeskDoc* CMixdeskDoc::Current()
{
    return g_document;
}

BOOL CMixdeskDoc::OnNewDocument()
{
    // Nothing is bound or read when the base fails.
    if (!CDocument::OnNewDocument()) return FALSE;
    // The Wave and MIDI strips are single members bound at index 0.
    waveStrip_.Bind(this, StripWave, 0);
    midiStrip_.Bind(this, StripMidi, 0);
    for (WORD bus = 0; bus < auxReturnLevels_.size(); ++bus)
        auxReturnLevels_[bus].Bind(this, ParamTag{ParamKindAuxReturn, bus, kTagControlLevel, kTagUnused});
    recordLevel_.Bind(this, ParamTag{ParamKindRecordLevel, kTagUnused, kTagControlLevel, kTagUnused});
    for (WORD channel = 0; channel < stereoMixLevels_.size(); ++channel)
        stereoMixLevels_[channel].Bind(this,
                                       ParamTag{ParamKindStereoMix, channel, kTagControlLevel, kTagUnused});
    for (WORD input = 0; input < analogGains_.size(); ++input)
        analogGains_[input].Bind(this, ParamTag{ParamKindAnalogGain, input, kTagUnused, kTagUnused});
    // The effect sets must exist before LoadAllEffectParamsFromEngine runs. Otherwise
    // GetEffectParamSet returns null and no effect is read.
    CreateEffectParamSets();
    LoadAllStripsFromEngine();
    LoadAllEffectParamsFromEngine();
    LoadMixLevelsFromEngine();
    // The meters repaint on every tick, even when the reading repeats.
    for (CDoubleParameter& meter : masterMeters_)
        meter.SetChangedOnly(FALSE);
    return TRUE;
}

// Only the three variable-count strip types have arrays. Wave, MIDI and any other type give null.
CMixdeskDoc::StripArray* CMixdeskDoc::ArrayOf(WORD type)
{
    switch (type) {
    case StripMonoAnalog:
        return &monoStrips_;
    case StripStereoDigital:
        return &digitalStrips_;
    case StripUser:
        return &userStrips_;
    default:
        return nullptr;
    }
}

CStripParamSet* CMixdeskDoc::GetStripParams(WORD type, WORD index)
{
    // Wave and MIDI ignore the index: GetStripParams(StripWave, 5) still returns &waveStrip_.
    if (type == StripWave) return &waveStrip_;
    if (type == StripMidi) return &midiStrip_;
    StripArray* array = ArrayOf(type);
    // The array keeps ownership through its unique_ptr. The returned pointer stops being valid
    // once RemoveStripParams or DeleteStripParamSets erases that entry.
    return array && index < array->size() ? (*array)[index].get() : nullptr;
}

CStripParamSet* CMixdeskDoc::GetMonoAnalogStripParams(WORD index)
{
    return GetStripParams(StripMonoAnalog, index);
}

CStripParamSet* CMixdeskDoc::GetStereoDigitalStripParams(WORD index)
{
    return GetStripParams(StripStereoDigital, index);
}

CStripParamSet* CMixdeskDoc::GetUserStripParams(WORD index)
{
    return GetStripParams(StripUser, index);
}

CEffectParamSet* CMixdeskDoc::GetEffectParamSet(WORD effect)
{
    return effect < effectSets_.size() ? effectSets_[effect].get() : nullptr;
}

CWordParameter* CMixdeskDoc::GetAuxReturnLevelParam(WORD bus)
{
    return ElementOf(auxReturnLevels_, bus);
}

CWordParameter* CMixdeskDoc::GetStereoMixLevelParam(WORD channel)
{
    return ElementOf(stereoMixLevels_, channel);
}

CDoubleParameter* CMixdeskDoc::GetMasterMeter(WORD channel)
{
    return ElementOf(masterMeters_, channel);
}

CWordParameter* CMixdeskDoc::GetAnalogGainParam(WORD input)
{
    return ElementOf(analogGains_, input);
}

// Each array type maps to the engine's maximum for that type. Any other type yields 0.
WORD CMixdeskDoc::GetMaxStripCount(WORD type)
{
    switch (type) {
    case StripMonoAnalog:
        return GetMaxMonoAnalogStripCount();
    case StripStereoDigital:
        return GetMaxStereoDigitalStripCount();
    case StripUser:
        return GetMaxUserStripCount();
    default:
        return 0;
    }
}

// The type must be one of the three array types, because ArrayOf's result is dereferenced without
// a check. With 3 sets and a maximum of 3 this returns -1; with 2 sets it appends one, binds it as
// index 2 and returns 2.
int CMixdeskDoc::AddStripParams(WORD type)
{
    StripArray& array = *ArrayOf(type);
    if (array.size() >= GetMaxStripCount(type)) return -1;
    // The new set's index is its position in the array.
    const WORD index = static_cast<WORD>(array.size());
    array.push_back(std::make_unique<CStripParamSet>());
    array.back()->Bind(this, type, index);
    return index;
}

int CMixdeskDoc::AddMonoAnalogStripParams()
{
    return AddStripParams(StripMonoAnalog);
}

int CMixdeskDoc::AddStereoDigitalStripParams()
{
    return AddStripParams(StripStereoDigital);
}

int CMixdeskDoc::AddUserStripParams()
{
    return AddStripParams(StripUser);
}

void CMixdeskDoc::RemoveStripParams(WORD type, WORD index)
{
    StripArray& array = *ArrayOf(type);
    // An index outside the array is ignored. The erase destroys the set through its unique_ptr, so
    // any observers must already have detached.
    if (index < array.size()) array.erase(array.begin() + index);
}

void CMixdeskDoc::RemoveMonoAnalogStripParams(WORD index)
{
    RemoveStripParams(StripMonoAnalog, index);
}

void CMixdeskDoc::RemoveStereoDigitalStripParams(WORD index)
{
    RemoveStripParams(StripStereoDigital, index);
}

void CMixdeskDoc::RemoveUserStripParams(WORD index)
{
    RemoveStripParams(StripUser, index);
}

// Only the arrays are cleared; waveStrip_ and midiStrip_ stay bound.
void CMixdeskDoc::DeleteStripParamSets(BOOL alsoEffects)
{
    monoStrips_.clear();
    digitalStrips_.clear();
    userStrips_.clear();
    if (alsoEffects) effectSets_.clear();
}

void CMixdeskDoc::CreateEffectParamSets()
{
    // Clearing first means a repeated call rebuilds the list instead of appending a second copy.
    effectSets_.clear();
    effectSets_.push_back(std::make_unique<CReverbParamSet>());
    effectSets_.push_back(std::make_unique<CChorusParamSet>());
    effectSets_.push_back(std::make_unique<CFlangerParamSet>());
    effectSets_.push_back(std::make_unique<CStereoEchoParamSet>());
    effectSets_.push_back(std::make_unique<CAutoWahParamSet>());
    effectSets_.push_back(std::make_unique<CPitchShifterParamSet>());
    effectSets_.push_back(std::make_unique<CDistortionParamSet>());
    effectSets_.push_back(std::make_unique<CCompressorParamSet>());
    // The shelving sets fill the IDs up to EffectParametricEq1 and the parametric sets fill the
    // IDs up to kEffectCount. Because of this, each set's position equals its effect ID, which
    // Bind and GetEffectParamSet rely on.
    for (WORD effect = EffectShelvingEq1; effect < EffectParametricEq1; ++effect)
        effectSets_.push_back(std::make_unique<CShelvingEqParamSet>(effect));
    for (WORD effect = EffectParametricEq1; effect < kEffectCount; ++effect)
        effectSets_.push_back(std::make_unique<CParametricEqParamSet>(effect));
    for (WORD effect = 0; effect < effectSets_.size(); ++effect)
        effectSets_[effect]->Bind(this, ParamKindEffect, effect);
}

void CMixdeskDoc::LoadAllStripsFromEngine()
{
    for (WORD type : {StripMonoAnalog, StripStereoDigital, StripUser}) {
        // The engine's count is read once per type and then counted down. Each set is loaded right
        // after it is appended, using the index AddStripParams returned.
        for (WORD n = Read<WORD>(&V::ZarnGetStripCount, type); n > 0; --n) {
            const int index = AddStripParams(type);
            if (index < 0) break; // the engine reports more strips than its own maximum
            LoadStripFromEngine(type, static_cast<WORD>(index));
        }
    }
    // Wave and MIDI are not part of the engine's counts, so they are read separately at index 0.
    LoadStripFromEngine(StripWave, 0);
    LoadStripFromEngine(StripMidi, 0);
}

void CMixdeskDoc::LoadStripFromEngine(WORD type, WORD index)
{
    // Returns null for a strip the model has no set for, so the load then does nothing.
    CStripParamSet* set = GetStripParams(type, index);
    if (!set) return;
    AssignFromEngine(*set->GetLevel(), TryRead<WORD>(&V::ZarnGetStripLevel, type, index));
    AssignFromEngine(*set->GetPan(), TryRead<WORD>(&V::ZarnGetStripPan, type, index));
    // A failed read of one send leaves only that send unchanged.
    for (WORD send = 0; send < kStripSends; ++send)
        AssignFromEngine(*set->GetAuxSend(send),
                         TryRead<WORD>(&V::ZarnGetStripAuxSendAmount, type, index, send));
}

void CMixdeskDoc::LoadMixLevelsFromEngine()
{
    for (WORD bus = 0; bus < auxReturnLevels_.size(); ++bus)
        AssignFromEngine(auxReturnLevels_[bus], TryRead<WORD>(&V::ZarnGetAuxBusReturnLevel, bus));
    for (WORD channel = 0; channel < stereoMixLevels_.size(); ++channel)
        AssignFromEngine(stereoMixLevels_[channel], TryRead<WORD>(&V::ZarnGetStereoMixLevel, channel));
    AssignFromEngine(recordLevel_, TryRead<WORD>(&V::ZarnGetRecordLevel));
    for (WORD input = 0; input < analogGains_.size(); ++input)
        AssignFromEngine(analogGains_[input], TryRead<WORD>(&V::ZarnGetAnalogInputGain, input));
    // Passing -1 redraws every row, but only when the effects list exists and is visible.
    RefreshEffectsList(-1);
}

void CMixdeskDoc::LoadAllEffectParamsFromEngine()
{
    // kEffectLoadOrder lists each of 0-15 exactly once, so every effect is read.
    for (WORD effect : kEffectLoadOrder)
        LoadEffectParamsFromEngine(effect);
}

void CMixdeskDoc::LoadEffectParamsFromEngine(WORD effect)
{
    CEffectParamSet* set = GetEffectParamSet(effect);
    if (!set) return;
    const int members = set->GetMemberCount();
    std::vector<double> values;
    // A failed read falls back to the member's current value. This way the vector always holds one
    // value per member when it reaches SetValuesFromEngine.
    for (int member = 0; member < members; ++member) {
        const std::optional<double> value =
            TryRead<double>(&V::ZarnGetEffectParam, effect, set->GetMemberParamIndex(member));
        values.push_back(value.value_or(set->GetMember(member)->GetValue()));
    }
    set->SetValuesFromEngine(values);
    // Ranges are applied after the values. A failed range query skips that member, which keeps its
    // previous range and limit setting.
    for (int member = 0; member < members; ++member) {
        double min = 0, max = 0;
        if (FAILED(Call(&V::ZarnGetEffectParamRange, effect, set->GetMemberParamIndex(member), &min, &max)))
            continue;
        CDoubleParameter* parameter = set->GetMember(member);
        parameter->SetRange(min, max);
        parameter->SetRangeLimit(TRUE);
    }
}

void CMixdeskDoc::OnUpdateShowEffectsList(CCmdUI* state)
{
    // The check mark follows the window's visibility each time the menu item is updated.
    state->SetCheck(IsEffectsListVisible() ? 1 : 0);
}
