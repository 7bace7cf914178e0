/*
 * Resolves a strip channel to the port that feeds it, the DSP mixer input that takes it, and its
 * insert chain. StereoStrip and MonoStrip pick the record from the EngineSharedState pools, giving
 * null while the model is not built or when the index falls outside the pool. The public functions
 * then map the record's values through kEnginePortTables with PortAt. Wave and MIDI strips exist
 * only at index 0, and their ports come straight from the tables by channel without reading the
 * record.
 */
#include "engine/dsp/strip_ports.h"

#include "engine/model/engine_state.h"

#include <algorithm>

namespace {

// The stereo record behind types 1-4, or null.
const StereoStripRecord* StereoStrip(WORD type, WORD index)
{
    // A pool entry may itself be null, which callers treat like an index outside the pool. The
    // wave record sits inside waveStrip, so a null waveStrip also gives null.
    const EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return nullptr;
    switch (type) {
    case StripStereoDigital:
        return index < kMaxStereoDigitalStrips ? engine.digitalStrips[index] : nullptr;
    case StripWave:
        return index == 0 && engine.waveStrip ? &engine.waveStrip->strip : nullptr;
    case StripMidi:
        return index == 0 ? engine.midiStrip : nullptr;
    case StripUser:
        return index < kMaxUserStrips ? engine.userStrips[index] : nullptr;
    default:
        return nullptr;
    }
}

const MonoStripRecord* MonoStrip(WORD index)
{
    const EngineSharedState& engine = Engine();
    if (!engine.modelBuilt || index >= kMaxMonoAnalogStrips) return nullptr;
    return engine.monoStrips[index];
}

} // namespace

WORD StripSourcePort(WORD type, WORD index, WORD channel)
{
    const EnginePortTables& ports = kEnginePortTables;
    // Mono strips have one channel, so only channel 0 resolves. For the stereo types, a channel
    // above 1 answers kNone before any record is looked up.
    if (type == StripMonoAnalog) {
        const MonoStripRecord* strip = MonoStrip(index);
        return strip && channel == 0 ? PortAt(ports.physicalAnalogInput, strip->physicalInput) : kNone;
    }
    if (channel > 1) return kNone;
    if (type == StripWave) return StereoStrip(type, index) ? ports.waveSource[channel] : kNone;
    if (type == StripMidi) return StereoStrip(type, index) ? ports.midiSource[channel] : kNone;
    const StereoStripRecord* strip = StereoStrip(type, index);
    if (!strip) return kNone;
    // Only type 1 or 4 gets here, because StereoStrip returns null for every other type. For
    // example, type 4, channel 1 maps strip->input[1] through the user source table.
    if (type == StripStereoDigital) return PortAt(ports.physicalDigitalInput, strip->input[channel]);
    return PortAt(ports.userSource, strip->input[channel]);
}

WORD StripMixerInputPort(WORD type, WORD index, WORD channel)
{
    const EnginePortTables& ports = kEnginePortTables;
    if (type == StripMonoAnalog) {
        const MonoStripRecord* strip = MonoStrip(index);
        return strip && channel == 0 ? PortAt(ports.mixerAnalogSlot, strip->mixerSlot) : kNone;
    }
    if (channel > 1) return kNone;
    if (type == StripWave) return StereoStrip(type, index) ? ports.mixerWave[channel] : kNone;
    if (type == StripMidi) return StereoStrip(type, index) ? ports.mixerMidi[channel] : kNone;
    const StereoStripRecord* strip = StereoStrip(type, index);
    if (!strip) return kNone;
    if (type == StripStereoDigital) return PortAt(ports.mixerDigitalInput, strip->mixerSlot[channel]);
    return PortAt(ports.mixerUserInput, strip->mixerSlot[channel]);
}

bool StripInsertChain(WORD type, WORD index, WORD channel, InsertChain& chain)
{
    if (type == StripMonoAnalog) {
        const MonoStripRecord* strip = MonoStrip(index);
        if (!strip || channel != 0) return false;
        // The count is capped, but all kMaxInserts positions are copied, so positions past count
        // hold whatever the record has there.
        chain.count = std::min<unsigned>(strip->insertCount, kMaxInserts);
        for (unsigned p = 0; p < kMaxInserts; ++p) {
            chain.effect[p] = strip->insertEffect[p];
            chain.input[p] = strip->insertInput[p];
            chain.output[p] = strip->insertOutput[p];
        }
        return true;
    }
    // Stereo records keep one array per position, indexed by channel, so a channel above 1 is
    // refused before any lookup.
    const StereoStripRecord* strip = channel <= 1 ? StereoStrip(type, index) : nullptr;
    if (!strip) return false;
    chain.count = std::min<unsigned>(strip->insertCount[channel], kMaxInserts);
    for (unsigned p = 0; p < kMaxInserts; ++p) {
        chain.effect[p] = strip->insertEffect[p][channel];
        chain.input[p] = strip->insertInput[p][channel];
        chain.output[p] = strip->insertOutput[p][channel];
    }
    return true;
}
