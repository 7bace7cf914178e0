#pragma once
// The vocabulary our DSP program images are written in: opcodes, chip
// constants, register names and small constexpr helpers that make one
// FxInstruction each, so that every program reads as commented DSP code.
//
// An instruction is {opcode, A, X, Y, R}: operands 1 to 3 (A, X, Y) are read,
// operand 4 (R) is written. All values are 1.31 fractions unless an opcode
// says integer. Writing to a chip constant (R = kZero) discards the result,
// which is how a patch disables an instruction.

#include "effects/program/fx_program_description.h"
#include "platform/card/fxhost.h"
#include "platform/card/fximage_format.h"

namespace fxcode {

// Opcodes.
constexpr BYTE kMac = 0x00;          // R = A + X*Y, saturating
constexpr BYTE kMacNeg = 0x01;       // R = A - X*Y, saturating
constexpr BYTE kMacWrap = 0x02;      // R = A + X*Y, wrapping (phase accumulators)
constexpr BYTE kMacNegWrap = 0x03;   // R = A - X*Y, wrapping
constexpr BYTE kMacInt = 0x04;       // R = A + X*Y with Y an integer, saturating
constexpr BYTE kMacIntWrap = 0x05;   // R = A + X*Y with Y an integer, wrapping
constexpr BYTE kSum = 0x06;          // R = A + X + Y, saturating
constexpr BYTE kMacIntNeg = 0x07;    // R = A - X*Y with Y an integer, saturating
constexpr BYTE kAndXor = 0x08;       // R = (A & X) ^ Y
constexpr BYTE kAbsMac = 0x09;       // R = A + |X|*Y
constexpr BYTE kMax = 0x0A;          // R = max(A, X*Y)
constexpr BYTE kMin = 0x0B;          // R = min(A, X*Y)
constexpr BYTE kLog = 0x0C;          // R = log word of |A|: 2^26 per octave, 0x7FFFFFFF at full scale
constexpr BYTE kExp = 0x0D;          // R = linear value of the log word A
constexpr BYTE kInterp = 0x0E;       // R = A + Y*(X - A)

// Chip constants (operand values below 0x8000).
constexpr WORD kZero = 0x0040;       // 0; also the operand of an unpatched input
constexpr WORD kOne = 0x0041;        // integer 1
constexpr WORD kTwo = 0x0042;        // integer 2
constexpr WORD kThree = 0x0043;      // integer 3
constexpr WORD kFour = 0x0044;       // integer 4
constexpr WORD kEight = 0x0045;      // integer 8
constexpr WORD kSixteen = 0x0046;    // integer 16
constexpr WORD kThirtyTwo = 0x0047;  // integer 32
constexpr WORD k2Pow15 = 0x0049;     // 0x00010000: 2^-15 as a fraction
constexpr WORD k2Pow23 = 0x004A;     // 0x00800000: 2^-8 as a fraction
constexpr WORD kHalf = 0x004D;       // 0x40000000: 0.5 as a fraction
constexpr WORD kMinusOne = 0x004E;   // 0x80000000: -1.0
constexpr WORD kPlusOne = 0x004F;    // 0x7FFFFFFF: +1.0 (largest fraction)

// Register n of the program (0x8000 + n).
constexpr WORD Reg(unsigned n) { return static_cast<WORD>(0x8000u + n); }

// Program locations of an instruction's fields.
constexpr WORD Operand1(unsigned index) { return static_cast<WORD>(kFxFieldOperand1 + index); }
constexpr WORD Operand2(unsigned index) { return static_cast<WORD>(kFxFieldOperand2 + index); }
constexpr WORD Operand3(unsigned index) { return static_cast<WORD>(kFxFieldOperand3 + index); }

// The declaration of write line n at `address` in the delay memory, fed by its
// data register.
constexpr FxDelayLineDecl WriteLine(WORD line, DWORD address)
{
    return {static_cast<WORD>(fximage::kWriteLineFlag | line), address, 0, Reg(line)};
}

// Where a stereo program leaves its output: left in 0x8000, right in 0x8001.
inline constexpr WORD kStereoOutputs[] = {Reg(0), Reg(1)};

// The stereo inputs of a program whose instructions 0 and 1 read the left and
// the right input at operand 1.
inline constexpr WORD kStereoInputsAt0And1[] = {Operand1(0), Operand1(1)};

constexpr FxInstruction Op(BYTE opcode, WORD a, WORD x, WORD y, WORD r) { return {opcode, a, x, y, r}; }
constexpr FxInstruction Mac(WORD a, WORD x, WORD y, WORD r) { return Op(kMac, a, x, y, r); }
constexpr FxInstruction MacNeg(WORD a, WORD x, WORD y, WORD r) { return Op(kMacNeg, a, x, y, r); }
constexpr FxInstruction MacInt(WORD a, WORD x, WORD y, WORD r) { return Op(kMacInt, a, x, y, r); }
constexpr FxInstruction Sum(WORD a, WORD x, WORD y, WORD r) { return Op(kSum, a, x, y, r); }
constexpr FxInstruction Interp(WORD a, WORD x, WORD y, WORD r) { return Op(kInterp, a, x, y, r); }
constexpr FxInstruction Max(WORD a, WORD x, WORD y, WORD r) { return Op(kMax, a, x, y, r); }
constexpr FxInstruction Min(WORD a, WORD x, WORD y, WORD r) { return Op(kMin, a, x, y, r); }
// R = A: a copy (also the reading point of an input or a delay line).
constexpr FxInstruction Move(WORD a, WORD r) { return Sum(a, kZero, kZero, r); }

}  // namespace fxcode
