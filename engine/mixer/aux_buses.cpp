// The stereo mix (level, mute, routing to physical outputs) and the four aux
// buses (send and return routing, return level).

#include "engine/mixcore.h"

#include "engine/clients/notifications.h"
#include "engine/dsp/dsp_mixer.h"
#include "engine/dsp/dsp_patch.h"
#include "engine/dsp/dsp_routing.h"
#include "engine/mixer/meter_taps.h"
#include "engine/mixer/wet_mix.h"
#include "engine/model/engine_state.h"

namespace {

// The second word of each aux bus routing notification, telling clients which side of the bus
// changed.
enum BusSide : WORD { SendSide = 0, ReturnSide = 1 };
constexpr WORD kReturnLevelAttribute = 2;

// Null until the model is built. Every stereo mix call below returns early, or answers 0 or kNone,
// on null, so a call made before then changes nothing.
StereoMixRecord* Mix()
{
    const EngineSharedState& engine = Engine();
    return engine.modelBuilt ? engine.stereoMix : nullptr;
}

// Null before the model is built and for any bus number of kAuxBuses or more. Every bus call below
// refuses a bad id through this one check.
AuxBusRecord* Bus(WORD bus)
{
    const EngineSharedState& engine = Engine();
    return engine.modelBuilt && bus < kAuxBuses ? engine.auxBuses[bus] : nullptr;
}

// Each bus owns two consecutive mixer ports: left at 2·bus and right at 2·bus+1, so bus 3 uses
// ports 6 and 7. The same numbers index the send ports and the return inputs (mixerAuxReturn).
WORD SendLeft(WORD bus)
{
    return static_cast<WORD>(2 * bus);
}
WORD SendRight(WORD bus)
{
    return static_cast<WORD>(2 * bus + 1);
}

// The in-use table of the physical outputs or inputs of one kind, and its size.
BOOL* OutputFlags(bool digital, WORD& size)
{
    EngineSharedState& engine = Engine();
    // The size goes out through the reference so that PairFree and SetPair bound every index
    // against the same table they read.
    size = digital ? kPhysicalDigitalOutputs : kPhysicalAnalogOutputs;
    return digital ? engine.physicalDigitalOutputsInUse : engine.physicalAnalogOutputsInUse;
}

BOOL* InputFlags(bool digital, WORD& size)
{
    EngineSharedState& engine = Engine();
    size = digital ? kPhysicalDigitalInputs : kPhysicalAnalogInputs;
    return digital ? engine.physicalDigitalInputsInUse : engine.physicalAnalogInputsInUse;
}

// Both ports exist, are free and are two: one port twice is no stereo pair.
bool PairFree(BOOL* flags, WORD size, WORD first, WORD second)
{
    // Ports still marked by the current routing count as taken. So a new pair that shares an
    // output with the old one fails here, and callers must test before they drop the old routing.
    return first < size && second < size && first != second && !flags[first] && !flags[second];
}

void SetPair(BOOL* flags, WORD size, WORD first, WORD second, BOOL value)
{
    // An index beyond the table is skipped rather than written. Clearing a side whose record holds
    // an out-of-range index therefore changes no flag.
    if (first < size) flags[first] = value;
    if (second < size) flags[second] = value;
}

void PostBusRouting(WORD bus, WORD side)
{
    PostVarimixNotification(VarimixAuxBusRouting, VarimixParamWords(bus, side));
}

// Marks or frees the two inputs of an effect fed by a bus.
void SetEffectInputsUsage(WORD effect, WORD bus, bool inUse)
{
    // Indexes effectUsage unchecked, so callers pass a valid effect. Input 0 gets the bus's left
    // side and input 1 its right. Freeing zeroes every field. The wet-mix put in the effect
    // parameter code reads input 0 of this record to decide whether to hold the DSP fully wet, so
    // after freeing, a later wet-mix put reaches the DSP again.
    EffectPortUsage& usage = Engine().effectUsage[effect]->inputs;
    for (WORD side = 0; side < kEffectPorts; ++side) {
        usage.inUse[side] = inUse ? TRUE : FALSE;
        usage.usageType[side] = inUse ? kUsageAuxBus : 0;
        usage.usageIndex[side] = inUse ? bus : 0;
        usage.usageChannel[side] = inUse ? side : 0;
    }
}

// A side routed to nothing holds the values a bus starts with, however it got
// there: the fields mean nothing then, and a snapshot of the bus saves and
// loads back to the same bytes whatever the bus did before.
void ClearSend(AuxBusRecord& record)
{
    record.sendKind = AuxNothing;
    record.effect = kNone;
    record.sendLeft = kNone;
    record.sendRight = kNone;
}

void ClearReturn(AuxBusRecord& record)
{
    record.returnKind = AuxNothing;
    record.returnLeft = kNone;
    record.returnRight = kNone;
}

// Drops only the connections of a physical return pair into the bus's return
// inputs: a record source on the same inputs keeps its own.
void DisconnectPhysicalReturn(const AuxBusRecord& record, WORD bus)
{
    // Any kind other than the digital pair is taken as analog. The one caller has already ruled
    // out an empty return and an effect return.
    const bool digital = record.returnKind == AuxDigitalPair;
    const auto& inputs =
        digital ? kEnginePortTables.physicalDigitalInput : kEnginePortTables.physicalAnalogInput;
    // Side 0 is the left return input and side 1 the right, at mixerAuxReturn[2·bus + side]: bus
    // 2, side 1 disconnects from mixerAuxReturn[5] only.
    const WORD sides[2] = {record.returnLeft, record.returnRight};
    for (WORD side = 0; side < 2; ++side) {
        // An input number past the port table is skipped instead of being read out of range.
        if (sides[side] >= inputs.size()) continue;
        DisconnectIoFromObject(inputs[sides[side]], DspObjectMixer,
                               kEnginePortTables.mixerAuxReturn[SendLeft(bus) + side]);
    }
}

} // namespace

void ZarnSetStereoMixLevel(WORD channel, WORD level)
{
    StereoMixRecord* mix = Mix();
    if (!mix) return;
    // Any channel other than 0 is taken as right, so channel 1 and channel 7 both set the right
    // level. The model is written before the DSP call, and clients get the channel in the last
    // byte.
    if (channel == 0) {
        mix->leftLevel = level;
        SetDspMasterVolumeLeft(level);
    } else {
        mix->rightLevel = level;
        SetDspMasterVolumeRight(level);
    }
    PostVarimixNotification(VarimixLevel,
                            VarimixParamBytes(StripStereoMix, 0, 0, static_cast<BYTE>(channel)));
}

WORD ZarnGetStereoMixLevel(WORD channel)
{
    const StereoMixRecord* mix = Mix();
    if (!mix) return 0;
    // Uses the same rule, where only 0 is left. Answers 0 before the model is built.
    return channel == 0 ? mix->leftLevel : mix->rightLevel;
}

void ZarnSetStereoMixMute(int mute)
{
    StereoMixRecord* mix = Mix();
    if (!mix) return;
    // Any non-zero input is stored as 1, so the getter returns only 0 or 1.
    mix->mute = mute ? 1 : 0;
    SetDspMasterMute(static_cast<int>(mix->mute));
    PostVarimixNotification(VarimixMute, VarimixParamBytes(StripStereoMix, 0, 2, 0));
}

int ZarnGetStereoMixMute()
{
    const StereoMixRecord* mix = Mix();
    return mix ? static_cast<int>(mix->mute) : 0;
}

void ZarnRouteStereoMixPhysicalOutput(int digital, WORD leftPhysicalOutput, WORD rightPhysicalOutput)
{
    StereoMixRecord* mix = Mix();
    if (!mix) return;
    WORD size = 0;
    // The digital flag picks both the in-use table the pair is checked and marked in and the kind
    // of outputs it is wired to.
    BOOL* flags = OutputFlags(digital != 0, size);
    // Tested before the old routing is dropped: a pair sharing an output with
    // it is refused.
    if (!PairFree(flags, size, leftPhysicalOutput, rightPhysicalOutput)) return;
    // Frees the previous pair's flags and wires before the new ones are marked. Returns at once
    // when nothing was routed.
    ZarnRouteStereoToNothing();

    mix->routed = 1;
    mix->digital = digital ? 1 : 0;
    mix->leftOutput = leftPhysicalOutput;
    mix->rightOutput = rightPhysicalOutput;
    SetPair(flags, size, leftPhysicalOutput, rightPhysicalOutput, TRUE);
    if (digital)
        ConnectStereoMixToDigitalOutputs(leftPhysicalOutput, rightPhysicalOutput);
    else
        ConnectStereoMixToAnalogOutputs(leftPhysicalOutput, rightPhysicalOutput);

    // The backup is written once the model, the flags and the wiring all hold the new routing.
    ZarnSaveMixerSnapShotSystemBackup();
    // Output numbers are narrowed to bytes for the notification, which leads with 1 where
    // unrouting posts a plain 0.
    PostVarimixNotification(VarimixStereoMixRouting,
                            VarimixParamBytes(1, static_cast<BYTE>(mix->digital),
                                              static_cast<BYTE>(leftPhysicalOutput),
                                              static_cast<BYTE>(rightPhysicalOutput)));
}

void ZarnRouteStereoToNothing()
{
    StereoMixRecord* mix = Mix();
    // Unrouting a mix that is not routed changes nothing and posts nothing.
    if (!mix || !mix->routed) return;
    // Kind and outputs are read before the record is zeroed, because the flag table and the wires
    // to cut depend on them.
    const bool digital = mix->digital != 0;
    const WORD left = mix->leftOutput, right = mix->rightOutput;
    mix->routed = 0;
    mix->digital = 0;
    mix->leftOutput = 0;
    mix->rightOutput = 0;
    WORD size = 0;
    BOOL* flags = OutputFlags(digital, size);
    SetPair(flags, size, left, right, FALSE);
    // Output wire objects are numbered consecutively from wire 0 of each kind: analog left output
    // 3 disconnects DspObjectAnalogOutputWire0 + 3. mainOut[0] is the left main out and mainOut[1]
    // the right.
    const WORD wire0 = digital ? DspObjectDigitalOutputWire0 : DspObjectAnalogOutputWire0;
    const auto& mainOut = kEnginePortTables.mixerMainOut;
    DisconnectDspObjects(DspObjectMixer, mainOut[0], static_cast<WORD>(wire0 + left), 0);
    DisconnectDspObjects(DspObjectMixer, mainOut[1], static_cast<WORD>(wire0 + right), 0);
    // Writes no backup itself; ZarnRouteStereoMixPhysicalOutput saves once after it re-routes.
    PostVarimixNotification(VarimixStereoMixRouting, 0);
}

int ZarnIsStereoMixRoutedToAnything()
{
    const StereoMixRecord* mix = Mix();
    return mix ? static_cast<int>(mix->routed) : 0;
}

int ZarnIsStereoMixRoutedToDigitalOutputs()
{
    const StereoMixRecord* mix = Mix();
    return mix ? static_cast<int>(mix->digital) : 0;
}

WORD ZarnGetStereoMixLeftPhysicalOutput()
{
    const StereoMixRecord* mix = Mix();
    // kNone comes back only before the model exists. An unrouted mix answers 0, its cleared value,
    // so check routing first.
    return mix ? mix->leftOutput : kNone;
}

WORD ZarnGetStereoMixRightPhysicalOutput()
{
    const StereoMixRecord* mix = Mix();
    return mix ? mix->rightOutput : kNone;
}

// Returns 1 on success. Returns 0 for a bad bus or for an effect that
// ZarnIsEffectAvailableForStereoInsertion rejects, and nothing changes on that refusal.
int ZarnAssignAuxBusToStereoEffect(WORD auxBusId, WORD effectId)
{
    AuxBusRecord* record = Bus(auxBusId);
    if (!record || !ZarnIsEffectAvailableForStereoInsertion(effectId)) return 0;
    // Old send and return are each torn down through their own call, releasing flags, wires and
    // notifications. When the old send was an effect, that teardown already cleared the return, so
    // the next line is skipped.
    if (record->sendKind != AuxNothing) ZarnAssignAuxBusToNothing(auxBusId);
    if (record->returnKind != AuxNothing) ZarnAssignAuxBusReturnToNothing(auxBusId);
    StopRecordingAuxBus(auxBusId);

    *record = {AuxStereoEffect, effectId, 0, 1, AuxStereoEffect, 0, 1, record->returnLevel};
    SetEffectInputsUsage(effectId, auxBusId, true);
    // The bus runs the effect fully wet on the DSP; the cached value (the
    // client's wet mix) stays for an insert to put back.
    if (const WORD wetMix = WetMixParamIndex(effectId); wetMix != kNone)
        ZarnSetEffectParam(effectId, wetMix, kFullyWet, 0);
    // Send ports 2·bus and 2·bus+1 feed effect inputs 0 and 1. Effect outputs 0 and 1 return on
    // the same-numbered return inputs.
    ConnectAuxSendToEffect(SendLeft(auxBusId), SendRight(auxBusId), effectId, 0, 1);
    ConnectEffectToAuxReturn(effectId, 0, 1, SendLeft(auxBusId), SendRight(auxBusId));

    ZarnSaveMixerSnapShotSystemBackup();
    // The effect took both sides, so both are posted.
    PostBusRouting(auxBusId, SendSide);
    PostBusRouting(auxBusId, ReturnSide);
    return 1;
}

// Unlike the effect case, this leaves the return side as it was, so a bus can send to outputs and
// return from inputs independently.
int ZarnAssignAuxBusToPhysicalOutputPair(WORD auxBusId, int digitalOuts, WORD physOutput1, WORD physOutput2)
{
    AuxBusRecord* record = Bus(auxBusId);
    if (!record) return 0;
    WORD size = 0;
    BOOL* flags = OutputFlags(digitalOuts != 0, size);
    // Tested before the old send is dropped, as for the stereo mix.
    if (!PairFree(flags, size, physOutput1, physOutput2)) return 0;
    // For a former effect bus this also frees the return, which the effect held.
    if (record->sendKind != AuxNothing) ZarnAssignAuxBusToNothing(auxBusId);
    StopRecordingAuxBus(auxBusId);

    record->sendKind = digitalOuts ? AuxDigitalPair : AuxAnalogPair;
    record->effect = 0;
    record->sendLeft = physOutput1;
    record->sendRight = physOutput2;
    SetPair(flags, size, physOutput1, physOutput2, TRUE);
    if (digitalOuts)
        ConnectAuxSendToDigitalOutputs(SendLeft(auxBusId), SendRight(auxBusId), physOutput1, physOutput2);
    else
        ConnectAuxSendToAnalogOutputs(SendLeft(auxBusId), SendRight(auxBusId), physOutput1, physOutput2);

    ZarnSaveMixerSnapShotSystemBackup();
    PostBusRouting(auxBusId, SendSide);
    return 1;
}

int ZarnAssignAuxBusReturnToPhysicalInputPair(WORD auxBusId, int digitalIns, WORD physInput1, WORD physInput2)
{
    AuxBusRecord* record = Bus(auxBusId);
    // An effect bus's return inputs take the effect's outputs.
    if (!record || record->sendKind == AuxStereoEffect) return 0;
    WORD size = 0;
    BOOL* flags = InputFlags(digitalIns != 0, size);
    // Uses the same free-pair check on the input table. Inputs held by this bus's current return
    // count as taken.
    if (!PairFree(flags, size, physInput1, physInput2)) return 0;
    if (record->returnKind != AuxNothing) ZarnAssignAuxBusReturnToNothing(auxBusId);

    record->returnKind = digitalIns ? AuxDigitalPair : AuxAnalogPair;
    record->returnLeft = physInput1;
    record->returnRight = physInput2;
    SetPair(flags, size, physInput1, physInput2, TRUE);
    if (digitalIns)
        ConnectDigitalInputsToAuxReturn(physInput1, physInput2, SendLeft(auxBusId), SendRight(auxBusId));
    else
        ConnectAnalogInputsToAuxReturn(physInput1, physInput2, SendLeft(auxBusId), SendRight(auxBusId));

    ZarnSaveMixerSnapShotSystemBackup();
    PostBusRouting(auxBusId, ReturnSide);
    return 1;
}

void ZarnAssignAuxBusToNothing(WORD auxBusId)
{
    AuxBusRecord* record = Bus(auxBusId);
    // Unrouting a bus that is not routed changes nothing and posts nothing.
    if (!record || record->sendKind == AuxNothing) return;
    // An effect bus loses both sides here, because the effect held both.
    const bool effectBus = record->sendKind == AuxStereoEffect;
    StopRecordingAuxBus(auxBusId);

    if (effectBus) {
        // The effect number is read before ClearSend overwrites it with kNone.
        const WORD effect = record->effect;
        ClearSend(*record);
        ClearReturn(*record);
        // An effect number of kEffectCount or more is never used to index the usage table or to
        // disconnect.
        if (effect < kEffectCount) {
            SetEffectInputsUsage(effect, auxBusId, false);
            DisconnectAuxSend(SendLeft(auxBusId), SendRight(auxBusId));
            // Disconnects effect outputs 0 and 1, which fed the bus's return inputs.
            DisconnectDspObjectOutput(effect, 0);
            DisconnectDspObjectOutput(effect, 1);
        }
    } else {
        WORD size = 0;
        // The send kind and ports are read for the flag table before ClearSend resets them, so
        // this order must hold.
        BOOL* flags = OutputFlags(record->sendKind == AuxDigitalPair, size);
        SetPair(flags, size, record->sendLeft, record->sendRight, FALSE);
        DisconnectAuxSend(SendLeft(auxBusId), SendRight(auxBusId));
        ClearSend(*record);
    }

    ZarnSaveMixerSnapShotSystemBackup();
    PostBusRouting(auxBusId, SendSide);
    if (effectBus) PostBusRouting(auxBusId, ReturnSide);
}

void ZarnAssignAuxBusReturnToNothing(WORD auxBusId)
{
    AuxBusRecord* record = Bus(auxBusId);
    // Nothing to free, or the return belongs to the bus's effect.
    if (!record || record->returnKind == AuxNothing || record->sendKind == AuxStereoEffect) return;
    WORD size = 0;
    BOOL* flags = InputFlags(record->returnKind == AuxDigitalPair, size);
    // The return's inputs are freed in the table before the record is cleared, as the table and
    // ports come from it.
    SetPair(flags, size, record->returnLeft, record->returnRight, FALSE);
    DisconnectPhysicalReturn(*record, auxBusId);
    ClearReturn(*record);

    ZarnSaveMixerSnapShotSystemBackup();
    PostBusRouting(auxBusId, ReturnSide);
}

int ZarnIsAuxBusConnectedToNothing(WORD auxBusId)
{
    const AuxBusRecord* record = Bus(auxBusId);
    // Also 0 for an invalid bus, so a bad id never reads as empty.
    return record && record->sendKind == AuxNothing ? 1 : 0;
}

int ZarnIsAuxBusReturnConnectedToNothing(WORD auxBusId)
{
    const AuxBusRecord* record = Bus(auxBusId);
    return record && record->returnKind == AuxNothing ? 1 : 0;
}

int ZarnIsAuxBusConnectedToEffect(WORD auxBusId)
{
    const AuxBusRecord* record = Bus(auxBusId);
    return record && record->sendKind == AuxStereoEffect ? 1 : 0;
}

WORD ZarnGetAuxBusEffect(WORD auxBusId)
{
    const AuxBusRecord* record = Bus(auxBusId);
    // kNone only for a bad bus or before the model is built. A physical-pair send stores 0 and an
    // empty send kNone, so check ZarnIsAuxBusConnectedToEffect first.
    return record ? record->effect : kNone;
}

int ZarnIsAuxBusConnectedToPhysicalOutput(WORD auxBusId, int* isDigital, WORD* physOutput1, WORD* physOutput2)
{
    const AuxBusRecord* record = Bus(auxBusId);
    if (!record || (record->sendKind != AuxAnalogPair && record->sendKind != AuxDigitalPair)) return 0;
    // Each out pointer may be null and is then skipped. They are written only when the call
    // returns 1.
    if (isDigital) *isDigital = record->sendKind == AuxDigitalPair ? 1 : 0;
    if (physOutput1) *physOutput1 = record->sendLeft;
    if (physOutput2) *physOutput2 = record->sendRight;
    return 1;
}

int ZarnIsAuxBusReturnConnectedToPhysicalInput(WORD auxBusId, int* isDigital, WORD* physInput1,
                                               WORD* physInput2)
{
    const AuxBusRecord* record = Bus(auxBusId);
    // An effect bus's return counts as not physical: the call returns 0 with the out values
    // untouched.
    if (!record || record->returnKind == AuxNothing || record->sendKind == AuxStereoEffect) return 0;
    if (isDigital) *isDigital = record->returnKind == AuxDigitalPair ? 1 : 0;
    if (physInput1) *physInput1 = record->returnLeft;
    if (physInput2) *physInput2 = record->returnRight;
    return 1;
}

void ZarnSetAuxBusReturnLevel(WORD auxBusId, WORD level)
{
    AuxBusRecord* record = Bus(auxBusId);
    if (!record) return;
    // Stored even when the bus is routed to nothing. It survives re-routing, because no assign or
    // clear call resets it.
    record->returnLevel = level;
    SetDspAuxReturnLevel(auxBusId, level);
    PostVarimixNotification(VarimixAuxReturnLevel, VarimixParamWords(auxBusId, kReturnLevelAttribute));
}

WORD ZarnGetAuxBusReturnLevel(WORD auxBusId)
{
    const AuxBusRecord* record = Bus(auxBusId);
    // Answers 0 before the model is built or for a bad bus.
    return record ? record->returnLevel : 0;
}
