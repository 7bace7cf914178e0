#include "effects/parametriceq/parametriceq_program.h"

#include "effects/program/fx_filter_code.h"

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

constexpr unsigned kPerChannel = 1 + kAllPassLatticeLength + kEqMixLength;

constexpr void Channel(FxInstruction* c, unsigned channel)
{
    const unsigned t = 7 + 6 * channel;
    const WORD x = Reg(t), mix = Reg(t + 5);
    const AllPassLattice lattice{.input = x, .bandwidth = kBandwidth, .centre = kCentre,
                                 .f = Reg(t + 1), .s1 = Reg(t + 3), .s2 = Reg(t + 4), .allpass = Reg(t + 2)};
    c[0] = Move(kZero, x);  // input (operand 1)
    AllPassLatticeCode(c + 1, lattice);
    EqMixCode(c + 1 + kAllPassLatticeLength, {.filtered = lattice.allpass, .dry = x, .mix1 = kMix1, .mix2 = kMix2,
                                              .scale = kScale, .mix = mix, .out = Reg(channel)});
}

constexpr auto kCode = StereoCode<kPerChannel>(Channel);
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
