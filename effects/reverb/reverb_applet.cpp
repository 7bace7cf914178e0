#include "effects/reverb/reverb_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "platform/base/format.h"

#include <cmath>

namespace {

// The decay word grows with the square root of the decay time above 1.5 s:
// 1 / 0.00285 scales the time, 0.006875 * 2^31 the root, so 30 s gives
// 0x58000000 (0.6875 as a 1.31 fraction).
constexpr double kDecayMinimum = 1.5;
constexpr double kDecayTimeScale = 350.87719298245617;
constexpr double kDecayWordScale = 14763950.08;

// The two late-reverb read lines start this many samples into the delay
// memory; the pre-delay adds to both, keeping them 16816 samples apart.
constexpr double kLateTapLeftBase = 28958;
constexpr double kLateTapRightBase = 45774;

// 100 % diffusion is the all-pass coefficient 0.618034.
constexpr double kDiffusionPerPercent = 0.00618034;

DWORD DecayWord(double seconds)
{
    return DspTruncate(std::sqrt((seconds - kDecayMinimum) * kDecayTimeScale) * kDecayWordScale);
}

class ZARN_MODULE_LOCAL CDecayTimeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Decay Time", kDecayMinimum, 30, 0.1, 8);
        return S_OK;
    }
    HRESULT WriteToDsp(double seconds) override
    {
        return Program()->WriteRegister(kReverbDecay, DecayWord(seconds));
    }
    WString ValueToText(double seconds) override { return WideFormat(u"%g seconds", seconds); }
};

class ZARN_MODULE_LOCAL CEarlyReflectionLevelParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Early Reflection Level", 0, 100, 1, 50);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        return Program()->WriteRegister(kReverbEarlyLevel, DspFraction(PercentToFraction(percent)));
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

// The only parameter of the reverb written with a ramp.
class ZARN_MODULE_LOCAL CReverbLevelParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Reverb Level", 0, 100, 1, 50);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        return Program()->WriteRegisterRamped(kReverbLevel, DspFraction(PercentToFraction(percent)));
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

class ZARN_MODULE_LOCAL CLateReverbDelayParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Late Reverb Delay", 1, 350, 5, 50);
        return S_OK;
    }
    // Both taps move whatever the first call returns; the second's result counts.
    HRESULT WriteToDsp(double milliseconds) override
    {
        const double samples = MillisecondsToSamples(milliseconds);
        Program()->SetDelayTap(kReverbLateTapLeft, DspTruncate(samples + kLateTapLeftBase));
        return Program()->SetDelayTap(kReverbLateTapRight, DspTruncate(samples + kLateTapRightBase));
    }
    WString ValueToText(double milliseconds) override { return WideFormat(u"%g msec", milliseconds); }
};

class ZARN_MODULE_LOCAL CDiffusionParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Diffusion", 0, 100, 1, 100);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        return Program()->WriteRegister(kReverbDiffusion, DspFraction(percent * kDiffusionPerPercent));
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

// The low-frequency damping pair from an amplitude ratio (0.05 * dB). A boost
// (gain strictly above 1) is normalised by c so the loop gain stays below 1.
class ZARN_MODULE_LOCAL CLowFrequencyDecayParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Low Frequency Decay Factor", -10, 3, 0.5, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(double decibels) override
    {
        const double g = DecibelsToGain(decibels);
        const double b = (g + 1) / 2;
        double p = b - 1;
        double q = b;
        if (g > 1) {
            const double c = 1 + 0.8 * (g - 1);
            p = (b - 1) / c;
            q = b / c;
        }
        Program()->WriteRegister(kReverbLowDecayP, DspFraction(p / 2));
        return Program()->WriteRegister(kReverbLowDecayQ, DspFraction(q / 2));
    }
    WString ValueToText(double decibels) override { return WideFormat(u"%g", decibels); }
};

// The high-frequency damping pair from a power ratio (0.1 * dB) with a 0.4 dB
// offset, without the low-frequency pair's normalisation.
class ZARN_MODULE_LOCAL CHighFrequencyDecayParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"High Frequency Decay Factor", -10, 3, 0.5, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(double decibels) override
    {
        const double g = std::pow(10.0, 0.1 * (decibels - 0.4));
        const double b = (g + 1) / 2;
        Program()->WriteRegister(kReverbHighDecayA, DspFraction((b - 1) / 2));
        return Program()->WriteRegister(kReverbHighDecayB, DspFraction(b / 2));
    }
    WString ValueToText(double decibels) override { return WideFormat(u"%g", decibels); }
};

} // namespace

void CReverbApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Reverb", u"Halora", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CReverbApplet::InitPorts()
{
    AddStereoPorts();
}

void CReverbApplet::InitParams()
{
    AddParam<CDecayTimeParam>();
    AddParam<CEarlyReflectionLevelParam>();
    AddParam<CReverbLevelParam>();
    AddParam<CLateReverbDelayParam>();
    AddParam<CDiffusionParam>();
    AddParam<CLowFrequencyDecayParam>();
    AddParam<CHighFrequencyDecayParam>();
}
