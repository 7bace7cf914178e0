// The distortion through the in-memory host: its description and ports, its
// parameter table, the writes of its Load, the conversions of each put
// (including when the edge's level compensation takes effect), and its
// Algolib entry.

#include "effects/common/testing/applet_test_support.h"
#include "effects/distortion/distortion_applet.h"
#include "effects/framework/testing/param_table_checker.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CDistortionApplet>;

// These names must match the Describe texts exactly, because Put, Value and FindParam look
// parameters up by name.
constexpr const WCHAR* kEdge = u"Edge";
constexpr const WCHAR* kGain = u"Gain";
constexpr const WCHAR* kPreLowpass = u"Pre Lowpass Cutoff";
constexpr const WCHAR* kCentre = u"Post EQ Center Frequency";
constexpr const WCHAR* kBandwidth = u"Post EQ Bandwidth";

// Min, max, step and default repeat each Describe call; the bandwidth row checks its text at 150,
// a value off its default.
const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kEdge, FxParamContinuous, 0, 100, 1, 20, 0, 20, u"20%"},
    {kGain, FxParamContinuous, -60, 0, 1, -18, 0, -18, u"-18 dB"},
    {kPreLowpass, FxParamContinuous, 100, 8000, 100, 8000, 0, 8000, u"8000 Hz"},
    {kCentre, FxParamContinuous, 100, 8000, 100, 2400, 0, 2400, u"2400 Hz"},
    {kBandwidth, FxParamContinuous, 100, 8000, 100, 2400, 0, 150, u"150 Hz"},
};

// The level of the defaults: 10^(-18/20) x normalisation 0.212332.
constexpr double kDefaultLevel = 0.026731;

TEST(DistortionDescriptionTest, InfoTextsAndPortsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Distortion", u"Fuzz");
    ExpectStereoPorts(bed, bed.applet());
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
    // 423 is the host byte count the stored record reports, and the same count appears as the
    // argument of Load's LoadProgram call below.
    EXPECT_EQ(423u, DistortionProgram().hostSize);
}

TEST(DistortionTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
}

// Gain and the centre write the level while the normalisation is still 0;
// the bandwidth, reset last, writes the real level.
TEST(DistortionTest, LoadResetsEachParameterOnceToItsDefault)
{
    Bed bed;
    const std::vector<FxCall> calls = LoadCalls(bed);
    // Load resets in creation order. When the centre is reset, bandwidth_ is still 0, so tan(0) =
    // 0 gives a = 1 and sqrt(1 − a²) = 0, which keeps the normalisation, and so the level, at 0.
    const CallExpect expected[] = {
        {FxOp::LoadProgram, {423}},
        {FxOp::GetProgramInterface, {}},
        {FxOp::WriteRegister, {kFuzzEdge, 7}},
        {FxOp::WriteRegisterRamped, {kFuzzLevel, 0}},
        {FxOp::WriteRegister, {kFuzzPreInput, 0x393E4B8B}},
        {FxOp::WriteRegister, {kFuzzPreFeedback, 0x727C9716}},
        {FxOp::WriteRegisterRamped, {kFuzzPostEqCentre, 0x8643C7B2}},
        {FxOp::WriteRegisterRamped, {kFuzzLevel, 0}},
        {FxOp::WriteRegisterRamped, {kFuzzPostEqBandwidth, 0x5CFF5875}},
        {FxOp::WriteRegisterRamped, {kFuzzLevel, 0x036BEC3D}},
    };
    ExpectCalls(calls, expected);
    for (const FxCall& call : calls)
        EXPECT_EQ(S_OK, call.result) << call.ToString();

    // At 8000 Hz the pre low-pass's cos w comes out 0.5, so s = sqrt((3 + 1) × 0.2) = 0.894427 and
    // g = sqrt(1 − 0.8) = 0.447214.
    const DspExpect defaults[] = {
        RegisterIs(kFuzzEdge, 7),
        RampedFractionIs(kFuzzPostEqCentre, -0.951057),
        RampedFractionIs(kFuzzPostEqBandwidth, 0.726543),
        RampedFractionIs(kFuzzLevel, kDefaultLevel),
        FractionIs(kFuzzPreInput, 0.447214),
        FractionIs(kFuzzPreFeedback, 0.894427),
    };
    ExpectReadouts(bed, defaults);
    // 0.212332 = kEdgeCompensation[7] 1.0 × sqrt(1 − 0.726543²) 0.68712 × sqrt(1 − 0.951057²)
    // 0.30902.
    EXPECT_NEAR(0.212332, bed.applet().Normalisation(), 5e-7);
    // 20 % gives 20 × 0.29 + 2 = 7.8, which truncates to 7.
    EXPECT_EQ(7, bed.applet().EdgeIndex());
    EXPECT_EQ(std::vector<FxProgramHandle>{bed.Handle()}, bed.host().FindPrograms("Fuzz"));
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

// A second Load ends at the defaults again, although the centre's update
// during it sees the bandwidth and edge of the first.
TEST(DistortionTest, ReloadEndsAtTheDefaults)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    const std::pair<const WCHAR*, double> puts[] = {
        {kEdge, 100}, {kGain, 0}, {kPreLowpass, 100}, {kCentre, 100}, {kBandwidth, 8000}};
    for (const auto& [name, value] : puts)
        ASSERT_EQ(S_OK, bed.Put(name, value)) << WideToUtf8(name);
    ASSERT_EQ(S_OK, bed.Unload());
    // During this Load the centre's update computes the level with the bandwidth of 8000 Hz left
    // by the puts. Only the bandwidth reset that follows brings the level back to kDefaultLevel.
    ASSERT_EQ(S_OK, bed.Load());
    const DspExpect defaults[] = {
        RegisterIs(kFuzzEdge, 7),
        RampedFractionIs(kFuzzPostEqCentre, -0.951057),
        RampedFractionIs(kFuzzPostEqBandwidth, 0.726543),
        RampedFractionIs(kFuzzLevel, kDefaultLevel),
        FractionIs(kFuzzPreInput, 0.447214),
        FractionIs(kFuzzPreFeedback, 0.894427),
    };
    ExpectReadouts(bed, defaults);
}

// Edge indices trace trunc(0.29 p + 2): 0 % gives 2, 50 % gives 16.5 and so 16, and 100 % gives a
// sum just below 31 and so 30. The 150 % put reaches SetEdge already clamped to 100.
TEST(DistortionTest, PutsConvertEachValue)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"edge 0 %", {{kEdge, 0}}, {RegisterIs(kFuzzEdge, 2)}, u"0%"},
        {"edge 20 %", {{kEdge, 0}, {kEdge, 20}}, {RegisterIs(kFuzzEdge, 7)}, u"20%"},
        {"edge 50 %", {{kEdge, 50}}, {RegisterIs(kFuzzEdge, 16)}, u"50%"},
        {"edge 100 % gives 30, not 31", {{kEdge, 100}}, {RegisterIs(kFuzzEdge, 30)}, u"100%"},
        {"edge 150 % clamped to 100", {{kEdge, 150}}, {RegisterIs(kFuzzEdge, 30)}, u"100%"},
        {"edge alone leaves the level",
         {{kEdge, 100}},
         {RampedFractionIs(kFuzzLevel, kDefaultLevel)},
         u"100%"},
        {"gain after the edge keeps the old compensation",
         {{kEdge, 100}, {kGain, 0}},
         {RampedFractionIs(kFuzzLevel, 0.212332)},
         u"0 dB"},
        {"bandwidth after edge 30 applies its compensation",
         {{kGain, 0}, {kEdge, 100}, {kBandwidth, 2400}},
         {RampedFractionIs(kFuzzLevel, 0.218702), RampedFractionIs(kFuzzPostEqBandwidth, 0.726543)},
         u"2400 Hz"},
        {"centre after edge 2 applies its compensation",
         {{kGain, 0}, {kEdge, 0}, {kCentre, 2400}},
         {RampedFractionIs(kFuzzLevel, 0.318498), RampedFractionIs(kFuzzPostEqCentre, -0.951057)},
         u"2400 Hz"},
        {"pre low-pass 8000 Hz",
         {{kPreLowpass, 100}, {kPreLowpass, 8000}},
         {FractionIs(kFuzzPreInput, 0.447214), FractionIs(kFuzzPreFeedback, 0.894427)},
         u"8000 Hz"},
        {"pre low-pass 100 Hz",
         {{kPreLowpass, 100}},
         {FractionIs(kFuzzPreInput, 0.005854), FractionIs(kFuzzPreFeedback, 0.999983)},
         u"100 Hz"},
        {"gain 0 dB", {{kGain, 0}}, {RampedFractionIs(kFuzzLevel, 0.212332)}, u"0 dB"},
        {"gain -60 dB", {{kGain, -60}}, {RampedFractionIs(kFuzzLevel, 0.000212)}, u"-60 dB"},
        {"centre 100 Hz writes only its coefficient and the level",
         {{kCentre, 100}},
         {RampedFractionIs(kFuzzPostEqCentre, -0.999914), RampedFractionIs(kFuzzPostEqBandwidth, 0.726543)},
         u"100 Hz"},
        {"bandwidth 8000 Hz writes only its coefficient and the level",
         {{kBandwidth, 8000}},
         {RampedFractionIs(kFuzzPostEqBandwidth, 0.267949), RampedFractionIs(kFuzzPostEqCentre, -0.951057)},
         u"8000 Hz"},
    };
    // The levels above are gain × normalisation. Edge 30 gives 0.212332 × 1.03 = 0.218702, edge 2
    // gives × 1.5 = 0.318498, and −60 dB is a factor of 0.001, giving 0.000212. The unchanged
    // post-EQ coefficient in each post-EQ case shows that a change writes only its own
    // coefficient.
    RunPutCases<CDistortionApplet>(cases);
}

// Each conversion makes all its writes whatever the first returns.
TEST(DistortionTest, LevelIsWrittenWhenTheCoefficientWriteFails)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_EQ(S_OK, bed.Put(kGain, 0));
    // The edge put uses a plain WriteRegister, so the injected ramped-write fault is left for the
    // bandwidth put.
    bed.host().InjectFault(FxOp::WriteRegisterRamped, 1, E_FAIL);
    ASSERT_EQ(S_OK, bed.Put(kEdge, 100));
    // The bandwidth put still returns S_OK, because UpdatePostEq discards the coefficient write's
    // result and returns only WriteLevel's, and the level still takes edge 30's compensation.
    EXPECT_EQ(S_OK, bed.Put(kBandwidth, 2400));
    const DspExpect expected[] = {RampedFractionIs(kFuzzLevel, 0.218702)};
    ExpectReadouts(bed, expected);
}

TEST(DistortionAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    // The applet is created through the registered ProgID rather than the test bed, so the host
    // here is a real CreateFxHost instance.
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnDistortion", CLSID_DistortionApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Distortion", u"Fuzz");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("Fuzz"));
    {
        EXPECT_EQ(5u, fxtest::Params(applet.Get()).size());
        // The four ports are the Left and Right inputs and the Left and Right outputs.
        EXPECT_EQ(4u, fxtest::Ports(applet.Get()).size());
        ComPtr<IFxParam> edge = fxtest::FindParam(applet.Get(), kEdge);
        ASSERT_TRUE(edge);
        EXPECT_EQ(S_OK, fxtest::Put(edge.Get(), 100));
        // A put through the COM parameter interface reaches SetEdge the same way, so 100 % again
        // lands on edge index 30.
        EXPECT_EQ(30u, AsTesting(host.Get())->Register(handle, kFuzzEdge));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
