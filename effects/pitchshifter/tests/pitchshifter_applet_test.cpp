// The pitch shifter through the in-memory host: its description and ports,
// its parameter table, the defaults its Load writes, the pitch words of each
// transposition, and its Algolib entry.

#include "effects/common/testing/applet_test_support.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/pitchshifter/pitchshifter_applet.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CPitchShifterApplet>;

constexpr const WCHAR* kWetMix = u"Wet Mix";
constexpr const WCHAR* kSemitones = u"Semitones";
constexpr const WCHAR* kCents = u"Cents";

// The Cents text uses %#g, so it keeps six significant digits with trailing zeros, as in -50.0000.
const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kWetMix, FxParamContinuous, 0, 100, 0.1, 100, 0, 100, u"100%"},
    {kSemitones, FxParamInteger, -12, 12, 1, 0, 0, -12, u"-12 semitones"},
    {kCents, FxParamContinuous, -50, 50, 1, 0, 0, -50, u"-50.0000 cents"},
};

TEST(PitchShifterDescriptionTest, InfoTextsAndPortsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Pitch Shifter", u"Pitch Shifter");
    ExpectStereoPorts(bed, bed.applet());
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

TEST(PitchShifterTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
}

// The semitones reset runs the pitch update with the cents not yet reset, the
// cents reset runs it again: both pitch registers are written twice.
TEST(PitchShifterTest, LoadResetsEachParameterOnceToItsDefault)
{
    Bed bed;
    const std::vector<FxCall> calls = LoadCalls(bed);
    // LoadProgram comes first, then the program interface, then each parameter's default in
    // creation order. Wet mix is set at full scale, then Semitones writes one register pair and
    // Cents another, each pair sweep rate before oscillator. A ratio of 1 gives a sweep of 0 Hz,
    // so every word is 0.
    const CallExpect expected[] = {
        {FxOp::LoadProgram, {639}},
        {FxOp::GetProgramInterface, {}},
        {FxOp::SetProgramWetMix, {0x7FFFFFFF}},
        {FxOp::WriteRegister, {kPitchSweepRate, 0}},
        {FxOp::WriteRegister, {kPitchOscillator, 0}},
        {FxOp::WriteRegister, {kPitchSweepRate, 0}},
        {FxOp::WriteRegister, {kPitchOscillator, 0}},
    };
    ExpectCalls(calls, expected);
    for (const FxCall& call : calls)
        EXPECT_EQ(S_OK, call.result) << call.ToString();
    const DspExpect defaults[] = {WetMixIs(0x7FFFFFFF), RegisterIs(kPitchSweepRate, 0),
                                  RegisterIs(kPitchOscillator, 0)};
    ExpectReadouts(bed, defaults);
    // Load leaves exactly one "PitchShift" program on the host, the one this applet holds.
    EXPECT_EQ(std::vector<FxProgramHandle>{bed.Handle()}, bed.host().FindPrograms("PitchShift"));
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

// A second Load after a transposition ends at the defaults again, although
// the semitones reset still sees the old cents.
TEST(PitchShifterTest, ReloadEndsAtTheDefaultPitch)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_EQ(S_OK, bed.Put(kSemitones, 12));
    ASSERT_EQ(S_OK, bed.Put(kCents, 50));
    ASSERT_EQ(S_OK, bed.Unload());
    ASSERT_EQ(S_OK, bed.Load());
    const DspExpect defaults[] = {WetMixIs(0x7FFFFFFF), RegisterIs(kPitchSweepRate, 0),
                                  RegisterIs(kPitchOscillator, 0)};
    ExpectReadouts(bed, defaults);
    // The stored transposition is back at zero too, not only the registers written from it.
    EXPECT_EQ(0, bed.applet().Semitones());
    EXPECT_EQ(0, bed.applet().Cents());
}

// +12 semitones gives ratio 2, so the sweep is (1 - 2) * 2^21 = -0x200000, stored as 0xFFE00000.
// -12 gives ratio 0.5, a sweep of 0x00100000 and 11.71875 Hz, so the oscillator word is 2
// sin(pi/8192) * 2^31, about 1647099 = 0x001921FB. For +7, (1 - 2^(7/12)) * 2^21 is about
// -1045025.7 and truncates to -1045025, 0xFFF00DDF. Semitones and cents give the same words in
// either order because the applet keeps both parts. Out-of-range puts are clamped before
// conversion.
TEST(PitchShifterTest, PutsConvertTheTranspositionIntoBothPitchRegisters)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"0 semitones and 0 cents",
         {{kSemitones, 5}, {kCents, 20}, {kSemitones, 0}, {kCents, 0}},
         {RegisterIs(kPitchSweepRate, 0), RegisterIs(kPitchOscillator, 0)},
         u"0.00000 cents"},
        {"+12 semitones",
         {{kSemitones, 12}},
         {RegisterIs(kPitchSweepRate, 0xFFE00000), RegisterIs(kPitchOscillator, 0xFFCDBC09)},
         u"12 semitones"},
        {"-12 semitones",
         {{kSemitones, -12}},
         {RegisterIs(kPitchSweepRate, 0x00100000), RegisterIs(kPitchOscillator, 0x001921FB)},
         u"-12 semitones"},
        {"+7 semitones truncated toward zero",
         {{kSemitones, 7}},
         {RegisterIs(kPitchSweepRate, 0xFFF00DDF)},
         u"7 semitones"},
        {"+12 semitones and +50 cents",
         {{kSemitones, 12}, {kCents, 50}},
         {RegisterIs(kPitchSweepRate, 0xFFDE1FEA)},
         u"50.0000 cents"},
        {"+50 cents and then +12 semitones",
         {{kCents, 50}, {kSemitones, 12}},
         {RegisterIs(kPitchSweepRate, 0xFFDE1FEA)},
         u"12 semitones"},
        {"-12 semitones and -50 cents",
         {{kSemitones, -12}, {kCents, -50}},
         {RegisterIs(kPitchSweepRate, 0x0010749A)},
         u"-50.0000 cents"},
        {"+20 semitones and +80 cents clamped to +12 and +50",
         {{kSemitones, 20}, {kCents, 80}},
         {RegisterIs(kPitchSweepRate, 0xFFDE1FEA)},
         u"50.0000 cents"},
        {"-20 semitones and -80 cents clamped to -12 and -50",
         {{kSemitones, -20}, {kCents, -80}},
         {RegisterIs(kPitchSweepRate, 0x0010749A)},
         u"-50.0000 cents"},
        {"25 cents text", {{kCents, 25}}, {}, u"25.0000 cents"},
        {"wet mix 0 %", {{kWetMix, 0}}, {WetMixIs(0)}, u"0%"},
        {"wet mix 50 %", {{kWetMix, 50}}, {WetMixIs(0x3FFFFFFF)}, u"50%"},
        {"wet mix 100 %", {{kWetMix, 0}, {kWetMix, 100}}, {WetMixIs(0x7FFFFFFF)}, u"100%"},
    };
    RunPutCases<CPitchShifterApplet>(cases);
}

// Both register writes are made whatever the first returns; the put succeeds.
TEST(PitchShifterTest, OscillatorIsWrittenWhenTheSweepRateWriteFails)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    // The injected failure hits the put's first register write, the sweep rate, so that register
    // stays 0. The oscillator still gets +12's word, and the put returns the second write's S_OK.
    bed.host().InjectFault(FxOp::WriteRegister, 1, E_FAIL);
    EXPECT_EQ(S_OK, bed.Put(kSemitones, 12));
    const DspExpect expected[] = {RegisterIs(kPitchSweepRate, 0), RegisterIs(kPitchOscillator, 0xFFCDBC09)};
    ExpectReadouts(bed, expected);
}

TEST(PitchShifterAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    // The applet is created by its ProgID through the session, then loaded on a host from
    // CreateFxHost instead of the test bed's.
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnPitchShifter", CLSID_PitchShifterApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Pitch Shifter", u"Pitch Shifter");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("PitchShift"));
    {
        EXPECT_EQ(3u, fxtest::Params(applet.Get()).size());
        // The four ports are the left and right inputs and outputs.
        EXPECT_EQ(4u, fxtest::Ports(applet.Get()).size());
        ComPtr<IFxParam> semitones = fxtest::FindParam(applet.Get(), kSemitones);
        ASSERT_TRUE(semitones);
        EXPECT_EQ(S_OK, fxtest::Put(semitones.Get(), -12));
        // -12 semitones writes 0x00100000 through this host too, as in the put cases.
        EXPECT_EQ(0x00100000u, AsTesting(host.Get())->Register(handle, kPitchSweepRate));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
