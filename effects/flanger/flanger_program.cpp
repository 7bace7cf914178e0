#include "effects/flanger/flanger_program.h"

#include "effects/program/fx_lfo_code.h"

#include <array>

namespace {
using namespace fxcode;

// One delay line per channel, each fed by its input and its centre tap's
// feedback. The wet signal is the line read at the centre tap moved by the LFO
// (interpolated between two neighbouring taps) plus two short fixed spread taps.
// Roles the applet relies on: 0x8002 wet level (the host's wet mix), 0x8004
// feedback, 0x8005 excursion, the LFO at instructions 4 to 9, instructions 16
// and 19 (the phase patch) and the centre taps 0x8012 (left) and 0x8014 (right).
constexpr WORD kWet = Reg(2);
constexpr WORD kMask = Reg(3);
constexpr WORD kFeedback = Reg(4);
constexpr WORD kExcursion = Reg(5);
constexpr WORD kLeft = Reg(6);
constexpr WORD kRight = Reg(7);

// Delay lines: data of line n in 0x8000 + n, its address in 0x8000 + n + 1.
struct ChannelLines {
    WORD write, centre, tapA, tapB, spreadA, spreadB;
};
constexpr ChannelLines kLines[2] = {
    {0x0D, 0x11, 0x15, 0x17, 0x19, 0x1B},
    {0x0F, 0x13, 0x1D, 0x1F, 0x21, 0x23},
};
constexpr WORD Address(WORD line) { return Reg(line + 1); }

constexpr WORD kFraction[2] = {Reg(0x25), Reg(0x26)};
constexpr WORD kWetSignal[2] = {Reg(0x27), Reg(0x28)};

constexpr std::array<FxInstruction, 22> MakeCode()
{
    const ChannelLines& l = kLines[0];
    const ChannelLines& r = kLines[1];
    std::array<FxInstruction, 22> code{
        Move(kZero, kLeft),                                                // 0: left input (operand 1)
        Move(kZero, kRight),                                               // 1: right input (operand 1)
        Mac(kLeft, Reg(l.centre), kFeedback, Reg(l.write)),                // 2: into the lines with feedback
        Mac(kRight, Reg(r.centre), kFeedback, Reg(r.write)),               // 3
        {}, {}, {}, {}, {}, {},                                            // 4-9: LFO
        Interp(Reg(l.tapA), Reg(l.tapB), kFraction[0], kWetSignal[0]),     // 10
        Interp(Reg(r.tapA), Reg(r.tapB), kFraction[1], kWetSignal[1]),     // 11
        Sum(kWetSignal[0], Reg(l.spreadA), Reg(l.spreadB), kWetSignal[0]), // 12: plus the spread taps
        Sum(kWetSignal[1], Reg(r.spreadA), Reg(r.spreadB), kWetSignal[1]), // 13
        Mac(kLeft, kWetSignal[0], kWet, Reg(0)),                           // 14: dry + wet * level
        Mac(kRight, kWetSignal[1], kWet, Reg(1)),                          // 15
        Mac(Address(l.centre), kLfoOutput1, kExcursion, Address(l.tapA)),  // 16: left phase
        Sum(Address(l.tapA), kMask, kOne, Address(l.tapB)),                // 17: one sample later
        Op(kAndXor, Address(l.tapA), kMask, kZero, kFraction[0]),          // 18: address fraction
        Mac(Address(r.centre), kLfoOutput1, kExcursion, Address(r.tapA)),  // 19: right phase (0 degrees)
        Sum(Address(r.tapA), kMask, kOne, Address(r.tapB)),                // 20
        Op(kAndXor, Address(r.tapA), kMask, kZero, kFraction[1]),          // 21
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

// 780 samples: the left line at 0..388, the right line from 389 (the right
// centre tap is the left one plus 387).
constexpr FxDelayLineDecl kTram[] = {
    WriteLine(kLines[0].write, 0),
    {kLines[0].centre, 98, 98, Operand2(2)},
    {kLines[0].tapA, 98, 98, Operand1(10)},
    {kLines[0].tapB, 99, 99, Operand2(10)},
    {kLines[0].spreadA, 30, 30, Operand2(12)},
    {kLines[0].spreadB, 60, 60, Operand3(12)},
    WriteLine(kLines[1].write, 389),
    {kLines[1].centre, 485, 96, Operand2(3)},
    {kLines[1].tapA, 485, 96, Operand1(11)},
    {kLines[1].tapB, 486, 97, Operand2(11)},
    {kLines[1].spreadA, 419, 30, Operand2(13)},
    {kLines[1].spreadB, 449, 60, Operand3(13)},
};

constexpr FxProgramDescription kDescription{
    .name = "Stereo Flanger",
    .gprs = kGprs,
    .tram = kTram,
    .xtra = Reg(1),
    .inputs = kStereoInputsAt0And1,
    .outputs = kStereoOutputs,
    .scale = FxScaleChunk::WetMix,
    .scaleRegister = kWet,
    .code = kCode,
    .allocation = {11, 12, 0, 1, 0, 0},
    .delayMemory = {780, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_FlangerApplet, kDescription);
}  // namespace

FxProgramView FlangerProgram() { return kRecord.View(); }

const FxProgramDescription& FlangerProgramDescription() { return kDescription; }
