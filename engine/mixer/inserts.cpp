// Insert chains of the strip channels, the effect catalogue and who uses each
// effect input and output.

#include "engine/mixcore.h"

#include "engine/clients/notifications.h"
#include "engine/dsp/dsp_splice.h"
#include "engine/mixer/meter_taps.h"
#include "engine/mixer/strip_pools.h"
#include "engine/mixer/wet_mix.h"
#include "engine/model/engine_state.h"

namespace {

// One strip channel's chain inside its record: mono records keep one array
// per field, stereo ones interleave the two channels, so position p of the
// channel sits at element p * stride.
struct ChainRef {
    // Position 0 of this channel's effect ids inside the strip record; the other pointers likewise
    // point at position 0 of their field.
    WORD* effect;
    WORD* input;
    WORD* output;
    DWORD* bypass;
    DWORD* count;
    // 1 for a mono record; 2 for a stereo one, whose fields are indexed [position][channel], so
    // from [0][1] the element 3 * 2 = 6 further on is [3][1].
    unsigned stride;

    // The accessors return references, so the shifts in adding and removing move entries inside
    // the strip record itself.
    WORD& Effect(unsigned p) const { return effect[p * stride]; }
    WORD& Input(unsigned p) const { return input[p * stride]; }
    WORD& Output(unsigned p) const { return output[p * stride]; }
    DWORD& Bypass(unsigned p) const { return bypass[p * stride]; }
    // The count as stored, capped at the chain's positions.
    WORD Count() const { return static_cast<WORD>(*count < kMaxInserts ? *count : kMaxInserts); }
};

// The chain of an existing strip's channel. The mono strip has one chain and
// reads it for any channel; the Wave and MIDI strips are found whatever the
// index. Adding and removing ask the stricter StripChannelValid as well.
bool FindChain(WORD type, WORD index, WORD channel, ChainRef& chain)
{
    // The mono chain ignores the channel here; StripChannelValid is what holds a mono strip to
    // channel 0.
    if (type == StripMonoAnalog) {
        MonoStripRecord* strip = ExistingMonoStrip(index);
        if (!strip) return false;
        chain = {strip->insertEffect, strip->insertInput,  strip->insertOutput,
                 strip->insertBypass, &strip->insertCount, 1};
        return true;
    }
    // Stereo records carry exactly two channels. Wave and MIDI strips are always looked up as
    // index 0.
    if (channel > 1) return false;
    StereoStripRecord* strip =
        ExistingStereoStrip(type, type == StripWave || type == StripMidi ? WORD{0} : index);
    if (!strip) return false;
    // insertCount holds one counter per channel, so the chain's count pointer is read without the
    // stride.
    chain = {&strip->insertEffect[0][channel], &strip->insertInput[0][channel],
             &strip->insertOutput[0][channel], &strip->insertBypass[0][channel],
             &strip->insertCount[channel],     2};
    return true;
}

// Wave and MIDI strips are accepted only as index 0 and only once the model is built; other stereo
// strips must exist, and mono ones must be asked for channel 0.
bool StripChannelValid(WORD type, WORD index, WORD channel)
{
    switch (type) {
    case StripMonoAnalog:
        return channel == 0 && StripExists(type, index);
    case StripStereoDigital:
    case StripUser:
        return channel <= 1 && StripExists(type, index);
    case StripWave:
    case StripMidi:
        return channel <= 1 && index == 0 && Engine().modelBuilt;
    default:
        return false;
    }
}

// The usage entry of effect port `port` (0 or 1); null for anything else.
EffectPortUsage* PortUsage(WORD effect, bool output)
{
    const EngineSharedState& engine = Engine();
    // Null before the model is built or for an effect id past the catalogue; the port is not
    // checked here.
    if (!engine.modelBuilt || effect >= kEffectCount) return nullptr;
    EffectUsageRecord* usage = engine.effectUsage[effect];
    return output ? &usage->outputs : &usage->inputs;
}

bool PortInUse(WORD effect, WORD port, bool output)
{
    const EffectPortUsage* usage = PortUsage(effect, output);
    // A bad effect id or port counts as in use, so adding refuses it and ZarnEffectInputInUse
    // reports 1 for it.
    return !usage || port >= kEffectPorts || usage->inUse[port];
}

void TakePort(WORD effect, WORD port, bool output, WORD type, WORD index, WORD channel)
{
    // Dereferenced without a check. Callers first pass PortInUse for the same effect and port,
    // which rules out a null entry and a port out of range.
    EffectPortUsage& usage = *PortUsage(effect, output);
    usage.inUse[port] = TRUE;
    usage.usageType[port] = type;
    usage.usageIndex[port] = index;
    usage.usageChannel[port] = channel;
}

// Freeing clears only the flag; who used the port last stays readable.
void FreePort(WORD effect, WORD port, bool output)
{
    if (EffectPortUsage* usage = PortUsage(effect, output); usage && port < kEffectPorts)
        usage->inUse[port] = FALSE;
}

WORD UsageField(WORD effect, WORD port, bool output, WORD (EffectPortUsage::*field)[4])
{
    const EffectPortUsage* usage = PortUsage(effect, output);
    // kNone for a bad effect or port; otherwise the recorded field, whether or not the port is
    // still in use.
    if (!usage || port >= kEffectPorts) return kNone;
    return (usage->*field)[port];
}

VarimixEventParam InsertParam(WORD type, WORD index, WORD channel, WORD position)
{
    // Each of the four values keeps only its low byte, so an index of 258 is sent as 2.
    return VarimixParamBytes(static_cast<BYTE>(type), static_cast<BYTE>(index), static_cast<BYTE>(channel),
                             static_cast<BYTE>(position));
}

// Whether both halves of a stereo insert of the effect fit the strip: a
// stereo strip that exists, room in both chains, and the effect's two inputs
// and two outputs free. Tested before either half is added, so that a refused
// stereo insert touches neither the DSP nor the backup.
bool StereoInsertFits(WORD type, WORD index, WORD effect)
{
    // Mono strips take no stereo insert. The effect must have all of its inputs and outputs free,
    // not only the two ports the halves use.
    if (type == StripMonoAnalog || !ZarnIsEffectAvailableForStereoInsertion(effect)) return false;
    for (WORD channel = 0; channel < 2; ++channel) {
        const WORD count = ZarnGetStripInsertCount(type, index, channel);
        // A kNone count means the chain was not found; a count at kMaxInserts leaves no room for a
        // half.
        if (!StripChannelValid(type, index, channel) || count == kNone || count >= kMaxInserts) return false;
    }
    return true;
}

void Announce(DWORD code, VarimixEventParam param)
{
    // The backup is saved before clients hear of the change.
    ZarnSaveMixerSnapShotSystemBackup();
    PostVarimixNotification(code, param);
}

} // namespace

void EffectUsageFollowStripRemoval(WORD type, WORD index)
{
    const EngineSharedState& engine = Engine();
    // Only in-use entries of the same strip type above the removed index move down, so removing
    // strip 2 makes a user at 4 read 3. Entries equal to the index are left as they are.
    for (EffectUsageRecord* usage : engine.effectUsage) {
        for (EffectPortUsage* ports : {&usage->inputs, &usage->outputs}) {
            for (WORD port = 0; port < kEffectPorts; ++port)
                if (ports->inUse[port] && ports->usageType[port] == type && ports->usageIndex[port] > index)
                    --ports->usageIndex[port];
        }
    }
}

WORD ZarnGetStripInsertCount(WORD type, WORD index, WORD channel)
{
    ChainRef chain{};
    // kNone where the chain is not found, so callers can tell it apart from an empty chain (0).
    return FindChain(type, index, channel, chain) ? chain.Count() : kNone;
}

WORD ZarnGetStripInsertedEffectAt(WORD type, WORD index, WORD channel, WORD insertIndex)
{
    ChainRef chain{};
    if (!FindChain(type, index, channel, chain) || insertIndex >= chain.Count()) return kNone;
    return chain.Effect(insertIndex);
}

WORD ZarnGetStripInsertedEffectInput(WORD type, WORD index, WORD channel, WORD insertIndex)
{
    ChainRef chain{};
    if (!FindChain(type, index, channel, chain) || insertIndex >= chain.Count()) return kNone;
    return chain.Input(insertIndex);
}

WORD ZarnGetStripInsertedEffectOutput(WORD type, WORD index, WORD channel, WORD insertIndex)
{
    ChainRef chain{};
    if (!FindChain(type, index, channel, chain) || insertIndex >= chain.Count()) return kNone;
    return chain.Output(insertIndex);
}

int ZarnAddInsertEffect(WORD type, WORD index, WORD channel, WORD insertIndex, WORD effectId,
                        WORD effectInputToRouteTo, WORD effectOutputToRouteFrom)
{
    ChainRef chain{};
    if (!FindChain(type, index, channel, chain)) return 0;
    const WORD count = chain.Count();
    if (count >= kMaxInserts) return 0;
    // An index past the end appends: with 2 inserts, insertIndex 7 gives position 2.
    const WORD position = insertIndex > count ? count : insertIndex;
    // Both ports must be free. Bad ids count as taken, so the add is refused.
    if (PortInUse(effectId, effectInputToRouteTo, false) ||
        PortInUse(effectId, effectOutputToRouteFrom, true))
        return 0;
    // An effect that ran fully wet on an aux bus gets the client's wet mix
    // back on the DSP (the value equals the cache, so nothing is announced).
    if (const WORD wetMix = WetMixParamIndex(effectId); wetMix != kNone)
        ZarnSetEffectParam(effectId, wetMix, Engine().effectParamCache[effectId][wetMix], 1);
    // Mono strips pass FindChain for any channel; this check refuses every channel but 0 there,
    // and Wave or MIDI strips other than index 0.
    if (!StripChannelValid(type, index, channel)) return 0;

    // Shifts the tail up, starting from the end, so nothing is overwritten before it is copied.
    // Slot count is free because count is below kMaxInserts. With 3 inserts and position 1, slot 3
    // takes 2, slot 2 takes 1, and then position 1 is written.
    for (unsigned p = count; p > position; --p) {
        chain.Effect(p) = chain.Effect(p - 1);
        chain.Input(p) = chain.Input(p - 1);
        chain.Output(p) = chain.Output(p - 1);
        chain.Bypass(p) = chain.Bypass(p - 1);
    }
    chain.Effect(position) = effectId;
    chain.Input(position) = effectInputToRouteTo;
    chain.Output(position) = effectOutputToRouteFrom;
    // A new insert starts not bypassed.
    chain.Bypass(position) = 0;
    *chain.count = count + 1u;

    // The record is updated first, because the meter retap reads the chain's end back through the
    // getters.
    SpliceInsertIn(type, index, channel, position, effectId, effectInputToRouteTo, effectOutputToRouteFrom);
    TakePort(effectId, effectInputToRouteTo, false, type, index, channel);
    TakePort(effectId, effectOutputToRouteFrom, true, type, index, channel);
    RetapPeakMeterIfWatching(type, index);
    Announce(VarimixInsertAdded, InsertParam(type, index, channel, position));
    return 1;
}

int ZarnRemoveInsertEffect(WORD type, WORD index, WORD channel, WORD insertIndex)
{
    ChainRef chain{};
    if (!FindChain(type, index, channel, chain) || !StripChannelValid(type, index, channel)) return 0;
    const WORD count = chain.Count();
    if (insertIndex >= count) return 0;

    // Saved before the shift overwrites this position; the DSP splice and the port freeing need
    // them.
    const WORD effect = chain.Effect(insertIndex);
    const WORD input = chain.Input(insertIndex);
    const WORD output = chain.Output(insertIndex);
    // Shifts the tail down. With 3 inserts and insertIndex 0, slot 0 takes 1 and slot 1 takes 2;
    // slot 2 keeps its old values but lies past the new count.
    for (unsigned p = insertIndex; p + 1 < count; ++p) {
        chain.Effect(p) = chain.Effect(p + 1);
        chain.Input(p) = chain.Input(p + 1);
        chain.Output(p) = chain.Output(p + 1);
        chain.Bypass(p) = chain.Bypass(p + 1);
    }
    *chain.count = count - 1u;

    SpliceInsertOut(type, index, channel, insertIndex, effect, input, output);
    FreePort(effect, input, false);
    FreePort(effect, output, true);
    RetapPeakMeterIfWatching(type, index);
    Announce(VarimixInsertRemoved, InsertParam(type, index, channel, insertIndex));
    return 1;
}

int ZarnInsertStereoEffect(WORD type, WORD index, WORD insertIndex, WORD effectId)
{
    if (!StereoInsertFits(type, index, effectId)) return 0;
    EngineSharedState& engine = Engine();
    // Raised around the two adds, each of which posts its own notification. One notification for
    // the whole stereo insert follows once the flag is cleared.
    engine.notificationsHeldBack = TRUE;
    // Both halves go to the position computed from channel 0's count.
    const WORD count = ZarnGetStripInsertCount(type, index, 0);
    const WORD position = insertIndex > count ? count : insertIndex;
    // Both halves fit: neither add is refused.
    ZarnAddInsertEffect(type, index, 0, position, effectId, 0, 0);
    // Channel 0 uses the effect's input and output 0, and channel 1 uses its input and output 1.
    ZarnAddInsertEffect(type, index, 1, position, effectId, 1, 1);
    // The stereo insert always ends with notifications flowing again.
    engine.notificationsHeldBack = FALSE;
    PostVarimixNotification(VarimixInsertAdded, InsertParam(type, index, 0, insertIndex));
    return 1;
}

int ZarnRemoveStereoEffect(WORD type, WORD index, WORD insertIndex)
{
    // Only a stereo insert: the same effect at the position on both channels.
    const WORD effect = ZarnGetStripInsertedEffectAt(type, index, 0, insertIndex);
    // A kNone from the channel 0 lookup covers a missing strip or a missing position.
    if (effect == kNone || type == StripMonoAnalog ||
        ZarnGetStripInsertedEffectAt(type, index, 1, insertIndex) != effect)
        return 0;
    bool removed = false;
    {
        // The hold lasts until the end of this block, so the single removal notification below is
        // posted after the hold ends.
        NotificationHoldBack holdBack;
        // The && skips channel 1 when channel 0 is not removed.
        removed = ZarnRemoveInsertEffect(type, index, 0, insertIndex) == 1 &&
                  ZarnRemoveInsertEffect(type, index, 1, insertIndex) == 1;
    }
    if (!removed) return 0;
    PostVarimixNotification(VarimixInsertRemoved, InsertParam(type, index, 0, insertIndex));
    return 1;
}

void ZarnSetInsertBypassState(WORD type, WORD index, WORD channel, WORD insertIndex, int bypass)
{
    ChainRef chain{};
    if (!FindChain(type, index, channel, chain) || insertIndex >= chain.Count()) return;
    DWORD& stored = chain.Bypass(insertIndex);
    // Setting the same stored value again saves no backup and sends nothing.
    if (stored == static_cast<DWORD>(bypass)) return;
    stored = static_cast<DWORD>(bypass);
    Announce(VarimixInsertBypass, InsertParam(type, index, channel, insertIndex));
}

int ZarnGetInsertBypassState(WORD type, WORD index, WORD channel, WORD insertIndex)
{
    ChainRef chain{};
    // A missing chain or position reads as bypassed.
    if (!FindChain(type, index, channel, chain) || insertIndex >= chain.Count()) return 1;
    return static_cast<int>(chain.Bypass(insertIndex));
}

DWORD ZarnGetEffectCount()
{
    return kEffectCount;
}

int ZarnIsStereoEffect(WORD effectId)
{
    // Every effect in the catalogue counts as stereo.
    return effectId < kEffectCount ? 1 : 0;
}

int ZarnEffectInputInUse(WORD effectId, WORD inputId)
{
    return PortInUse(effectId, inputId, false) ? 1 : 0;
}

WORD ZarnGetEffectInputUsageType(WORD effectId, WORD inputId)
{
    return UsageField(effectId, inputId, false, &EffectPortUsage::usageType);
}

WORD ZarnGetEffectInputUsageTypeIndex(WORD effectId, WORD inputId)
{
    return UsageField(effectId, inputId, false, &EffectPortUsage::usageIndex);
}

WORD ZarnGetEffectInputUsageTypeChnlIndex(WORD effectId, WORD inputId)
{
    return UsageField(effectId, inputId, false, &EffectPortUsage::usageChannel);
}

int ZarnEffectOuputInUse(WORD effectId, WORD outputId)
{
    return PortInUse(effectId, outputId, true) ? 1 : 0;
}

WORD ZarnGetEffectOutputUsageType(WORD effectId, WORD outputId)
{
    return UsageField(effectId, outputId, true, &EffectPortUsage::usageType);
}

WORD ZarnGetEffectOutputUsageTypeIndex(WORD effectId, WORD outputId)
{
    return UsageField(effectId, outputId, true, &EffectPortUsage::usageIndex);
}

WORD ZarnGetEffectOutputUsageTypeChnlIndex(WORD effectId, WORD outputId)
{
    return UsageField(effectId, outputId, true, &EffectPortUsage::usageChannel);
}

int ZarnIsEffectAvailableForStereoInsertion(WORD effectId)
{
    // Returns 0 if any input or output is taken. A bad effect id makes every port count as taken.
    for (WORD port = 0; port < kEffectPorts; ++port)
        if (PortInUse(effectId, port, false) || PortInUse(effectId, port, true)) return 0;
    return 1;
}

int ZarnIsEffectAvailableForMonoInsertion(WORD effectId, WORD* whichInputs)
{
    // Bit n is set when input n is free, so input 0 taken and input 1 free gives 2. Outputs are
    // not checked.
    WORD which = 0;
    for (WORD port = 0; port < kEffectPorts; ++port)
        if (!PortInUse(effectId, port, false)) which |= static_cast<WORD>(1u << port);
    // whichInputs may be null; the result still says whether any input is free.
    if (whichInputs) *whichInputs = which;
    return which != 0 ? 1 : 0;
}
