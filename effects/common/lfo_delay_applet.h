#pragma once
// CLfoDelayApplet: what the chorus and the flanger share. Both are a
// modulated delay line with the same two inputs and two outputs, the same
// seven parameters and the same LFO; they differ in their program, their
// texts, some defaults, the delay range and the taps that follow the delay
// (LfoDelaySettings). A concrete class names its program record and settings
// and writes its texts:
//
//     class CChorusApplet : public CLfoDelayApplet<&ChorusProgram, kChorusSettings> {
//     protected:
//         void InitInfo() override;
//     };
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order): 0 "Wet Mix", 1 "LFO Waveform", 2 "LFO
// Frequency", 3 "LFO Depth", 4 "LFO L->R Phase Difference", 5 "Feedback",
// 6 "Delay" (lfo_delay_params.h). At Load each writes its default in that
// order; an update that reads a value not yet reset uses its initial zero (the
// waveform's rate before the frequency, the depth's excursion before the
// delay), and the last reset leaves every register at the defaults' values.

#include "effects/common/lfo_delay_params.h"
#include "effects/framework/fxapplet_texts.h"
#include "effects/framework/fxprogram_applet.h"

template <FxProgramView (*Record)(), const LfoDelaySettings& Settings>
class ZARN_MODULE_LOCAL CLfoDelayApplet : public CFxProgramApplet<Record> {
  public:
    static constexpr const LfoDelaySettings& kSettings = Settings;

    // The waveform, frequency, delay and depth that the parameters share.
    CLfoDelayLine& LfoDelay() { return line_; }

  protected:
    void InitPorts() override { this->AddStereoPorts(); }

    void InitParams() override
    {
        this->template AddParam<CWetMixParam<50>>();
        this->template AddParam<CLfoWaveformParam<CLfoDelayApplet>>();
        this->template AddParam<CLfoFrequencyParam<CLfoDelayApplet>>();
        this->template AddParam<CLfoDepthParam<CLfoDelayApplet>>();
        this->template AddParam<CLfoPhaseParam<CLfoDelayApplet>>();
        this->template AddParam<CLfoFeedbackParam<CLfoDelayApplet>>();
        this->template AddParam<CLfoDelayParam<CLfoDelayApplet>>();
    }

  private:
    CLfoDelayLine line_{Settings.taps};
};
