// The reverb through the in-memory host: its description, its parameter
// table, the defaults its Load writes and the conversions its puts make.

#include "effects/common/testing/applet_test_support.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/reverb/reverb_applet.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CReverbApplet>;

constexpr const WCHAR* kDecay = u"Decay Time";
constexpr const WCHAR* kEarly = u"Early Reflection Level";
constexpr const WCHAR* kLevel = u"Reverb Level";
constexpr const WCHAR* kLate = u"Late Reverb Delay";
constexpr const WCHAR* kDiffusion = u"Diffusion";
constexpr const WCHAR* kLow = u"Low Frequency Decay Factor";
constexpr const WCHAR* kHigh = u"High Frequency Decay Factor";

// Each row mirrors one Describe call, in creation order. The sample value and its text come from
// ValueToText's %g formatting, so 12.5 prints as "12.5%" and -10 as "-10" with no unit.
const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kDecay, FxParamContinuous, 1.5, 30, 0.1, 8, 0, 30, u"30 seconds"},
    {kEarly, FxParamContinuous, 0, 100, 1, 50, 0, 100, u"100%"},
    {kLevel, FxParamContinuous, 0, 100, 1, 50, 0, 12.5, u"12.5%"},
    {kLate, FxParamContinuous, 1, 350, 5, 50, 0, 350, u"350 msec"},
    {kDiffusion, FxParamContinuous, 0, 100, 1, 100, 0, 0, u"0%"},
    {kLow, FxParamContinuous, -10, 3, 0.5, 0, 0, -10, u"-10"},
    {kHigh, FxParamContinuous, -10, 3, 0.5, 0, 0, 2.5, u"2.5"},
};

// The high-frequency pair at 0 dB is not 0 and 0.5: the conversion offsets by 0.4 dB.
const DspExpect kDefaults[] = {
    RegisterIs(kReverbDecay, 0x2A06A0BB),
    RegisterIs(kReverbEarlyLevel, 0x3FFFFFFF),
    RampedRegisterIs(kReverbLevel, 0x3FFFFFFF),
    TapIs(kReverbLateTapLeft, 31358),
    TapIs(kReverbLateTapRight, 48174),
    RegisterIs(kReverbDiffusion, 0x4F1BBCF4),
    RegisterIs(kReverbLowDecayP, 0),
    RegisterIs(kReverbLowDecayQ, 0x3FFFFFFF),
    FractionIs(kReverbHighDecayA, -0.021997),
    FractionIs(kReverbHighDecayB, 0.478003),
};

TEST(ReverbDescriptionTest, InfoTextsAndPortsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Reverb", u"Halora");
    ExpectStereoPorts(bed, bed.applet());
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

TEST(ReverbTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
}

TEST(ReverbTest, LoadResetsEachParameterOnceToItsDefault)
{
    Bed bed;
    const std::vector<FxCall> calls = LoadCalls(bed);
    // Load loads the program, then calls each parameter's WriteToDsp once, in InitParams order.
    // The late delay contributes two tap moves and each damping parameter two register writes, and
    // only the reverb level uses the ramped write.
    const CallExpect expected[] = {
        {FxOp::LoadProgram, {1877}},
        {FxOp::GetProgramInterface, {}},
        {FxOp::WriteRegister, {kReverbDecay}},
        {FxOp::WriteRegister, {kReverbEarlyLevel}},
        {FxOp::WriteRegisterRamped, {kReverbLevel}},
        {FxOp::SetDelayTap, {kReverbLateTapLeft}},
        {FxOp::SetDelayTap, {kReverbLateTapRight}},
        {FxOp::WriteRegister, {kReverbDiffusion}},
        {FxOp::WriteRegister, {kReverbLowDecayP}},
        {FxOp::WriteRegister, {kReverbLowDecayQ}},
        {FxOp::WriteRegister, {kReverbHighDecayA}},
        {FxOp::WriteRegister, {kReverbHighDecayB}},
    };
    ExpectCalls(calls, expected);
    // The defaults trace as follows: 50 % is 0x3FFFFFFF, and 50 ms is 2400 samples, putting the
    // taps at 28958 + 2400 = 31358 and 45774 + 2400 = 48174. At 0 dB the low pair is p = 0, q =
    // 0.5, while the high pair uses 10^(−0.04) ≈ 0.912, so b ≈ 0.956 and the halves are −0.021997
    // and 0.478003.
    ExpectReadouts(bed, kDefaults);
    // No 'wscl' chunk: the reverb never sets a wet mix.
    EXPECT_EQ(std::nullopt, bed.host().WetMix(bed.Handle()));
    // Load also leaves each parameter's stored value at its row's default, not only the words in
    // the DSP.
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

// A decay of 1.5 s takes the square root of zero, and 0.5 s lies below the range and ends at the
// 1.5 s minimum, as its text shows. 1 ms and 350 ms are 48 and 16800 samples, so the taps stay
// 16816 apart, from 29006/45822 up to 45758/62574. 50 % diffusion is 0.309017, or 0x278DDE7A.
TEST(ReverbTest, PutsConvertValuesIntoRegistersAndTaps)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"decay 1.5 s", {{kDecay, 1.5}}, {RegisterIs(kReverbDecay, 0)}, u"1.5 seconds"},
        {"decay 8 s", {{kDecay, 30}, {kDecay, 8}}, {RegisterIs(kReverbDecay, 0x2A06A0BB)}, u"8 seconds"},
        {"decay 30 s", {{kDecay, 30}}, {RegisterIs(kReverbDecay, 0x58000000)}, u"30 seconds"},
        {"decay 0.5 s clamped to 1.5 s", {{kDecay, 0.5}}, {RegisterIs(kReverbDecay, 0)}, u"1.5 seconds"},
        {"late delay 1 ms",
         {{kLate, 1}},
         {TapIs(kReverbLateTapLeft, 29006), TapIs(kReverbLateTapRight, 45822)},
         u"1 msec"},
        {"late delay 350 ms",
         {{kLate, 350}},
         {TapIs(kReverbLateTapLeft, 45758), TapIs(kReverbLateTapRight, 62574)},
         u"350 msec"},
        {"early reflections 100 %", {{kEarly, 100}}, {RegisterIs(kReverbEarlyLevel, 0x7FFFFFFF)}, u"100%"},
        {"early reflections 50 %",
         {{kEarly, 0}, {kEarly, 50}},
         {RegisterIs(kReverbEarlyLevel, 0x3FFFFFFF)},
         u"50%"},
        {"early reflections 0 %", {{kEarly, 0}}, {RegisterIs(kReverbEarlyLevel, 0)}, u"0%"},
        {"reverb level 100 % ramped", {{kLevel, 100}}, {RampedRegisterIs(kReverbLevel, 0x7FFFFFFF)}, u"100%"},
        {"diffusion 100 %",
         {{kDiffusion, 0}, {kDiffusion, 100}},
         {RegisterIs(kReverbDiffusion, 0x4F1BBCF4)},
         u"100%"},
        {"diffusion 50 %", {{kDiffusion, 50}}, {RegisterIs(kReverbDiffusion, 0x278DDE7A)}, u"50%"},
        {"low decay 0 dB",
         {{kLow, 3}, {kLow, 0}},
         {RegisterIs(kReverbLowDecayP, 0), RegisterIs(kReverbLowDecayQ, 0x3FFFFFFF)},
         u"0"},
        {"low decay 3 dB",
         {{kLow, 3}},
         {FractionIs(kReverbLowDecayP, 0.07754), FractionIs(kReverbLowDecayQ, 0.45347)},
         u"3"},
        {"low decay -10 dB",
         {{kLow, -10}},
         {FractionIs(kReverbLowDecayP, -0.17094), FractionIs(kReverbLowDecayQ, 0.32906)},
         u"-10"},
        {"high decay 0 dB",
         {{kHigh, 3}, {kHigh, 0}},
         {FractionIs(kReverbHighDecayA, -0.021997), FractionIs(kReverbHighDecayB, 0.478003)},
         u"0"},
        {"high decay 3 dB",
         {{kHigh, 3}},
         {FractionIs(kReverbHighDecayA, 0.204925), FractionIs(kReverbHighDecayB, 0.704925)},
         u"3"},
        {"high decay -10 dB",
         {{kHigh, -10}},
         {FractionIs(kReverbHighDecayA, -0.227200), FractionIs(kReverbHighDecayB, 0.272800)},
         u"-10"},
    };
    // At 3 dB the low decay is a boost: g ≈ 1.4125, b ≈ 1.2063 and c = 1 + 0.8 × 0.4125 ≈ 1.3300,
    // so p/2 ≈ 0.07754 and q/2 ≈ 0.45347. At −10 dB no normalisation applies and the pair is
    // (0.6581 − 1)/2 and 0.6581/2. At 3 dB the high decay uses 10^0.26 ≈ 1.8197, giving 0.204925
    // and 0.704925.
    RunPutCases<CReverbApplet>(cases);
}

// A failing first tap does not keep the second from moving; the put still succeeds.
TEST(ReverbTest, LateDelayMovesTheSecondTapWhenTheFirstFails)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    // Only a SetDelayTap call is made to fail. The readouts show the left tap still at its 50 ms
    // default of 31358, while the right moves to 45774 + 48.
    bed.host().InjectFault(FxOp::SetDelayTap, 1, E_FAIL);
    // The put reports S_OK because the late-delay WriteToDsp returns only the right tap's result.
    EXPECT_EQ(S_OK, bed.Put(kLate, 1));
    const DspExpect expected[] = {TapIs(kReverbLateTapLeft, 31358), TapIs(kReverbLateTapRight, 45822)};
    ExpectReadouts(bed, expected);
}

} // namespace
