// The card's physical I/O, which parts of it are in use, and the creation and
// removal of the mono analog, stereo digital and user input strips.

#include "engine/mixcore.h"

#include "engine/clients/notifications.h"
#include "engine/dsp/dsp_mixer.h"
#include "engine/dsp/dsp_routing.h"
#include "engine/mixer/meter_taps.h"
#include "engine/mixer/strip_pools.h"
#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"

namespace {

// The tags new strips of each kind start with.
constexpr char kMonoTag[] = "Analog";
constexpr char kDigitalTag[] = "Digital";
constexpr char kUserTag[] = "USER";

// Whether entry n of an in-use table is set; an entry outside the table
// answers "in use", so nothing can be built on it.
template <std::size_t N> bool InUse(const BOOL (&table)[N], WORD n)
{
    return n >= N || table[n];
}

// The first clear entry of a table and the next clear one after it; false
// when there are not two.
template <std::size_t N> bool FindFreePair(const BOOL (&table)[N], WORD& left, WORD& right)
{
    // Scans up from entry 0 and stops at the second clear entry, so the pair need not be adjacent.
    // With entries 0 and 2 in use it returns 1 and 3.
    WORD found[2]{kNone, kNone};
    int count = 0;
    for (WORD n = 0; n < N && count < 2; ++n)
        if (!table[n]) found[count++] = n;
    if (count < 2) return false;
    left = found[0];
    right = found[1];
    return true;
}

// The lowest free analog mixer slot, or kNone when every slot is taken.
WORD FindFreeMixerAnalogSlot()
{
    const EngineSharedState& engine = Engine();
    for (WORD slot = 0; slot < kMixerAnalogSlots; ++slot)
        if (!engine.mixerAnalogSlotsInUse[slot]) return slot;
    return kNone;
}

// Level, pan and mute of a new strip, and its sends: send s feeds bus s at amount 0.
template <typename Record> void SetStripDefaults(Record& strip, const char* tag)
{
    // Only the record is set here; callers send the same values to the DSP afterwards.
    StoreStripTag(strip.tag, tag);
    strip.level = kDefaultStripLevel;
    strip.pan = kCentrePan;
    strip.mute = 0;
    for (WORD send = 0; send < kStripSends; ++send) {
        strip.auxBusSelect[send] = send;
        strip.auxSendAmount[send] = 0;
    }
}

// A new stereo strip's record: its two inputs and mixer slots, no inserts,
// the defaults.
void StartStereoStrip(StereoStripRecord& strip, WORD left, WORD right, WORD mixerLeft, WORD mixerRight,
                      const char* tag)
{
    strip.input[0] = left;
    strip.input[1] = right;
    strip.mixerSlot[0] = mixerLeft;
    strip.mixerSlot[1] = mixerRight;
    strip.insertCount[0] = strip.insertCount[1] = 0;
    SetStripDefaults(strip, tag);
}

// Puts the record defaults on the DSP: send s assigned to bus s at level 0.
void PutDspSends(WORD type, WORD number)
{
    for (WORD send = 0; send < kStripSends; ++send) {
        SetDspStripSendAssign(type, number, send, send);
        SetDspStripSendLevel(type, number, send, 0);
    }
}

// Every create and remove ends here: the snapshot backup first, then the event with type and
// index.
void Announce(DWORD code, WORD type, WORD index)
{
    ZarnSaveMixerSnapShotSystemBackup();
    PostVarimixNotification(code, VarimixParamWords(type, index));
}

// Empties both insert chains of a strip (one for a mono strip), last position
// first so that no insert moves while the chain shrinks.
void RemoveAllInserts(WORD type, WORD index)
{
    const WORD channels = type == StripMonoAnalog ? 1 : 2;
    for (WORD channel = 0; channel < channels; ++channel) {
        WORD count = ZarnGetStripInsertCount(type, index, channel);
        // The count is read again after each removal. The loop stops on kNone or on a failed
        // removal, so a removal that cannot succeed does not loop forever.
        while (count != kNone && count > 0) {
            if (!ZarnRemoveInsertEffect(type, index, channel, count - 1)) break;
            count = ZarnGetStripInsertCount(type, index, channel);
        }
    }
}

// MIDI channels routed to user strip `index` go back to the submix; those
// routed to a higher user strip follow it to its new index.
void MidiRoutingFollowUserStripRemoval(WORD index)
{
    EngineSharedState& engine = Engine();
    for (WORD device = 0; device < kMidiDevices; ++device) {
        for (WORD channel = 0; channel < kMidiChannels; ++channel) {
            WORD& entry = engine.midiRouting[device][channel];
            if (entry == kNone) continue;
            // Routing back to the submix sets this same entry to kNone, and nothing else touches
            // it in this pass.
            if (entry == index)
                ZarnRouteMidiChannelToMidiSubmix(device, channel);
            else if (entry > index && entry < kMaxUserStrips)
                --entry;
        }
    }
}

// Clears entry n of an in-use table; a value outside the table clears nothing.
template <std::size_t N> void Release(BOOL (&table)[N], WORD n)
{
    if (n < N) table[n] = FALSE;
}

int IsFree(const BOOL* table, WORD size, WORD n)
{
    // 0 before the model is built, for an id outside the table, or when the entry is set.
    return Engine().modelBuilt && n < size && !table[n] ? 1 : 0;
}

} // namespace

// Fixed limits of the card and the pools; they answer whether or not the model is built.
WORD ZarnGetMaxMonoAnalogStripCount()
{
    return kMaxMonoAnalogStrips;
}
WORD ZarnGetMaxStereoDigitalStripCount()
{
    return kMaxStereoDigitalStrips;
}
WORD ZarnGetMaxUserStripCount()
{
    return kMaxUserStrips;
}
WORD ZarnGetPhysicalMonoAnalogInputCount()
{
    return kPhysicalAnalogInputs;
}
WORD ZarnGetPhysicalMonoAnalogOutputCount()
{
    return kPhysicalAnalogOutputs;
}
WORD ZarnGetPhysicalMonoDigitalInputCount()
{
    return kPhysicalDigitalInputs;
}
WORD ZarnGetPhysicalMonoDigitalOutputCount()
{
    return kPhysicalDigitalOutputs;
}

int ZarnIsPhysicalMonoAnalogInputFree(WORD physicalInputId)
{
    return IsFree(Engine().physicalAnalogInputsInUse, kPhysicalAnalogInputs, physicalInputId);
}

int ZarnIsPhysicalMonoAnalogOutputFree(WORD physicalOutputId)
{
    return IsFree(Engine().physicalAnalogOutputsInUse, kPhysicalAnalogOutputs, physicalOutputId);
}

int ZarnIsPhysicalMonoDigitalInputFree(WORD physicalInputId)
{
    return IsFree(Engine().physicalDigitalInputsInUse, kPhysicalDigitalInputs, physicalInputId);
}

int ZarnIsPhysicalMonoDigitalOutputFree(WORD physicalOutputId)
{
    return IsFree(Engine().physicalDigitalOutputsInUse, kPhysicalDigitalOutputs, physicalOutputId);
}

// Searches the strips of the requested kind first, then the aux returns of the matching pair kind,
// and the first match wins. On a match *index is a strip index, or an aux bus number when
// *usedAsAuxReturn is 1. Once the arguments pass, *usedAsAuxReturn is cleared on every call, but
// *index is written only on a match.
int ZarnFindWherePhysicalInputUsed(int digital, WORD physicalInputId, int* usedAsAuxReturn, WORD* index)
{
    const EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || !usedAsAuxReturn || !index) return 0;
    *usedAsAuxReturn = 0;
    if (digital) {
        for (WORD i = 0; i < engine.digitalStripCount; ++i) {
            const StereoStripRecord& strip = *engine.digitalStrips[i];
            if (strip.input[0] == physicalInputId || strip.input[1] == physicalInputId) {
                *index = i;
                return 1;
            }
        }
    } else {
        for (WORD i = 0; i < engine.monoStripCount; ++i) {
            if (engine.monoStrips[i]->physicalInput == physicalInputId) {
                *index = i;
                return 1;
            }
        }
    }
    // The flag picks the return kind: mono strips are compared with analog returns, digital strips
    // with digital ones.
    const WORD returnKind = digital ? AuxDigitalPair : AuxAnalogPair;
    for (WORD bus = 0; bus < kAuxBuses; ++bus) {
        const AuxBusRecord& record = *engine.auxBuses[bus];
        if (record.returnKind == returnKind &&
            (record.returnLeft == physicalInputId || record.returnRight == physicalInputId)) {
            *usedAsAuxReturn = 1;
            *index = bus;
            return 1;
        }
    }
    return 0;
}

// The stereo mix is checked first, and only when it is routed to outputs of the requested kind.
// There *index is 0 for its left output and 1 for its right, with *usedAsAuxSend left at 0.
// Otherwise the aux sends are searched as in the input search.
int ZarnFindWherePhysicalOutputUsed(int digital, WORD physicalOutputId, int* usedAsAuxSend, WORD* index)
{
    const EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || !usedAsAuxSend || !index) return 0;
    *usedAsAuxSend = 0;
    const StereoMixRecord& mix = *engine.stereoMix;
    if (mix.routed && (mix.digital != 0) == (digital != 0)) {
        if (mix.leftOutput == physicalOutputId) {
            *index = 0;
            return 1;
        }
        if (mix.rightOutput == physicalOutputId) {
            *index = 1;
            return 1;
        }
    }
    const WORD sendKind = digital ? AuxDigitalPair : AuxAnalogPair;
    for (WORD bus = 0; bus < kAuxBuses; ++bus) {
        const AuxBusRecord& record = *engine.auxBuses[bus];
        if (record.sendKind == sendKind &&
            (record.sendLeft == physicalOutputId || record.sendRight == physicalOutputId)) {
            *usedAsAuxSend = 1;
            *index = bus;
            return 1;
        }
    }
    return 0;
}

// The input must be free, and an input outside the table counts as used. A free analog mixer slot
// is also needed. The record and DSP sends are set before the in-use tables are marked and the
// input connected, and the count grows last, so lookups see the strip only once it is complete.
// Returns the new index, or kNone with nothing changed.
WORD ZarnCreateMonoAnalogInputStrip(WORD freePhysicalAnalogInputId)
{
    EngineSharedState& engine = Engine();
    const WORD input = freePhysicalAnalogInputId;
    if (!engine.modelBuilt || engine.monoStripCount >= kMaxMonoAnalogStrips) return kNone;
    if (InUse(engine.physicalAnalogInputsInUse, input)) return kNone;
    const WORD slot = FindFreeMixerAnalogSlot();
    if (slot == kNone) return kNone;

    const WORD n = engine.monoStripCount;
    // The pool holds records past the count, and RemoveFromPool parks removed records at the end,
    // so entry n is reused here.
    MonoStripRecord& strip = *engine.monoStrips[n];
    strip.physicalInput = input;
    strip.mixerSlot = slot;
    strip.insertCount = 0;
    SetStripDefaults(strip, kMonoTag);
    // A mono strip's DSP number is its mixer slot.
    PutDspSends(StripMonoAnalog, slot);

    engine.physicalAnalogInputsInUse[input] = TRUE;
    engine.mixerAnalogSlotsInUse[slot] = TRUE;
    ConnectAnalogInputToMixer(input, slot);
    SetDspAnalogStripLevel(slot, strip.level);
    SetDspAnalogStripBalance(slot, strip.pan);
    SetDspAnalogStripMute(slot, 0);

    engine.monoStripCount = n + 1;
    Announce(VarimixStripCreated, StripMonoAnalog, n);
    return n;
}

WORD ZarnCreateStereoDigitalInputStrip(WORD leftPhysicalInputId, WORD rightPhysicalInputId)
{
    EngineSharedState& engine = Engine();
    const WORD left = leftPhysicalInputId, right = rightPhysicalInputId;
    if (!engine.modelBuilt || engine.digitalStripCount >= kMaxStereoDigitalStrips) return kNone;
    // One input twice is no stereo pair.
    if (left == right || InUse(engine.physicalDigitalInputsInUse, left) ||
        InUse(engine.physicalDigitalInputsInUse, right))
        return kNone;
    WORD mixerLeft = kNone, mixerRight = kNone;
    // The first two free mixer inputs are taken, which need not be an aligned pair.
    if (!FindFreePair(engine.mixerDigitalInputsInUse, mixerLeft, mixerRight)) return kNone;

    const WORD n = engine.digitalStripCount;
    StereoStripRecord& strip = *engine.digitalStrips[n];
    StartStereoStrip(strip, left, right, mixerLeft, mixerRight, kDigitalTag);
    // Halved as in FindStrip, so a left mixer input of 6 gives DSP strip 3.
    const WORD number = mixerLeft / 2;
    PutDspSends(StripStereoDigital, number);

    // Physical inputs and mixer inputs are marked before any connection is made, and the count
    // only grows at the end.
    engine.physicalDigitalInputsInUse[left] = engine.physicalDigitalInputsInUse[right] = TRUE;
    engine.mixerDigitalInputsInUse[mixerLeft] = engine.mixerDigitalInputsInUse[mixerRight] = TRUE;
    ConnectDigitalInputToMixer(left, mixerLeft);
    ConnectDigitalInputToMixer(right, mixerRight);
    SetDspDigitalStripLevel(number, strip.level);
    SetDspDigitalStripBalance(number, strip.pan);
    SetDspDigitalStripMute(number, 0);

    engine.digitalStripCount = n + 1;
    Announce(VarimixStripCreated, StripStereoDigital, n);
    return n;
}

WORD ZarnCreateUserInputStrip(WORD leftSource, WORD rightSource)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || engine.userStripCount >= kMaxUserStrips) return kNone;
    WORD left = leftSource, right = rightSource;
    // With kNone as the left source the first two free sources are used, and rightSource is
    // ignored.
    if (left == kNone) {
        if (!FindFreePair(engine.userSourcesInUse, left, right)) return kNone;
    } else if (left == right || InUse(engine.userSourcesInUse, left) ||
               InUse(engine.userSourcesInUse, right)) {
        // One source twice is no stereo pair; a source another strip reads
        // would be cut when either strip goes.
        return kNone;
    }
    WORD mixerLeft = kNone, mixerRight = kNone;
    if (!FindFreePair(engine.mixerUserInputsInUse, mixerLeft, mixerRight)) return kNone;

    const WORD n = engine.userStripCount;
    StereoStripRecord& strip = *engine.userStrips[n];
    StartStereoStrip(strip, left, right, mixerLeft, mixerRight, kUserTag);
    // The user strip's DSP number comes from its left mixer input, as for digital strips.
    const WORD number = mixerLeft / 2;
    PutDspSends(StripUser, number);

    engine.userSourcesInUse[left] = engine.userSourcesInUse[right] = TRUE;
    engine.mixerUserInputsInUse[mixerLeft] = engine.mixerUserInputsInUse[mixerRight] = TRUE;
    ConnectUserSourceToMixer(left, mixerLeft);
    ConnectUserSourceToMixer(right, mixerRight);
    SetDspUserStripLevel(number, strip.level);
    SetDspUserStripBalance(number, strip.pan);
    SetDspUserStripMute(number, 0);

    engine.userStripCount = n + 1;
    Announce(VarimixStripCreated, StripUser, n);
    return n;
}

// The order matters: the peak meter follows first, and inserts are removed while the strip still
// sits at its index. The input and slot are then released and disconnected and the record source
// reconnected. Only then is the pool compacted and effect usage told that the strips behind have
// moved down.
int ZarnRemoveMonoAnalogInputStrip(WORD index)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || index >= engine.monoStripCount) return 0;
    PeakMeterFollowStripRemoval(StripMonoAnalog, index);
    RemoveAllInserts(StripMonoAnalog, index);

    const MonoStripRecord& strip = *engine.monoStrips[index];
    Release(engine.physicalAnalogInputsInUse, strip.physicalInput);
    Release(engine.mixerAnalogSlotsInUse, strip.mixerSlot);
    DisconnectAnalogInput(strip.physicalInput);
    // Disconnecting the input can drop the record source, so it is set up again.
    ReconnectRecordSource();

    // The pool is compacted while the count still holds its old value, which RemoveFromPool needs;
    // the count drops after.
    RemoveFromPool(engine.monoStrips, engine.monoStripCount, index);
    --engine.monoStripCount;
    EffectUsageFollowStripRemoval(StripMonoAnalog, index);
    Announce(VarimixStripRemoved, StripMonoAnalog, index);
    return 1;
}

int ZarnRemoveStereoDigitalInputStrip(WORD index)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || index >= engine.digitalStripCount) return 0;
    PeakMeterFollowStripRemoval(StripStereoDigital, index);
    // Same order as the mono removal, with both inputs and both mixer slots released and
    // disconnected.
    RemoveAllInserts(StripStereoDigital, index);

    const StereoStripRecord& strip = *engine.digitalStrips[index];
    for (WORD channel = 0; channel < 2; ++channel) {
        Release(engine.physicalDigitalInputsInUse, strip.input[channel]);
        Release(engine.mixerDigitalInputsInUse, strip.mixerSlot[channel]);
    }
    DisconnectDigitalInput(strip.input[0]);
    DisconnectDigitalInput(strip.input[1]);
    ReconnectRecordSource();

    RemoveFromPool(engine.digitalStrips, engine.digitalStripCount, index);
    --engine.digitalStripCount;
    EffectUsageFollowStripRemoval(StripStereoDigital, index);
    Announce(VarimixStripRemoved, StripStereoDigital, index);
    return 1;
}

int ZarnRemoveUserInputStrip(WORD index)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || index >= engine.userStripCount) return 0;
    PeakMeterFollowStripRemoval(StripUser, index);
    RemoveAllInserts(StripUser, index);
    // MIDI routing is updated while the routing table's user indices still match the pool, before
    // compaction. Channels on this strip go back to the submix, and those on higher strips move
    // down by one.
    MidiRoutingFollowUserStripRemoval(index);

    const StereoStripRecord& strip = *engine.userStrips[index];
    for (WORD channel = 0; channel < 2; ++channel) {
        Release(engine.userSourcesInUse, strip.input[channel]);
        Release(engine.mixerUserInputsInUse, strip.mixerSlot[channel]);
    }
    DisconnectUserSource(strip.input[0]);
    DisconnectUserSource(strip.input[1]);
    // The record source is reconnected after both user sources are disconnected, as for the other
    // kinds.
    ReconnectRecordSource();

    RemoveFromPool(engine.userStrips, engine.userStripCount, index);
    --engine.userStripCount;
    EffectUsageFollowStripRemoval(StripUser, index);
    Announce(VarimixStripRemoved, StripUser, index);
    return 1;
}
