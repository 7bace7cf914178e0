/*
 * Reads and writes the fifteen sections of a mixer snapshot and the effect record, each with one
 * function for both directions. A section first passes every field through the stream, which fills
 * the fields from the engine when writing and from the file when reading. When reading, it then
 * checks counts, indices and values, and only after that applies them through the engine's
 * setters. MixerSnapshotSections chains the sections in file order and stops at the first that
 * answers false. Sections applied before a failing one keep their effect. Strip pools are rebuilt
 * strip by strip, so each created strip must land at the index the file gives it.
 */
#include "engine/files/snapshot_sections.h"

#include "engine/dsp/strip_ports.h"
#include "engine/mixcore.h"
#include "engine/mixer/effect_params.h"
#include "engine/model/engine_state.h"

#include <array>
#include <cmath>
#include <cstring>

namespace {

// Read bytes are compared with this to mean "none" or "never assigned": a 16-bit kNone passes
// through a byte field as its low 8 bits.
constexpr WORD kByteNone = 0xFF; // 0xFFFF as a byte field holds it

// Section 1 and 2.
bool SignatureSection(SnapshotStream& s)
{
    s.Literal(kMixerSnapshotSignature);
    return s.Ok();
}

bool VersionSection(SnapshotStream& s)
{
    WORD major = kSnapshotMajorVersion;
    WORD minor = kSnapshotMinorVersion;
    s.Byte(major);
    s.Byte(minor);
    // When writing, both values are the constants and pass. When reading, they come from the file,
    // so a major or minor version above this code's is refused. minorVersion is recorded in both
    // modes, and later sections use it to pick their layout.
    if (!s.Ok() || major > kSnapshotMajorVersion || minor > kSnapshotMinorVersion) return false;
    s.minorVersion = minor;
    return true;
}

// The strip block: level, pan, mute, tag and the two sends.
struct StripBlock {
    WORD level = 0;
    WORD pan = 0;
    DWORD mute = 0;
    char tag[kTagSize]{};
    WORD bus[kStripSends]{};
    WORD amount[kStripSends]{};
};

void StripBlockFields(SnapshotStream& s, WORD type, WORD index, StripBlock& b)
{
    // Only the writer fills the block from the engine; a reader starts from zeroes and the stream
    // fills each field.
    if (!s.Reading()) {
        b.level = ZarnGetStripLevel(type, index);
        b.pan = ZarnGetStripPan(type, index);
        // Mute is stored as exactly 0 or 1, so the read check below accepts whatever the writer
        // produced.
        b.mute = ZarnGetStripMute(type, index) != 0 ? 1 : 0;
        char tag[199]{};
        ZarnGetStripUserTag(type, index, tag, sizeof tag);
        StoreStripTag(b.tag, tag);
        for (WORD k = 0; k < kStripSends; ++k) {
            b.bus[k] = ZarnGetStripAuxBusSelect(type, index, k);
            b.amount[k] = ZarnGetStripAuxSendAmount(type, index, k);
        }
    }
    s.U16(b.level);
    s.U16(b.pan);
    s.Byte(b.mute);
    s.Text(b.tag);
    for (WORD k = 0; k < kStripSends; ++k) {
        s.Byte(b.bus[k]);
        s.U16(b.amount[k]);
    }
    // Checked after the whole block is read, so a bad mute or a send bus of kAuxBuses or more
    // fails the stream before anything is applied.
    if (s.Reading() && (b.mute > 1 || b.bus[0] >= kAuxBuses || b.bus[1] >= kAuxBuses)) s.Fail();
}

void ApplyStripBlock(WORD type, WORD index, const StripBlock& b)
{
    for (WORD k = 0; k < kStripSends; ++k)
        ZarnSetStripAuxBusSelect(type, index, k, b.bus[k]);
    for (WORD k = 0; k < kStripSends; ++k)
        ZarnSetStripAuxSendAmount(type, index, k, b.amount[k]);
    ZarnSetStripLevel(type, index, b.level);
    ZarnSetStripPan(type, index, b.pan);
    ZarnSetStripMute(type, index, static_cast<int>(b.mute));
    ZarnSetStripUserTag(type, index, b.tag);
}

// The insert block: per channel a count, then effect, input and output per position.
struct InsertBlock {
    WORD channels = 2;
    std::array<InsertChain, 2> chain{};
};

void InsertBlockFields(SnapshotStream& s, WORD type, WORD index, InsertBlock& b)
{
    // A mono analog strip carries one insert chain and every other type two; this is set in both
    // modes so the reader expects as many chains as the writer wrote.
    b.channels = type == StripMonoAnalog ? 1 : 2;
    for (WORD c = 0; c < b.channels; ++c) {
        InsertChain& chain = b.chain[c];
        if (!s.Reading()) StripInsertChain(type, index, c, chain);
        WORD count = static_cast<WORD>(chain.count);
        s.Byte(count);
        // The count is bounded before the loop, so the per-position arrays are never indexed at
        // kMaxInserts or beyond.
        if (!s.Ok() || count > kMaxInserts) return s.Fail();
        chain.count = count;
        for (unsigned p = 0; p < chain.count; ++p) {
            s.U16(chain.effect[p]);
            s.Byte(chain.input[p]);
            s.Byte(chain.output[p]);
            if (s.Reading() && (chain.effect[p] >= kEffectCount || chain.input[p] >= kEffectPorts ||
                                chain.output[p] >= kEffectPorts))
                return s.Fail();
        }
    }
}

// Stops at the first insert the engine refuses; inserts added before it stay.
bool ApplyInsertBlock(WORD type, WORD index, const InsertBlock& b)
{
    for (WORD c = 0; c < b.channels; ++c) {
        const InsertChain& chain = b.chain[c];
        for (WORD p = 0; p < chain.count; ++p)
            if (!ZarnAddInsertEffect(type, index, c, p, chain.effect[p], chain.input[p], chain.output[p]))
                return false;
    }
    return true;
}

// Sections 3 and 4: the Wave or MIDI strip.
bool FixedStripSection(SnapshotStream& s, WORD type)
{
    StripBlock strip;
    InsertBlock inserts;
    // The Wave and MIDI strips are single strips, always at index 0.
    StripBlockFields(s, type, 0, strip);
    InsertBlockFields(s, type, 0, inserts);
    if (!s.Ok()) return false;
    // Writing ends here; only a reader goes on to apply the blocks.
    if (!s.Reading()) return true;
    ApplyStripBlock(type, 0, strip);
    return ApplyInsertBlock(type, 0, inserts);
}

// Sections 5, 6 and 7: a pool of strips, each with its inputs before its blocks.
struct PoolKind {
    WORD type;
    WORD limit;   // strips in the pool
    WORD inputs;  // inputs (or sources) a strip may take
    WORD sources; // 1 mono, 2 stereo
};

constexpr PoolKind kMonoPool{StripMonoAnalog, kMaxMonoAnalogStrips, kPhysicalAnalogInputs, 1};
constexpr PoolKind kDigitalPool{StripStereoDigital, kMaxStereoDigitalStrips, kPhysicalDigitalInputs, 2};
constexpr PoolKind kUserPool{StripUser, kMaxUserStrips, kUserSources, 2};

// Any type other than the two pool kinds named here creates a user strip.
WORD CreateStrip(const PoolKind& kind, const WORD (&input)[2])
{
    switch (kind.type) {
    case StripMonoAnalog:
        return ZarnCreateMonoAnalogInputStrip(input[0]);
    case StripStereoDigital:
        return ZarnCreateStereoDigitalInputStrip(input[0], input[1]);
    default:
        return ZarnCreateUserInputStrip(input[0], input[1]);
    }
}

bool PoolSection(SnapshotStream& s, const PoolKind& kind)
{
    // When writing, this is the engine's count; when reading, the file's byte replaces it.
    WORD count = ZarnGetStripCount(kind.type);
    s.Byte(count);
    if (!s.Ok() || count > kind.limit) return false;
    for (WORD i = 0; i < count; ++i) {
        WORD input[2]{};
        // A mono strip carries one input byte and a stereo strip two. For mono, input[1] stays 0,
        // which passes the range check below.
        for (WORD c = 0; c < kind.sources; ++c) {
            if (!s.Reading()) input[c] = ZarnGetPhysicalInputToStrip(kind.type, i, c);
            s.Byte(input[c]);
        }
        StripBlock strip;
        InsertBlock inserts;
        StripBlockFields(s, kind.type, i, strip);
        InsertBlockFields(s, kind.type, i, inserts);
        if (!s.Ok()) return false;
        if (!s.Reading()) continue;
        // A stereo strip must take two different inputs.
        const bool pairOk = kind.sources == 1 || input[0] != input[1];
        if (input[0] >= kind.inputs || input[1] >= kind.inputs || !pairOk) return false;
        // The new strip must come back at index i. For example, if strip 2 were created at index
        // 1, its settings and those of every later strip would land on the wrong index, so the
        // section fails instead.
        if (CreateStrip(kind, input) != i) return false;
        ApplyStripBlock(kind.type, i, strip);
        if (!ApplyInsertBlock(kind.type, i, inserts)) return false;
    }
    return true;
}

// Section 8: the four aux buses, as their records hold them.
bool AuxPairOk(WORD kind, WORD left, WORD right, WORD analogCount, WORD digitalCount)
{
    // The pair kind decides which limit applies: the analog count for an analog pair, the digital
    // count otherwise.
    const WORD limit = kind == AuxAnalogPair ? analogCount : digitalCount;
    return left < limit && right < limit && left != right;
}

bool AuxBusValid(const AuxBusRecord& bus)
{
    // A bus sent to a stereo effect only needs a valid effect index; its send pair and return
    // fields are neither checked nor applied.
    if (bus.sendKind > AuxDigitalPair) return false;
    if (bus.sendKind == AuxStereoEffect) return bus.effect < kEffectCount;
    if (bus.sendKind != AuxNothing && !AuxPairOk(bus.sendKind, bus.sendLeft, bus.sendRight,
                                                 kPhysicalAnalogOutputs, kPhysicalDigitalOutputs))
        return false;
    if (bus.returnKind == AuxNothing) return true;
    return (bus.returnKind == AuxAnalogPair || bus.returnKind == AuxDigitalPair) &&
           AuxPairOk(bus.returnKind, bus.returnLeft, bus.returnRight, kPhysicalAnalogInputs,
                     kPhysicalDigitalInputs);
}

void ApplyAuxBus(WORD n, const AuxBusRecord& bus)
{
    // Send and return routing apply only to buses not sent to an effect; the return level is set
    // for every bus.
    if (bus.sendKind == AuxStereoEffect) {
        ZarnAssignAuxBusToStereoEffect(n, bus.effect);
    } else {
        if (bus.sendKind == AuxNothing)
            ZarnAssignAuxBusToNothing(n);
        else
            ZarnAssignAuxBusToPhysicalOutputPair(n, bus.sendKind == AuxDigitalPair, bus.sendLeft,
                                                 bus.sendRight);
        if (bus.returnKind == AuxNothing)
            ZarnAssignAuxBusReturnToNothing(n);
        else
            ZarnAssignAuxBusReturnToPhysicalInputPair(n, bus.returnKind == AuxDigitalPair, bus.returnLeft,
                                                      bus.returnRight);
    }
    ZarnSetAuxBusReturnLevel(n, bus.returnLevel);
}

bool AuxBusesSection(SnapshotStream& s)
{
    // All buses are read and validated before any is applied, so a bad last bus leaves every bus
    // as it was.
    AuxBusRecord buses[kAuxBuses]{};
    for (WORD n = 0; n < kAuxBuses; ++n) {
        AuxBusRecord& bus = buses[n];
        if (!s.Reading()) bus = *Engine().auxBuses[n];
        s.Byte(bus.sendKind);
        s.U16(bus.effect);
        s.Byte(bus.sendLeft);
        s.Byte(bus.sendRight);
        s.Byte(bus.returnKind);
        s.Byte(bus.returnLeft);
        s.Byte(bus.returnRight);
        s.U16(bus.returnLevel);
        if (!s.Ok() || (s.Reading() && !AuxBusValid(bus))) return false;
    }
    if (s.Reading())
        for (WORD n = 0; n < kAuxBuses; ++n)
            ApplyAuxBus(n, buses[n]);
    return true;
}

// Section 9: record select; the extra host pair only from minor version 2 on.
// Sources 8 and 9 record nothing, as the setter takes them.
bool RecordSourceValid(DWORD source, DWORD a, DWORD b)
{
    switch (source) {
    case 4: // an aux bus
        return a < kAuxBuses;
    case 5: // a pair of analog inputs
        return a < kPhysicalAnalogInputs && b < kPhysicalAnalogInputs;
    case 6: // digital input pair a
        return a < kPhysicalDigitalInputs / 2;
    case 7: // user source pair a
        return a < kUserSources / 2;
    default:
        return true;
    }
}

bool RecordSelectSection(SnapshotStream& s)
{
    // Starts from the engine's state, so a writer sends it; a reader overwrites each field from
    // the file.
    RecordSelectState r = Engine().recordSelect;
    s.Byte(r.mode);
    s.Byte(r.a);
    s.Byte(r.b);
    // Bytes c and d are always written, but only files of minor version 2 or later carry them; for
    // older files they are zeroed.
    if (!s.Reading() || s.minorVersion >= 2) {
        s.Byte(r.c);
        s.Byte(r.d);
    } else {
        r.c = r.d = 0;
    }
    s.U16(r.level);
    if (!s.Ok()) return false;
    if (!s.Reading()) return true;
    // The tens select the output and the units the source. For example, mode 25 gives output 20
    // and source 5, mode 13 gives output 10 and source 3, and mode 7 gives output 0 and source 7.
    const DWORD output = r.mode >= 20 ? 20 : r.mode >= 10 ? 10 : 0;
    const DWORD source = r.mode - output;
    // Modes of 30 or more have no output case and are refused.
    if (r.mode >= 30 || !RecordSourceValid(source, r.a, r.b)) return false;
    // Output 20 needs two different values below 8 for c and d.
    if (output == 20 && (r.c >= 8 || r.d >= 8 || r.c == r.d)) return false;
    // The output mode is set before the source mode.
    if (output == 20) ZarnSetRecordSelectMode(20, static_cast<WORD>(r.c), static_cast<WORD>(r.d));
    if (output == 10) ZarnSetRecordSelectMode(10, 0, 0);
    ZarnSetRecordSelectMode(static_cast<WORD>(source), static_cast<WORD>(r.a), static_cast<WORD>(r.b));
    ZarnSetRecordLevel(r.level);
    return true;
}

// Section 10: the peak meter tap (255: none).
bool PeakMeterSection(SnapshotStream& s)
{
    PeakMeterTap tap = Engine().peakMeterTap;
    s.Byte(tap.stripType);
    s.Byte(tap.stripIndex);
    if (!s.Ok()) return false;
    if (!s.Reading()) return true;
    // The byte 255 clears the tap, which is then assigned to kNone.
    if (tap.stripType == kByteNone) {
        ZarnAssignPeakMeterToStrip(kNone, 0);
        return true;
    }
    const WORD type = static_cast<WORD>(tap.stripType);
    const WORD index = static_cast<WORD>(tap.stripIndex);
    // Strip counts here are those of the pools already rebuilt by the earlier sections, so the
    // index must name a strip the loaded file created.
    if (type > StripStereoMix || index >= ZarnGetStripCount(type)) return false;
    ZarnAssignPeakMeterToStrip(type, index);
    return true;
}

// Section 11: the digital input pairs' sources (255: never assigned).
bool DigitalSourcesSection(SnapshotStream& s)
{
    WORD source[2] = {Engine().digitalSources[0], Engine().digitalSources[1]};
    s.Byte(source[0]);
    s.Byte(source[1]);
    if (!s.Ok()) return false;
    if (!s.Reading()) return true;
    // Each stored source must be 0 to 2, or 255; a 255 pair is left unassigned and keeps its
    // current source.
    for (WORD v : source)
        if (v > 2 && v != kByteNone) return false;
    for (WORD pair = 0; pair < 2; ++pair)
        if (source[pair] != kByteNone) ZarnAssignDigitalSource(pair, source[pair]);
    return true;
}

// Section 12: the analog input gains.
bool AnalogGainsSection(SnapshotStream& s)
{
    // Gains are applied as read, with no range check here.
    WORD gain[2] = {ZarnGetAnalogInputGain(0), ZarnGetAnalogInputGain(1)};
    s.U16(gain[0]);
    s.U16(gain[1]);
    if (!s.Ok()) return false;
    if (s.Reading())
        for (WORD input = 0; input < 2; ++input)
            ZarnSetAnalogInputGain(input, gain[input]);
    return true;
}

// Section 13: MIDI channel routing; two devices before minor version 2.
bool MidiRoutingSection(SnapshotStream& s)
{
    // The engine's routing is the writer's source. A reader of an older file reads only the first
    // two devices' rows, and the copy fills the rest.
    WORD routing[kMidiDevices][kMidiChannels];
    std::memcpy(routing, Engine().midiRouting, sizeof routing);
    const WORD devices = !s.Reading() || s.minorVersion >= 2 ? kMidiDevices : 2;
    for (WORD d = 0; d < devices; ++d)
        for (WORD c = 0; c < kMidiChannels; ++c) {
            s.U16(routing[d][c]);
            // Each entry is either kNone, meaning the MIDI submix, or a user strip index below
            // kMaxUserStrips.
            if (s.Reading() && routing[d][c] != kNone && routing[d][c] >= kMaxUserStrips) s.Fail();
        }
    if (!s.Ok()) return false;
    if (!s.Reading()) return true;
    // For a file with two devices, device 2's channels are sent back to the submix; for a current
    // file, this loop starts at kMidiChannels and does nothing.
    for (WORD c = devices == 2 ? 0 : kMidiChannels; c < kMidiChannels; ++c)
        ZarnRouteMidiChannelToMidiSubmix(2, c);
    for (WORD d = 0; d < devices; ++d)
        for (WORD c = 0; c < kMidiChannels; ++c) {
            if (routing[d][c] == kNone)
                ZarnRouteMidiChannelToMidiSubmix(d, c);
            else
                ZarnRouteMidiChannelToUserSource(d, c, routing[d][c]);
        }
    return true;
}

// Section 14: the effect records of effects 0 .. count-1.
bool EffectsSection(SnapshotStream& s)
{
    // A file may hold fewer than kEffectCount records; effects past its count keep their settings.
    WORD count = kEffectCount;
    s.U16(count);
    if (!s.Ok() || count > kEffectCount) return false;
    for (WORD e = 0; e < count; ++e)
        if (!EffectRecordSection(s, e)) return false;
    return true;
}

// Section 15: the stereo mix; its levels and mute are applied only when the
// backup snapshot is loaded.
bool StereoMixSection(SnapshotStream& s)
{
    StereoMixRecord mix = *Engine().stereoMix;
    s.Byte(mix.routed);
    s.Byte(mix.digital);
    s.Byte(mix.leftOutput);
    s.Byte(mix.rightOutput);
    s.U16(mix.leftLevel);
    s.U16(mix.rightLevel);
    s.Byte(mix.mute);
    if (!s.Ok()) return false;
    if (!s.Reading()) return true;
    if (mix.routed > 1 || mix.digital > 1 || mix.mute > 1) return false;
    // The output range follows the digital flag, and a routed pair must name two different
    // outputs.
    const WORD outputs = mix.digital ? kPhysicalDigitalOutputs : kPhysicalAnalogOutputs;
    if (mix.routed &&
        (mix.leftOutput >= outputs || mix.rightOutput >= outputs || mix.leftOutput == mix.rightOutput))
        return false;
    // Levels and mute come from the file only while the backup is being loaded; the routing is
    // applied on every load.
    if (Engine().loadingBackup) {
        ZarnSetStereoMixLevel(0, mix.leftLevel);
        ZarnSetStereoMixLevel(1, mix.rightLevel);
        ZarnSetStereoMixMute(static_cast<int>(mix.mute));
    }
    if (mix.routed)
        ZarnRouteStereoMixPhysicalOutput(static_cast<int>(mix.digital), mix.leftOutput, mix.rightOutput);
    else
        ZarnRouteStereoToNothing();
    return true;
}

} // namespace

bool EffectRecordSection(SnapshotStream& s, WORD effect)
{
    // The id and tag come from the engine in both modes, so a reader accepts only a record whose
    // id and tag match the engine's for this effect.
    const EngineSharedState& engine = Engine();
    WORD id = effect;
    const auto tag = static_cast<DWORD>(engine.effectRecordTags[effect]);
    DWORD fileTag = tag;
    WORD count = engine.effectParamCounts[effect];
    s.U16(id);
    s.U32(fileTag);
    s.U16(count);
    // A count above kMaxEffectParams fails here, before the values array is used.
    if (!s.Ok() || id != effect || fileTag != tag || count > kMaxEffectParams) return false;
    double values[kMaxEffectParams]{};
    for (WORD p = 0; p < count; ++p) {
        if (!s.Reading()) values[p] = engine.effectParamCache[effect][p];
        s.Double(values[p]);
        // A NaN or infinite value fails the stream.
        if (s.Reading() && !std::isfinite(values[p])) s.Fail();
    }
    if (!s.Ok()) return false;
    // Values are applied only after all of them have been read and found finite.
    if (s.Reading())
        for (WORD p = 0; p < count; ++p)
            ZarnSetEffectParam(effect, p, values[p], 1);
    return true;
}

bool MixerSnapshotSections(SnapshotStream& s)
{
    // The && operators stop at the first section that answers false, and the later sections are
    // not run.
    return SignatureSection(s) && VersionSection(s) && FixedStripSection(s, StripWave) &&
           FixedStripSection(s, StripMidi) && PoolSection(s, kMonoPool) && PoolSection(s, kDigitalPool) &&
           PoolSection(s, kUserPool) && AuxBusesSection(s) && RecordSelectSection(s) && PeakMeterSection(s) &&
           DigitalSourcesSection(s) && AnalogGainsSection(s) && MidiRoutingSection(s) && EffectsSection(s) &&
           StereoMixSection(s);
}
