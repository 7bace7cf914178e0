#include "effects/distortion/distortion_program.h"

#include "effects/program/fx_dsp_code.h"

#include <array>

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

constexpr void Channel(std::array<FxInstruction, 2 * kPerChannel>& code, unsigned channel)
{
    const unsigned t = 8 + 8 * channel;  // eight work registers per channel
    const WORD scaled = Reg(t), lowpass = Reg(t + 1), fuzz = Reg(t + 2), f = Reg(t + 3);
    const WORD allpass = Reg(t + 4), s1 = Reg(t + 5), s2 = Reg(t + 6), band = Reg(t + 7);
    FxInstruction* c = code.data() + kPerChannel * channel;
    c[0] = Mac(kZero, kZero, kPreInput, scaled);          // input (operand 2) into the low-pass
    c[1] = Mac(scaled, lowpass, kPreFeedback, lowpass);   // low-pass state
    c[2] = MacInt(kZero, lowpass, kEdge, fuzz);           // times the edge, saturating
    c[3] = MacNeg(fuzz, s2, kBandwidth, f);               // lattice outer stage
    c[4] = Mac(s2, f, kBandwidth, allpass);               // all-pass output
    c[5] = MacNeg(s1, f, kCentre, s2);                    // lattice inner stage
    c[6] = Mac(f, s2, kCentre, s1);
    c[7] = MacNeg(fuzz, allpass, kPlusOne, band);         // band-pass = signal - all-pass
    c[8] = Mac(kZero, band, kLevel, Reg(channel));        // output level
}

constexpr std::array<FxInstruction, 2 * kPerChannel> MakeCode()
{
    std::array<FxInstruction, 2 * kPerChannel> code{};
    Channel(code, 0);
    Channel(code, 1);
    return code;
}

constexpr auto kCode = MakeCode();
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
