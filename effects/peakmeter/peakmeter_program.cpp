#include "effects/peakmeter/peakmeter_program.h"

#include "effects/program/fx_dsp_code.h"

namespace {
using namespace fxcode;

// Register 0x8001 holds the largest input level seen, as a log word
// (0x7FFFFFFF at full scale, 0 for silence); the applet reads and clears it.
constexpr WORD kLevel = Reg(0);
constexpr WORD kHold = Reg(1);

constexpr FxInstruction kCode[] = {
    Op(kLog, kZero, kZero, kZero, kLevel),  // 0: level of the input (operand 1)
    Max(kHold, kLevel, kPlusOne, kHold),    // 1: hold = max(hold, level)
};
constexpr WORD kInputs[] = {Operand1(0)};
constexpr FxRegisterInit kGprs[] = {{kHold, 0}};

constexpr FxProgramDescription kDescription{
    .name = "Peak Meter",
    .gprs = kGprs,
    .xtra = Reg(2),
    .inputs = kInputs,
    .outputs = {},
    .code = kCode,
    .allocation = {3, 0, 0, 1, 0, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_PeakMeterApplet, kDescription);
}  // namespace

FxProgramView PeakMeterProgram() { return kRecord.View(); }

const FxProgramDescription& PeakMeterProgramDescription() { return kDescription; }
