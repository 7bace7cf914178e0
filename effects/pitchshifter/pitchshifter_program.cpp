#include "effects/pitchshifter/pitchshifter_program.h"

#include "effects/program/fx_dsp_code.h"

namespace {
using namespace fxcode;

// A sweeping-delay pitch shifter: a phase accumulator advanced by the signed
// sweep rate 0x8007 moves two read taps half a period apart through each
// channel's delay line, and a sine window from an oscillator with coefficient
// 0x8006 crossfades them. 0x8002 is the wet level (the host's wet mix).
constexpr WORD kWet = Reg(2);
constexpr WORD kCoefficient = Reg(6);
constexpr WORD kRate = Reg(7);

// Delay lines: data of line n in 0x8000 + n, its address in 0x8000 + n + 1.
constexpr WORD kWriteLeft = 0x08;
constexpr WORD kTapLeftA = 0x0A;
constexpr WORD kTapLeftB = 0x0C;
constexpr WORD kWriteRight = 0x0E;
constexpr WORD kTapRightA = 0x10;
constexpr WORD kTapRightB = 0x12;
constexpr WORD Address(WORD line) { return Reg(line + 1); }

constexpr WORD kSine = Reg(0x14);
constexpr WORD kCosine = Reg(0x15);
constexpr WORD kPhase = Reg(0x16);
constexpr WORD kHalfTurn = Reg(0x17);
constexpr WORD kRightOffset = Reg(0x18);
constexpr WORD kAddressScale = Reg(0x19);
constexpr WORD kPhaseB = Reg(0x1A);
constexpr WORD kWindowA = Reg(0x1B);
constexpr WORD kWindowB = Reg(0x1C);
constexpr WORD kShiftedLeft = Reg(0x1D);
constexpr WORD kShiftedRight = Reg(0x1E);
constexpr WORD kDry = Reg(0x1F);
constexpr WORD kWetLeft = Reg(0x20);
constexpr WORD kWetRight = Reg(0x21);

constexpr FxInstruction kCode[] = {
    Move(kZero, Reg(kWriteLeft)),                                  // 0: left input (operand 1) into its line
    Move(kZero, Reg(kWriteRight)),                                 // 1: right input (operand 1)
    Op(kMacIntWrap, kPhase, kRate, kOne, kPhase),                  // 2: phase += sweep rate
    Op(kMacWrap, kPhase, kHalfTurn, kPlusOne, kPhaseB),            // 3: second tap's phase
    Mac(kSine, kCoefficient, kCosine, kSine),                      // 4: window oscillator
    MacNeg(kCosine, kCoefficient, kSine, kCosine),                 // 5
    Op(kAbsMac, kZero, kSine, kPlusOne, kWindowA),                 // 6: window of tap A
    MacNeg(kPlusOne, kWindowA, kPlusOne, kWindowB),                // 7: window of tap B
    Mac(kZero, kPhase, kAddressScale, Address(kTapLeftA)),         // 8: tap addresses from the phases
    Mac(kZero, kPhaseB, kAddressScale, Address(kTapLeftB)),        // 9
    Sum(Address(kTapLeftA), kRightOffset, kZero, Address(kTapRightA)),  // 10: same taps, right line
    Sum(Address(kTapLeftB), kRightOffset, kZero, Address(kTapRightB)),  // 11
    Mac(kZero, Reg(kTapLeftA), kWindowA, kShiftedLeft),            // 12: crossfade the taps
    Mac(kShiftedLeft, Reg(kTapLeftB), kWindowB, kShiftedLeft),     // 13
    Mac(kZero, Reg(kTapRightA), kWindowA, kShiftedRight),          // 14
    Mac(kShiftedRight, Reg(kTapRightB), kWindowB, kShiftedRight),  // 15
    MacNeg(kPlusOne, kWet, kPlusOne, kDry),                        // 16: dry level = 1 - wet
    Mac(kZero, kShiftedLeft, kWet, kWetLeft),                      // 17
    Mac(kWetLeft, Reg(kWriteLeft), kDry, Reg(0)),                  // 18: wet + dry
    Mac(kZero, kShiftedRight, kWet, kWetRight),                    // 19
    Mac(kWetRight, Reg(kWriteRight), kDry, Reg(1)),                // 20
    Min(kSine, kPlusOne, kPlusOne, kSine),                         // 21: keep the oscillator in range
    Max(kSine, kMinusOne, kPlusOne, kSine),                        // 22
    Min(kCosine, kPlusOne, kPlusOne, kCosine),                     // 23
    Max(kCosine, kMinusOne, kPlusOne, kCosine),                    // 24
};

constexpr FxRegisterInit kGprs[] = {
    {kSine, 0},
    {kCosine, 0x7FFFFFFF},
    {kPhase, 0},
    {kHalfTurn, 0x80000000},
    {kRightOffset, 1024u << 11},  // the right line starts 1024 samples in (11 fraction bits)
    {kAddressScale, 0x00100000},  // a full phase turn spans 1024 samples
};

// 2048 samples: the left line at 0..1023, the right line at 1024..2047.
constexpr FxDelayLineDecl kTram[] = {
    WriteLine(kWriteLeft, 0),
    {kTapLeftA, 256, 256, Operand2(12)},
    {kTapLeftB, 768, 768, Operand2(13)},
    WriteLine(kWriteRight, 1024),
    {kTapRightA, 1280, 256, Operand2(14)},
    {kTapRightB, 1792, 768, Operand2(15)},
};

constexpr FxProgramDescription kDescription{
    .name = "PitchShift",
    .gprs = kGprs,
    .tram = kTram,
    .xtra = Reg(1),
    .inputs = kStereoInputsAt0And1,
    .outputs = kStereoOutputs,
    .scale = FxScaleChunk::WetMix,
    .scaleRegister = kWet,
    .code = kCode,
    .allocation = {11, 6, 0, 3, 0, 0},
    .delayMemory = {2048, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_PitchShifterApplet, kDescription);
}  // namespace

FxProgramView PitchShifterProgram() { return kRecord.View(); }

const FxProgramDescription& PitchShifterProgramDescription() { return kDescription; }
