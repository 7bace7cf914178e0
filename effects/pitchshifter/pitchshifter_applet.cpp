#include "effects/pitchshifter/pitchshifter_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "effects/framework/fxwetmix_param.h"
#include "platform/base/format.h"

#include <cmath>

namespace {

// One twelfth: an octave per 12 semitones.
constexpr double kOctavesPerSemitone = 0.08333333333333333;
// The sweep rate in Hz of a playback ratio r is (1 - r) * 23.4375 (48000 / 2048),
// so that its phase increment per sample is (1 - r) * 2^21.
constexpr double kSweepHzPerUnit = 23.4375;

class ZARN_MODULE_LOCAL CSemitonesParam : public CIntegerParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Semitones", -12, 12, 1, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(INT semitones) override
    {
        return Owner<CPitchShifterApplet>().SetSemitones(Program(), static_cast<double>(semitones));
    }
    WString ValueToText(INT semitones) override { return WideFormat(u"%d semitones", semitones); }
};

// The text keeps the decimal point and trailing zeros ("25.0000 cents").
class ZARN_MODULE_LOCAL CCentsParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Cents", -50, 50, 1, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(double cents) override
    {
        return Owner<CPitchShifterApplet>().SetCents(Program(), cents);
    }
    WString ValueToText(double cents) override { return WideFormat(u"%#g cents", cents); }
};

// The two pitch register words of a transposition: the signed sweep rate
// (2^21 per unit of 1 - ratio, truncated toward zero) and the 1.31 oscillator
// coefficient 2 sin(k * pi / 96000) of the sweep rate k in Hz.
struct PitchWords {
    DWORD sweepRate;
    DWORD oscillator;
};

PitchWords PitchShiftWords(double semitones, double cents)
{
    // (semitones + cents / 100) / 12, in the operation order that fixes the
    // words' last bits.
    const double octaves = (semitones - cents * -0.01) * kOctavesPerSemitone;
    const double ratio = std::pow(2.0, octaves);
    const double sweepHz = (1 - ratio) * kSweepHzPerUnit;
    return {DspTruncate(FrequencyToPhaseIncrement(sweepHz)),
            DspFraction(2 * std::sin(FrequencyToQuarterAngle(sweepHz)))};
}

} // namespace

HRESULT CPitchShifterApplet::SetSemitones(IFxProgram* program, double semitones)
{
    std::lock_guard hold(pitchLock_);
    semitones_ = semitones;
    return WritePitch(program);
}

HRESULT CPitchShifterApplet::SetCents(IFxProgram* program, double cents)
{
    std::lock_guard hold(pitchLock_);
    cents_ = cents;
    return WritePitch(program);
}

double CPitchShifterApplet::Semitones() const
{
    std::lock_guard hold(pitchLock_);
    return semitones_;
}

double CPitchShifterApplet::Cents() const
{
    std::lock_guard hold(pitchLock_);
    return cents_;
}

HRESULT CPitchShifterApplet::WritePitch(IFxProgram* program)
{
    if (!program) return E_FAIL;
    const PitchWords words = PitchShiftWords(semitones_, cents_);
    program->WriteRegister(kPitchSweepRate, words.sweepRate);
    return program->WriteRegister(kPitchOscillator, words.oscillator);
}

void CPitchShifterApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Pitch Shifter", u"Pitch Shifter", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CPitchShifterApplet::InitPorts()
{
    AddStereoPorts();
}

void CPitchShifterApplet::InitParams()
{
    AddParam<CWetMixParam<100>>();
    AddParam<CSemitonesParam>();
    AddParam<CCentsParam>();
}
