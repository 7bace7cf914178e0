/*
 * Builds the "Wire" program as a constant description with one input, one output and a
 * one-instruction code, with no resources allocated. From it a compile-time record is made, sized
 * by FxImageSize and tied to CLSID_WireApplet. WireProgram hands out a view of that record and
 * WireProgramDescription the description itself.
 */
#include "effects/wire/wire_program.h"

#include "effects/program/fx_dsp_code.h"

namespace {
using namespace fxcode;

// The input, read at operand 1, goes unchanged to output register 0x8000.
constexpr FxInstruction kCode[] = {
    Move(kZero, Reg(0)),
};
constexpr WORD kInputs[] = {Operand1(0)};
constexpr WORD kOutputs[] = {Reg(0)};

constexpr FxProgramDescription kDescription{
    .name = "Wire",
    .xtra = Reg(0),
    .inputs = kInputs,
    .outputs = kOutputs,
    .code = kCode,
    .allocation = {0, 0, 0, 0, 0, 0},
};

// The record's size is computed from the description at compile time, so the image and the
// description cannot disagree in length.
constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_WireApplet, kDescription);
}  // namespace

FxProgramView WireProgram() { return kRecord.View(); }

const FxProgramDescription& WireProgramDescription() { return kDescription; }
