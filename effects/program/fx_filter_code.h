#pragma once
// Building blocks shared by the filter programs (distortion, auto-wah, the
// EQs, record dither): the same block laid down once per stereo channel, the
// second-order all-pass lattice, the band-pass tap and the EQs' mix-and-scale
// tail. Each block writes its instructions at a given place in the code.

#include "effects/program/fx_dsp_code.h"

#include <array>
#include <cstddef>

namespace fxcode {

// The code of a stereo program: `head` shared instructions, then the block of
// channel 0 and the block of channel 1, PerChannel instructions each.
// `block(c, channel)` writes one channel's instructions starting at c.
template <std::size_t PerChannel, std::size_t Head, class Block>
constexpr std::array<FxInstruction, Head + 2 * PerChannel> StereoCode(const std::array<FxInstruction, Head>& head,
                                                                      Block block)
{
    std::array<FxInstruction, Head + 2 * PerChannel> code{};
    for (std::size_t i = 0; i < Head; ++i) {
        code[i] = head[i];
    }
    block(code.data() + Head, 0u);
    block(code.data() + Head + PerChannel, 1u);
    return code;
}

template <std::size_t PerChannel, class Block>
constexpr std::array<FxInstruction, 2 * PerChannel> StereoCode(Block block)
{
    return StereoCode<PerChannel>(std::array<FxInstruction, 0>{}, block);
}

// Which multiply operand of the lattice instructions holds the coefficient;
// the state or signal goes in the other. The sum is the same either way, but
// each program keeps the order its image has always had.
enum class CoefficientIn { X, Y };

// A second-order all-pass lattice: `input` through an outer stage with the
// `bandwidth` coefficient and an inner stage with the `centre` coefficient.
// `f`, `s1` and `s2` are its work and state registers.
struct AllPassLattice {
    WORD input;
    WORD bandwidth;
    WORD centre;
    WORD f;
    WORD s1;
    WORD s2;
    WORD allpass;  // the all-pass output
};

constexpr unsigned kAllPassLatticeLength = 4;

// Writes the lattice's four instructions at c.
constexpr void AllPassLatticeCode(FxInstruction* c, const AllPassLattice& l, CoefficientIn at = CoefficientIn::X)
{
    // A (+/-) coefficient * signal, in the operand order `at` asks for.
    const auto mul = [at](BYTE opcode, WORD a, WORD coefficient, WORD signal, WORD r) {
        return at == CoefficientIn::X ? Op(opcode, a, coefficient, signal, r) : Op(opcode, a, signal, coefficient, r);
    };
    c[0] = mul(kMacNeg, l.input, l.bandwidth, l.s2, l.f);  // outer stage
    c[1] = mul(kMac, l.s2, l.bandwidth, l.f, l.allpass);   // all-pass output
    c[2] = mul(kMacNeg, l.s1, l.centre, l.f, l.s2);        // inner stage
    c[3] = mul(kMac, l.f, l.centre, l.s2, l.s1);
}

// Band-pass = signal - all-pass.
constexpr FxInstruction BandPass(WORD signal, WORD allpass, WORD band) { return MacNeg(signal, allpass, kPlusOne, band); }

// The EQs' tail: the filtered signal times `mix1` plus the dry signal times
// `mix2`, gathered in `mix`, then scaled into `out` by the integer in `scale`
// (the applet stores -4 * scale there, hence the negating multiply).
struct EqMix {
    WORD filtered;
    WORD dry;
    WORD mix1;
    WORD mix2;
    WORD scale;
    WORD mix;
    WORD out;
};

constexpr unsigned kEqMixLength = 3;

// Writes the tail's three instructions at c.
constexpr void EqMixCode(FxInstruction* c, const EqMix& m)
{
    c[0] = Mac(kZero, m.filtered, m.mix1, m.mix);         // filtered mix ...
    c[1] = Mac(m.mix, m.dry, m.mix2, m.mix);              // ... plus the dry part
    c[2] = Op(kMacIntNeg, kZero, m.mix, m.scale, m.out);  // times 4 * scale
}

}  // namespace fxcode
