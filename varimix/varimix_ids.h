#pragma once
// The identifiers of IZarnVarimix's arguments and results, as every client
// and the engine behind the server use them: strip types, the sizes of the
// card's strip pools, physical I/O and routing tables, effect ids, the
// optional hardware and the status of the snapshot calls. All are 16-bit;
// 0xFFFF means "none" wherever an id or index can be absent.

#include "platform/base/types.h"

constexpr WORD kNone = 0xFFFF;

// The type argument of every strip call.
enum StripType : WORD {
    StripMonoAnalog = 0,    // 0-4 strips, one physical analog input each
    StripStereoDigital = 1, // 0-2 strips, two physical digital inputs each
    StripWave = 2,          // exactly one, index 0
    StripMidi = 3,          // exactly one, index 0
    StripUser = 4,          // 0-5 strips, two user sources each
    StripStereoMix = 5,     // exactly one; the level calls take the channel as index
};

// Pools and physical I/O of the card.
constexpr WORD kMaxMonoAnalogStrips = 4;
constexpr WORD kMaxStereoDigitalStrips = 2;
constexpr WORD kMaxUserStrips = 5;
constexpr WORD kPhysicalAnalogInputs = 4;
constexpr WORD kPhysicalAnalogOutputs = 6;
constexpr WORD kPhysicalDigitalInputs = 4;
constexpr WORD kPhysicalDigitalOutputs = 4;
constexpr WORD kUserSources = 10;

constexpr WORD kAuxBuses = 4;
constexpr WORD kStripSends = 2;
constexpr WORD kMaxInserts = 30;
constexpr WORD kMidiDevices = 3;
constexpr WORD kMidiChannels = 16;
constexpr WORD kWaveChannels = 2;
constexpr WORD kMaxClients = 10; // client ids 0-9

// The 16 engine effects, every one stereo (inputs and outputs 0 and 1).
enum EffectId : WORD {
    EffectReverb = 0,
    EffectChorus = 1,
    EffectFlanger = 2,
    EffectStereoEcho = 3,
    EffectAutoWah = 4,
    EffectPitchShifter = 5,
    EffectDistortion = 6,
    EffectCompressor = 7,
    EffectShelvingEq1 = 8,    // 8-11 Shelving EQ 1-4
    EffectParametricEq1 = 12, // 12-15 Parametric EQ 1-4
};
constexpr WORD kEffectCount = 16;
constexpr WORD kEffectPorts = 2;
constexpr WORD kMaxEffectParams = 10;

// Optional hardware that ZarnHardwareDetect answers for; other values answer 0.
enum HardwareId : WORD {
    HardwareCard = 1,
    HardwareDriveBay = 2, // the front unit in the drive bay
    HardwareMultiOutCard = 3,
};

// Result of the snapshot load and save calls.
enum VarimixStatus : WORD {
    VarimixStatusOk = 0,
    VarimixStatusCannotOpen = 1,            // loading only; nothing changed
    VarimixStatusNoPath = 2,                // null path
    VarimixStatusBadFileOrCannotCreate = 5, // a section refused, or the file not created
};
