#include "effects/compressor/compressor_applet.h"
#include "effects/framework/fxapplet_texts.h"

#include "effects/framework/dsp_convert.h"
#include "platform/base/format.h"

#include <cmath>

namespace {

// The log word's unit: 2^26 per octave of level, 0 dB of full scale at 2^31.
constexpr double kLogWordPerOctave = 67108864.0;
constexpr double kFullScale = 2147483648.0;
constexpr double kLargestWord = 2147483647.0;

// The threshold as a log word: 2^26 * log2(g * 2^31) + 2^26, that is
// 2^26 * (32 + log2 g), capped at the largest positive word (0 dB).
DWORD ThresholdWord(double decibels)
{
    double v = kLogWordPerOctave * std::log2(DecibelsToGain(decibels) * kFullScale) + kLogWordPerOctave;
    if (v >= kLargestWord) v = kLargestWord;
    return DspTruncate(v);
}

class ZARN_MODULE_LOCAL CAttackTimeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Attack Time", 0.1, 500, 0.1, 10);
        return S_OK;
    }
    HRESULT WriteToDsp(double ms) override
    {
        return Program()->WriteRegister(kCompressorAttack, DspFraction(TimeConstantFactor(ms)));
    }
    WString ValueToText(double ms) override { return WideFormat(u"%g msec", ms); }
};

class ZARN_MODULE_LOCAL CReleaseTimeParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Release Time", 50, 3000, 0.1, 200);
        return S_OK;
    }
    HRESULT WriteToDsp(double ms) override
    {
        return Program()->WriteRegister(kCompressorRelease, DspFraction(TimeConstantFactor(ms)));
    }
    WString ValueToText(double ms) override { return WideFormat(u"%g msec", ms); }
};

class ZARN_MODULE_LOCAL CThresholdParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Threshold", -60, 0, 0.1, -20);
        return S_OK;
    }
    HRESULT WriteToDsp(double decibels) override
    {
        return Program()->WriteRegister(kCompressorThreshold, ThresholdWord(decibels));
    }
    WString ValueToText(double decibels) override { return WideFormat(u"%g dB", decibels); }
};

// The ratio is at least 1 once clamped, so 1 / ratio never divides by zero.
class ZARN_MODULE_LOCAL CCompressionRatioParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Compression Ratio", 1, 100, 0.1, 3);
        return S_OK;
    }
    HRESULT WriteToDsp(double ratio) override
    {
        return Program()->WriteRegister(kCompressorRatio, DspFraction(1 - 1 / ratio));
    }
    WString ValueToText(double ratio) override { return WideFormat(u"%g:1", ratio); }
};

// The DSP applies the gain as a whole part n and a 1.31 fraction f; the
// fraction is ramped, so the gain glides, and the whole part follows.
class ZARN_MODULE_LOCAL CPostGainParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Post Gain", -60, 60, 0.1, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(double decibels) override
    {
        double whole = 0;
        const double fraction = std::modf(DecibelsToGain(decibels), &whole);
        IFxProgram* program = Program();
        program->WriteRegisterRamped(kCompressorGainFraction, DspFraction(fraction));
        return program->WriteRegister(kCompressorGainInteger, DspTruncate(whole));
    }
    WString ValueToText(double decibels) override { return WideFormat(u"%g dB", decibels); }
};

// Both read lines are set: the right one sits 200 samples further into the
// delay memory, where the right channel's line begins.
class ZARN_MODULE_LOCAL CPreDelayParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Pre Delay", 0, 4, 0.1, 4);
        return S_OK;
    }
    HRESULT WriteToDsp(double ms) override
    {
        const double samples = MillisecondsToSamples(ms);
        IFxProgram* program = Program();
        program->SetDelayTap(kCompressorLeftTap, DspTruncate(samples + 2));
        return program->SetDelayTap(kCompressorRightTap, DspTruncate(samples + 202));
    }
    WString ValueToText(double ms) override { return WideFormat(u"%g msec", ms); }
};

// 0 does nothing, so the default written at attach fetches nothing.
class ZARN_MODULE_LOCAL CUpdateMetersParam : public CActionParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Update meters", 0, 1, 1, 0);
        return S_OK;
    }
    HRESULT WriteToDsp(INT value) override
    {
        if (value == 0) return S_OK;
        return Owner<CCompressorApplet>().UpdateMeters(Program());
    }
};

class ZARN_MODULE_LOCAL CInputMeterParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Input Meter", -90, 0, 0.1, 0, 1);
        return S_OK;
    }
    WString ValueToText(double decibels) override { return WideFormat(u"%g dB", decibels); }
};

class ZARN_MODULE_LOCAL CReductionMeterParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Reduction Meter", 0, 60, 0.1, 0, 1);
        return S_OK;
    }
    WString ValueToText(double decibels) override { return WideFormat(u"%g dB", decibels); }
};

// Reads a hold into `word` and resets it to `resetWord`. False when the read
// fails: the hold then stays as it is. The first failing call's result is
// kept in `result`.
bool FetchHold(IFxProgram* program, FxRegisterId reg, DWORD resetWord, DWORD& word, HRESULT& result)
{
    const HRESULT read = program->ReadRegister(reg, &word);
    if (FAILED(read)) {
        if (SUCCEEDED(result)) result = read;
        return false;
    }
    // The level read is good whether or not the reset succeeds.
    const HRESULT reset = program->WriteRegister(reg, resetWord);
    if (FAILED(reset) && SUCCEEDED(result)) result = reset;
    return true;
}

} // namespace

HRESULT CCompressorApplet::UpdateMeters(IFxProgram* program)
{
    if (!program || !inputMeter_ || !reductionMeter_) return E_FAIL;
    HRESULT result = S_OK;
    DWORD input = 0;
    DWORD gain = 0;
    const bool inputRead = FetchHold(program, kCompressorInputHold, 0, input, result);
    const bool gainRead = FetchHold(program, kCompressorReductionHold, 0x7FFFFFFF, gain, result);
    if (inputRead) inputMeter_->SetValueDirect(PeakWordDecibels(input));
    // Negated: no reduction (0x7FFFFFFF) reads as -0 dB.
    if (gainRead) reductionMeter_->SetValueDirect(-PeakWordDecibels(gain));
    if (inputRead) inputMeter_->NotifyChanged(DISPID_UNKNOWN);
    if (gainRead) reductionMeter_->NotifyChanged(DISPID_UNKNOWN);
    return result;
}

void CCompressorApplet::InitInfo()
{
    SetInfoTexts(u"Zarn Compressor", u"Compressor", kFxMakerCopyright, kFxAlgorithmAuthors);
}

void CCompressorApplet::InitPorts()
{
    AddStereoPorts();
}

void CCompressorApplet::InitParams()
{
    AddParam<CAttackTimeParam>();
    AddParam<CReleaseTimeParam>();
    AddParam<CThresholdParam>();
    AddParam<CCompressionRatioParam>();
    AddParam<CPostGainParam>();
    AddParam<CPreDelayParam>();
    AddParam<CUpdateMetersParam>();
    inputMeter_ = AddParam<CInputMeterParam>();
    reductionMeter_ = AddParam<CReductionMeterParam>();
}
