// The peak meters' tap on a strip and the record select of the record dither.

#include "engine/mixcore.h"

#include "engine/clients/notifications.h"
#include "engine/dsp/dsp_patch.h"
#include "engine/dsp/dsp_routing.h"
#include "engine/dsp/strip_ports.h"
#include "engine/files/backup_schedule.h"
#include "engine/mixer/meter_taps.h"
#include "engine/mixer/strip_pools.h"
#include "engine/model/engine_state.h"

#include "effects/framework/fxparam_if.h"
#include "platform/base/variant.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr WORD kMeterObjects[2] = {DspObjectPeakMeterLeft, DspObjectPeakMeterRight};
// A meter's reading of silence: its floor, 186 dB below full scale.
constexpr WORD kSilentPeak = 186;

// Record select: source part (mode below 10) and output part (0, 10 or 20).
enum RecordSource : DWORD {
    RecordNone = 0,
    RecordMix = 1,
    RecordWave = 2,
    RecordMidi = 3,
    RecordAuxBus = 4,
    RecordAnalogPair = 5,
    RecordDigitalPair = 6,
    RecordUserPair = 7,
};
constexpr DWORD kHostRecordOutput = 10;
constexpr DWORD kExtraHostOutput = 20;
constexpr WORD kExtraHostChannels = 8;

DWORD SourcePart(DWORD mode)
{
    return mode >= kExtraHostOutput ? mode - kExtraHostOutput : mode >= kHostRecordOutput ? mode - 10 : mode;
}

DWORD OutputPart(DWORD mode)
{
    return mode >= kExtraHostOutput ? kExtraHostOutput : mode >= kHostRecordOutput ? kHostRecordOutput : 0;
}

// The two ports that feed the dither for a source with pair values a and b:
// outputs of the DSP mixer (fromMixer) or Ports outputs. False for sources
// that read nothing, or pair values outside their tables.
struct SourcePorts {
    bool fromMixer;
    WORD port[2];
};

bool RecordSourcePorts(DWORD source, DWORD a, DWORD b, SourcePorts& ports)
{
    const EnginePortTables& t = kEnginePortTables;
    auto pairOf = [](const auto& table, DWORD first, DWORD second, SourcePorts& out) {
        if (first >= table.size() || second >= table.size()) return false;
        out.port[0] = table[first];
        out.port[1] = table[second];
        return true;
    };
    ports.fromMixer = source == RecordMix || source == RecordAuxBus;
    switch (source) {
    case RecordMix:
        return pairOf(t.mixerRecordOut, 0, 1, ports);
    case RecordWave:
        return pairOf(t.waveSource, 0, 1, ports);
    case RecordMidi:
        return pairOf(t.midiSource, 0, 1, ports);
    case RecordAuxBus:
        return pairOf(t.mixerAuxSend, 2 * a, 2 * a + 1, ports);
    case RecordAnalogPair:
        return pairOf(t.physicalAnalogInput, a, b, ports);
    case RecordDigitalPair:
        return pairOf(t.physicalDigitalInput, 2 * a, 2 * a + 1, ports);
    case RecordUserPair:
        return pairOf(t.userSource, 2 * a, 2 * a + 1, ports);
    default:
        return false;
    }
}

// Whether the record values a and b fit the source's tables (a source of 8
// or more reads nothing and is accepted as such). Values a source does not
// read are kept as given, within the byte a snapshot holds them in.
bool ValidRecordPair(DWORD source, DWORD a, DWORD b)
{
    constexpr DWORD kSnapshotByte = 0xFF;
    if (a > kSnapshotByte || b > kSnapshotByte) return false;
    SourcePorts ports{};
    return source == RecordNone || source > RecordUserPair || RecordSourcePorts(source, a, b, ports);
}

void ConnectRecordPorts(const SourcePorts& ports)
{
    for (WORD input = 0; input < 2; ++input) {
        if (ports.fromMixer)
            ConnectDspObjects(DspObjectMixer, ports.port[input], DspObjectRecordDither, input);
        else
            ConnectIoToObject(ports.port[input], DspObjectRecordDither, input);
    }
}

// Both dither outputs are dropped before either is connected: a Ports input
// takes one connection, and the new pair may swap the old one's channels.
void DisconnectDither()
{
    DisconnectDspObjectOutput(DspObjectRecordDither, 0);
    DisconnectDspObjectOutput(DspObjectRecordDither, 1);
}

void ConnectDitherTo(WORD left, WORD right)
{
    DisconnectDither();
    ConnectObjectToIo(DspObjectRecordDither, 0, left);
    ConnectObjectToIo(DspObjectRecordDither, 1, right);
}

void ConnectDitherToExtraHostPair(DWORD c, DWORD d)
{
    const auto& host = kEnginePortTables.extraHostRecord;
    if (c < host.size() && d < host.size()) ConnectDitherTo(host[c], host[d]);
}

// Drops the current source's two connections into the dither (and, for the
// bare extra-host output state, the dither's outputs).
void DisconnectRecordSource()
{
    RecordSelectState& record = Engine().recordSelect;
    if (record.mode == kExtraHostOutput) {
        const auto& host = kEnginePortTables.extraHostRecord;
        if (record.c < host.size()) DisconnectObjectFromIo(DspObjectRecordDither, 0, host[record.c]);
        if (record.d < host.size()) DisconnectObjectFromIo(DspObjectRecordDither, 1, host[record.d]);
        return;
    }
    const DWORD source = SourcePart(record.mode);
    if (record.mode != 0 && record.mode < kHostRecordOutput) record.mode = 0;
    SourcePorts ports{};
    if (!RecordSourcePorts(source, record.a, record.b, ports)) return;
    for (WORD input = 0; input < 2; ++input) {
        if (ports.fromMixer)
            DisconnectDspObjects(DspObjectMixer, ports.port[input], DspObjectRecordDither, input);
        else
            DisconnectIoFromObject(ports.port[input], DspObjectRecordDither, input);
    }
}

void RecordSelectChanged(WORD mode, WORD a, WORD b)
{
    ZarnSaveMixerSnapShotSystemBackup();
    PostVarimixNotification(VarimixRecordSelect,
                            VarimixParamBytes(static_cast<BYTE>(mode), static_cast<BYTE>(mode >> 8),
                                              static_cast<BYTE>(a), static_cast<BYTE>(b)));
}

void RemovePeakMeterTap()
{
    for (WORD meter : kMeterObjects)
        DisconnectDspObjectInput(meter, 0);
}

// Taps channel `channel` of a strip onto a meter: after its last insert, or
// straight from its source when the chain is empty.
void TapStripChannel(WORD type, WORD index, WORD channel, WORD meter)
{
    const WORD count = ZarnGetStripInsertCount(type, index, channel);
    if (count == 0 || count == kNone) {
        const WORD source = StripSourcePort(type, index, channel);
        if (source != kNone) ConnectIoToObject(source, meter, 0);
        return;
    }
    const WORD last = static_cast<WORD>(count - 1);
    ConnectObjectToPeakMeter(ZarnGetStripInsertedEffectAt(type, index, channel, last),
                             ZarnGetStripInsertedEffectOutput(type, index, channel, last), meter);
}

} // namespace

void ZarnAssignPeakMeterToStrip(WORD stripType, WORD index)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return;
    PeakMeterTap& tap = engine.peakMeterTap;
    if (stripType == kNone) {
        RemovePeakMeterTap();
        NoteMixerChanged(); // a snapshot keeps the tap, though no client is told of it
        return;
    }
    // A tap on a strip that does not exist would tap nothing: it is refused
    // and the meters stay where they are, so the stored tap is always a strip
    // there is (or the stereo mix), as a snapshot holds it.
    if (stripType > StripStereoMix || index >= ZarnGetStripCount(stripType)) return;
    if (tap.stripType != kNone) RemovePeakMeterTap();
    tap.stripType = stripType;
    tap.stripIndex = index;
    NoteMixerChanged();
    if (stripType == StripStereoMix) {
        ConnectStereoMixToPeakMeter(0, DspObjectPeakMeterLeft);
        ConnectStereoMixToPeakMeter(1, DspObjectPeakMeterRight);
        return;
    }
    for (WORD side = 0; side < 2; ++side) {
        const WORD channel = stripType == StripMonoAnalog ? 0 : side;
        TapStripChannel(stripType, index, channel, kMeterObjects[side]);
    }
}

WORD ZarnGetStripPeakMeterAssignedTo(WORD* index)
{
    const PeakMeterTap& tap = Engine().peakMeterTap;
    if (index) *index = static_cast<WORD>(tap.stripIndex);
    return static_cast<WORD>(tap.stripType);
}

void ZarnTriggerAndGetPeakMeterValues(WORD* peakLeft, WORD* peakRight)
{
    EngineSharedState& engine = Engine();
    // Without the effects (no card, or a card disabled) nothing is metered:
    // the meters read silence.
    WORD peaks[2]{kSilentPeak, kSilentPeak};
    if (engine.effectsLoaded) {
        for (WORD side = 0; side < 2; ++side)
            if (IFxParam* fetch = engine.peakMeterFetchAndReset[side]) fetch->put_Value(CVariant(LONG{1}));
        for (WORD side = 0; side < 2; ++side) {
            IFxParam* peak = engine.peakMeterPeak[side];
            CVariant value;
            if (!peak || FAILED(peak->get_Value(&value))) continue;
            if (std::optional<LONG> db = value.ToLong()) peaks[side] = static_cast<WORD>(std::labs(*db));
        }
    }
    if (peakLeft) *peakLeft = peaks[0];
    if (peakRight) *peakRight = peaks[1];
}

void PeakMeterFollowStripRemoval(WORD type, WORD index)
{
    PeakMeterTap& tap = Engine().peakMeterTap;
    if (tap.stripType != type) return;
    if (tap.stripIndex == index)
        ZarnAssignPeakMeterToStrip(StripStereoMix, 0);
    else if (tap.stripIndex > index && tap.stripIndex != kNone)
        --tap.stripIndex;
}

void RetapPeakMeterIfWatching(WORD type, WORD index)
{
    const PeakMeterTap& tap = Engine().peakMeterTap;
    if (tap.stripType == type && tap.stripIndex == index) ZarnAssignPeakMeterToStrip(type, index);
}

void ReconnectRecordSource()
{
    const RecordSelectState& record = Engine().recordSelect;
    const DWORD source = SourcePart(record.mode);
    if (record.mode == kExtraHostOutput) return;
    SourcePorts ports{};
    if (!RecordSourcePorts(source, record.a, record.b, ports) || ports.fromMixer) return;
    // A connection that is still there is refused by the dither's input and stays.
    ConnectRecordPorts(ports);
}

void ZarnSetRecordSelectMode(WORD mode, WORD misc1, WORD misc2)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return;
    RecordSelectState& record = engine.recordSelect;
    if (mode >= kExtraHostOutput) {
        // The extra host pair: misc1 and misc2 name two host channels 0-7.
        if (misc1 >= kExtraHostChannels || misc2 >= kExtraHostChannels || misc1 == misc2) return;
        const DWORD source = SourcePart(record.mode);
        // Without a source the dither's outputs stay unconnected until one is
        // chosen, as when the source is dropped on the extra host pair.
        if (source == RecordNone)
            DisconnectDither();
        else
            ConnectDitherToExtraHostPair(misc1, misc2);
        record.c = misc1;
        record.d = misc2;
        record.mode = source + kExtraHostOutput;
    } else if (mode >= kHostRecordOutput) {
        const DWORD output = OutputPart(record.mode);
        if (output == kHostRecordOutput) return;
        ConnectDitherTo(kEnginePortTables.hostRecord[0], kEnginePortTables.hostRecord[1]);
        record.mode = output == 0 ? record.mode + 10 : record.mode - 10;
        // The extra host pair means nothing until it is chosen again; it goes
        // back to its start value, so a snapshot saves the same bytes however
        // the mode came about.
        record.c = record.d = 0;
    } else {
        if (!ValidRecordPair(mode, misc1, misc2)) return;
        // A bus to be recorded stops feeding its effect or outputs first
        // (which also ends any recording of it, so the new state is set after).
        if (mode == RecordAuxBus && DspPatchingEnabled() && !ZarnIsAuxBusConnectedToNothing(misc1))
            ZarnAssignAuxBusToNothing(misc1);
        DisconnectRecordSource();
        const DWORD output = OutputPart(record.mode);
        record.mode = mode + output;
        if (output == kExtraHostOutput) ConnectDitherToExtraHostPair(record.c, record.d);
        record.a = misc1;
        record.b = misc2;
        if (!DspPatchingEnabled()) return;
        SourcePorts ports{};
        if (RecordSourcePorts(mode, misc1, misc2, ports))
            ConnectRecordPorts(ports);
        else if (mode == RecordNone)
            DisconnectRecordSource(); // with the bare extra-host state this drops the dither's outputs too
    }
    RecordSelectChanged(mode, misc1, misc2);
}

WORD ZarnGetRecordSelectMode(WORD* misc1, WORD* misc2)
{
    const RecordSelectState& record = Engine().recordSelect;
    const bool hostPair = record.mode >= kExtraHostOutput && misc1 && *misc1 != kHostRecordOutput;
    if (misc1) *misc1 = static_cast<WORD>(hostPair ? record.c : record.a);
    if (misc2) *misc2 = static_cast<WORD>(hostPair ? record.d : record.b);
    return static_cast<WORD>(record.mode);
}

void ZarnSetRecordLevel(WORD level)
{
    EngineSharedState& engine = Engine();
    engine.recordSelect.level = level;
    if (!DspPatchingEnabled()) return;
    if (engine.recordDitherLevel) engine.recordDitherLevel->put_Value(CVariant(level * (1.0 / 65535)));
    PostVarimixNotification(VarimixRecordLevel, level);
}

WORD ZarnGetRecordLevel()
{
    return Engine().recordSelect.level;
}

void StopRecordingAuxBus(WORD bus)
{
    const RecordSelectState& record = Engine().recordSelect;
    if (SourcePart(record.mode) == RecordAuxBus && record.a == bus) ZarnSetRecordSelectMode(RecordNone, 0, 0);
}
