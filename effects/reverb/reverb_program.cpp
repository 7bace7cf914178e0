#include "effects/reverb/reverb_program.h"

#include "effects/program/fx_dsp_code.h"

#include <array>

namespace {
using namespace fxcode;

// "Halora": early reflections from a multi-tap line and a late reverb from a
// four-line feedback network, both in the delay memories:
//   first memory (2943 samples): early-reflection line, input and output diffusers
//   second memory (62590 samples, used from 2943 on): the tank, and from 28958
//     the two late-reverb pre-delay lines whose taps 0x806D and 0x806F the applet
//     moves (16816 samples apart).
// Registers the applet writes: 0x8011/0x8013 high-frequency and 0x8012/0x8014
// low-frequency damping pairs, 0x801B diffusion, 0x801D decay, 0x801E early
// reflection level, 0x8020 reverb level. 0x8002 is the input scale ('iscl').
constexpr WORD kInputScale = Reg(0x02);
constexpr WORD kInputLowpass = Reg(0x03);
constexpr WORD TankAllpassCoefficient(unsigned j) { return Reg(0x04 + j); }
constexpr WORD OutputAllpassCoefficient(unsigned side) { return Reg(0x08 + side); }
constexpr WORD EarlyGain(unsigned k) { return Reg(0x0A + k % 7); }
constexpr WORD kHighA = Reg(0x11);
constexpr WORD kLowP = Reg(0x12);
constexpr WORD kHighB = Reg(0x13);
constexpr WORD kLowQ = Reg(0x14);
constexpr WORD kDiffusion = Reg(0x1B);
constexpr WORD kDecay = Reg(0x1D);
constexpr WORD kEarlyLevel = Reg(0x1E);
constexpr WORD kReverbLevel = Reg(0x20);

// Delay lines by slot: slot s is line id 0x22 + 2s (data register 0x8022 + 2s,
// address register one above), so the late-reverb taps land on 0x6C and 0x6E.
constexpr unsigned kEarlyWrite = 0;
constexpr unsigned EarlyTap(unsigned k) { return 1 + k; }                      // 12 taps
constexpr unsigned InputAllpassWrite(unsigned k) { return 13 + 2 * k; }        // 4 diffusers
constexpr unsigned InputAllpassRead(unsigned k) { return 14 + 2 * k; }
constexpr unsigned OutputAllpassWrite(unsigned side) { return 21 + 2 * side; }  // 2 diffusers
constexpr unsigned OutputAllpassRead(unsigned side) { return 22 + 2 * side; }
constexpr unsigned TankWrite(unsigned j) { return 25 + 2 * j; }                 // 4 tank lines
constexpr unsigned TankRead(unsigned j) { return 26 + 2 * j; }
constexpr unsigned TankAllpassWrite(unsigned j) { return j < 2 ? 33 + 2 * j : 41 + 2 * (j - 2); }
constexpr unsigned TankAllpassRead(unsigned j) { return TankAllpassWrite(j) + 1; }
constexpr unsigned PreRead(unsigned side) { return 37 + side; }
constexpr unsigned PreWrite(unsigned side) { return 39 + side; }
constexpr unsigned ExtraTap(unsigned k) { return 45 + k; }                      // 5 output taps
constexpr unsigned kLineCount = 50;

constexpr WORD LineId(unsigned slot) { return WORD(0x22 + 2 * slot); }
constexpr WORD Data(unsigned slot) { return Reg(LineId(slot)); }

// Work registers from 0x8086 on.
constexpr WORD Work(unsigned n) { return Reg(0x86 + n); }
constexpr WORD kInLeft = Work(0), kInRight = Work(1), kDcLeft = Work(2), kDcRight = Work(3);
constexpr WORD kMono = Work(4), kEarlyLeft = Work(5), kEarlyRight = Work(6);
constexpr WORD kEarlyCutLeft = Work(7), kEarlyCutRight = Work(8), kDiffused = Work(9);
constexpr WORD kTankIn = Work(10), kHigh = Work(11), kLow = Work(12);
constexpr WORD HighState(unsigned j) { return Work(13 + j); }
constexpr WORD LowState(unsigned j) { return Work(17 + j); }
constexpr WORD Feedback(unsigned j) { return Work(21 + j); }
constexpr WORD kSum01 = Work(25), kSum23 = Work(26), kDiff01 = Work(27), kDiff23 = Work(28);
constexpr WORD kLateLeft = Work(29), kLateRight = Work(30), kOutLeft = Work(31), kOutRight = Work(32);
constexpr WORD kFinalLeft = Work(33), kFinalRight = Work(34), kAllpassOut = Work(35);
constexpr WORD kLateCutLeft = Work(36), kLateCutRight = Work(37);

constexpr unsigned kInstructionCount = 99;

struct ReverbCode {
    std::array<FxInstruction, kInstructionCount> code{};
    std::array<FxDelayLineDecl, kLineCount> tram{};
};

class ReverbWriter {
public:
    constexpr unsigned Next() const { return count_; }
    constexpr void Emit(FxInstruction ins) { r_.code[count_++] = ins; }

    // Declares a write line fed by its data register, or a read line whose data
    // register the next instruction reads in the given field.
    constexpr void Write(unsigned slot, DWORD address)
    {
        r_.tram[slot] = {WORD(fximage::kWriteLineFlag | LineId(slot)), address, 0, Data(slot)};
    }
    constexpr void ReadAt(unsigned slot, DWORD address, DWORD distance, DWORD field)
    {
        r_.tram[slot] = {LineId(slot), address, distance, WORD(field + count_)};
    }

    // A Schroeder all-pass through a write/read line pair: w = x + g*d; y = d - g*w.
    constexpr void Allpass(unsigned write, unsigned read, DWORD base, DWORD length, WORD x, WORD g, WORD y)
    {
        Write(write, base);
        ReadAt(read, base + length - 1, length - 1, kFxFieldOperand2);
        Emit(Mac(x, Data(read), g, Data(write)));
        Emit(MacNeg(Data(read), g, Data(write), y));
    }

    constexpr const ReverbCode& Result() const { return r_; }

private:
    ReverbCode r_{};
    unsigned count_ = 0;
};

constexpr DWORD kEarlyTaps[12] = {190, 380, 595, 810, 1150, 1530, 240, 455, 690, 930, 1320, 1760};
constexpr DWORD kInputAllpass[4] = {142, 107, 379, 277};
constexpr DWORD kOutputAllpass[2] = {113, 124};
constexpr DWORD kTankLength[4] = {4453, 3720, 4217, 3163};
constexpr DWORD kTankAllpass[4] = {672, 908, 1800, 2656};
constexpr DWORD kSecondMemoryStart = 2943;
constexpr DWORD kPreBase[2] = {28958, 45774};
constexpr DWORD kPreDefault = 2400;  // 50 ms

// Where tank line j and its all-pass start in the second memory.
constexpr DWORD TankBase(unsigned j)
{
    DWORD base = kSecondMemoryStart;
    for (unsigned i = 0; i < j; ++i) base += kTankLength[i] + kTankAllpass[i];
    return base;
}

constexpr void Input(ReverbWriter& w)
{
    w.Emit(Move(kZero, kInLeft));                              // left input (operand 1)
    w.Emit(Move(kZero, kInRight));                             // right input (operand 1)
    w.Emit(Interp(kDcLeft, kInLeft, k2Pow23, kDcLeft));        // slow DC estimates
    w.Emit(Interp(kDcRight, kInRight, k2Pow23, kDcRight));
    w.Emit(MacNeg(kInLeft, kDcLeft, kPlusOne, kInLeft));       // DC removed
    w.Emit(MacNeg(kInRight, kDcRight, kPlusOne, kInRight));
    w.Emit(Mac(kZero, kInLeft, kInputScale, kMono));           // mono sum at the input scale
    w.Emit(Mac(kMono, kInRight, kInputScale, kMono));
    w.Write(kEarlyWrite, 0);
    w.Emit(Interp(Data(kEarlyWrite), kMono, kInputLowpass, Data(kEarlyWrite)));  // low-passed into the early line
}

constexpr void EarlyReflections(ReverbWriter& w)
{
    for (unsigned side = 0; side < 2; ++side) {
        const WORD sum = side == 0 ? kEarlyLeft : kEarlyRight;
        for (unsigned k = 0; k < 6; ++k) {
            const unsigned tap = 6 * side + k;
            w.ReadAt(EarlyTap(tap), kEarlyTaps[tap], kEarlyTaps[tap], kFxFieldOperand2);
            w.Emit(Mac(k == 0 ? kZero : sum, Data(EarlyTap(tap)), EarlyGain(tap), sum));
        }
    }
    w.Emit(Interp(kEarlyCutLeft, kEarlyLeft, kHalf, kEarlyCutLeft));  // soften the taps
    w.Emit(Interp(kEarlyCutRight, kEarlyRight, kHalf, kEarlyCutRight));
    w.Emit(Mac(kZero, kEarlyCutLeft, kEarlyLevel, kEarlyLeft));      // early reflection level
    w.Emit(Mac(kZero, kEarlyCutRight, kEarlyLevel, kEarlyRight));
}

constexpr void InputDiffusion(ReverbWriter& w)
{
    DWORD base = 1800;  // after the early-reflection line
    WORD x = Data(kEarlyWrite);
    for (unsigned k = 0; k < 4; ++k) {
        w.Allpass(InputAllpassWrite(k), InputAllpassRead(k), base, kInputAllpass[k], x, kDiffusion, kDiffused);
        base += kInputAllpass[k];
        x = kDiffused;
    }
    // Into the two pre-delay lines, each with a touch of its own side's input.
    for (unsigned side = 0; side < 2; ++side) {
        w.Write(PreWrite(side), kPreBase[side]);
        w.Emit(Interp(kDiffused, side == 0 ? kInLeft : kInRight, k2Pow23, Data(PreWrite(side))));
    }
}

constexpr void Tank(ReverbWriter& w)
{
    for (unsigned j = 0; j < 4; ++j) {
        const unsigned side = j % 2;
        if (j < 2) {
            w.ReadAt(PreRead(side), kPreBase[side] + kPreDefault, kPreDefault, kFxFieldOperand1);
        }
        w.Emit(Mac(Data(PreRead(side)), Feedback(j), kDecay, kTankIn));      // pre-delayed + feedback * decay
        w.Emit(Mac(kZero, kTankIn, kHighB, kHigh));                         // high-frequency damping
        w.Emit(Mac(kHigh, HighState(j), kHighA, HighState(j)));
        w.Emit(Mac(kZero, HighState(j), kLowQ, kLow));                      // low-frequency damping
        w.Emit(Mac(kLow, LowState(j), kLowP, LowState(j)));
        w.Write(TankWrite(j), TankBase(j));
        w.Allpass(TankAllpassWrite(j), TankAllpassRead(j), TankBase(j) + kTankLength[j], kTankAllpass[j],
                  LowState(j), TankAllpassCoefficient(j), kAllpassOut);
        w.Emit(Min(kAllpassOut, kPlusOne, kPlusOne, Data(TankWrite(j))));  // keep the loop bounded
        w.Emit(Max(Data(TankWrite(j)), kMinusOne, kPlusOne, Data(TankWrite(j))));
    }
}

// The ends of the tank lines, mixed into the feedback of the next sample.
constexpr void DeclareTankRead(ReverbWriter& w, unsigned j, DWORD field)
{
    w.ReadAt(TankRead(j), TankBase(j) + kTankLength[j] - 1, kTankLength[j] - 1, field);
}

constexpr void Matrix(ReverbWriter& w)
{
    DeclareTankRead(w, 0, kFxFieldOperand1);
    DeclareTankRead(w, 1, kFxFieldOperand2);
    w.Emit(Sum(Data(TankRead(0)), Data(TankRead(1)), kZero, kSum01));
    DeclareTankRead(w, 2, kFxFieldOperand1);
    DeclareTankRead(w, 3, kFxFieldOperand2);
    w.Emit(Sum(Data(TankRead(2)), Data(TankRead(3)), kZero, kSum23));
    w.Emit(MacNeg(Data(TankRead(0)), Data(TankRead(1)), kPlusOne, kDiff01));
    w.Emit(MacNeg(Data(TankRead(2)), Data(TankRead(3)), kPlusOne, kDiff23));
    w.Emit(Interp(kSum01, kSum23, kHalf, Feedback(0)));
    w.Emit(Mac(kZero, kSum01, kHalf, Feedback(1)));
    w.Emit(MacNeg(Feedback(1), kSum23, kHalf, Feedback(1)));
    w.Emit(Interp(kDiff01, kDiff23, kHalf, Feedback(2)));
    w.Emit(Mac(kZero, kDiff01, kHalf, Feedback(3)));
    w.Emit(MacNeg(Feedback(3), kDiff23, kHalf, Feedback(3)));
}

constexpr void Output(ReverbWriter& w)
{
    // Late sums: two tank lines each plus extra taps along them.
    w.ReadAt(ExtraTap(0), TankBase(0) + 1200, 1200, kFxFieldOperand3);
    w.Emit(Sum(Data(TankRead(0)), Data(TankRead(2)), Data(ExtraTap(0)), kLateLeft));
    w.ReadAt(ExtraTap(2), TankBase(2) + 2100, 2100, kFxFieldOperand2);
    w.ReadAt(ExtraTap(4), TankBase(0) + 3100, 3100, kFxFieldOperand3);
    w.Emit(Sum(kLateLeft, Data(ExtraTap(2)), Data(ExtraTap(4)), kLateLeft));
    w.ReadAt(ExtraTap(1), TankBase(1) + 900, 900, kFxFieldOperand3);
    w.Emit(Sum(Data(TankRead(1)), Data(TankRead(3)), Data(ExtraTap(1)), kLateRight));
    w.ReadAt(ExtraTap(3), TankBase(3) + 1500, 1500, kFxFieldOperand2);
    w.Emit(Sum(kLateRight, Data(ExtraTap(3)), kZero, kLateRight));
    w.Emit(Interp(kLateCutLeft, kLateLeft, kHalf, kLateCutLeft));  // soften the sums
    w.Emit(Interp(kLateCutRight, kLateRight, kHalf, kLateCutRight));
    w.Emit(Mac(kEarlyLeft, kLateCutLeft, kReverbLevel, kOutLeft));  // early + late * reverb level
    w.Emit(Mac(kEarlyRight, kLateCutRight, kReverbLevel, kOutRight));
    w.Emit(Interp(kOutLeft, kOutRight, k2Pow23, kOutLeft));         // a little crossfeed
    w.Emit(Interp(kOutRight, kOutLeft, k2Pow23, kOutRight));
    DWORD base = 1800 + 142 + 107 + 379 + 277;  // after the input diffusers
    for (unsigned side = 0; side < 2; ++side) {
        const WORD final = side == 0 ? kFinalLeft : kFinalRight;
        w.Allpass(OutputAllpassWrite(side), OutputAllpassRead(side), base, kOutputAllpass[side],
                  side == 0 ? kOutLeft : kOutRight, OutputAllpassCoefficient(side), final);
        base += kOutputAllpass[side];
    }
    for (unsigned side = 0; side < 2; ++side) {
        const WORD final = side == 0 ? kFinalLeft : kFinalRight;
        w.Emit(Min(final, kPlusOne, kPlusOne, final));
        w.Emit(Max(final, kMinusOne, kPlusOne, Reg(side)));
    }
}

constexpr ReverbCode MakeReverb()
{
    ReverbWriter w;
    Input(w);
    EarlyReflections(w);
    InputDiffusion(w);
    Tank(w);
    Matrix(w);
    Output(w);
    fxbuild::Require(w.Next() == kInstructionCount, "the reverb has 99 instructions");
    return w.Result();
}

constexpr ReverbCode kReverb = MakeReverb();
constexpr FxRegisterInit kGprs[] = {
    {kInputLowpass, 0x5A000000},
    {TankAllpassCoefficient(0), 0x50000000},
    {TankAllpassCoefficient(1), 0x4C000000},
    {TankAllpassCoefficient(2), 0x48000000},
    {TankAllpassCoefficient(3), 0x44000000},
    {OutputAllpassCoefficient(0), 0x40000000},
    {OutputAllpassCoefficient(1), 0x3C000000},
    {EarlyGain(0), 0x6C000000},
    {EarlyGain(1), 0x60000000},
    {EarlyGain(2), 0x54000000},
    {EarlyGain(3), 0x48000000},
    {EarlyGain(4), 0x3C000000},
    {EarlyGain(5), 0x30000000},
    {EarlyGain(6), 0x24000000},
};

constexpr FxProgramDescription kDescription{
    .name = "Halora",
    .gprs = kGprs,
    .tram = kReverb.tram,
    .xtra = Reg(1),
    .inputs = kStereoInputsAt0And1,
    .outputs = kStereoOutputs,
    .scale = FxScaleChunk::Input,
    .scaleRegister = kInputScale,
    .code = kReverb.code,
    .allocation = {28, 25, 28, 6, 0, 0},
    .delayMemory = {2943, 62590},
};

constexpr auto kRecord = MakeFxProgramRecord<FxImageSize(kDescription)>(CLSID_ReverbApplet, kDescription);
}  // namespace

FxProgramView ReverbProgram() { return kRecord.View(); }

const FxProgramDescription& ReverbProgramDescription() { return kDescription; }
