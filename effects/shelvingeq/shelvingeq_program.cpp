#include "effects/shelvingeq/shelvingeq_program.h"

#include "effects/program/fx_dsp_code.h"

#include <array>

namespace {
using namespace fxcode;

// Per channel: a first-order all-pass (coefficient 0x8004) whose output and the
// dry signal are mixed by 0x8002 and 0x8003, then scaled back up by the scale
// register 0x8005, which holds -4 * scale as the applet writes it.
constexpr WORD kMix1 = Reg(2);
constexpr WORD kMix2 = Reg(3);
constexpr WORD kCoefficient = Reg(4);
constexpr WORD kScale = Reg(5);

constexpr unsigned kPerChannel = 6;

constexpr void Channel(std::array<FxInstruction, 2 * kPerChannel>& code, unsigned channel)
{
    const unsigned t = 6 + 4 * channel;
    const WORD x = Reg(t), allpass = Reg(t + 1), state = Reg(t + 2), mix = Reg(t + 3);
    FxInstruction* c = code.data() + kPerChannel * channel;
    c[0] = Move(kZero, x);                               // input (operand 1)
    c[1] = Mac(state, kCoefficient, x, allpass);         // all-pass = s + c * x
    c[2] = MacNeg(x, kCoefficient, allpass, state);      // s = x - c * all-pass
    c[3] = Mac(kZero, allpass, kMix1, mix);              // shelf mix ...
    c[4] = Mac(mix, x, kMix2, mix);                      // ... plus the dry part
    c[5] = Op(kMacIntNeg, kZero, mix, kScale, Reg(channel));  // times 4 * scale
}

constexpr std::array<FxInstruction, 2 * kPerChannel> MakeCode()
{
    std::array<FxInstruction, 2 * kPerChannel> code{};
    Channel(code, 0);
    Channel(code, 1);
    return code;
}

constexpr auto kCode = MakeCode();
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
