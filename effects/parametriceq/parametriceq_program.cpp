#include "effects/parametriceq/parametriceq_program.h"

#include "effects/program/fx_dsp_code.h"

#include <array>

namespace {
using namespace fxcode;

// Per channel: a second-order all-pass lattice (bandwidth coefficient 0x8004,
// centre coefficient 0x8005) whose output and the dry signal are mixed by
// 0x8002 and 0x8003, then scaled back up by 0x8006, which holds -4 * scale.
constexpr WORD kMix1 = Reg(2);
constexpr WORD kMix2 = Reg(3);
constexpr WORD kBandwidth = Reg(4);
constexpr WORD kCentre = Reg(5);
constexpr WORD kScale = Reg(6);

constexpr unsigned kPerChannel = 8;

constexpr void Channel(std::array<FxInstruction, 2 * kPerChannel>& code, unsigned channel)
{
    const unsigned t = 7 + 6 * channel;
    const WORD x = Reg(t), f = Reg(t + 1), allpass = Reg(t + 2), s1 = Reg(t + 3), s2 = Reg(t + 4);
    const WORD mix = Reg(t + 5);
    FxInstruction* c = code.data() + kPerChannel * channel;
    c[0] = Move(kZero, x);                          // input (operand 1)
    c[1] = MacNeg(x, kBandwidth, s2, f);            // outer stage
    c[2] = Mac(s2, kBandwidth, f, allpass);         // all-pass output
    c[3] = MacNeg(s1, kCentre, f, s2);              // inner stage
    c[4] = Mac(f, kCentre, s2, s1);
    c[5] = Mac(kZero, allpass, kMix1, mix);         // band mix ...
    c[6] = Mac(mix, x, kMix2, mix);                 // ... plus the dry part
    c[7] = Op(kMacIntNeg, kZero, mix, kScale, Reg(channel));  // times 4 * scale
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
    .allocation = {9, 0, 0, 3, 0, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_ParametricEqApplet, kDescription);
}  // namespace

FxProgramView ParametricEqProgram() { return kRecord.View(); }

const FxProgramDescription& ParametricEqProgramDescription() { return kDescription; }
