/*
 * Holds the fixed controller map and the arithmetic between 0..127 control values and engine
 * values. SetRowValue and ReadRowControlValue choose the engine call from a row's target and pass
 * first, second and third as its leading arguments. A control change is scaled by 512 and a slider
 * by 516, while LinearToControl divides by 516, so only a slider value reads back exactly: 64 x
 * 512 = 32768 reads back as 63, but 64 x 516 = 33024 reads back as 64. Level rows use the
 * logarithmic pair instead, and the NRPN rows never touch the engine.
 */
#include "midiremote/controller_map.h"

#include "midiremote/varimix_connection.h"

#include <algorithm>
#include <cmath>

namespace {

using T = ControlTarget;

// log10(65535) / 127 as the program has always written it (the last digits
// differ from the true quotient, which would give 65534 for 127).
constexpr double kControlToLevelExponent = 0.03792498664386994;
// 127 / log10(65535); the added 1.0 makes truncation land on the control
// value that produced a level.
constexpr double kLevelToControlFactor = 26.3678405319;
constexpr int kControlChangeStep = 512;
// 127 x 516 = 65532 still fits a WORD, so a slider's full scale does not wrap.
constexpr int kSliderStep = 516;
// This is the midpoint of the 14-bit data range 0..16383; cutoff moves down from it to 5652 at
// 127, and resonance moves up to 9208.
constexpr int kNrpnCentre = 8192;

// Page 1 has seven rows and pages 2 to 5 each have two strips of four rows. Page 6's four rows are
// split between the front and the end of the order, giving 7 + 32 + 4 = 43.
constexpr std::array<ControllerRow, kControllerRowCount> kMap = {{
    {1, "Aux1CC", T::AuxReturn, 0},
    {1, "Aux2CC", T::AuxReturn, 1},
    {1, "Aux3CC", T::AuxReturn, 2},
    {1, "Aux4CC", T::AuxReturn, 3},
    {1, "VolLCC", T::StereoMix, 0},
    {1, "VolRCC", T::StereoMix, 1},
    {1, "RecGainCC", T::RecordLevel},
    {6, "A1GainCC", T::AnalogGain, 0},
    {6, "A2GainCC", T::AnalogGain, 1},
    // Strips (type, index) by pages: aux 1, aux 2, volume, pan each.
    {2, "A1Aux1CC", T::StripAuxSend, 0, 0, 0},
    {2, "A1Aux2CC", T::StripAuxSend, 0, 0, 1},
    {2, "A1VolCC", T::StripLevel, 0, 0},
    {2, "A1PanCC", T::StripPan, 0, 0},
    {2, "A2Aux1CC", T::StripAuxSend, 0, 1, 0},
    {2, "A2Aux2CC", T::StripAuxSend, 0, 1, 1},
    {2, "A2VolCC", T::StripLevel, 0, 1},
    {2, "A2PanCC", T::StripPan, 0, 1},
    {3, "A3Aux1CC", T::StripAuxSend, 0, 2, 0},
    {3, "A3Aux2CC", T::StripAuxSend, 0, 2, 1},
    {3, "A3VolCC", T::StripLevel, 0, 2},
    {3, "A3PanCC", T::StripPan, 0, 2},
    {3, "A4Aux1CC", T::StripAuxSend, 0, 3, 0},
    {3, "A4Aux2CC", T::StripAuxSend, 0, 3, 1},
    {3, "A4VolCC", T::StripLevel, 0, 3},
    {3, "A4PanCC", T::StripPan, 0, 3},
    {4, "D1Aux1CC", T::StripAuxSend, 1, 0, 0},
    {4, "D1Aux2CC", T::StripAuxSend, 1, 0, 1},
    {4, "D1VolCC", T::StripLevel, 1, 0},
    {4, "D1PanCC", T::StripPan, 1, 0},
    {4, "D2Aux1CC", T::StripAuxSend, 1, 1, 0},
    {4, "D2Aux2CC", T::StripAuxSend, 1, 1, 1},
    {4, "D2VolCC", T::StripLevel, 1, 1},
    {4, "D2PanCC", T::StripPan, 1, 1},
    {5, "WaveAux1CC", T::StripAuxSend, 2, 0, 0},
    {5, "WaveAux2CC", T::StripAuxSend, 2, 0, 1},
    {5, "WaveVolCC", T::StripLevel, 2, 0},
    {5, "WavePanCC", T::StripPan, 2, 0},
    {5, "MidiAux1CC", T::StripAuxSend, 3, 0, 0},
    {5, "MidiAux2CC", T::StripAuxSend, 3, 0, 1},
    {5, "MidiVolCC", T::StripLevel, 3, 0},
    {5, "MidiPanCC", T::StripPan, 3, 0},
    {6, "NRPN Cut", T::NrpnCutoff},
    {6, "NRPN Res", T::NrpnResonance},
}};

} // namespace

const std::array<ControllerRow, kControllerRowCount>& ControllerMap()
{
    return kMap;
}

ControlKind KindOf(ControlTarget target)
{
    switch (target) {
    case T::StereoMix:
    case T::StripLevel:
        return ControlKind::Level;
    case T::NrpnCutoff:
    case T::NrpnResonance:
        return ControlKind::Nrpn;
    // AuxReturn, RecordLevel, AnalogGain, StripAuxSend and StripPan all use the linear scale.
    default:
        return ControlKind::Linear;
    }
}

int ClampControlValue(int value)
{
    return std::clamp(value, 0, kControlMax);
}

bool IsLearnedController(int number)
{
    return number >= 0 && number <= kControlMax;
}

WORD ControlToLevel(int v)
{
    v = ClampControlValue(v);
    // Zero is returned directly because 10^(0 x exponent) would give 1, not silence.
    if (v == 0) return 0;
    return static_cast<WORD>(std::pow(10.0, v * kControlToLevelExponent));
}

int LevelToControl(WORD level)
{
    // log10(0) is minus infinity, so zero is caught first. Level 1 gives 0 x factor + 1 = 1, and
    // level 267 gives 63.98 + 1, truncated to 64.
    if (level == 0) return 0;
    return static_cast<int>(std::log10(static_cast<double>(level)) * kLevelToControlFactor + 1.0);
}

int LinearToControl(DWORD value)
{
    return static_cast<int>((value & 0xFFFF) / kSliderStep);
}

WORD EngineValueOf(ControlKind kind, int v, bool fromSlider)
{
    v = ClampControlValue(v);
    if (kind == ControlKind::Level) return ControlToLevel(v);
    return static_cast<WORD>(v * (fromSlider ? kSliderStep : kControlChangeStep));
}

int NrpnDataOf(ControlTarget target, int v)
{
    v = ClampControlValue(v);
    return target == T::NrpnCutoff ? kNrpnCentre - 20 * v : kNrpnCentre + 8 * v;
}

BYTE NrpnParameterOf(ControlTarget target)
{
    // Any target other than NrpnCutoff yields 9.
    return target == T::NrpnCutoff ? 8 : 9;
}

HRESULT SetRowValue(CVarimixConnection& engine, const ControllerRow& row, WORD value)
{
    switch (row.target) {
    case T::AuxReturn:
        return engine.Call(&IZarnVarimix::ZarnSetAuxBusReturnLevel, row.first, value);
    case T::StereoMix:
        return engine.Call(&IZarnVarimix::ZarnSetStereoMixLevel, row.first, value);
    case T::RecordLevel:
        return engine.Call(&IZarnVarimix::ZarnSetRecordLevel, value);
    case T::AnalogGain:
        return engine.Call(&IZarnVarimix::ZarnSetAnalogInputGain, row.first, value);
    case T::StripAuxSend:
        return engine.Call(&IZarnVarimix::ZarnSetStripAuxSendAmount, row.first, row.second, row.third, value);
    case T::StripLevel:
        return engine.Call(&IZarnVarimix::ZarnSetStripLevel, row.first, row.second, value);
    case T::StripPan:
        return engine.Call(&IZarnVarimix::ZarnSetStripPan, row.first, row.second, value);
    case T::NrpnCutoff:
    case T::NrpnResonance:
        // NRPN rows have no engine call, and like any value outside the enum they end in
        // E_INVALIDARG.
        break;
    }
    return E_INVALIDARG;
}

int ReadRowControlValue(CVarimixConnection& engine, const ControllerRow& row)
{
    // The value starts at 0, and both conversions map 0 to control value 0.
    WORD value = 0;
    switch (row.target) {
    case T::AuxReturn:
        engine.Call(&IZarnVarimix::ZarnGetAuxBusReturnLevel, row.first, &value);
        break;
    case T::StereoMix:
        engine.Call(&IZarnVarimix::ZarnGetStereoMixLevel, row.first, &value);
        break;
    case T::RecordLevel:
        engine.Call(&IZarnVarimix::ZarnGetRecordLevel, &value);
        break;
    case T::AnalogGain:
        engine.Call(&IZarnVarimix::ZarnGetAnalogInputGain, row.first, &value);
        break;
    case T::StripAuxSend:
        engine.Call(&IZarnVarimix::ZarnGetStripAuxSendAmount, row.first, row.second, row.third, &value);
        break;
    case T::StripLevel:
        engine.Call(&IZarnVarimix::ZarnGetStripLevel, row.first, row.second, &value);
        break;
    case T::StripPan:
        engine.Call(&IZarnVarimix::ZarnGetStripPan, row.first, row.second, &value);
        break;
    case T::NrpnCutoff:
    case T::NrpnResonance:
        return 0;
    }
    // Level rows are inverted through the logarithm, and all others through the slider's 516
    // divisor.
    return KindOf(row.target) == ControlKind::Level ? LevelToControl(value) : LinearToControl(value);
}
