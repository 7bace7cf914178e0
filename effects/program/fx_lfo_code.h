#pragma once
// The low-frequency oscillator that the chorus and the flanger programs carry
// at instructions 4 to 9: two phase accumulators (0x800B, 0x800C) advanced by
// the rate word 0x8008, folded into triangles and centred on 0 as the LFO
// outputs 0x8009 and 0x800A. The applets replace these six instructions with
// their sinusoid or triangle patch whenever the waveform changes.

#include "effects/program/fx_dsp_code.h"

#include <array>

namespace fxcode {

constexpr unsigned kLfoFirstInstruction = 4;
constexpr WORD kLfoRate = Reg(8);
constexpr WORD kLfoOutput1 = Reg(9);
constexpr WORD kLfoOutput2 = Reg(10);
constexpr WORD kLfoState1 = Reg(11);
constexpr WORD kLfoState2 = Reg(12);

// The triangle's start values of the two states: a quarter period apart.
constexpr DWORD kLfoState1Start = 0;
constexpr DWORD kLfoState2Start = 0x40000000;

constexpr std::array<FxInstruction, 6> TriangleLfoCode()
{
    return {
        Op(kMacNegWrap, kLfoState1, kLfoRate, kMinusOne, kLfoState1),  // phase 1 += rate
        Op(kMacNegWrap, kLfoState2, kLfoRate, kMinusOne, kLfoState2),  // phase 2 += rate
        Op(kAbsMac, kZero, kLfoState1, kPlusOne, kLfoOutput1),         // fold into a triangle
        Op(kAbsMac, kZero, kLfoState2, kPlusOne, kLfoOutput2),
        MacInt(kMinusOne, kLfoOutput1, kTwo, kLfoOutput1),             // centre on 0
        MacInt(kMinusOne, kLfoOutput2, kTwo, kLfoOutput2),
    };
}

}  // namespace fxcode
