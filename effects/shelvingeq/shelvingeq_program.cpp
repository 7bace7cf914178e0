#include "effects/shelvingeq/shelvingeq_program.h"

#include "effects/program/fx_filter_code.h"

namespace {
using namespace fxcode;

// Per channel: a first-order all-pass (coefficient 0x8004) whose output and the
// dry signal are mixed by 0x8002 and 0x8003, then scaled back up by the scale
// register 0x8005, which holds -4 * scale as the applet writes it.
constexpr WORD kMix1 = Reg(2);
constexpr WORD kMix2 = Reg(3);
constexpr WORD kCoefficient = Reg(4);
constexpr WORD kScale = Reg(5);

constexpr unsigned kPerChannel = 3 + kEqMixLength;

constexpr void Channel(FxInstruction* c, unsigned channel)
{
    const unsigned t = 6 + 4 * channel;
    const WORD x = Reg(t), allpass = Reg(t + 1), state = Reg(t + 2), mix = Reg(t + 3);
    c[0] = Move(kZero, x);                           // input (operand 1)
    c[1] = Mac(state, kCoefficient, x, allpass);     // all-pass = s + c * x
    c[2] = MacNeg(x, kCoefficient, allpass, state);  // s = x - c * all-pass
    EqMixCode(c + 3, {.filtered = allpass, .dry = x, .mix1 = kMix1, .mix2 = kMix2, .scale = kScale, .mix = mix,
                      .out = Reg(channel)});
}

constexpr auto kCode = StereoCode<kPerChannel>(Channel);
constexpr WORD kInputs[] = {Operand1(0), Operand1(kPerChannel)};

constexpr FxProgramDescription kDescription{
    .name = "Eq1",
    .xtra = Reg(1),
    .inputs = kInputs,
    .outputs = kStereoOutputs,
    .code = kCode,
    .allocation = {6, 0, 0, 2, 0, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_ShelvingEqApplet, kDescription);
}  // namespace

FxProgramView ShelvingEqProgram() { return kRecord.View(); }

const FxProgramDescription& ShelvingEqProgramDescription() { return kDescription; }
