#include "effects/distortion/distortion_program.h"

#include "effects/program/fx_filter_code.h"

namespace {
using namespace fxcode;

// Per channel: a one-pole pre low-pass (0x8005, 0x8006), the fuzz (the signal
// times the whole-number edge in 0x8007, saturating), a band-pass post EQ made
// of a two-stage all-pass lattice (bandwidth 0x8003, centre 0x8002) and the
// output level (0x8004).
constexpr WORD kCentre = Reg(2);
constexpr WORD kBandwidth = Reg(3);
constexpr WORD kLevel = Reg(4);
constexpr WORD kPreInput = Reg(5);
constexpr WORD kPreFeedback = Reg(6);
constexpr WORD kEdge = Reg(7);

constexpr unsigned kPerChannel = 9;

constexpr void Channel(FxInstruction* c, unsigned channel)
{
    const unsigned t = 8 + 8 * channel;  // eight work registers per channel
    const WORD scaled = Reg(t), lowpass = Reg(t + 1), fuzz = Reg(t + 2), band = Reg(t + 7);
    const AllPassLattice lattice{.input = fuzz, .bandwidth = kBandwidth, .centre = kCentre,
                                 .f = Reg(t + 3), .s1 = Reg(t + 5), .s2 = Reg(t + 6), .allpass = Reg(t + 4)};
    c[0] = Mac(kZero, kZero, kPreInput, scaled);         // input (operand 2) into the low-pass
    c[1] = Mac(scaled, lowpass, kPreFeedback, lowpass);  // low-pass state
    c[2] = MacInt(kZero, lowpass, kEdge, fuzz);          // times the edge, saturating
    AllPassLatticeCode(c + 3, lattice, CoefficientIn::Y);
    c[7] = BandPass(fuzz, lattice.allpass, band);
    c[8] = Mac(kZero, band, kLevel, Reg(channel));       // output level
}

constexpr auto kCode = StereoCode<kPerChannel>(Channel);
constexpr WORD kInputs[] = {Operand2(0), Operand2(kPerChannel)};

constexpr FxProgramDescription kDescription{
    .name = "Fuzz",
    .xtra = Reg(1),
    .inputs = kInputs,
    .outputs = kStereoOutputs,
    .code = kCode,
    .allocation = {12, 0, 0, 1, 0, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_DistortionApplet, kDescription);
}  // namespace

FxProgramView DistortionProgram() { return kRecord.View(); }

const FxProgramDescription& DistortionProgramDescription() { return kDescription; }
