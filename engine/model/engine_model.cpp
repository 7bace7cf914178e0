/*
 * Builds the mixer model in two steps: every record is first taken from the tracked allocator into
 * a local ModelRecords, and only when all of them exist are the fixed strips, stereo mix and aux
 * buses set and the pointers copied into the engine state. If any allocation fails, the blocks
 * taken since the recorded mark are given back and ForgetEngineModel clears the model pointers.
 * Mono, digital and user strips and the usage records stay as zeroed blocks, and their pools are
 * marked empty by their counts.
 */
#include "engine/model/engine_model.h"

#include "engine/model/engine_state.h"
#include "engine/model/tracked_alloc.h"

#include <algorithm>

namespace {

template <class Record> Record* AllocRecord()
{
    // The block comes zeroed; every field a step below does not set starts at 0.
    return static_cast<Record*>(TrackedAlloc(sizeof(Record)));
}

// The Wave and MIDI strips start alike: channels 0 and 1, tag "-", level
// 30000, centred, no sends.
void InitFixedStereoStrip(StereoStripRecord& strip)
{
    strip.input[0] = 0;
    strip.input[1] = 1;
    strip.mixerSlot[0] = 0;
    strip.mixerSlot[1] = 1;
    StoreStripTag(strip.tag, "-");
    // Both channels start with empty insert chains; the chain arrays past the count keep their
    // zeroes from the allocation.
    strip.insertCount[0] = 0;
    strip.insertCount[1] = 0;
    strip.level = kDefaultStripLevel;
    strip.pan = kCentrePan;
    strip.mute = 0;
    std::fill(std::begin(strip.auxBusSelect), std::end(strip.auxBusSelect), kNone);
    std::fill(std::begin(strip.auxSendAmount), std::end(strip.auxSendAmount), 0);
}

void InitStereoMix(StereoMixRecord& mix)
{
    // Not wired to any physical pair, so both output fields hold kNone rather than a port.
    mix.routed = 0;
    mix.digital = 0;
    mix.leftOutput = kNone;
    mix.rightOutput = kNone;
    mix.leftLevel = kInitialStereoMixLevel;
    mix.rightLevel = kInitialStereoMixLevel;
    mix.mute = 0;
}

void InitAuxBus(AuxBusRecord& bus)
{
    // Both sides of the bus connect to nothing at first, while the return level starts at 65535.
    bus.sendKind = AuxNothing;
    bus.effect = kNone;
    bus.sendLeft = kNone;
    bus.sendRight = kNone;
    bus.returnKind = AuxNothing;
    bus.returnLeft = kNone;
    bus.returnRight = kNone;
    bus.returnLevel = kInitialAuxReturnLevel;
}

// Every record, allocated before any of them is published, so a failed build
// leaves no pointer to a block it gave back.
struct ModelRecords {
    MonoStripRecord* mono[kMaxMonoAnalogStrips]{};
    StereoStripRecord* digital[kMaxStereoDigitalStrips]{};
    StereoStripRecord* user[kMaxUserStrips]{};
    WaveStripRecord* wave = nullptr;
    StereoStripRecord* midi = nullptr;
    StereoMixRecord* stereoMix = nullptr;
    AuxBusRecord* aux[kAuxBuses]{};
    EffectUsageRecord* usage[kEffectCount]{};
};

template <class Record, std::size_t N> bool AllocAll(Record* (&records)[N])
{
    // Stops at the first failed allocation: earlier entries stay allocated and later ones stay
    // null, and the caller frees them by mark.
    for (Record*& record : records)
        if (!(record = AllocRecord<Record>())) return false;
    return true;
}

bool AllocModelRecords(ModelRecords& r)
{
    // The && chain stops at the first failure, so records after it stay null; mono strips are
    // taken first and usage records last.
    return AllocAll(r.mono) && AllocAll(r.digital) && AllocAll(r.user) &&
           (r.wave = AllocRecord<WaveStripRecord>()) && (r.midi = AllocRecord<StereoStripRecord>()) &&
           (r.stereoMix = AllocRecord<StereoMixRecord>()) && AllocAll(r.aux) && AllocAll(r.usage);
}

void PublishModelRecords(EngineSharedState& engine, const ModelRecords& r)
{
    std::copy(std::begin(r.mono), std::end(r.mono), engine.monoStrips);
    std::copy(std::begin(r.digital), std::end(r.digital), engine.digitalStrips);
    std::copy(std::begin(r.user), std::end(r.user), engine.userStrips);
    engine.waveStrip = r.wave;
    engine.midiStrip = r.midi;
    engine.stereoMix = r.stereoMix;
    std::copy(std::begin(r.aux), std::end(r.aux), engine.auxBuses);
    std::copy(std::begin(r.usage), std::end(r.usage), engine.effectUsage);
    // The pools start empty: the records exist, but the counts show that no strip uses them.
    engine.monoStripCount = 0;
    engine.digitalStripCount = 0;
    engine.userStripCount = 0;
}

void ClearInUseTables(EngineSharedState& engine)
{
    std::fill(std::begin(engine.physicalAnalogInputsInUse), std::end(engine.physicalAnalogInputsInUse),
              FALSE);
    std::fill(std::begin(engine.physicalDigitalInputsInUse), std::end(engine.physicalDigitalInputsInUse),
              FALSE);
    std::fill(std::begin(engine.userSourcesInUse), std::end(engine.userSourcesInUse), FALSE);
    std::fill(std::begin(engine.physicalAnalogOutputsInUse), std::end(engine.physicalAnalogOutputsInUse),
              FALSE);
    std::fill(std::begin(engine.physicalDigitalOutputsInUse), std::end(engine.physicalDigitalOutputsInUse),
              FALSE);
    std::fill(std::begin(engine.mixerAnalogSlotsInUse), std::end(engine.mixerAnalogSlotsInUse), FALSE);
    std::fill(std::begin(engine.mixerDigitalInputsInUse), std::end(engine.mixerDigitalInputsInUse), FALSE);
    std::fill(std::begin(engine.mixerUserInputsInUse), std::end(engine.mixerUserInputsInUse), FALSE);
}

} // namespace

BOOL BuildEngineModel()
{
    EngineSharedState& engine = Engine();
    // A rebuild first gives back the tracked blocks of the old model.
    if (engine.modelBuilt) FreeTrackedAllocations();

    // Every client slot is freed (0) on each build, including one that later fails.
    for (std::atomic<DWORD>& window : engine.clientWindows)
        window = 0;

    // The block count before this build marks where its own blocks begin, so a failure gives back
    // only those.
    const WORD mark = engine.trackedBlockCount;
    ModelRecords records;
    if (!AllocModelRecords(records)) {
        FreeTrackedAllocationsAbove(mark);
        // Clears the pointers, counts and built flag, so on a failed rebuild nothing still points
        // at the old model's freed records.
        ForgetEngineModel();
        return FALSE;
    }

    // Only the stereo part of the Wave record is set; its per-channel fidelity and filter fields
    // stay zero.
    InitFixedStereoStrip(records.wave->strip);
    InitFixedStereoStrip(*records.midi);
    InitStereoMix(*records.stereoMix);
    for (AuxBusRecord* bus : records.aux)
        InitAuxBus(*bus);
    // Records are published only after they are set, so the engine state never points at an unset
    // record.
    PublishModelRecords(engine, records);

    // kNone for every device and channel sends all MIDI to the MIDI submix.
    for (auto& device : engine.midiRouting)
        std::fill(std::begin(device), std::end(device), kNone);
    ClearInUseTables(engine);
    std::fill(std::begin(engine.digitalSources), std::end(engine.digitalSources), kNone);
    // The meters watch nothing and record select reads nothing until told.
    engine.peakMeterTap = {kNone, kNone};
    engine.recordSelect = {};

    // Set last, so the flag is TRUE only once every step above has run.
    engine.modelBuilt = TRUE;
    return TRUE;
}

BOOL IsEngineModelBuilt()
{
    return Engine().modelBuilt;
}

void ForgetEngineModel()
{
    // Frees no block; the records it forgets stay owned by the tracked allocator.
    EngineSharedState& engine = Engine();
    std::fill(std::begin(engine.monoStrips), std::end(engine.monoStrips), nullptr);
    std::fill(std::begin(engine.digitalStrips), std::end(engine.digitalStrips), nullptr);
    std::fill(std::begin(engine.userStrips), std::end(engine.userStrips), nullptr);
    engine.waveStrip = nullptr;
    engine.midiStrip = nullptr;
    engine.stereoMix = nullptr;
    std::fill(std::begin(engine.auxBuses), std::end(engine.auxBuses), nullptr);
    std::fill(std::begin(engine.effectUsage), std::end(engine.effectUsage), nullptr);
    engine.monoStripCount = 0;
    engine.digitalStripCount = 0;
    engine.userStripCount = 0;
    engine.modelBuilt = FALSE;
}
