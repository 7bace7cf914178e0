// The stereo echo through the in-memory host: its description, its parameter
// table, the defaults its Load writes, the conversions its puts make, and its
// Algolib entry.

#include "effects/common/testing/applet_test_support.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/stereoecho/stereoecho_applet.h"

#include <gtest/gtest.h>

namespace {

using Bed = FxAppletTestBed<CStereoEchoApplet>;

constexpr const WCHAR* kWetMix = u"Wet Mix";
constexpr const WCHAR* kFeedback = u"Feedback";
// These strings must match the parameter names the applet describes, because the bed finds
// parameters by name.
constexpr const WCHAR* kLeftDelay = u"Left Delay Time";
constexpr const WCHAR* kRightDelay = u"Right Delay Time";
constexpr const WCHAR* kPanned = u"Panned Delay";

// Two thirds of a millisecond, the delays' minimum (32 samples).
constexpr double kDelayMinimum = 0.6666666666666666;

// The last two columns pair a value with its text. For example, feedback 12.5 is formatted as
// "12.5%" through the "%g%%" format.
const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kWetMix, FxParamContinuous, 0, 100, 0.1, 50, 0, 50, u"50%"},
    {kFeedback, FxParamContinuous, 0, 100, 1, 50, 0, 12.5, u"12.5%"},
    {kLeftDelay, FxParamContinuous, kDelayMinimum, 2000, 10, 500, 0, 500, u"500 msec"},
    {kRightDelay, FxParamContinuous, kDelayMinimum, 2000, 10, 500, 0, kDelayMinimum, u"0.666667 msec"},
    {kPanned, FxParamToggle, 0, 1, 1, 0, 0, 1, u"On"},
};

// Each channel hears its own echo line, or the other one's when panned.
std::vector<DspExpect> EchoSources(bool panned)
{
    // The left source's program word holds the right line's data register when panned and its own
    // otherwise; the right source mirrors it.
    return {ProgramWordIs(kEchoLeftSource, panned ? kEchoRightData : kEchoLeftData),
            ProgramWordIs(kEchoRightSource, panned ? kEchoLeftData : kEchoRightData)};
}

TEST(StereoEchoDescriptionTest, InfoTextsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Stereo Echo", u"Stereo Echo");
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

TEST(StereoEchoTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
}

// Load resets each parameter in creation order after the program is loaded. Wet mix 50% is
// 0x3FFFFFFF. Feedback 50% writes a / 2 = 0.25 as 0x1FFFFFFF and then sqrt(1 - 0.25) as
// 0x6ED9EBA0. 500 ms is 24000 samples on the left tap. The right tap is 96016 + 24000 = 120016,
// and both sources are left unswapped.
TEST(StereoEchoTest, LoadResetsEachParameterOnceToItsDefault)
{
    Bed bed;
    const std::vector<FxCall> calls = LoadCalls(bed);
    const CallExpect expected[] = {
        {FxOp::LoadProgram, {435}},
        {FxOp::GetProgramInterface, {}},
        {FxOp::SetProgramWetMix, {0x3FFFFFFF}},
        {FxOp::WriteRegister, {kEchoFeedback, 0x1FFFFFFF}},
        {FxOp::WriteRegister, {kEchoFeedbackComplement, 0x6ED9EBA0}},
        {FxOp::SetDelayTap, {kEchoLeftTap, 24000}},
        {FxOp::SetDelayTap, {kEchoRightTap, 120016}},
        {FxOp::WriteProgramWord, {kEchoLeftSource, kEchoLeftData}},
        {FxOp::WriteProgramWord, {kEchoRightSource, kEchoRightData}},
    };
    ExpectCalls(calls, expected);
    // Every call made during the load, not only the final readouts, must have returned S_OK.
    for (const FxCall& call : calls)
        EXPECT_EQ(S_OK, call.result) << call.ToString();

    std::vector<DspExpect> defaults = {
        WetMixIs(0x3FFFFFFF),
        RegisterIs(kEchoFeedback, 0x1FFFFFFF),
        RegisterIs(kEchoFeedbackComplement, 0x6ED9EBA0),
        TapIs(kEchoLeftTap, 24000),
        TapIs(kEchoRightTap, 120016),
    };
    // Appends the two unpanned program words, so the readouts cover all five parameters' effects.
    for (const DspExpect& e : EchoSources(false))
        defaults.push_back(e);
    ExpectReadouts(bed, defaults);
    // Exactly one "echo1" program is registered, and its handle is the one the bed holds.
    EXPECT_EQ(std::vector<FxProgramHandle>{bed.Handle()}, bed.host().FindPrograms("echo1"));
    // After the load, each parameter's stored value equals the default listed in its row.
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

// Delays convert at 48 samples per millisecond, so the 2/3 ms minimum is 32 samples and 2000 ms is
// 96000. The right tap adds 96016, giving 96048 and 192016. An input of 0 ms is clamped to the
// minimum, so the left tap reads 32, not 0. Each clamp case also checks that the other line's tap
// is left at its default.
TEST(StereoEchoTest, PutsConvertValuesIntoRegistersTapsProgramWordsAndTheWetMix)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"feedback 0 %",
         {{kFeedback, 0}},
         {RegisterIs(kEchoFeedback, 0), RegisterIs(kEchoFeedbackComplement, 0x7FFFFFFF)},
         u"0%"},
        {"feedback 100 %",
         {{kFeedback, 100}},
         {RegisterIs(kEchoFeedback, 0x3FFFFFFF), RegisterIs(kEchoFeedbackComplement, 0)},
         u"100%"},
        {"feedback 50 %",
         {{kFeedback, 0}, {kFeedback, 50}},
         {RegisterIs(kEchoFeedback, 0x1FFFFFFF), RegisterIs(kEchoFeedbackComplement, 0x6ED9EBA0)},
         u"50%"},
        {"feedback 150 % clamped to 100 %",
         {{kFeedback, 150}},
         {RegisterIs(kEchoFeedback, 0x3FFFFFFF), RegisterIs(kEchoFeedbackComplement, 0)},
         u"100%"},
        {"left delay at its minimum",
         {{kLeftDelay, kDelayMinimum}},
         {TapIs(kEchoLeftTap, 32)},
         u"0.666667 msec"},
        {"left delay 2000 ms", {{kLeftDelay, 2000}}, {TapIs(kEchoLeftTap, 96000)}, u"2000 msec"},
        {"left delay 0 ms clamped to the minimum, not to 0",
         {{kLeftDelay, 0}},
         {TapIs(kEchoLeftTap, 32), TapIs(kEchoRightTap, 120016)},
         u"0.666667 msec"},
        {"left delay 500 ms",
         {{kLeftDelay, 2000}, {kLeftDelay, 500}},
         {TapIs(kEchoLeftTap, 24000)},
         u"500 msec"},
        {"right delay at its minimum",
         {{kRightDelay, kDelayMinimum}},
         {TapIs(kEchoRightTap, 96048)},
         u"0.666667 msec"},
        {"right delay 2000 ms", {{kRightDelay, 2000}}, {TapIs(kEchoRightTap, 192016)}, u"2000 msec"},
        {"right delay 0 ms clamped to the minimum, not to 0",
         {{kRightDelay, 0}},
         {TapIs(kEchoRightTap, 96048), TapIs(kEchoLeftTap, 24000)},
         u"0.666667 msec"},
        {"panned delay on", {{kPanned, 1}}, EchoSources(true), u"On"},
        {"panned delay on then off", {{kPanned, 1}, {kPanned, 0}}, EchoSources(false), u"Off"},
        {"wet mix 100 %", {{kWetMix, 100}}, {WetMixIs(0x7FFFFFFF)}, u"100%"},
        {"wet mix 12.5 %", {{kWetMix, 12.5}}, {WetMixIs(0x0FFFFFFF)}, u"12.5%"},
        {"wet mix 0 %", {{kWetMix, 0}}, {WetMixIs(0)}, u"0%"},
    };
    RunPutCases<CStereoEchoApplet>(cases);
}

// The value read back is the clamped one, not the 0 that was put.
TEST(StereoEchoTest, DelayPutBelowTheMinimumStoresTheMinimum)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_EQ(S_OK, bed.Put(kRightDelay, 0));
    EXPECT_EQ(kDelayMinimum, bed.Value(kRightDelay));
}

// A failing first write does not keep the second from being made; the put
// still succeeds (the framework does not look at the write's result).
TEST(StereoEchoTest, FeedbackWritesTheComplementWhenTheFirstWriteFails)
{
    // After the load, the first register write fails, so the feedback register keeps its 50% word.
    // The complement write still runs and stores 0 for 100%.
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    bed.host().InjectFault(FxOp::WriteRegister, 1, E_FAIL);
    EXPECT_EQ(S_OK, bed.Put(kFeedback, 100));
    const DspExpect expected[] = {RegisterIs(kEchoFeedback, 0x1FFFFFFF),
                                  RegisterIs(kEchoFeedbackComplement, 0)};
    ExpectReadouts(bed, expected);
}

TEST(StereoEchoAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    // The applet is created through the library by its ProgID and checked against its CLSID,
    // rather than built directly by the test bed.
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnStereoEcho", CLSID_StereoEchoApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Stereo Echo", u"Stereo Echo");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("echo1"));
    {
        // Five parameters and four ports: two inputs and two outputs.
        EXPECT_EQ(5u, fxtest::Params(applet.Get()).size());
        EXPECT_EQ(4u, fxtest::Ports(applet.Get()).size());
        ComPtr<IFxParam> delay = fxtest::FindParam(applet.Get(), kRightDelay);
        ASSERT_TRUE(delay);
        // 2000 ms on the right line gives 96016 + 96000 = 192016 samples.
        EXPECT_EQ(S_OK, fxtest::Put(delay.Get(), 2000));
        EXPECT_EQ(std::optional<DWORD>(192016), AsTesting(host.Get())->Tap(handle, kEchoRightTap));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
