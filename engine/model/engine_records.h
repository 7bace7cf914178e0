#pragma once
// The mixer model's records. They are plain blocks allocated once when the
// model is built (engine_model.h), zeroed, and owned by the tracked allocator
// until the engine stops; strip pools are reused as strips come and go, so a
// record's address never changes while the engine runs.
//
// Levels and send amounts are 0..65535 linear, pans 0..65535 with 32768 the
// centre. Booleans are 32-bit 0/1. A tag is a NUL-terminated 8-bit text of at
// most 19 characters in a 20-byte field.

#include "engine/engine_ids.h"

#include <cstddef>

constexpr std::size_t kTagSize = 20;

// One mono analog input strip. Its one insert chain runs source, position 0,
// ..., position count-1, mixer input.
struct MonoStripRecord {
    WORD physicalInput; // physical analog input 0-3
    WORD mixerSlot;     // mixer analog slot 0-3
    char tag[kTagSize];
    WORD insertEffect[kMaxInserts]; // EffectId at each chain position
    WORD insertInput[kMaxInserts];  // effect input (0 or 1) the position feeds
    WORD insertOutput[kMaxInserts]; // effect output (0 or 1) the position takes
    DWORD insertBypass[kMaxInserts];
    DWORD insertCount; // 0-30
    WORD level;
    WORD pan;
    DWORD mute;
    WORD auxBusSelect[kStripSends]; // bus 0-3 each send feeds, kNone for none
    WORD auxSendAmount[kStripSends];
};

// Stereo digital input, user input and MIDI strips, and the first part of the
// Wave strip. Each channel has its own insert chain; arrays indexed
// [position][channel] hold the left channel first.
struct StereoStripRecord {
    WORD input[2];     // physical digital inputs 0-3 or user sources 0-9; 0 and 1 for MIDI and Wave
    WORD mixerSlot[2]; // mixer digital inputs 0-3 or user inputs 0-9; 0 and 1 for MIDI and Wave
    char tag[kTagSize];
    WORD insertEffect[kMaxInserts][2];
    WORD insertInput[kMaxInserts][2];
    WORD insertOutput[kMaxInserts][2];
    DWORD insertBypass[kMaxInserts][2];
    DWORD insertCount[2];
    WORD level;
    WORD pan; // balance
    DWORD mute;
    WORD auxBusSelect[kStripSends];
    WORD auxSendAmount[kStripSends];
};

// The Wave strip: the stereo strip fields, then the settings the engine keeps
// per wave channel.
struct WaveStripRecord {
    StereoStripRecord strip;
    DWORD fidelity[kWaveChannels];
    WORD filterCutoff[kWaveChannels];
    WORD filterBandwidth[kWaveChannels];
};

struct StereoMixRecord {
    DWORD routed;  // the main outputs are wired to a pair of physical outputs
    DWORD digital; // that pair is digital (else analog)
    WORD leftOutput;
    WORD rightOutput;
    WORD leftLevel;
    WORD rightLevel;
    DWORD mute;
};

// What an aux bus's send or return is connected to.
enum AuxSendKind : WORD {
    AuxNothing = 0,
    AuxStereoEffect = 1,
    AuxAnalogPair = 2,
    AuxDigitalPair = 3,
};

// One of the four aux buses. The effect, send and return fields mean
// something only for the kinds that use them.
struct AuxBusRecord {
    WORD sendKind;
    WORD effect;   // EffectId fed by the bus (send kind 1)
    WORD sendLeft; // effect inputs 0 and 1, or physical outputs
    WORD sendRight;
    WORD returnKind;
    WORD returnLeft; // effect outputs 0 and 1, or physical inputs
    WORD returnRight;
    WORD returnLevel;
};

// Usage type of an effect port taken by an aux bus (strips use their StripType).
constexpr WORD kUsageAuxBus = 6;

// Who uses each input (or each output) of one effect. Four entries per array;
// entries 0 and 1 are used.
struct EffectPortUsage {
    DWORD inUse[4];
    WORD usageType[4];    // StripType 0-4, or kUsageAuxBus
    WORD usageIndex[4];   // strip index or bus
    WORD usageChannel[4]; // strip channel or bus side 0/1
};

struct EffectUsageRecord {
    EffectPortUsage inputs;
    EffectPortUsage outputs;
};

// Stores text as a tag: at most 19 characters, then a NUL. A null text stores
// the empty tag.
void StoreStripTag(char (&tag)[kTagSize], const char* text);
