/*
 * Resolves a strip type and index to its record and exposes the fields that mono and stereo
 * records share through a StripFields view, so one setter serves every kind. FindStrip handles
 * mono analog strips itself and hands the stereo kinds to FindStereoStrip, then works out the DSP
 * strip number. ScaledMidiSendLevel reads the MIDI strip record directly.
 */
#include "engine/mixer/strip_access.h"

#include "engine/model/engine_state.h"

#include <cmath>

namespace {

// The view holds pointers into the record, so it is valid only while the record is. The two send
// arrays are taken as pointers to their first entry.
template <class Record> void View(Record& record, WORD dspNumber, StripFields& fields)
{
    fields.level = &record.level;
    fields.pan = &record.pan;
    fields.mute = &record.mute;
    fields.tag = &record.tag;
    fields.auxBusSelect = record.auxBusSelect;
    fields.auxSendAmount = record.auxSendAmount;
    fields.dspNumber = dspNumber;
}

} // namespace

StereoStripRecord* FindStereoStrip(WORD type, WORD index)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return nullptr;
    switch (type) {
    case StripStereoDigital:
        return index < engine.digitalStripCount ? engine.digitalStrips[index] : nullptr;
    case StripWave:
        return engine.waveStrip ? &engine.waveStrip->strip : nullptr;
    case StripMidi:
        return engine.midiStrip;
    case StripUser:
        return index < engine.userStripCount ? engine.userStrips[index] : nullptr;
    default:
        return nullptr;
    }
}

bool FindStrip(WORD type, WORD index, StripFields& fields)
{
    EngineSharedState& engine = Engine();
    if (!engine.modelBuilt) return false;
    if (type == StripMonoAnalog) {
        if (index >= engine.monoStripCount || !engine.monoStrips[index]) return false;
        MonoStripRecord& record = *engine.monoStrips[index];
        View(record, record.mixerSlot, fields);
        return true;
    }
    StereoStripRecord* record = FindStereoStrip(type, index);
    if (!record) return false;
    const bool pooled = type == StripStereoDigital || type == StripUser;
    // A digital or user strip's DSP number is its left mixer input halved, so a left input of 4
    // gives strip 2. Wave and MIDI always use 0.
    View(*record, pooled ? static_cast<WORD>(record->mixerSlot[0] / 2) : WORD{0}, fields);
    return true;
}

WORD ScaledMidiSendLevel(WORD send)
{
    const StereoStripRecord* midi = Engine().midiStrip;
    if (!midi || send >= kStripSends || midi->mute) return 0;
    // Example: amount 40000 at level 32768 gives 40000 × 0.500008 ≈ 20000.3, truncated to 20000.
    // At level 65535 the amount passes through unchanged.
    return static_cast<WORD>(std::trunc(midi->auxSendAmount[send] * (midi->level * (1.0 / 65535.0))));
}
