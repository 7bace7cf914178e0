#pragma once
// The parameters of the chorus and the flanger besides "Wet Mix" (the shared
// CWetMixParam), written once as class templates over the applet class
// (CLfoDelayApplet in lfo_delay_applet.h), so that each applet still gets a
// class of its own per parameter. The applet
// supplies kSettings (the defaults and the delay range that differ) and
// LfoDelay() (the state its parameters share).

#include "effects/common/lfo_delay_line.h"
#include "effects/framework/dsp_convert.h"
#include "effects/framework/fxapplet.h"
#include "effects/framework/fxwetmix_param.h"
#include "platform/base/format.h"

// What differs between the chorus and the flanger.
struct LfoDelaySettings {
    double frequencyDefault; // Hz
    double depthDefault;     // percent
    INT phaseDefault;        // choice of kLfoPhaseChoices
    double feedbackDefault;  // percent
    double delayMax;         // milliseconds
    double delayDefault;     // milliseconds
    std::span<const LfoDelayTap> taps;
};

template <class Applet> class ZARN_MODULE_LOCAL CLfoWaveformParam : public CListParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"LFO Waveform", 0, 1, 1, static_cast<INT>(kLfoTriangle));
        return S_OK;
    }
    HRESULT WriteToDsp(INT waveform) override
    {
        CLfoDelayLine& line = Owner<Applet>().LfoDelay();
        line.SetWaveform(static_cast<DWORD>(waveform));
        return line.UpdateLfoWaveform(Program());
    }
    // Any value other than 0 is the triangle, also outside the range.
    WString ValueToText(INT waveform) override
    {
        return waveform == static_cast<INT>(kLfoSinusoid) ? u"Sinusoid" : u"Triangle";
    }
};

template <class Applet> class ZARN_MODULE_LOCAL CLfoFrequencyParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"LFO Frequency", 0, 10, 0.01, Applet::kSettings.frequencyDefault);
        return S_OK;
    }
    HRESULT WriteToDsp(double hertz) override
    {
        CLfoDelayLine& line = Owner<Applet>().LfoDelay();
        line.SetFrequency(hertz);
        return line.UpdateLfoRate(Program());
    }
    WString ValueToText(double hertz) override { return WideFormat(u"%g Hz", hertz); }
};

template <class Applet> class ZARN_MODULE_LOCAL CLfoDepthParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"LFO Depth", 0, 100, 1, Applet::kSettings.depthDefault);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        CLfoDelayLine& line = Owner<Applet>().LfoDelay();
        line.SetDepth(PercentToFraction(percent));
        return line.UpdateLfoDepth(Program());
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

template <class Applet> class ZARN_MODULE_LOCAL CLfoPhaseParam : public CListParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"LFO L->R Phase Difference", 0, static_cast<INT>(kLfoPhaseChoices.size()) - 1, 1,
                 Applet::kSettings.phaseDefault);
        SetChoices(kLfoPhaseTexts);
        return S_OK;
    }
    HRESULT WriteToDsp(INT choice) override { return CLfoDelayLine::WritePhase(Program(), choice); }
};

template <class Applet> class ZARN_MODULE_LOCAL CLfoFeedbackParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Feedback", -99, 99, 1, Applet::kSettings.feedbackDefault);
        return S_OK;
    }
    HRESULT WriteToDsp(double percent) override
    {
        return Program()->WriteRegisterRamped(kLfoFeedbackRegister, DspFraction(PercentToFraction(percent)));
    }
    WString ValueToText(double percent) override { return WideFormat(u"%g%%", percent); }
};

template <class Applet> class ZARN_MODULE_LOCAL CLfoDelayParam : public CContinuousParam {
  protected:
    HRESULT Init() override
    {
        Describe(u"Delay", 0, Applet::kSettings.delayMax, 0.1, Applet::kSettings.delayDefault);
        return S_OK;
    }
    HRESULT WriteToDsp(double milliseconds) override
    {
        CLfoDelayLine& line = Owner<Applet>().LfoDelay();
        line.SetDelay(milliseconds);
        return line.UpdateDelay(Program());
    }
    WString ValueToText(double milliseconds) override { return WideFormat(u"%g msec", milliseconds); }
};
