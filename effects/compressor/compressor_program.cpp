#include "effects/compressor/compressor_program.h"

#include "effects/program/fx_dsp_code.h"

namespace {
using namespace fxcode;

// A stereo-linked peak compressor working on log words (2^26 per octave,
// 0x7FFFFFFF at full scale). The signal is delayed by the pre-delay lines while
// the detector looks at the undelayed input. Registers the applet uses:
//   0x8003 attack, 0x8004 release, 0x8005 make-up gain integer part, 0x8006 its
//   fraction, 0x8008 threshold (log word), 0x8009 ratio coefficient,
//   0x800A input level hold (largest level), 0x800B gain hold (smallest gain,
//   0x7FFFFFFF = no reduction); taps 0x8011 (left) and 0x8013 (right).
constexpr WORD kAttack = Reg(3);
constexpr WORD kRelease = Reg(4);
constexpr WORD kGainInteger = Reg(5);
constexpr WORD kGainFraction = Reg(6);
constexpr WORD kThreshold = Reg(8);
constexpr WORD kRatio = Reg(9);
constexpr WORD kInputHold = Reg(10);
constexpr WORD kReductionHold = Reg(11);

// Delay lines: data of line n in 0x8000 + n, its address in 0x8000 + n + 1.
constexpr WORD kWriteLeft = 0x0C;
constexpr WORD kWriteRight = 0x0E;
constexpr WORD kReadLeft = 0x10;
constexpr WORD kReadRight = 0x12;

constexpr WORD kAbsLeft = Reg(0x14);
constexpr WORD kAbsRight = Reg(0x15);
constexpr WORD kLevel = Reg(0x16);
constexpr WORD kOver = Reg(0x17);
constexpr WORD kReduction = Reg(0x18);
constexpr WORD kTarget = Reg(0x19);
constexpr WORD kGain = Reg(0x1A);  // smoothed gain word, declared at 0 dB
constexpr WORD kTowardFast = Reg(0x1B);
constexpr WORD kTowardSlow = Reg(0x1C);
constexpr WORD kLinear = Reg(0x1D);
constexpr WORD kOutLeft = Reg(0x1E);
constexpr WORD kOutRight = Reg(0x1F);
constexpr WORD kPartLeft = Reg(0x20);
constexpr WORD kPartRight = Reg(0x21);

constexpr FxInstruction kCode[] = {
    Move(kZero, Reg(kWriteLeft)),                          // 0: left input (operand 1) into its delay
    Move(kZero, Reg(kWriteRight)),                         // 1: right input (operand 1) into its delay
    Op(kAbsMac, kZero, Reg(kWriteLeft), kPlusOne, kAbsLeft),    // 2
    Op(kAbsMac, kZero, Reg(kWriteRight), kPlusOne, kAbsRight),  // 3
    Max(kAbsLeft, kAbsRight, kPlusOne, kAbsLeft),          // 4: the louder channel
    Op(kLog, kAbsLeft, kZero, kZero, kLevel),              // 5: its level as a log word
    Max(kInputHold, kLevel, kPlusOne, kInputHold),         // 6: input level hold
    MacNeg(kLevel, kThreshold, kPlusOne, kOver),           // 7: level above the threshold ...
    Max(kOver, kZero, kZero, kOver),                       // 8: ... or nothing
    MacNeg(kZero, kOver, kRatio, kReduction),              // 9: reduction = -over * ratio
    Max(kReduction, kMinusOne, kPlusOne, kReduction),      // 10: at most full scale
    Sum(kPlusOne, kReduction, kZero, kTarget),             // 11: target gain word
    Interp(kTarget, kGain, kAttack, kTowardFast),          // 12: toward it at the attack rate
    Interp(kTarget, kGain, kRelease, kTowardSlow),         // 13: toward it at the release rate
    Min(kTowardFast, kTowardSlow, kPlusOne, kGain),        // 14: falls by attack, rises by release
    Min(kReductionHold, kGain, kPlusOne, kReductionHold),  // 15: gain hold
    Op(kExp, kGain, kZero, kZero, kLinear),                // 16: linear gain
    Mac(kZero, Reg(kReadLeft), kLinear, kOutLeft),         // 17: delayed left * gain
    Mac(kZero, Reg(kReadRight), kLinear, kOutRight),       // 18: delayed right * gain
    Mac(kZero, kOutLeft, kGainFraction, kPartLeft),        // 19: make-up gain, fraction ...
    MacInt(kPartLeft, kOutLeft, kGainInteger, Reg(0)),     // 20: ... plus integer part
    Mac(kZero, kOutRight, kGainFraction, kPartRight),      // 21
    MacInt(kPartRight, kOutRight, kGainInteger, Reg(1)),   // 22
};

constexpr FxRegisterInit kGprs[] = {{kGain, 0x7FFFFFFF}};

// Delay memory of 400 samples: left line at 0..199, right line at 200..399.
constexpr FxDelayLineDecl kTram[] = {
    WriteLine(kWriteLeft, 0),
    {kReadLeft, 194, 194, Operand2(17)},
    WriteLine(kWriteRight, 200),
    {kReadRight, 394, 194, Operand2(18)},
};

constexpr FxProgramDescription kDescription{
    .name = "RadeDari",
    .gprs = kGprs,
    .tram = kTram,
    .xtra = Reg(1),
    .inputs = kStereoInputsAt0And1,
    .outputs = kStereoOutputs,
    .code = kCode,
    .allocation = {10, 4, 0, 3, 0, 0},
    .delayMemory = {400, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_CompressorApplet, kDescription);
}  // namespace

FxProgramView CompressorProgram() { return kRecord.View(); }

const FxProgramDescription& CompressorProgramDescription() { return kDescription; }
