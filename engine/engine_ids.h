#pragma once
// The engine's own identifiers beside the interface's (varimix/
// varimix_ids.h, which every engine function's arguments use): the DSP mixer
// applet's input channels, the ids by which the patch primitives name DSP
// objects and the applet instance numbers. All are 16-bit.

#include "varimix/varimix_ids.h"

// Input channels of the DSP mixer applet by kind.
constexpr WORD kMixerAnalogSlots = 4;
constexpr WORD kMixerDigitalInputs = 4;
constexpr WORD kMixerUserInputs = 10;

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
