#include "effects/mixer/mixer_program.h"

#include "effects/program/fx_dsp_code.h"

#include <array>

namespace {
using namespace fxcode;

// The 24-channel mixer: nineteen strips summed into the main mix, four aux-send
// buses and the record mix. Register blocks of eight per strip keep the
// applet's gain and send-level registers (0x8010 Midi ... 0x8070 Fx 5; aux
// returns 0x8078 to 0x807E; master 0x800C and 0x800E); outputs are 0x8000 to
// 0x800B in output order.
//
// Aux sends: each send instruction is bus = acc + signal * level, where acc is
// the zero constant for the bus's first member and the bus's accumulator for
// every later one; bus b's output instructions 120 + 2b and 121 + 2b read the
// accumulators 0x8088 + 2b and 0x8089 + 2b in operand 1. The image starts with
// every send 1 on bus 0 and every send 2 on bus 1, the chains the applet builds
// at its first start.
constexpr unsigned kInstructionCount = 128;
constexpr unsigned kInputCount = 32;

constexpr WORD kMasterLeft = Reg(0x0C);
constexpr WORD kMasterRight = Reg(0x0E);
constexpr WORD kMainLeft = Reg(0x80);
constexpr WORD kMainRight = Reg(0x81);
constexpr WORD BusLeft(unsigned bus) { return Reg(0x88 + 2 * bus); }
constexpr WORD BusRight(unsigned bus) { return Reg(0x89 + 2 * bus); }

struct MixerCode {
    std::array<FxInstruction, kInstructionCount> code{};
    std::array<WORD, kInputCount> inputs{};
};

class MixerWriter {
public:
    constexpr unsigned Next() const { return count_; }
    constexpr void Emit(FxInstruction ins) { m_.code[count_++] = ins; }

    // The operand that reads program input `input` is the given field of the next instruction.
    constexpr void InputAt(unsigned input, DWORD field) { m_.inputs[input] = WORD(field + count_); }

    // One send pair: left and right signals scaled by the level register into the bus.
    constexpr void Send(unsigned bus, WORD left, WORD right, WORD level)
    {
        const WORD accLeft = started_[bus] ? BusLeft(bus) : kZero;
        const WORD accRight = started_[bus] ? BusRight(bus) : kZero;
        Emit(Mac(accLeft, left, level, BusLeft(bus)));
        Emit(Mac(accRight, right, level, BusRight(bus)));
        started_[bus] = true;
    }

    // A stereo strip: gains into signal registers, added to the main mix (times
    // 4 for the strips whose gains the applet writes shifted right by 2), then
    // two sends. Registers of block b: gains b, b+2; signals b+1, b+3; send levels b+4, b+6.
    constexpr void StereoStrip(unsigned input, unsigned block, bool shifted)
    {
        const WORD left = Reg(block + 1), right = Reg(block + 3);
        InputAt(input, kFxFieldOperand2);
        Emit(Mac(kZero, kZero, Reg(block), left));
        InputAt(input + 1, kFxFieldOperand2);
        Emit(Mac(kZero, kZero, Reg(block + 2), right));
        AddToMain(left, right, shifted);
        Send(0, left, right, Reg(block + 4));
        Send(1, left, right, Reg(block + 6));
    }

    // A mono strip: the input panned by the two gains.
    constexpr void MonoStrip(unsigned input, unsigned block)
    {
        const WORD signal = Reg(block + 7), left = Reg(block + 1), right = Reg(block + 3);
        InputAt(input, kFxFieldOperand1);
        Emit(Move(kZero, signal));
        Emit(Mac(kZero, signal, Reg(block), left));
        Emit(Mac(kZero, signal, Reg(block + 2), right));
        AddToMain(left, right, true);
        Send(0, left, right, Reg(block + 4));
        Send(1, left, right, Reg(block + 6));
    }

    constexpr void AddToMain(WORD left, WORD right, bool shifted)
    {
        if (shifted) {
            Emit(MacInt(kMainLeft, left, kFour, kMainLeft));
            Emit(MacInt(kMainRight, right, kFour, kMainRight));
        } else {
            Emit(Sum(kMainLeft, left, kZero, kMainLeft));
            Emit(Sum(kMainRight, right, kZero, kMainRight));
        }
    }

    constexpr const MixerCode& Result() const { return m_; }

private:
    MixerCode m_{};
    unsigned count_ = 0;
    bool started_[4] = {};
};

constexpr MixerCode MakeMixer()
{
    MixerWriter w;
    // Midi (inputs 0, 1): starts the main mix.
    w.InputAt(0, kFxFieldOperand2);
    w.Emit(Mac(kZero, kZero, Reg(0x10), kMainLeft));
    w.InputAt(1, kFxFieldOperand2);
    w.Emit(Mac(kZero, kZero, Reg(0x12), kMainRight));
    // GM Reverb and GM Chorus (inputs 2, 3): mono send-only strips, send 1 at 0x8014 and 0x8016.
    w.InputAt(2, kFxFieldOperand1);
    w.Emit(Move(kZero, Reg(0x11)));
    w.Send(0, Reg(0x11), Reg(0x11), Reg(0x14));
    w.InputAt(3, kFxFieldOperand1);
    w.Emit(Move(kZero, Reg(0x13)));
    w.Send(0, Reg(0x13), Reg(0x13), Reg(0x16));
    // Wave (inputs 4, 5).
    w.StereoStrip(4, 0x18, false);
    // Analog 1 to 4 (inputs 6 to 9).
    for (unsigned k = 0; k < 4; ++k) w.MonoStrip(6 + k, 0x20 + 8 * k);
    // Digital 1 and 2 (inputs 10 to 13).
    for (unsigned k = 0; k < 2; ++k) w.StereoStrip(10 + 2 * k, 0x40 + 8 * k, true);
    // Fx 1 to 5 (inputs 14 to 23).
    for (unsigned k = 0; k < 5; ++k) w.StereoStrip(14 + 2 * k, 0x50 + 8 * k, false);
    // Aux returns 1 to 4 (inputs 24 to 31): one gain register each.
    for (unsigned k = 0; k < 4; ++k) {
        const WORD gain = Reg(0x78 + 2 * k);
        w.InputAt(24 + 2 * k, kFxFieldOperand2);
        w.Emit(Mac(kMainLeft, kZero, gain, kMainLeft));
        w.InputAt(25 + 2 * k, kFxFieldOperand2);
        w.Emit(Mac(kMainRight, kZero, gain, kMainRight));
    }
    // Main (master gains) and record outputs.
    w.Emit(Mac(kZero, kMainLeft, kMasterLeft, Reg(0)));
    w.Emit(Mac(kZero, kMainRight, kMasterRight, Reg(1)));
    w.Emit(Move(kMainLeft, Reg(10)));
    w.Emit(Move(kMainRight, Reg(11)));
    // Aux-send bus outputs at 120 to 127.
    fxbuild::Require(w.Next() == 120, "aux-send outputs must start at instruction 120");
    for (unsigned bus = 0; bus < 4; ++bus) {
        w.Emit(Move(BusLeft(bus), Reg(2 + 2 * bus)));
        w.Emit(Move(BusRight(bus), Reg(3 + 2 * bus)));
    }
    fxbuild::Require(w.Next() == kInstructionCount, "the mixer has 128 instructions");
    return w.Result();
}

constexpr MixerCode kMixer = MakeMixer();
constexpr WORD kOutputs[] = {Reg(0), Reg(1), Reg(2), Reg(3), Reg(4),  Reg(5),
                             Reg(6), Reg(7), Reg(8), Reg(9), Reg(10), Reg(11)};

constexpr FxProgramDescription kDescription{
    .name = "Mixer",
    .emptyTramChunk = true,
    .xtra = Reg(0x0B),
    .inputs = kMixer.inputs,
    .outputs = kOutputs,
    .code = kMixer.code,
    .allocation = {0, 58, 0, 10, 0, 0},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_MixerApplet, kDescription);
}  // namespace

FxProgramView MixerProgram() { return kRecord.View(); }

const FxProgramDescription& MixerProgramDescription() { return kDescription; }
