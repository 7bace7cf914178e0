#pragma once
// CChorusApplet ("Zarn Chorus", short name "Chorus"): a modulated delay line
// of up to 20 ms whose two read taps an LFO moves around one centre tap
// (0x8010), with feedback and the host's wet mix. Ports, parameters and LFO
// as in lfo_delay_applet.h.

#include "effects/chorus/chorus_program.h"
#include "effects/common/lfo_delay_applet.h"

inline constexpr FxRegisterId kChorusCentreTap = 0x8010;

inline constexpr LfoDelayTap kChorusTaps[] = {{kChorusCentreTap, 2}};

inline constexpr LfoDelaySettings kChorusSettings{
    .frequencyDefault = 1.1,
    .depthDefault = 10,
    .phaseDefault = 3, // 90 degrees
    .feedbackDefault = 25,
    .delayMax = 20,
    .delayDefault = 16,
    .taps = kChorusTaps,
};

class ZARN_MODULE_LOCAL CChorusApplet : public CLfoDelayApplet<&ChorusProgram, kChorusSettings> {
  protected:
    void InitInfo() override;
};
