#pragma once
// EngineSharedState: the one block of engine state, reached through Engine().
//
// The engine is a set of free functions over this state and runs in exactly
// one process, the engine server. Every exported call arrives on the server's
// main thread; the only other thread is the card watcher, which writes the
// card-enabled flag and posts notifications from the client table. The fields
// that thread touches are atomics; everything else belongs to the main thread
// and takes no lock.
//
// Fields keep the order and widths of the engine's state block. The model
// records are owned by the tracked allocator (tracked_alloc.h); the pointers
// here are null until BuildEngineModel and again after the model is freed.

#include "engine/engine_ids.h"
#include "engine/model/engine_records.h"
#include "engine/model/engine_tables.h"
#include "engine/model/tracked_alloc.h"

#include "platform/base/types.h"

#include <atomic>
#include <cstddef>
#include <string>

struct IFxApplet;
struct IFxParam;
struct IFxHost;

// "Strip Selection" base choices of the DSP mixer applet, as found by their texts.
struct MixerStripChoices {
    LONG analog1;
    LONG digital1;
    LONG wave;
    LONG midi;
    LONG fx1;
    LONG gmReverb;
    LONG gmChorus;
    LONG auxReturn1;
};

// The DSP mixer applet and the eleven parameters the engine puts.
struct MixerAppletBinding {
    IFxApplet* applet;
    IFxParam* masterVolumeLeft;
    IFxParam* masterVolumeRight;
    IFxParam* masterMute;
    IFxParam* stripSelection;
    IFxParam* mute;
    IFxParam* level;
    IFxParam* balance;
    IFxParam* send1Assign;
    IFxParam* send2Assign;
    IFxParam* send1Level;
    IFxParam* send2Level;
    MixerStripChoices choices;
};

struct RecordSelectState {
    DWORD mode; // source 0-7 plus output part 0, 10 or 20
    DWORD a;    // pair values of the source
    DWORD b;
    DWORD c; // extra host pair
    DWORD d;
    WORD level;
};

struct PeakMeterTap {
    DWORD stripType;
    DWORD stripIndex;
};

struct EngineSharedState {
    // 1-8: clients (the card watcher reads the table when it posts).
    std::atomic<DWORD> clientWindows[kMaxClients]{}; // 0 = free slot
    std::atomic<BOOL> notificationEnabled[kMaxClients]{TRUE};
    std::atomic<BOOL> notificationsHeldBack{FALSE};
    LONG clientCount = 0;
    BOOL initialised = FALSE;
    BOOL mixerBuilt = FALSE;
    BOOL primaryClientPresent = FALSE;
    DWORD primaryClientWindow = 0;

    // 9-10: the tracked allocator's table.
    void* trackedBlocks[kTrackedBlockLimit]{};
    WORD trackedBlockCount = 0;

    // 11-14: engine flags.
    std::atomic<BOOL> cardEnabled{TRUE}; // kept by the card watcher
    BOOL effectsLoaded = FALSE;
    BOOL automaticBackup = TRUE;
    BOOL loadingBackup = FALSE;

    // 15-23: strips.
    MonoStripRecord* monoStrips[kMaxMonoAnalogStrips]{};
    WORD monoStripCount = 0;
    StereoStripRecord* digitalStrips[kMaxStereoDigitalStrips]{};
    WORD digitalStripCount = 0;
    WaveStripRecord* waveStrip = nullptr;
    StereoStripRecord* midiStrip = nullptr;
    StereoMixRecord* stereoMix = nullptr;
    StereoStripRecord* userStrips[kMaxUserStrips]{};
    WORD userStripCount = 0;

    // 24-29: card-wide values and effects.
    WORD analogInputGains[2]{};
    EffectUsageRecord* effectUsage[kEffectCount]{};
    double effectParamCache[kEffectCount][kMaxEffectParams]{};
    WORD effectParamCounts[kEffectCount]{}; // 0 until the effects are linked
    double effectRecordTags[kEffectCount]{};
    WORD midiRouting[kMidiDevices][kMidiChannels]{}; // kNone = the MIDI submix

    // 30-36: aux buses and the in-use tables of the card's I/O.
    AuxBusRecord* auxBuses[kAuxBuses]{};
    BOOL physicalAnalogInputsInUse[kPhysicalAnalogInputs]{};
    BOOL physicalDigitalInputsInUse[kPhysicalDigitalInputs]{};
    BOOL userSourcesInUse[kUserSources]{};
    BOOL physicalAnalogOutputsInUse[kPhysicalAnalogOutputs]{};
    BOOL physicalDigitalOutputsInUse[kPhysicalDigitalOutputs]{};
    WORD digitalSources[2]{}; // kNone until assigned

    // 37-38: record select and the peak meter tap.
    RecordSelectState recordSelect{};
    PeakMeterTap peakMeterTap{};

    // 39-40: the card driver's status word (read by the watcher) and the watcher thread.
    std::atomic<DWORD*> driverStatus{nullptr};
    HANDLE cardWatcherThread = nullptr;

    // 41-47: the DSP objects, one reference each while the effects are linked.
    MixerAppletBinding mixer{};
    IFxApplet* peakMeters[2]{};
    IFxParam* peakMeterFetchAndReset[2]{};
    IFxParam* peakMeterPeak[2]{};
    IFxApplet* wires[kPhysicalAnalogOutputs + kPhysicalDigitalOutputs]{};
    IFxApplet* recordDither = nullptr;
    IFxParam* recordDitherLevel = nullptr; // "Recording Level"
    IFxApplet* effectApplets[kEffectCount]{};
    IFxParam* effectParams[kEffectCount][kMaxEffectParams]{};
    IFxApplet* appletInstances[kAppletInstanceCount]{};
    IFxHost* effectsHost = nullptr;
    std::array<const char16_t*, kAppletInstanceCount> appletProgIds = kAppletProgIds;

    // Items the engine once kept apart from the shared block; with one engine
    // process they simply live here.
    BOOL mixerAnalogSlotsInUse[kMixerAnalogSlots]{};
    BOOL mixerDigitalInputsInUse[kMixerDigitalInputs]{};
    BOOL mixerUserInputsInUse[kMixerUserInputs]{};
    std::string backupPath;
    WORD snapshotMinorVersion = 0;
    HANDLE watcherQuitEvent = nullptr;
    HANDLE watcherEnableDisableEvent = nullptr;

    // Our additions: whether the model records exist (cleared again when they
    // are freed, so no path reaches a freed record) and the tracked heap.
    BOOL modelBuilt = FALSE;
    TrackedHeap trackedHeap = DefaultTrackedHeap();
};

// The engine's state for this process.
EngineSharedState& Engine();
