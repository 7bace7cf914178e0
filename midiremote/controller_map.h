#pragma once
// The controller map: the 43 learnable controls of the six pages in the
// order the control-change dispatcher tests them, each with its page, its
// [CC Mapping] key and the engine value it moves; and the conversions between
// a control value v (0..127, a MIDI controller value) and engine values.
//
// Two kinds of engine value:
//   linear  (aux returns, record level, analog input gains, aux sends, pans,
//           the Wave filter): v x 512 from a control change, v x 516 from a
//           slider, (value & 0xFFFF) / 516 back;
//   level   (stereo mix and strip volumes): ControlToLevel / LevelToControl.
// The two NRPN rows move no engine value: they send an NRPN sequence.
//
// Pure functions and constant data (any thread), and the engine calls of a
// row (window thread).

#include "platform/base/hresult.h"
#include "platform/base/types.h"

#include <array>

// The value range of a control and of a MIDI data byte.
constexpr int kControlMax = 127;
constexpr int kNoController = -1;
constexpr int kPageCount = 6;

// What a row of the map moves.
enum class ControlTarget {
    AuxReturn,     // ZarnSetAuxBusReturnLevel (bus, value)
    StereoMix,     // ZarnSetStereoMixLevel (channel, value)
    RecordLevel,   // ZarnSetRecordLevel (value)
    AnalogGain,    // ZarnSetAnalogInputGain (input, value)
    StripAuxSend,  // ZarnSetStripAuxSendAmount (type, index, send, value)
    StripLevel,    // ZarnSetStripLevel (type, index, value)
    StripPan,      // ZarnSetStripPan (type, index, value)
    NrpnCutoff,    // NRPN parameter 8, d = 8192 - 20 v
    NrpnResonance, // NRPN parameter 9, d = 8192 + 8 v
};

enum class ControlKind { Linear, Level, Nrpn };

struct ControllerRow {
    int page;         // 1..6
    const char* key;  // the [CC Mapping] key
    ControlTarget target;
    WORD first = 0;   // the engine call's arguments before the value: the bus,
    WORD second = 0;  // channel or input; or strip type, strip index and send
    WORD third = 0;
};

constexpr int kControllerRowCount = 43;
const std::array<ControllerRow, kControllerRowCount>& ControllerMap();

ControlKind KindOf(ControlTarget target);

// A data byte as the program uses it: clamped to 0..127.
int ClampControlValue(int value);
// A controller number that can match an incoming control change and be
// echoed: 0..127 (-1 and anything stored out of range never do).
bool IsLearnedController(int number);

// 0 for 0, else 10^(v x 0.03792498664386994) with the fraction dropped
// (1 -> 1, 64 -> 267, 127 -> 65535); v is clamped to 0..127.
WORD ControlToLevel(int v);
// 0 for 0, else log10(level) x 26.3678405319 + 1.0 with the fraction dropped.
int LevelToControl(WORD level);
// (value & 0xFFFF) / 516.
int LinearToControl(DWORD value);

// The engine value of a linear or level row for control value v (clamped):
// fromSlider picks the slider's multiplier 516 over the control change's 512.
WORD EngineValueOf(ControlKind kind, int v, bool fromSlider);
// The 14-bit NRPN data value of an NRPN row for control value v (clamped).
int NrpnDataOf(ControlTarget target, int v);
// The NRPN parameter number of an NRPN row (8 cutoff, 9 resonance).
BYTE NrpnParameterOf(ControlTarget target);

class CVarimixConnection;

// Makes the engine call of a linear or level row with the engine value.
HRESULT SetRowValue(CVarimixConnection& engine, const ControllerRow& row, WORD value);
// Reads the engine value of a linear or level row back as a control value
// (0 when the call fails or there is no engine).
int ReadRowControlValue(CVarimixConnection& engine, const ControllerRow& row);
