/*
 * Implements one EQ band: each of the three parameter classes passes a put to a setter on the
 * owning applet. The setter stores the setting under bandLock_, recomputes all five band
 * coefficients in ComputeBand and writes the changed ones to the DSP program as fractions. OnStart
 * recomputes the band and writes all five, so a started program matches the stored settings.
 * ComputeBand reads the three settings and fills band_, so it is only called with bandLock_ held.
 */
#include "effects/parametriceq/parametriceq_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/common/eq_coefficients.h"
#include "effects/common/eq_gain_param.h"
#include "effects/framework/dsp_convert.h"

#include <cmath>

namespace {

// The bandwidth in semitones, as bandwidth / 12 octaves in the
// bandwidth-in-octaves form of alpha (width / (24 / 2)).
constexpr double kSemitoneDivisor = 24;

// Parameter 0. Each put goes to SetCentre through the parameter's own program interface.
class ZARN_MODULE_LOCAL CCenterFrequencyParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        // Arguments are name, minimum, maximum, step and default, as the test's parameter table
        // reads them back.
        Describe(u"Center Frequency", 80, 16000, 1, 8000);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        return Owner<CParametricEqApplet>().SetCentre(Program(), hertz);
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

class ZARN_MODULE_LOCAL CBandwidthParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        // 1 to 36 semitones in steps of 1, default 12, which is one octave of bandwidth.
        Describe(u"Bandwidth", 1, 36, 1, 12);
        return S_OK;
    }
    HRESULT WriteToDsp(double semitones) override
    {
        return Owner<CParametricEqApplet>().SetBandwidth(Program(), semitones);
    }
    WString ValueToText(double semitones) override { return WideFormat(u"%g semitones", semitones); }
};

} // namespace

// Writes the bandwidth coefficient as well as the centre, because ComputeBand derives both from
// the centre's angle.
HRESULT CParametricEqApplet::SetCentre(IFxProgram* program, double hertz)
{
    if (!program) return E_FAIL;
    // Held across the compute and the writes, so a put of another setting on another thread cannot
    // mix registers from two states.
    std::lock_guard hold(bandLock_);
    centre_ = hertz;
    ComputeBand();
    program->WriteRegister(kBandWidthCoefficient, DspFraction(band_.bandwidth));
    return program->WriteRegister(kBandCentreCoefficient, DspFraction(band_.centre));
}

// Only the bandwidth coefficient changes here: the centre coefficient uses just the angle, and the
// mix terms just the gain.
HRESULT CParametricEqApplet::SetBandwidth(IFxProgram* program, double semitones)
{
    if (!program) return E_FAIL;
    std::lock_guard hold(bandLock_);
    bandwidth_ = semitones;
    ComputeBand();
    return program->WriteRegister(kBandWidthCoefficient, DspFraction(band_.bandwidth));
}

// Gain feeds the scale, the mix terms and, through EqAllPassCoefficient, the bandwidth
// coefficient, but not the centre.
HRESULT CParametricEqApplet::SetGain(IFxProgram* program, double decibels)
{
    if (!program) return E_FAIL;
    std::lock_guard hold(bandLock_);
    gain_ = decibels;
    ComputeBand();
    program->WriteRegister(kBandScale, DspFraction(band_.scale));
    program->WriteRegister(kBandMix1, DspFraction(band_.mix1));
    program->WriteRegister(kBandMix2, DspFraction(band_.mix2));
    return program->WriteRegister(kBandWidthCoefficient, DspFraction(band_.bandwidth));
}

double CParametricEqApplet::Centre() const
{
    std::lock_guard hold(bandLock_);
    return centre_;
}

double CParametricEqApplet::Bandwidth() const
{
    std::lock_guard hold(bandLock_);
    return bandwidth_;
}

double CParametricEqApplet::Gain() const
{
    std::lock_guard hold(bandLock_);
    return gain_;
}

HRESULT CParametricEqApplet::OnStart()
{
    IFxProgram* program = Program();
    // With no program there is nothing to write, and starting is not refused.
    if (!program) return S_OK;
    std::lock_guard hold(bandLock_);
    ComputeBand();
    program->WriteRegister(kBandScale, DspFraction(band_.scale));
    program->WriteRegister(kBandMix1, DspFraction(band_.mix1));
    program->WriteRegister(kBandMix2, DspFraction(band_.mix2));
    program->WriteRegister(kBandWidthCoefficient, DspFraction(band_.bandwidth));
    program->WriteRegister(kBandCentreCoefficient, DspFraction(band_.centre));
    return S_OK;
}

// The centre coefficient does not depend on the gain and the mix terms not on
// the frequencies; all five are computed anyway and the callers write what
// they change.
void CParametricEqApplet::ComputeBand()
{
    const double gain = DecibelsToGain(gain_);
    // band + dry is always 1, so mix1 + mix2 = 1 / scale. At +15 dB the test's -0.577927 +
    // 0.827927 = 0.25 means scale 4. At 0 dB band is 0 and dry is 1, giving mix 1 of 0 and mix 2
    // at full scale.
    const double band = (1 - gain) / 2;
    const double dry = (1 + gain) / 2;
    const double scale = EqMixScale(band, dry);
    band_.mix1 = band / scale;
    band_.mix2 = dry / scale;
    // Scale is 1 at 0 dB and at -15 dB, and 4 at +15 dB; the tests expect the words 0xFFFFFFFC and
    // 0xFFFFFFF0 for these.
    band_.scale = 4 * scale;
    const double angle = FrequencyToAngle(centre_);
    // Depends on centre, bandwidth and gain alike, which is why all three setters write this
    // register.
    band_.bandwidth = EqAllPassCoefficient(EqAlpha(angle, bandwidth_, kSemitoneDivisor), gain);
    // In the tests, 80 Hz gives -0.999945 and 16000 Hz about +0.5 (word 0x3FFFFFFF).
    band_.centre = -std::cos(angle);
}

void CParametricEqApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Parametric EQ", u"Parametric EQ", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CParametricEqApplet::InitPorts()
{
    AddStereoPorts();
}

void CParametricEqApplet::InitParams()
{
    // Creation order fixes the parameter indices 0, 1 and 2 and the order in which Load resets the
    // parameters.
    AddParam<CCenterFrequencyParam>();
    AddParam<CBandwidthParam>();
    AddParam<CEqGainParam<CParametricEqApplet>>();
}
