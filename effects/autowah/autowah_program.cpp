#include "effects/autowah/autowah_program.h"

#include "effects/program/fx_filter_code.h"

#include <array>

namespace {
using namespace fxcode;

// An envelope follower on the mono sum sweeps the centre of a band-pass
// all-pass lattice on each channel. Roles the applet relies on:
//   instruction 3, operand 3: the sensitivity (a whole-number gain constant, 0x0044 = x4)
//   instruction 4: inverted response, control = 1 - envelope (the applet's
//                  variant sends its result to a constant, which disables it)
//   instruction 8: normal response, control = envelope (its variant likewise
//                  writes operand 2 of the loaded form, the zero constant)
//   0x8003 base centre, 0x8004 bandwidth, 0x8005 attack, 0x8006 release, 0x8007 range.
constexpr WORD kCentre = Reg(3);
constexpr WORD kBandwidth = Reg(4);
constexpr WORD kAttack = Reg(5);
constexpr WORD kRelease = Reg(6);
constexpr WORD kRange = Reg(7);
constexpr WORD kLeft = Reg(8);
constexpr WORD kRight = Reg(9);
constexpr WORD kMono = Reg(10);
constexpr WORD kSensed = Reg(11);
constexpr WORD kEnvelope = Reg(12);
constexpr WORD kControl = Reg(13);
constexpr WORD kRectified = Reg(14);
constexpr WORD kAttacked = Reg(15);
constexpr WORD kSwept = Reg(16);

constexpr unsigned kShared = 11;
constexpr unsigned kPerChannel = kAllPassLatticeLength + 2;

constexpr void Channel(FxInstruction* c, unsigned channel)
{
    const unsigned t = 17 + 5 * channel;
    const WORD x = channel == 0 ? kLeft : kRight, band = Reg(t + 4);
    const AllPassLattice lattice{.input = x, .bandwidth = kBandwidth, .centre = kSwept,  // the swept centre
                                 .f = Reg(t), .s1 = Reg(t + 2), .s2 = Reg(t + 3), .allpass = Reg(t + 1)};
    AllPassLatticeCode(c, lattice);
    c[4] = BandPass(x, lattice.allpass, band);
    c[5] = Mac(kZero, band, kHalf, Reg(channel));  // output
}

// The shared part: the inputs, the mono sum and the envelope follower.
constexpr std::array<FxInstruction, kShared> kSharedCode{
    Move(kZero, kLeft),                                 // 0: left input (operand 1)
    Move(kZero, kRight),                                // 1: right input (operand 1)
    Interp(kLeft, kRight, kHalf, kMono),                // 2: mono = (L + R) / 2
    MacInt(kZero, kMono, kFour, kSensed),               // 3: sensitivity gain
    MacNeg(kPlusOne, kEnvelope, kPlusOne, kControl),    // 4: inverted: 1 - envelope
    Op(kAbsMac, kZero, kSensed, kPlusOne, kRectified),  // 5: rectify
    Interp(kRectified, kEnvelope, kAttack, kAttacked),  // 6: rise with the attack coefficient
    Max(kAttacked, kEnvelope, kRelease, kEnvelope),     // 7: fall with the release coefficient
    Move(kEnvelope, kControl),                          // 8: normal: the envelope
    Mac(kCentre, kControl, kRange, kSwept),             // 9: centre + control * range
    Max(kSwept, kCentre, kPlusOne, kSwept),             // 10: never below the base centre
};

constexpr auto kCode = StereoCode<kPerChannel>(kSharedCode, Channel);
constexpr FxRegisterInit kGprs[] = {{kEnvelope, 0}};

constexpr FxProgramDescription kDescription{
    .name = "Auto Wah",
    .gprs = kGprs,
    .xtra = Reg(1),
    .inputs = kStereoInputsAt0And1,
    .outputs = kStereoOutputs,
    .code = kCode,
    .allocation = {11, 0, 0, 4, 0, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_AutoWahApplet, kDescription);
}  // namespace

FxProgramView AutoWahProgram() { return kRecord.View(); }

const FxProgramDescription& AutoWahProgramDescription() { return kDescription; }
