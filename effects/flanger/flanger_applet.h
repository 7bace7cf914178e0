#pragma once
// CFlangerApplet ("Zarn Flanger", short name "Flanger"): the chorus's
// modulated delay line (lfo_delay_applet.h) made short, up to 4 ms, so the
// moving comb filter of a flanger is heard; its program "Stereo Flanger" has
// two taps that follow the delay (0x8012 and 0x8014, 387 samples apart).

#include "effects/common/lfo_delay_applet.h"
#include "effects/flanger/flanger_program.h"

inline constexpr FxRegisterId kFlangerTap1 = 0x8012;
inline constexpr FxRegisterId kFlangerTap2 = 0x8014;

inline constexpr LfoDelayTap kFlangerTaps[] = {{kFlangerTap1, 2}, {kFlangerTap2, 389}};

inline constexpr LfoDelaySettings kFlangerSettings{
    .frequencyDefault = 0.25,
    .depthDefault = 100,
    .phaseDefault = 2, // 0 degrees
    .feedbackDefault = -50,
    .delayMax = 4,
    .delayDefault = 2,
    .taps = kFlangerTaps,
};

class ZARN_MODULE_LOCAL CFlangerApplet : public CLfoDelayApplet<&FlangerProgram, kFlangerSettings> {
  protected:
    void InitInfo() override;
};
