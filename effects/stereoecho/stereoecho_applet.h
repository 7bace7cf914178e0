#pragma once
// CStereoEchoApplet ("Zarn Stereo Echo"): independent left and right echoes of
// up to two seconds with a shared feedback amount, a switch that crosses the
// two echo paths, and the host's wet mix, carried by the "echo1" program. The
// engine creates one instance and binds its five parameters by name.
//
// Ports: inputs "Left" 0 and "Right" 1 feed two program inputs each (0-1 and
// 2-3: each channel's echo line and its dry path), so one connection into
// either makes two host patches; outputs "Left" 0 and "Right" 1 are the
// program outputs of the same number.
//
// Parameters (creation order):
//   0 "Wet Mix"           continuous 0..100 %        -> the host's wet mix
//   1 "Feedback"          continuous 0..100 %        -> 0x8003 (a / 2), 0x8004 (sqrt(1 - a^2))
//   2 "Left Delay Time"   continuous 2/3..2000 ms    -> tap 0x800C
//   3 "Right Delay Time"  continuous 2/3..2000 ms    -> tap 0x800E (96016 samples further)
//   4 "Panned Delay"      toggle                     -> operand 1 of instructions 0 and 5

#include "effects/framework/fxprogram_applet.h"
#include "effects/stereoecho/stereoecho_program.h"

// Registers, taps and program words of "echo1" that the parameters write.
inline constexpr FxRegisterId kEchoFeedback = 0x8003;
inline constexpr FxRegisterId kEchoFeedbackComplement = 0x8004;
inline constexpr FxRegisterId kEchoLeftData = 0x800B;
inline constexpr FxRegisterId kEchoLeftTap = 0x800C;
inline constexpr FxRegisterId kEchoRightData = 0x800D;
inline constexpr FxRegisterId kEchoRightTap = 0x800E;
// Operand 1 of instruction 0 (the echo the left channel hears) and of
// instruction 5 (the right channel's).
inline constexpr FxProgramLocation kEchoLeftSource = FxLocation(kFxFieldOperand1, 0);
inline constexpr FxProgramLocation kEchoRightSource = FxLocation(kFxFieldOperand1, 5);

class ZARN_MODULE_LOCAL CStereoEchoApplet : public CFxProgramApplet<&StereoEchoProgram> {
  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override;
};
