#include "effects/stereoecho/stereoecho_program.h"

#include "effects/program/fx_dsp_code.h"

namespace {
using namespace fxcode;

// Two echo lines of up to two seconds in the second delay memory. Each channel
// has two program inputs (one feeds its line, one its dry path). Operand 1 of
// instructions 0 and 5 names the echo each channel hears: its own line's data
// (0x800B left, 0x800D right), or the other one's when "Panned Delay" swaps them.
// 0x8003 feedback, 0x8004 its complement, 0x8002 wet level (the host's wet
// mix), taps 0x800C (left) and 0x800E (right).
constexpr WORD kWet = Reg(2);
constexpr WORD kFeedback = Reg(3);
constexpr WORD kComplement = Reg(4);

// Delay lines: data of line n in 0x8000 + n, its address in 0x8000 + n + 1.
constexpr WORD kWriteLeft = 0x09;
constexpr WORD kReadLeft = 0x0B;
constexpr WORD kReadRight = 0x0D;
constexpr WORD kWriteRight = 0x0F;

constexpr WORD kEchoLeft = Reg(0x11);
constexpr WORD kEchoRight = Reg(0x12);
constexpr WORD kWetLeft = Reg(0x13);
constexpr WORD kWetRight = Reg(0x14);

constexpr FxInstruction kCode[] = {
    Move(Reg(kReadLeft), kEchoLeft),                                 // 0: the left echo
    Mac(kZero, kEchoLeft, kFeedback, Reg(kWriteLeft)),               // 1: fed back ...
    Mac(Reg(kWriteLeft), kZero, kComplement, Reg(kWriteLeft)),       // 2: ... with input 0 (operand 2)
    Mac(kZero, kEchoLeft, kWet, kWetLeft),                           // 3: wet level
    Sum(kWetLeft, kZero, kZero, Reg(0)),                             // 4: plus input 1 (operand 2), dry
    Move(Reg(kReadRight), kEchoRight),                               // 5: the right echo
    Mac(kZero, kEchoRight, kFeedback, Reg(kWriteRight)),             // 6
    Mac(Reg(kWriteRight), kZero, kComplement, Reg(kWriteRight)),     // 7: input 2
    Mac(kZero, kEchoRight, kWet, kWetRight),                         // 8
    Sum(kWetRight, kZero, kZero, Reg(1)),                            // 9: input 3, dry
};

constexpr WORD kInputs[] = {Operand2(2), Operand2(4), Operand2(7), Operand2(9)};

// 192032 samples: the left line at 0..96015, the right line at 96016..192031,
// so each reaches 96000 samples (2000 ms) behind its write line.
constexpr FxDelayLineDecl kTram[] = {
    WriteLine(kWriteLeft, 0),
    {kReadLeft, 24000, 24000, Operand1(0)},
    WriteLine(kWriteRight, 96016),
    {kReadRight, 120016, 24000, Operand1(5)},
};

constexpr FxProgramDescription kDescription{
    .name = "echo1",
    .tram = kTram,
    .xtra = Reg(1),
    .inputs = kInputs,
    .outputs = kStereoOutputs,
    .scale = FxScaleChunk::WetMix,
    .scaleRegister = kWet,
    .code = kCode,
    .allocation = {5, 0, 4, 3, 0, 0},
    .delayMemory = {0, 192032},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_StereoEchoApplet, kDescription);
}  // namespace

FxProgramView StereoEchoProgram() { return kRecord.View(); }

const FxProgramDescription& StereoEchoProgramDescription() { return kDescription; }
