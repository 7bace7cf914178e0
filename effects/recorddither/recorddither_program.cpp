#include "effects/recorddither/recorddither_program.h"

#include "effects/program/fx_filter_code.h"

#include <array>

namespace {
using namespace fxcode;

// Both channels are scaled by the recording level (0x8002) and get the same
// triangular dither: the difference of two noise generators at one 16-bit step.
constexpr WORD kLevel = Reg(2);
constexpr WORD kNoise1 = Reg(3);
constexpr WORD kNoise2 = Reg(4);
constexpr WORD kDither = Reg(5);
constexpr WORD kLeft = Reg(6);
constexpr WORD kRight = Reg(7);

// The shared part: the dither.
constexpr std::array<FxInstruction, 4> kSharedCode{
    Op(kMacIntWrap, kOne, kNoise1, kThree, kNoise1),    // 0: noise 1 = 1 + 3 * noise 1
    Op(kMacIntWrap, kNoise1, kNoise2, kThree, kNoise2),  // 1: noise 2 = noise 1 + 3 * noise 2
    Mac(kZero, kNoise1, k2Pow15, kDither),               // 2: dither = noise 1 at one step ...
    MacNeg(kDither, kNoise2, k2Pow15, kDither),          // 3: ... minus noise 2 at one step
};

constexpr unsigned kPerChannel = 2;

constexpr void Channel(FxInstruction* c, unsigned channel)
{
    const WORD x = channel == 0 ? kLeft : kRight;
    c[0] = Mac(kZero, kZero, kLevel, x);          // input (operand 2) * level
    c[1] = Sum(x, kDither, kZero, Reg(channel));  // plus the dither: the output
}

constexpr auto kCode = StereoCode<kPerChannel>(kSharedCode, Channel);
constexpr WORD kInputs[] = {Operand2(kSharedCode.size()), Operand2(kSharedCode.size() + kPerChannel)};

constexpr FxProgramDescription kDescription{
    .name = "Record Dither",
    .xtra = Reg(1),
    .inputs = kInputs,
    .outputs = kStereoOutputs,
    .code = kCode,
    .allocation = {1, 0, 0, 1, 0, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_RecordDitherApplet, kDescription);
}  // namespace

FxProgramView RecordDitherProgram() { return kRecord.View(); }

const FxProgramDescription& RecordDitherProgramDescription() { return kDescription; }
