/*
 * Keeps the shelving EQ's three settings (type, cutoff, gain) under one lock and turns them into
 * the four "Eq1" registers whenever any one of them changes. Each of the three parameter classes
 * forwards its value, with its own program interface, to a setter on the applet. The setter stores
 * the value and calls WriteShelf, so the registers always come from one consistent set of
 * settings. The gain parameter comes from the shared EQ gain class and uses SetGain in the same
 * way.
 */
#include "effects/shelvingeq/shelvingeq_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/common/eq_coefficients.h"
#include "effects/common/eq_gain_param.h"
#include "effects/framework/dsp_convert.h"

#include <numbers>

namespace {

// The shelf's fixed width, sqrt(2) octaves in the bandwidth-in-octaves form
// of alpha (width / (2 / 2)).
constexpr double kShelfWidth = std::numbers::sqrt2;
constexpr double kShelfDivisor = 2;

class ZARN_MODULE_LOCAL CShelvingTypeParam : public CToggleParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Shelving Type", 0, 1, 1, 0);
        SetToggleTexts(u"Low Shelving", u"High Shelving");
        return S_OK;
    }
    HRESULT WriteToDsp(INT type) override
    {
        // Passes this parameter's own program interface, so the shelf is written through whichever
        // parameter changed.
        return Owner<CShelvingEqApplet>().SetShelvingType(Program(), type);
    }
};

class ZARN_MODULE_LOCAL CCutoffFrequencyParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        // Range 80..16000 Hz in steps of 1, default 8000, as the parameter table test expects.
        Describe(u"Cutoff Frequency", 80, 16000, 1, 8000);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        return Owner<CShelvingEqApplet>().SetCutoff(Program(), hertz);
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

} // namespace

HRESULT CShelvingEqApplet::SetShelvingType(IFxProgram* program, LONG type)
{
    std::lock_guard hold(shelfLock_);
    type_ = type;
    return WriteShelf(program);
}

HRESULT CShelvingEqApplet::SetCutoff(IFxProgram* program, double hertz)
{
    std::lock_guard hold(shelfLock_);
    cutoff_ = hertz;
    return WriteShelf(program);
}

HRESULT CShelvingEqApplet::SetGain(IFxProgram* program, double decibels)
{
    std::lock_guard hold(shelfLock_);
    gain_ = decibels;
    return WriteShelf(program);
}

LONG CShelvingEqApplet::ShelvingType() const
{
    std::lock_guard hold(shelfLock_);
    return type_;
}

double CShelvingEqApplet::Cutoff() const
{
    std::lock_guard hold(shelfLock_);
    return cutoff_;
}

double CShelvingEqApplet::Gain() const
{
    std::lock_guard hold(shelfLock_);
    return gain_;
}

HRESULT CShelvingEqApplet::WriteShelf(IFxProgram* program)
{
    // The caller has already stored the new setting, so a null program only skips the writes.
    if (!program) return E_FAIL;
    const double gain = DecibelsToGain(gain_);
    // For 0 dB, gain is 1, dry is 1 and shelf is 0. The test then reads mix 1 as 0, mix 2 as
    // 0x7FFFFFFF and the scale word as -4, which is a scale of 1.
    const double dry = (1 + gain) / 2;
    const double shelf = dry - 1;
    // For +15 dB, gain is about 5.623 and dry is about 3.312. The scale word is -16, a scale of 4,
    // which puts mix 2 near 0.828 and mix 1 near 0.578.
    const double scale = EqMixScale(shelf, dry);
    // The load's first reset runs this at 0 Hz, where alpha is a NaN; the
    // coefficient word is then 0, and the cutoff's reset rewrites it.
    double alpha = EqAlpha(FrequencyToAngle(cutoff_), kShelfWidth, kShelfDivisor);
    double mix1 = shelf / scale;
    // Any non-zero type selects the high shelf. It multiplies alpha by the linear gain and flips
    // the sign of the shelf term, while mix 2 is unchanged.
    if (type_ != 0) {
        alpha *= gain;
        mix1 = -shelf / scale;
    }
    const double mix2 = dry / scale;
    const double coefficient = EqAllPassCoefficient(alpha, gain);
    program->WriteRegister(kShelfScale, EqScaleWord(scale));
    program->WriteRegister(kShelfMix1, DspFraction(mix1));
    program->WriteRegister(kShelfMix2, DspFraction(mix2));
    return program->WriteRegister(kShelfCoefficient, DspFraction(coefficient));
}

void CShelvingEqApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Shelving EQ", u"Shelving EQ", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CShelvingEqApplet::InitPorts()
{
    AddStereoPorts();
}

void CShelvingEqApplet::InitParams()
{
    AddParam<CShelvingTypeParam>();
    AddParam<CCutoffFrequencyParam>();
    AddParam<CEqGainParam<CShelvingEqApplet>>();
}
