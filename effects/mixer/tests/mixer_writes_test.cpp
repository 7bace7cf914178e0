// The DSP writes of the mixer's parameters: for a table of strips and values,
// exactly the register and program-word writes each put makes, in order, and
// the state the host holds afterwards; the writes of Load and Start.

#include "effects/mixer/tests/mixer_test_support.h"

#include <cstdint>

namespace {
using namespace mixertest;

// 1.31 words of the gains used below (x * 2147483647, truncated).
constexpr DWORD kF1 = 0x7FFFFFFF, kF08 = 0x66666665, kF04 = 0x33333332, kF06 = 0x4CCCCCCC, kF05 = 0x3FFFFFFF,
                kF025 = 0x1FFFFFFF, kF07 = 0x59999998, kF03 = 0x26666666;

struct WriteRow {
    INT strip; // selected first; -1: no selection (master parameters)
    const WCHAR* param;
    double value;
    HRESULT result; // of the value put
    std::vector<DspWrite> writes;
};

// Runs in order on one started mixer: each row builds on the rows before it.
// After Start every send 1 is on bus 0 (first member GM Reverb, 3) and every
// send 2 on bus 1 (first member Wave, 14); buses 2 and 3 are empty. A bus's
// sum registers (its saved words) are 0x8088 + 2b and 0x8089 + 2b.
const WriteRow kRows[] = {
    // Balance takes level from the opposite side; analog and digital strips are shifted right by 2.
    {3, u"Level", 0.8, S_OK, {Ramp(0x8018, kF08), Ramp(0x801A, kF08)}},
    {3, u"Balance", 0.5, S_OK, {Ramp(0x8018, kF04), Ramp(0x801A, kF08)}},
    {4, u"Level", 0.8, S_OK, {Ramp(0x8020, kF08 >> 2), Ramp(0x8022, kF08 >> 2)}},
    {4, u"Balance", 0.5, S_OK, {Ramp(0x8020, kF04 >> 2), Ramp(0x8022, kF08 >> 2)}},
    {4, u"Balance", -0.25, S_OK, {Ramp(0x8020, kF08 >> 2), Ramp(0x8022, kF06 >> 2)}},
    {9, u"Balance", 1, S_OK, {Ramp(0x8048, 0), Ramp(0x804A, kF1 >> 2)}},
    {0, u"Level", 0.25, S_OK, {Ramp(0x8010, kF025), Ramp(0x8012, kF025)}},
    {14, u"Level", 1.5, S_OK, {Ramp(0x8070, kF1), Ramp(0x8072, kF1)}}, // clamped to 1
    // Mute silences both sides; level and balance wait for the unmute.
    {3, u"Mute", 1, S_OK, {Ramp(0x8018, 0), Ramp(0x801A, 0)}},
    {3, u"Level", 0.5, S_OK, {}},
    {3, u"Balance", -1, S_OK, {}},
    {3, u"Mute", 0, S_OK, {Ramp(0x8018, kF05), Ramp(0x801A, 0)}},
    {7, u"Mute", 1, S_OK, {Ramp(0x8038, 0), Ramp(0x803A, 0)}},
    // Aux returns: one register, level only.
    {15, u"Level", 0.7, S_OK, {Ramp(0x8078, kF07)}},
    {18, u"Level", 0.3, S_OK, {Ramp(0x807E, kF03)}},
    {15, u"Balance", 0.5, S_FALSE, {}},
    {15, u"Mute", 1, S_FALSE, {}},
    {16, u"Send 1 Level", 0.5, S_FALSE, {}},
    // Send levels; the GM strips have send 1 only and no gain.
    {1, u"Send 1 Level", 0.6, S_OK, {Ramp(0x8014, kF06)}},
    {2, u"Send 1 Level", 0.3, S_OK, {Ramp(0x8016, kF03)}},
    {1, u"Level", 0.5, S_FALSE, {}},
    {1, u"Send 2 Level", 0.5, S_FALSE, {}},
    {2, u"Send 2 Assign", 3, S_FALSE, {}},
    {0, u"Send 1 Level", 0.5, S_FALSE, {}},
    {3, u"Send 1 Level", 0.25, S_OK, {Ramp(0x801C, kF025)}},
    {14, u"Send 2 Level", 1, S_OK, {Ramp(0x8076, kF1)}},
    {8, u"Send 2 Level", -2, S_OK, {Ramp(0x8046, 0)}}, // clamped to 0
    // Master: the mute holds the volumes back and restores both.
    {-1, u"Master Volume Left", 0.5, S_OK, {Ramp(0x800C, kF05)}},
    {-1, u"Master Mute", 1, S_OK, {Ramp(0x800C, 0), Ramp(0x800E, 0)}},
    {-1, u"Master Volume Right", 0.25, S_OK, {}},
    {-1, u"Master Mute", 0, S_OK, {Ramp(0x800C, kF05), Ramp(0x800E, kF025)}},
    // Sends: a later joiner of an empty bus becomes its first member.
    {4,
     u"Send 1 Assign",
     2,
     S_OK,
     {Op1(21, kZero), Op1(22, kZero), Op4(21, 0x808C), Op4(22, 0x808D), Op1(124, 0x808C), Op1(125, 0x808D)}},
    // The first member of bus 0 moves on: the next one in program order (GM Chorus) starts the sum.
    {1,
     u"Send 1 Assign",
     3,
     S_OK,
     {Op1(6, kZero), Op1(7, kZero), Op1(120, 0x8088), Op1(121, 0x8089), Op1(3, kZero), Op1(4, kZero),
      Op4(3, 0x808E), Op4(4, 0x808F), Op1(126, 0x808E), Op1(127, 0x808F)}},
    // The bus it already has: the same words again, nothing else.
    {1,
     u"Send 1 Assign",
     3,
     S_OK,
     {Op1(3, kZero), Op1(4, kZero), Op4(3, 0x808E), Op4(4, 0x808F), Op1(126, 0x808E), Op1(127, 0x808F)}},
    // A member after the first adds to the sum; a later member leaving bus 0 leaves it untouched.
    {5,
     u"Send 1 Assign",
     2,
     S_OK,
     {Op1(30, 0x808C), Op1(31, 0x808D), Op4(30, 0x808C), Op4(31, 0x808D), Op1(124, 0x808C),
      Op1(125, 0x808D)}},
    // A member before the first: it starts the sum and the old first member (21) adds.
    {3,
     u"Send 2 Assign",
     2,
     S_OK,
     {Op1(23, kZero), Op1(24, kZero), Op1(122, 0x808A), Op1(123, 0x808B), Op1(14, kZero), Op1(15, kZero),
      Op4(14, 0x808C), Op4(15, 0x808D), Op1(21, 0x808C), Op1(22, 0x808D), Op4(14, 0x808C), Op4(15, 0x808D),
      Op1(124, 0x808C), Op1(125, 0x808D)}},
    // The only member leaves: its old bus's outputs read zero.
    {1,
     u"Send 1 Assign",
     0,
     S_OK,
     {Op1(126, kZero), Op1(127, kZero), Op1(3, kZero), Op1(4, kZero), Op4(3, 0x8088), Op4(4, 0x8089),
      Op1(6, 0x8088), Op1(7, 0x8089), Op4(3, 0x8088), Op4(4, 0x8089), Op1(120, 0x8088), Op1(121, 0x8089)}},
    // Selecting writes nothing.
    {12, u"Strip Selection", 12, S_OK, {}},
};

WORD Operand(const FxInstruction& ins, DWORD field)
{
    switch (field) {
    case 0x2000:
        return ins.operand1;
    case 0x4000:
        return ins.operand2;
    case 0x6000:
        return ins.operand3;
    default:
        return ins.operand4;
    }
}

TEST(MixerWritesTest, EachPutMakesExactlyItsWritesAndTheHostHoldsThem)
{
    MixerBed bed;
    bed.Bring();
    bed.TakeWrites();
    for (std::size_t i = 0; i < std::size(kRows); ++i) {
        const WriteRow& row = kRows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": strip " << row.strip << " "
                                        << WideToUtf8(row.param) << " = " << row.value);
        if (row.strip >= 0) {
            ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", row.strip));
            EXPECT_EQ(std::vector<DspWrite>{}, bed.TakeWrites()) << "selecting a strip writes nothing";
        }
        EXPECT_EQ(row.result, bed.Put(row.param, row.value));
        EXPECT_EQ(row.writes, bed.TakeWrites());
        // The last write to each place is what the host now holds.
        for (const DspWrite& w : row.writes) {
            DWORD last = w.value;
            for (const DspWrite& later : row.writes)
                if (later.op == w.op && later.what == w.what) last = later.value;
            if (w.op == FxOp::WriteRegisterRamped) {
                EXPECT_EQ(last, bed.Register(w.what)) << w;
                EXPECT_TRUE(bed.IsRamped(w.what)) << w;
            } else {
                EXPECT_EQ(last, Operand(bed.Instruction(w.what & 0x1FFF).value(), w.what & 0xE000)) << w;
            }
        }
    }
}

// The state each strip keeps is what the strip parameters show on selection.
TEST(MixerWritesTest, StripsKeepTheirOwnValuesAcrossSelections)
{
    MixerBed bed;
    bed.Bring();
    ASSERT_EQ(S_OK, bed.PutStrip(5, u"Level", 0.3));
    ASSERT_EQ(S_OK, bed.PutStrip(5, u"Balance", -0.5));
    ASSERT_EQ(S_OK, bed.PutStrip(5, u"Send 2 Assign", 3));
    ASSERT_EQ(S_OK, bed.PutStrip(5, u"Send 1 Level", 0.7));
    ASSERT_EQ(S_OK, bed.PutStrip(11, u"Mute", 1));
    ASSERT_EQ(S_OK, bed.PutStrip(17, u"Level", 0.2));

    ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", 5));
    EXPECT_DOUBLE_EQ(0.3, bed.Value(u"Level"));
    EXPECT_DOUBLE_EQ(-0.5, bed.Value(u"Balance"));
    EXPECT_EQ(0, bed.Value(u"Mute"));
    EXPECT_EQ(0, bed.Value(u"Send 1 Assign"));
    EXPECT_EQ(3, bed.Value(u"Send 2 Assign"));
    EXPECT_DOUBLE_EQ(0.7, bed.Value(u"Send 1 Level"));
    EXPECT_EQ(u"Aux Send 4", bed.ValueText(u"Send 2 Assign"));

    ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", 11));
    EXPECT_EQ(1, bed.Value(u"Mute"));
    EXPECT_EQ(u"Muted", bed.ValueText(u"Mute"));
    EXPECT_DOUBLE_EQ(1, bed.Value(u"Level"));

    ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", 17));
    EXPECT_DOUBLE_EQ(0.2, bed.Value(u"Level"));
    EXPECT_EQ(u"Aux Return 3", bed.ValueText(u"Strip Selection"));
}

// After Load, the defaults: both master volumes and strip 0 at full level;
// every bus output silenced until Start builds the chains.
TEST(MixerLoadStartTest, LoadWritesTheDefaultsOfMasterAndStripZero)
{
    MixerBed bed;
    bed.Bring(false);
    for (FxRegisterId reg : {0x800Cu, 0x800Eu, 0x8010u, 0x8012u}) {
        EXPECT_EQ(kF1, bed.Register(reg)) << std::hex << reg;
        EXPECT_TRUE(bed.IsRamped(reg)) << std::hex << reg;
    }
    // Nothing else is written by the parameters' reset.
    for (const FxCall& call : bed.host().CallsOf(FxOp::WriteRegisterRamped)) {
        const DWORD reg = call.args.at(0);
        EXPECT_TRUE(reg == 0x800C || reg == 0x800E || reg == 0x8010 || reg == 0x8012) << call.ToString();
    }
    for (DWORD bus = 0; bus < 4; ++bus) {
        EXPECT_EQ(kZero, Operand(bed.Instruction(120 + 2 * bus).value(), 0x2000)) << bus;
        EXPECT_EQ(kZero, Operand(bed.Instruction(121 + 2 * bus).value(), 0x2000)) << bus;
    }
}

// After Start every strip is at the parameter defaults on the DSP: full level
// (shifted for analog and digital), send levels 0.
TEST(MixerLoadStartTest, StartWritesEveryStripsGainAndSendLevels)
{
    struct GainRow {
        FxRegisterId reg;
        DWORD value;
    };
    const GainRow kAfterStart[] = {
        {0x8010, kF1},      {0x8012, kF1},      {0x8014, 0},        {0x8016, 0},        {0x8018, kF1},
        {0x801A, kF1},      {0x801C, 0},        {0x801E, 0},        {0x8020, kF1 >> 2}, {0x8022, kF1 >> 2},
        {0x8024, 0},        {0x8026, 0},        {0x8028, kF1 >> 2}, {0x802A, kF1 >> 2}, {0x8030, kF1 >> 2},
        {0x8032, kF1 >> 2}, {0x8038, kF1 >> 2}, {0x803A, kF1 >> 2}, {0x8040, kF1 >> 2}, {0x8042, kF1 >> 2},
        {0x8048, kF1 >> 2}, {0x804A, kF1 >> 2}, {0x804E, 0},        {0x8050, kF1},      {0x8052, kF1},
        {0x8058, kF1},      {0x805A, kF1},      {0x8060, kF1},      {0x8062, kF1},      {0x8068, kF1},
        {0x806A, kF1},      {0x8070, kF1},      {0x8072, kF1},      {0x8076, 0},        {0x8078, kF1},
        {0x807A, kF1},      {0x807C, kF1},      {0x807E, kF1},
    };
    MixerBed bed;
    bed.Bring(false);
    // Put something other than the defaults everywhere Start must write (the
    // strips' registers; the master gains are the master parameters' own).
    for (DWORD n = 0x10; n < 0x80; ++n)
        bed.host().SetRegister(bed.Handle(), 0x8000 + n, 0x12345678);
    ASSERT_EQ(S_OK, bed.Start());
    for (const GainRow& row : kAfterStart) {
        EXPECT_EQ(row.value, bed.Register(row.reg)) << std::hex << row.reg;
    }
    // Every send level of every strip was written (with 0).
    for (FxRegisterId reg : {0x8014u, 0x8016u, 0x801Cu, 0x801Eu, 0x8054u, 0x805Eu, 0x8074u, 0x8076u})
        EXPECT_TRUE(bed.IsRamped(reg)) << std::hex << reg;
    // Start ends with strip 0 selected.
    EXPECT_EQ(0, bed.Value(u"Strip Selection"));
    EXPECT_EQ(u"Midi", bed.ValueText(u"Strip Selection"));
}

// A restart rewrites every strip's own stored values; it does not copy the
// selected strip's values (here a muted one) into the others.
TEST(MixerLoadStartTest, RestartKeepsEachStripsValues)
{
    MixerBed bed;
    bed.Bring();
    ASSERT_EQ(S_OK, bed.PutStrip(5, u"Level", 0.3));
    ASSERT_EQ(S_OK, bed.PutStrip(16, u"Level", 0.7));
    ASSERT_EQ(S_OK, bed.PutStrip(3, u"Mute", 1));
    ASSERT_EQ(S_OK, bed.Stop());
    for (DWORD n = 0; n < 0x80; ++n)
        bed.host().SetRegister(bed.Handle(), 0x8000 + n, 0x12345678);
    ASSERT_EQ(S_OK, bed.Start());

    EXPECT_EQ(kF03 >> 2, bed.Register(0x8028));
    EXPECT_EQ(kF07, bed.Register(0x807A));
    EXPECT_EQ(kF1, bed.Register(0x8078));
    EXPECT_EQ(0x12345678u, bed.Register(0x8018)) << "a muted strip's gains are left alone";
    ASSERT_EQ(S_OK, bed.Put(u"Strip Selection", 15));
    EXPECT_EQ(0, bed.Value(u"Mute"));
    bed.TakeWrites();
    ASSERT_EQ(S_OK, bed.Put(u"Level", 0.5));
    EXPECT_EQ(std::vector<DspWrite>{Ramp(0x8078, kF05)}, bed.TakeWrites()) << "aux returns never mute";
    ASSERT_EQ(S_OK, bed.PutStrip(3, u"Mute", 0));
    EXPECT_EQ(kF1, bed.Register(0x8018));
}

// Unload and a new Load give a fresh program; Start writes every strip's
// stored values into it again, strip 0 (selected while the parameters reset
// at load) included, and the strip parameters show them.
TEST(MixerLoadStartTest, ReloadAndStartRestoreEveryStoredStrip)
{
    MixerBed bed;
    bed.Bring();
    ASSERT_EQ(S_OK, bed.PutStrip(0, u"Level", 0.3));
    ASSERT_EQ(S_OK, bed.PutStrip(6, u"Balance", 1));
    ASSERT_EQ(S_OK, bed.PutStrip(16, u"Level", 0.7));
    ASSERT_EQ(S_OK, bed.Stop());
    ASSERT_EQ(S_OK, bed.Unload());
    ASSERT_EQ(S_OK, bed.Load());
    ASSERT_EQ(S_OK, bed.Start());

    EXPECT_DOUBLE_EQ(0.3, bed.applet().StripState(0).level);
    EXPECT_DOUBLE_EQ(1, bed.applet().StripState(6).balance);
    EXPECT_DOUBLE_EQ(0.7, bed.applet().StripState(16).level);
    EXPECT_DOUBLE_EQ(0.3, bed.Value(u"Level")) << "strip 0 is selected and shows its own value";
    EXPECT_EQ(0u, bed.Register(0x8030));
    EXPECT_EQ(kF1 >> 2, bed.Register(0x8032));
    EXPECT_EQ(kF07, bed.Register(0x807A));
}

// The saved words are read from the loaded program; a host that cannot read
// them fails Load loudly rather than wiring the buses to garbage.
TEST(MixerLoadStartTest, UnreadableBusWordsFailLoad)
{
    MixerBed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    bed.host().InjectFault(FxOp::ReadProgramWord, 3, E_FAIL);
    EXPECT_EQ(E_FAIL, bed.Load());
    EXPECT_EQ(std::vector<FxCall>{}, bed.host().CallsOf(FxOp::WriteProgramWord));
    EXPECT_EQ(E_FAIL, bed.Put(u"Level", 0.5)) << "parameters stay unattached";
}

} // namespace
