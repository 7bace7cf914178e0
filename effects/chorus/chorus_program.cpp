#include "effects/chorus/chorus_program.h"

#include "effects/program/fx_lfo_code.h"

#include <array>

namespace {
using namespace fxcode;

// One delay line fed by the mono sum and the centre tap's feedback; each output
// reads the line at the centre tap moved by its LFO output times the excursion,
// interpolating between two neighbouring taps by the address fraction.
// Roles the applet relies on: 0x8002 wet level (the host's wet mix), 0x8004
// feedback, 0x8005 excursion, the LFO at instructions 4 to 9, instructions 16
// and 19 (opcode Mac or MacNeg, operand 2 the LFO output: the phase patch) and
// the centre tap 0x8010.
constexpr WORD kWet = Reg(2);
constexpr WORD kMask = Reg(3);  // the 11 fraction bits of a delay address
constexpr WORD kFeedback = Reg(4);
constexpr WORD kExcursion = Reg(5);
constexpr WORD kLeft = Reg(6);
constexpr WORD kRight = Reg(7);

// Delay lines: data of line n in 0x8000 + n, its address in 0x8000 + n + 1.
constexpr WORD kWrite = 0x0D;
constexpr WORD kCentreTap = 0x0F;
constexpr WORD kLeftTapA = 0x11;
constexpr WORD kLeftTapB = 0x13;
constexpr WORD kRightTapA = 0x15;
constexpr WORD kRightTapB = 0x17;
constexpr WORD Address(WORD line) { return Reg(line + 1); }

constexpr WORD kMono = Reg(0x19);
constexpr WORD kFractionLeft = Reg(0x1A);
constexpr WORD kFractionRight = Reg(0x1B);
constexpr WORD kWetLeft = Reg(0x1C);
constexpr WORD kWetRight = Reg(0x1D);

constexpr std::array<FxInstruction, 22> MakeCode()
{
    std::array<FxInstruction, 22> code{
        Move(kZero, kLeft),                                        // 0: left input (operand 1)
        Move(kZero, kRight),                                       // 1: right input (operand 1)
        Interp(kLeft, kRight, kHalf, kMono),                       // 2: mono = (L + R) / 2
        Mac(kMono, Reg(kCentreTap), kFeedback, Reg(kWrite)),       // 3: into the line with feedback
        {}, {}, {}, {}, {}, {},                                    // 4-9: LFO
        Interp(Reg(kLeftTapA), Reg(kLeftTapB), kFractionLeft, kWetLeft),     // 10
        Interp(Reg(kRightTapA), Reg(kRightTapB), kFractionRight, kWetRight), // 11
        Mac(kLeft, kWetLeft, kWet, Reg(0)),                        // 12: dry + wet * level
        Mac(kRight, kWetRight, kWet, Reg(1)),                      // 13
        Op(kAndXor, Address(kLeftTapA), kMask, kZero, kFractionLeft),    // 14: address fractions
        Op(kAndXor, Address(kRightTapA), kMask, kZero, kFractionRight),  // 15
        Mac(Address(kCentreTap), kLfoOutput1, kExcursion, Address(kLeftTapA)),  // 16: left phase
        Max(Address(kLeftTapA), kZero, kZero, Address(kLeftTapA)),              // 17: not before the write
        Sum(Address(kLeftTapA), kMask, kOne, Address(kLeftTapB)),               // 18: one sample later
        Mac(Address(kCentreTap), kLfoOutput2, kExcursion, Address(kRightTapA)), // 19: right phase (90 degrees)
        Max(Address(kRightTapA), kZero, kZero, Address(kRightTapA)),            // 20
        Sum(Address(kRightTapA), kMask, kOne, Address(kRightTapB)),             // 21
    };
    const auto lfo = TriangleLfoCode();
    for (unsigned i = 0; i < lfo.size(); ++i) code[kLfoFirstInstruction + i] = lfo[i];
    return code;
}

constexpr auto kCode = MakeCode();
constexpr FxRegisterInit kGprs[] = {
    {kMask, 0x7FF},
    {kLfoState1, kLfoState1Start},
    {kLfoState2, kLfoState2Start},
};

// 1923 samples: the centre tap reaches 962 and the excursion as far again.
constexpr FxDelayLineDecl kTram[] = {
    WriteLine(kWrite, 0),
    {kCentreTap, 770, 770, Operand2(3)},
    {kLeftTapA, 770, 770, Operand1(10)},
    {kLeftTapB, 771, 771, Operand2(10)},
    {kRightTapA, 770, 770, Operand1(11)},
    {kRightTapB, 771, 771, Operand2(11)},
};

constexpr FxProgramDescription kDescription{
    .name = "Chorus",
    .gprs = kGprs,
    .tram = kTram,
    .xtra = Reg(1),
    .inputs = kStereoInputsAt0And1,
    .outputs = kStereoOutputs,
    .scale = FxScaleChunk::WetMix,
    .scaleRegister = kWet,
    .code = kCode,
    .allocation = {11, 6, 0, 3, 0, 0},
    .delayMemory = {1923, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_ChorusApplet, kDescription);
}  // namespace

FxProgramView ChorusProgram() { return kRecord.View(); }

const FxProgramDescription& ChorusProgramDescription() { return kDescription; }
