// The parametric EQ through the in-memory host: its description, its
// parameter table, the band its Load writes, the registers each put writes,
// the band its puts compute, the full rewrite at Start, and its Algolib entry.

#include "effects/common/testing/applet_test_support.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/parametriceq/parametriceq_applet.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CParametricEqApplet>;

constexpr const WCHAR* kCentre = u"Center Frequency";
constexpr const WCHAR* kBandwidth = u"Bandwidth";
constexpr const WCHAR* kGain = u"Gain";

// The default band's bandwidth coefficient (0.455977) and centre
// coefficient: -cos(8000 Hz) with the program's angle constant lies just
// below -0.5, so the word is 0xBFFFFFFF rather than -0.5's 0xC0000000.
constexpr DWORD kDefaultBandwidthWord = 0x3A5D74F6;
constexpr DWORD kDefaultCentreWord = 0xBFFFFFFF;

// The centre and bandwidth rows repeat the Describe arguments. The gain row checks the shared gain
// parameter, whose step of 0.1 differs from the other two.
const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kCentre, FxParamContinuous, 80, 16000, 1, 8000, 0, 440, u"440 Hz"},
    {kBandwidth, FxParamContinuous, 1, 36, 1, 12, 0, 36, u"36 semitones"},
    {kGain, FxParamContinuous, -15, 15, 0.1, 0, 0, 15, u"15 dB"},
};

// The band at 0 dB, 8000 Hz and 12 semitones. Unity gain makes the band part 0 and the dry part
// full scale, and the scale word is the one the put cases call scale 1.
const std::vector<DspExpect> kDefaultBand = {
    RegisterIs(kBandScale, 0xFFFFFFFC),
    RegisterIs(kBandMix1, 0),
    RegisterIs(kBandMix2, 0x7FFFFFFF),
    RegisterIs(kBandWidthCoefficient, kDefaultBandwidthWord),
    RegisterIs(kBandCentreCoefficient, kDefaultCentreWord),
};

TEST(ParametricEqDescriptionTest, InfoTextsAndPortsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Parametric EQ", u"Parametric EQ");
    ExpectStereoPorts(bed, bed.applet());
    // Initialize alone must touch no register; the band is first written at Load.
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

TEST(ParametricEqTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
}

// The centre's reset runs with bandwidth 0 (alpha 0, coefficient 1.0), the
// bandwidth's with gain 0, the gain's with every default.
TEST(ParametricEqTest, LoadResetsEachParameterOnceToItsDefault)
{
    Bed bed;
    const std::vector<FxCall> calls = LoadCalls(bed);
    // After the program is loaded and its interface fetched, the nine writes follow the three
    // resets in creation order. The centre makes two writes, the bandwidth one, and the gain four:
    // scale, mix 1, mix 2, bandwidth.
    const CallExpect expected[] = {
        {FxOp::LoadProgram, {405}},
        {FxOp::GetProgramInterface, {}},
        {FxOp::WriteRegister, {kBandWidthCoefficient, 0x7FFFFFFF}},
        {FxOp::WriteRegister, {kBandCentreCoefficient, kDefaultCentreWord}},
        {FxOp::WriteRegister, {kBandWidthCoefficient, kDefaultBandwidthWord}},
        {FxOp::WriteRegister, {kBandScale, 0xFFFFFFFC}},
        {FxOp::WriteRegister, {kBandMix1, 0}},
        {FxOp::WriteRegister, {kBandMix2, 0x7FFFFFFF}},
        {FxOp::WriteRegister, {kBandWidthCoefficient, kDefaultBandwidthWord}},
    };
    ExpectCalls(calls, expected);
    for (const FxCall& call : calls)
        EXPECT_EQ(S_OK, call.result) << call.ToString();
    // Checks the raw words first, then decodes the bandwidth word as a fraction against 0.455977.
    ExpectReadouts(bed, kDefaultBand);
    const DspExpect bandwidth[] = {FractionIs(kBandWidthCoefficient, 0.455977)};
    ExpectReadouts(bed, bandwidth);
    // Exactly one program named "Eq1" is loaded, and it is the bed's own.
    EXPECT_EQ(std::vector<FxProgramHandle>{bed.Handle()}, bed.host().FindPrograms("Eq1"));
    // After Load each parameter reads back its default.
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

// Load resets each parameter to its default again, so settings put before Unload do not reach the
// registers after reload.
TEST(ParametricEqTest, ReloadEndsAtTheDefaultBand)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_EQ(S_OK, bed.Put(kCentre, 100));
    ASSERT_EQ(S_OK, bed.Put(kBandwidth, 2));
    ASSERT_EQ(S_OK, bed.Put(kGain, -12));
    ASSERT_EQ(S_OK, bed.Unload());
    ASSERT_EQ(S_OK, bed.Load());
    ExpectReadouts(bed, kDefaultBand);
}

// Each parameter writes only the registers it can change, in this order.
TEST(ParametricEqTest, EachPutWritesWhatItChanges)
{
    struct Case {
        const WCHAR* name;
        double value;
        std::vector<CallExpect> calls;
    };
    // Each value differs from its default, so the put really recomputes the band. The expectations
    // name only registers: what matters is which registers are written and in which order.
    const Case cases[] = {
        {kCentre,
         80,
         {{FxOp::WriteRegister, {kBandWidthCoefficient}}, {FxOp::WriteRegister, {kBandCentreCoefficient}}}},
        {kBandwidth, 1, {{FxOp::WriteRegister, {kBandWidthCoefficient}}}},
        {kGain,
         15,
         {{FxOp::WriteRegister, {kBandScale}},
          {FxOp::WriteRegister, {kBandMix1}},
          {FxOp::WriteRegister, {kBandMix2}},
          {FxOp::WriteRegister, {kBandWidthCoefficient}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.name));
        Bed bed;
        ASSERT_EQ(S_OK, bed.InitializeAndLoad());
        // Drops the Load writes, so only the put's writes are compared.
        bed.host().ClearCalls();
        EXPECT_EQ(S_OK, bed.Put(c.name, c.value));
        ExpectCalls(bed.host().Calls(), c.calls);
    }
}

// Each case gives a label, a sequence of puts, the register expectations, and the text of the
// last-put parameter. At +15 dB the mix terms sum to 0.25, so scale is 4 and the word is
// 0xFFFFFFF0. At -15 dB they sum to 1.0, so the scale word stays the default's. Out-of-range puts
// clamp, so 20 kHz with 50 semitones matches 16000 Hz with 36. The two 80 Hz, 1-semitone cases
// show that the order of puts does not change the result.
TEST(ParametricEqTest, PutsComputeTheBand)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"0 dB: scale 1, mix terms 0 and 1.0", {{kGain, 5}, {kGain, 0}}, kDefaultBand, u"0 dB"},
        {"+15 dB: scale 4",
         {{kGain, 15}},
         {RegisterIs(kBandScale, 0xFFFFFFF0), FractionIs(kBandMix1, -0.577927),
          FractionIs(kBandMix2, 0.827927), FractionIs(kBandWidthCoefficient, 0.727763),
          RegisterIs(kBandCentreCoefficient, kDefaultCentreWord)},
         u"15 dB"},
        {"+6 dB: scale 2", {{kGain, 6}}, {RegisterIs(kBandScale, 0xFFFFFFF8)}, u"6 dB"},
        {"+10 dB: scale 3", {{kGain, 10}}, {RegisterIs(kBandScale, 0xFFFFFFF4)}, u"10 dB"},
        {"-15 dB keeps scale 1",
         {{kGain, -15}},
         {RegisterIs(kBandScale, 0xFFFFFFFC), FractionIs(kBandMix1, 0.411086),
          FractionIs(kBandMix2, 0.588914)},
         u"-15 dB"},
        {"-20 dB clamped to -15", {{kGain, -20}}, {FractionIs(kBandMix1, 0.411086)}, u"-15 dB"},
        {"16000 Hz, 36 semitones, 0 dB",
         {{kCentre, 16000}, {kBandwidth, 36}},
         {FractionIs(kBandWidthCoefficient, -0.683393), RegisterIs(kBandCentreCoefficient, 0x3FFFFFFF)},
         u"36 semitones"},
        {"80 Hz, 1 semitone",
         {{kCentre, 80}, {kBandwidth, 1}},
         {FractionIs(kBandWidthCoefficient, 0.999395), FractionIs(kBandCentreCoefficient, -0.999945)},
         u"1 semitones"},
        {"1 semitone, then 80 Hz",
         {{kBandwidth, 1}, {kCentre, 80}},
         {FractionIs(kBandWidthCoefficient, 0.999395), FractionIs(kBandCentreCoefficient, -0.999945)},
         u"80 Hz"},
        {"20 kHz and 50 semitones clamped",
         {{kCentre, 20000}, {kBandwidth, 50}},
         {FractionIs(kBandWidthCoefficient, -0.683393), RegisterIs(kBandCentreCoefficient, 0x3FFFFFFF)},
         u"36 semitones"},
        {"centre back to 8000 Hz", {{kCentre, 80}, {kCentre, 8000}}, kDefaultBand, u"8000 Hz"},
        {"bandwidth back to 12 semitones",
         {{kBandwidth, 1}, {kBandwidth, 12}},
         kDefaultBand,
         u"12 semitones"},
    };
    // Each case runs on a fresh bed.
    RunPutCases<CParametricEqApplet>(cases);
}

// Start rewrites all five registers from the settings before it activates
// the program, and starts it whatever those writes return.
TEST(ParametricEqTest, StartRewritesTheWholeBand)
{
    // failingWrite counts WriteRegister calls from 1; 5 is the centre write, the last of OnStart's
    // five.
    struct Case {
        const char* what;
        unsigned failingWrite; // 0: none
    };
    const Case cases[] = {
        {"all writes succeed", 0}, {"the first write fails", 1}, {"the last write fails", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed;
        ASSERT_EQ(S_OK, bed.InitializeAndLoad());
        // Presets every band register to a word the band never holds, so the readouts show that
        // Start rewrote them.
        for (FxRegisterId reg :
             {kBandScale, kBandMix1, kBandMix2, kBandWidthCoefficient, kBandCentreCoefficient})
            ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), reg, 0x12345678));
        bed.host().ClearCalls();
        // Makes the chosen WriteRegister call return E_FAIL.
        if (c.failingWrite) bed.host().InjectFault(FxOp::WriteRegister, c.failingWrite, E_FAIL);
        // OnStart ignores the write results, so Start succeeds and the program still runs.
        EXPECT_EQ(S_OK, bed.Start());
        const CallExpect expected[] = {
            {FxOp::WriteRegister, {kBandScale, 0xFFFFFFFC}},
            {FxOp::WriteRegister, {kBandMix1, 0}},
            {FxOp::WriteRegister, {kBandMix2, 0x7FFFFFFF}},
            {FxOp::WriteRegister, {kBandWidthCoefficient, kDefaultBandwidthWord}},
            {FxOp::WriteRegister, {kBandCentreCoefficient, kDefaultCentreWord}},
            {FxOp::ActivateProgram, {}},
            {FxOp::RunProgram, {}},
        };
        ExpectCalls(bed.host().Calls(), expected);
        EXPECT_EQ(std::optional<FxProgramState>(FxProgramState::Running), bed.host().State(bed.Handle()));
        // Readouts are checked only when every write succeeded, since a failed write may leave its
        // register at the preset word.
        if (c.failingWrite == 0) ExpectReadouts(bed, kDefaultBand);
        // Stops each case's program before its bed goes away.
        EXPECT_EQ(S_OK, bed.Stop());
    }
}

// Goes through the registered ProgID and the host made by CreateFxHost instead of the in-memory
// test bed.
TEST(ParametricEqAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnParametricEQ", CLSID_ParametricEqApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Parametric EQ", u"Parametric EQ");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    // The handle the applet reports for its loaded program, used below to read registers.
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("Eq1"));
    {
        // Three parameters, and four ports: two inputs and two outputs.
        EXPECT_EQ(3u, fxtest::Params(applet.Get()).size());
        EXPECT_EQ(4u, fxtest::Ports(applet.Get()).size());
        ComPtr<IFxParam> gain = fxtest::FindParam(applet.Get(), kGain);
        ASSERT_TRUE(gain);
        EXPECT_EQ(S_OK, fxtest::Put(gain.Get(), 15));
        // The same +15 dB scale word that the in-memory bed expects.
        EXPECT_EQ(0xFFFFFFF0u, AsTesting(host.Get())->Register(handle, kBandScale));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
