#pragma once
// CReverbApplet ("Zarn Reverb", short name "Halora"): the reverb effect.
// Early reflections from a multi-tap line and a late reverb from a feedback
// network, carried by the "Halora" program. The engine creates one instance at
// start-up and binds its seven parameters by name.
//
// Ports: inputs "Left" 0 and "Right" 1, outputs "Left" 0 and "Right" 1, one
// channel each, patched to the program input or output of the same number.
//
// Parameters (creation order; all continuous):
//   0 "Decay Time"                  1.5..30 s      -> 0x801D, sqrt law
//   1 "Early Reflection Level"      0..100 %       -> 0x801E
//   2 "Reverb Level"                0..100 %       -> 0x8020, ramped
//   3 "Late Reverb Delay"           1..350 ms      -> taps 0x806D / 0x806F
//   4 "Diffusion"                   0..100 %       -> 0x801B
//   5 "Low Frequency Decay Factor"  -10..3 dB      -> 0x8012 / 0x8014
//   6 "High Frequency Decay Factor" -10..3 dB      -> 0x8011 / 0x8013
// The program's input scale is fixed ('iscl'), so the reverb has no wet mix.

#include "effects/framework/fxprogram_applet.h"
#include "effects/reverb/reverb_program.h"

// Registers and delay-line taps of "Halora" that the parameters write.
inline constexpr FxRegisterId kReverbHighDecayA = 0x8011;
inline constexpr FxRegisterId kReverbLowDecayP = 0x8012;
inline constexpr FxRegisterId kReverbHighDecayB = 0x8013;
inline constexpr FxRegisterId kReverbLowDecayQ = 0x8014;
inline constexpr FxRegisterId kReverbDiffusion = 0x801B;
inline constexpr FxRegisterId kReverbDecay = 0x801D;
inline constexpr FxRegisterId kReverbEarlyLevel = 0x801E;
inline constexpr FxRegisterId kReverbLevel = 0x8020;
inline constexpr FxRegisterId kReverbLateTapLeft = 0x806D;
inline constexpr FxRegisterId kReverbLateTapRight = 0x806F;

class ZARN_MODULE_LOCAL CReverbApplet : public CFxProgramApplet<&ReverbProgram> {
  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;
};
