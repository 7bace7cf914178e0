#pragma once
// The identifiers every engine function and every client uses: strip types,
// effect ids, the engine's DSP object ids, the applet instance numbers, the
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
// Input channels of the DSP mixer applet by kind.
constexpr WORD kMixerAnalogSlots = 4;
constexpr WORD kMixerDigitalInputs = 4;
constexpr WORD kMixerUserInputs = 10;

constexpr WORD kAuxBuses = 4;
constexpr WORD kStripSends = 2;
constexpr WORD kMaxInserts = 30;
constexpr WORD kMidiDevices = 3;
constexpr WORD kMidiChannels = 16;
constexpr WORD kWaveChannels = 2;
constexpr WORD kMaxClients = 10;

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

// The ids by which the patch primitives name DSP objects: 0-15 are the effects
// with that EffectId; any value outside the table addresses the DSP mixer.
enum DspObjectId : WORD {
    DspObjectMixer = 32000,
    DspObjectPeakMeterLeft = 32001,
    DspObjectPeakMeterRight = 32002,
    DspObjectAnalogOutputWire0 = 32003,  // 32003-32008: wires to analog outputs 0-5
    DspObjectDigitalOutputWire0 = 32009, // 32009-32012: wires to digital outputs 0-3
    DspObjectRecordDither = 32013,
};

// The 31 applet instances in creation order (ProgIDs in engine_tables.h).
enum AppletInstance : WORD {
    AppletPorts = 0,
    AppletMixer = 1,
    AppletReverb = 2,
    AppletChorus = 3,
    AppletFlanger = 4,
    AppletPitchShifter = 5,
    AppletStereoEcho = 6,
    AppletAutoWah = 7,
    AppletDistortion = 8,
    AppletCompressor = 9,
    AppletParametricEq1 = 10, // 10-13
    AppletShelvingEq1 = 14,   // 14-17
    AppletPeakMeterLeft = 18,
    AppletPeakMeterRight = 19,
    AppletAnalogOutputWire0 = 20,  // 20-25
    AppletDigitalOutputWire0 = 26, // 26-29
    AppletRecordDither = 30,
};
constexpr WORD kAppletInstanceCount = 31;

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
