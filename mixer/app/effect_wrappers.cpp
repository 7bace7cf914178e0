// The engine wrappers of inserts, effects, MIDI routing and snapshots.

#include "mixer/app/engine_wrappers.h"

#include "mixer/app/engine_calls.h"

#include "varimix/varimix_ids.h"

using namespace engine_calls;
using V = IZarnVarimix;

// Each wrapper passes an IZarnVarimix method pointer and its arguments to the engine_calls
// helpers, which make the call and shape its answer.
WORD CMixerEngineCalls::GetStripInsertCount(WORD type, WORD index, WORD channel)
{
    return Read<WORD>(&V::ZarnGetStripInsertCount, type, index, channel);
}

WORD CMixerEngineCalls::GetStripInsertedEffectAt(WORD type, WORD index, WORD channel, WORD position)
{
    return ReadId(&V::ZarnGetStripInsertedEffectAt, type, index, channel, position);
}

WORD CMixerEngineCalls::GetStripInsertedEffectInput(WORD type, WORD index, WORD channel, WORD position)
{
    return ReadId(&V::ZarnGetStripInsertedEffectInput, type, index, channel, position);
}

BOOL CMixerEngineCalls::AddInsertEffect(WORD type, WORD index, WORD channel, WORD position, WORD effect,
                                        WORD effectInput, WORD effectOutput)
{
    // The insert and remove wrappers pass the call's Succeeded result through MarkTitleIf and
    // return what that gives.
    return MarkTitleIf(Succeeded(
        Call(&V::ZarnAddInsertEffect, type, index, channel, position, effect, effectInput, effectOutput)));
}

BOOL CMixerEngineCalls::RemoveInsertEffect(WORD type, WORD index, WORD channel, WORD position)
{
    return MarkTitleIf(Succeeded(Call(&V::ZarnRemoveInsertEffect, type, index, channel, position)));
}

BOOL CMixerEngineCalls::InsertStereoEffect(WORD type, WORD index, WORD position, WORD effect)
{
    return MarkTitleIf(Succeeded(Call(&V::ZarnInsertStereoEffect, type, index, position, effect)));
}

BOOL CMixerEngineCalls::RemoveStereoEffect(WORD type, WORD index, WORD position)
{
    return MarkTitleIf(Succeeded(Call(&V::ZarnRemoveStereoEffect, type, index, position)));
}

DWORD CMixerEngineCalls::GetEffectCount()
{
    return Read<DWORD>(&V::ZarnGetEffectCount);
}

void CMixerEngineCalls::GetEffectsWithInputInUse(std::vector<WORD>& effects)
{
    // The vector is cleared first, so it holds only this call's answer. The loop stops below
    // kNone, so no effect number cast to WORD equals kNone. Only input 0 of each effect is asked
    // about.
    effects.clear();
    const DWORD count = GetEffectCount();
    for (DWORD effect = 0; effect < count && effect < kNone; ++effect)
        if (EffectInputInUse(static_cast<WORD>(effect), 0)) effects.push_back(static_cast<WORD>(effect));
}

BOOL CMixerEngineCalls::EffectInputInUse(WORD effect, WORD input)
{
    return IsOk(Call(&V::ZarnEffectInputInUse, effect, input));
}

BOOL CMixerEngineCalls::EffectOutputInUse(WORD effect, WORD output)
{
    return IsOk(Call(&V::ZarnEffectOuputInUse, effect, output));
}

WORD CMixerEngineCalls::GetEffectInputUsage(WORD effect, WORD input, BOOL withChannel, WORD* index,
                                            WORD* channel)
{
    // Three separate engine reads. The channel is read only when withChannel is set, and a null
    // out-pointer just skips its write.
    const WORD type = ReadId(&V::ZarnGetEffectInputUsageType, effect, input);
    const WORD where = ReadId(&V::ZarnGetEffectInputUsageTypeIndex, effect, input);
    if (index) *index = where;
    if (withChannel) {
        const WORD which = ReadId(&V::ZarnGetEffectInputUsageTypeChnlIndex, effect, input);
        if (channel) *channel = which;
    }
    return type;
}

BOOL CMixerEngineCalls::IsEffectAvailableForMonoInsertion(WORD effect, WORD* whichInputs)
{
    WORD inputs = 0;
    const HRESULT hr = Call(&V::ZarnIsEffectAvailableForMonoInsertion, effect, &inputs);
    // The engine writes the free inputs whatever its answer; a failed call wrote nothing.
    if (whichInputs) *whichInputs = SUCCEEDED(hr) ? inputs : 0;
    return IsOk(hr);
}

void CMixerEngineCalls::SetEffectParam(WORD effect, WORD parameter, double value)
{
    // The call's answer is ignored, and the title is updated with TRUE whatever the outcome.
    Call(&V::ZarnSetEffectParam, effect, parameter, value);
    UpdateTitle(TRUE);
}

double CMixerEngineCalls::GetEffectParam(WORD effect, WORD parameter)
{
    return Read<double>(&V::ZarnGetEffectParam, effect, parameter);
}

double CMixerEngineCalls::GetEffectParamIncDecAmount(WORD effect, WORD parameter)
{
    return Read<double>(&V::ZarnGetEffectParamIncDecAmount, effect, parameter);
}

void CMixerEngineCalls::GetEffectParamRange(WORD effect, WORD parameter, double* min, double* max)
{
    double low = 0, high = 0;
    // When the call fails, *min and *max keep what the caller put there.
    if (FAILED(Call(&V::ZarnGetEffectParamRange, effect, parameter, &low, &high))) return;
    if (min) *min = low;
    if (max) *max = high;
}

void CMixerEngineCalls::RouteMidiChannelToUserSource(WORD device, WORD channel, WORD source)
{
    // The routing calls discard the engine's answer.
    Call(&V::ZarnRouteMidiChannelToUserSource, device, channel, source);
}

void CMixerEngineCalls::RouteMidiChannelToMidiSubmix(WORD device, WORD channel)
{
    Call(&V::ZarnRouteMidiChannelToMidiSubmix, device, channel);
}

BOOL CMixerEngineCalls::IsMidiChannelRoutedToMidiSubmix(WORD device, WORD channel)
{
    return IsOk(Call(&V::ZarnIsMidiChannelRoutedToMidiSubmix, device, channel));
}

WORD CMixerEngineCalls::GetMidiChannelUserSource(WORD device, WORD channel)
{
    return ReadId(&V::ZarnGetMidiChannelUserSource, device, channel);
}

HRESULT CMixerEngineCalls::LoadMixerSnapshot(const char* path)
{
    // Mixer snapshots return the raw HRESULT to the caller, while effect snapshots below return a
    // WORD read through ReadId.
    return Call(&V::ZarnLoadMixerSnapShot, path);
}

HRESULT CMixerEngineCalls::SaveMixerSnapshot(const char* path)
{
    return Call(&V::ZarnSaveMixerSnapShot, path);
}

HRESULT CMixerEngineCalls::InitialiseToDefaultMixer()
{
    return Call(&V::ZarnInitialiseToDefaultMixer);
}

WORD CMixerEngineCalls::LoadEffectSnapshot(WORD effect, const char* path)
{
    return ReadId(&V::ZarnLoadEffectSnapshot, effect, path);
}

WORD CMixerEngineCalls::SaveEffectSnapshot(WORD effect, const char* path)
{
    return ReadId(&V::ZarnSaveEffectSnapshot, effect, path);
}
