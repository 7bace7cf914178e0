#pragma once
// The engine's constant tables: the port numbers of the I/O ports applet and
// of the DSP mixer applet that each signal uses, the effect catalogue, the
// ProgIDs of the 31 applet instances and the mapping from DSP object ids to
// instances. Everything here is fixed at build time.
//
// "Ports out n" is output n of the I/O ports applet (a signal entering the DSP),
// "Ports in n" its input n (a signal leaving the DSP); "mixer in/out n" are the
// DSP mixer applet's ports.

#include "engine/engine_ids.h"

#include <array>

struct EnginePortTables {
    std::array<WORD, 2> waveSource;                                // Ports out, wave channels 0, 1
    std::array<WORD, 2> midiSource;                                // Ports out, MIDI channels 0, 1
    std::array<WORD, kUserSources> userSource;                     // Ports out, user sources 0-9
    WORD gmReverbSource;                                           // Ports out, the synthesizer's reverb send
    WORD gmChorusSource;                                           // Ports out, the synthesizer's chorus send
    std::array<WORD, kPhysicalAnalogInputs> physicalAnalogInput;   // Ports out
    std::array<WORD, kPhysicalDigitalInputs> physicalDigitalInput; // Ports out
    std::array<WORD, kPhysicalAnalogOutputs> physicalAnalogOutput; // Ports in
    std::array<WORD, kPhysicalDigitalOutputs> physicalDigitalOutput; // Ports in
    std::array<WORD, 2> hostRecord;                                  // Ports in, record channels 0, 1
    std::array<WORD, 8> extraHostRecord;                             // Ports in, for record select
    std::array<WORD, kMixerAnalogSlots> mixerAnalogSlot;             // mixer in
    std::array<WORD, kMixerDigitalInputs> mixerDigitalInput;         // mixer in
    std::array<WORD, 2> mixerMidi;                                   // mixer in
    WORD mixerGmReverb;                                              // mixer in
    WORD mixerGmChorus;                                              // mixer in
    std::array<WORD, 2> mixerWave;                                   // mixer in
    std::array<WORD, kMixerUserInputs> mixerUserInput;               // mixer in
    std::array<WORD, 2 * kAuxBuses> mixerAuxReturn;                  // mixer in, bus 0-3, left then right
    std::array<WORD, 2> mixerMainOut;                                // mixer out
    std::array<WORD, 2 * kAuxBuses> mixerAuxSend;                    // mixer out, bus 0-3, left then right
    std::array<WORD, 2> mixerRecordOut;                              // mixer out
};

// The port of a table's entry; kNone for an entry beyond the table.
template <std::size_t N> constexpr WORD PortAt(const std::array<WORD, N>& table, WORD entry)
{
    return entry < N ? table[entry] : kNone;
}

inline constexpr EnginePortTables kEnginePortTables = {
    .waveSource = {0, 1},
    .midiSource = {2, 3},
    .userSource = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13},
    .gmReverbSource = 14,
    .gmChorusSource = 15,
    .physicalAnalogInput = {16, 17, 24, 25},
    .physicalDigitalInput = {18, 19, 22, 23},
    .physicalAnalogOutput = {0, 1, 6, 7, 8, 9},
    .physicalDigitalOutput = {2, 3, 4, 5},
    .hostRecord = {10, 11},
    .extraHostRecord = {16, 17, 18, 19, 22, 23, 24, 25},
    .mixerAnalogSlot = {6, 7, 8, 9},
    .mixerDigitalInput = {10, 11, 12, 13},
    .mixerMidi = {0, 1},
    .mixerGmReverb = 2,
    .mixerGmChorus = 3,
    .mixerWave = {4, 5},
    .mixerUserInput = {14, 15, 16, 17, 18, 19, 20, 21, 22, 23},
    .mixerAuxReturn = {24, 25, 26, 27, 28, 29, 30, 31},
    .mixerMainOut = {0, 1},
    .mixerAuxSend = {2, 3, 4, 5, 6, 7, 8, 9},
    .mixerRecordOut = {10, 11},
};

// One engine effect: the applet instance that runs it, how many parameters the
// binding finds for it, and how many of those snapshots save and the default
// mixer resets (the compressor binds its two meters and "Update meters" beyond
// its counted six).
struct EffectInfo {
    WORD appletInstance;
    WORD boundParams;
    WORD paramCount;
};

// Indexed by EffectId. The instance order differs from the effect order:
// Pitch Shifter runs on instance 5, and the parametric EQs come before the
// shelving EQs among the instances.
inline constexpr std::array<EffectInfo, kEffectCount> kEffectTable = {{
    {AppletReverb, 7, 7},
    {AppletChorus, 7, 7},
    {AppletFlanger, 7, 7},
    {AppletStereoEcho, 5, 5},
    {AppletAutoWah, 7, 7},
    {AppletPitchShifter, 3, 3},
    {AppletDistortion, 5, 5},
    {AppletCompressor, 9, 6},
    {AppletShelvingEq1 + 0, 3, 3},
    {AppletShelvingEq1 + 1, 3, 3},
    {AppletShelvingEq1 + 2, 3, 3},
    {AppletShelvingEq1 + 3, 3, 3},
    {AppletParametricEq1 + 0, 3, 3},
    {AppletParametricEq1 + 1, 3, 3},
    {AppletParametricEq1 + 2, 3, 3},
    {AppletParametricEq1 + 3, 3, 3},
}};

// Version-independent ProgIDs of the effect classes, in AppletInstance order.
inline constexpr std::array<const char16_t*, kAppletInstanceCount> kAppletProgIds = {
    u"FXApplet.ZarnPorts",        u"FXApplet.ZarnMixer",        u"FXApplet.ZarnReverb",
    u"FXApplet.ZarnChorus",       u"FXApplet.ZarnFlanger",      u"FXApplet.ZarnPitchShifter",
    u"FXApplet.ZarnStereoEcho",   u"FXApplet.ZarnAutoWah",      u"FXApplet.ZarnDistortion",
    u"FXApplet.ZarnCompressor",   u"FXApplet.ZarnParametricEQ", u"FXApplet.ZarnParametricEQ",
    u"FXApplet.ZarnParametricEQ", u"FXApplet.ZarnParametricEQ", u"FXApplet.ZarnShelvingEQ",
    u"FXApplet.ZarnShelvingEQ",   u"FXApplet.ZarnShelvingEQ",   u"FXApplet.ZarnShelvingEQ",
    u"FXApplet.ZarnPeakMeter",    u"FXApplet.ZarnPeakMeter",    u"FXApplet.ZarnWire",
    u"FXApplet.ZarnWire",         u"FXApplet.ZarnWire",         u"FXApplet.ZarnWire",
    u"FXApplet.ZarnWire",         u"FXApplet.ZarnWire",         u"FXApplet.ZarnWire",
    u"FXApplet.ZarnWire",         u"FXApplet.ZarnWire",         u"FXApplet.ZarnWire",
    u"FXApplet.ZarnRecordDither",
};

// The applet instance behind a DspObjectId. Values outside the table
// (16-31999, above 32013) address the DSP mixer. The I/O ports applet has no
// DspObjectId; the patch primitives address it as instance 0 directly.
constexpr WORD AppletInstanceOfDspObject(WORD object)
{
    if (object < kEffectCount) return kEffectTable[object].appletInstance;
    switch (object) {
    case DspObjectPeakMeterLeft:
        return AppletPeakMeterLeft;
    case DspObjectPeakMeterRight:
        return AppletPeakMeterRight;
    case DspObjectRecordDither:
        return AppletRecordDither;
    default:
        break;
    }
    if (object >= DspObjectAnalogOutputWire0 && object < DspObjectAnalogOutputWire0 + kPhysicalAnalogOutputs)
        return AppletAnalogOutputWire0 + (object - DspObjectAnalogOutputWire0);
    if (object >= DspObjectDigitalOutputWire0 &&
        object < DspObjectDigitalOutputWire0 + kPhysicalDigitalOutputs)
        return AppletDigitalOutputWire0 + (object - DspObjectDigitalOutputWire0);
    return AppletMixer;
}
