// The compressor through the in-memory host: its description, its parameter
// table, the defaults its Load writes, the conversions its puts make, the
// meters "Update meters" fills (as a client sees them through its property
// sinks), and its Algolib entry.

#include "effects/common/testing/applet_test_support.h"
#include "effects/compressor/compressor_applet.h"
#include "effects/framework/testing/param_table_checker.h"
#include "effects/framework/testing/recording_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using Bed = FxAppletTestBed<CCompressorApplet>;

// Each name must match the text the applet's parameter passes to Describe, letter for letter,
// because the bed finds parameters by name for Put, Value, ValueText and Param.
constexpr const WCHAR* kAttack = u"Attack Time";
constexpr const WCHAR* kRelease = u"Release Time";
constexpr const WCHAR* kThreshold = u"Threshold";
constexpr const WCHAR* kRatio = u"Compression Ratio";
constexpr const WCHAR* kPostGain = u"Post Gain";
constexpr const WCHAR* kPreDelay = u"Pre Delay";
constexpr const WCHAR* kUpdateMeters = u"Update meters";
constexpr const WCHAR* kInputMeter = u"Input Meter";
constexpr const WCHAR* kReductionMeter = u"Reduction Meter";

// Rows follow the order in which InitParams adds the parameters. A meter's sample value may lie
// outside its range (-186 against -90..0) because the meters store levels unclamped. The action
// defines no ValueToText, so the text its row expects does not come from the applet.
const FxParamRow kRows[] = {
    // name, kind, min, max, step, default, output-only, a value, its text
    {kAttack, FxParamContinuous, 0.1, 500, 0.1, 10, 0, 0.1, u"0.1 msec"},
    {kRelease, FxParamContinuous, 50, 3000, 0.1, 200, 0, 3000, u"3000 msec"},
    {kThreshold, FxParamContinuous, -60, 0, 0.1, -20, 0, -20, u"-20 dB"},
    {kRatio, FxParamContinuous, 1, 100, 0.1, 3, 0, 2.5, u"2.5:1"},
    {kPostGain, FxParamContinuous, -60, 60, 0.1, 0, 0, 60, u"60 dB"},
    {kPreDelay, FxParamContinuous, 0, 4, 0.1, 4, 0, 4, u"4 msec"},
    {kUpdateMeters, FxParamAction, 0, 1, 1, 0, 0, 1, u"Unimplemented"},
    {kInputMeter, FxParamContinuous, -90, 0, 0.1, 0, 1, -186, u"-186 dB"},
    {kReductionMeter, FxParamContinuous, 0, 60, 0.1, 0, 1, 12.5, u"12.5 dB"},
};

// The register words of the defaults: 10 ms, 200 ms, -20 dB, 3:1, 0 dB
// (whole part 1, fraction 0) and 4 ms (192 samples).
const std::vector<DspExpect> kDefaults = {
    RegisterIs(kCompressorAttack, 0x7F632FC4),
    RegisterIs(kCompressorRelease, 0x7FF82435),
    RegisterIs(kCompressorThreshold, 0x72B6587B),
    RegisterIs(kCompressorRatio, 0x55555554),
    RampedRegisterIs(kCompressorGainFraction, 0),
    RegisterIs(kCompressorGainInteger, 1),
    TapIs(kCompressorLeftTap, 194),
    TapIs(kCompressorRightTap, 394),
};

// Only Initialize runs, so these checks see the applet before any program exists. The empty call
// log shows that building the info, ports and parameters reaches the host with nothing.
TEST(CompressorDescriptionTest, InfoTextsAndPortsBeforeLoad)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), u"Zarn Compressor", u"Compressor");
    ExpectStereoPorts(bed, bed.applet());
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

// The table is checked after Load, with every parameter attached to a loaded program.
TEST(CompressorTest, ParameterTable)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), kRows);
}

// The six settings write their defaults once each; the action's reset fetches
// nothing and the meters write nothing.
TEST(CompressorTest, LoadResetsEachParameterOnceToItsDefault)
{
    Bed bed;
    // LoadCalls clears the log after Initialize, so the list starts at the Load's own LoadProgram
    // call.
    const std::vector<FxCall> calls = LoadCalls(bed);
    // The settings are written in creation order. Worked threshold: -20 dB gives gain 0.1, and
    // 2^26 * (32 + log2 0.1) = 2^26 * 28.678 ≈ 1924552827 = 0x72B6587B. Post Gain 0 dB splits into
    // fraction 0 (ramped, written first) and whole part 1. Pre Delay 4 ms is 192 samples, so the
    // taps are 192 + 2 and 192 + 202. The action's default 0 and the two meters add no calls.
    const CallExpect expected[] = {
        {FxOp::LoadProgram, {543}},
        {FxOp::GetProgramInterface, {}},
        {FxOp::WriteRegister, {kCompressorAttack, 0x7F632FC4}},
        {FxOp::WriteRegister, {kCompressorRelease, 0x7FF82435}},
        {FxOp::WriteRegister, {kCompressorThreshold, 0x72B6587B}},
        {FxOp::WriteRegister, {kCompressorRatio, 0x55555554}},
        {FxOp::WriteRegisterRamped, {kCompressorGainFraction, 0}},
        {FxOp::WriteRegister, {kCompressorGainInteger, 1}},
        {FxOp::SetDelayTap, {kCompressorLeftTap, 194}},
        {FxOp::SetDelayTap, {kCompressorRightTap, 394}},
    };
    // ExpectCalls also fails on a call too many, so any stray write during Load shows up here.
    ExpectCalls(calls, expected);
    for (const FxCall& call : calls)
        EXPECT_EQ(S_OK, call.result) << call.ToString();
    ExpectReadouts(bed, kDefaults);
    // Exactly one program named "RadeDari" is loaded on the host, and it is the bed's own.
    EXPECT_EQ(std::vector<FxProgramHandle>{bed.Handle()}, bed.host().FindPrograms("RadeDari"));
    // After Load, each parameter's stored value equals its row's default, the meters included.
    for (const FxParamRow& row : kRows)
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

// Threshold, post gain and pre delay are moved off their defaults before the Unload, so a Load
// that skipped a default would leave a changed word for kDefaults to catch.
TEST(CompressorTest, ReloadEndsAtTheDefaults)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_EQ(S_OK, bed.Put(kThreshold, -60));
    ASSERT_EQ(S_OK, bed.Put(kPostGain, 12));
    ASSERT_EQ(S_OK, bed.Put(kPreDelay, 0));
    ASSERT_EQ(S_OK, bed.Unload());
    ASSERT_EQ(S_OK, bed.Load());
    ExpectReadouts(bed, kDefaults);
}

// Worked cases: 0 dB threshold gives 2^26 * 32 = 2^31, one above the largest word, so it is capped
// at 0x7FFFFFFF. +6 dB is gain 1.995262, which std::modf splits into whole part 1 and fraction
// 0.995262. Pre delay 0.1 ms is 4.8 samples, and 4.8 + 2 = 6.8 truncates to tap 6.
TEST(CompressorTest, PutsConvertToTheProgramsWords)
{
    // Values equal to a default are put after another value, so their write shows.
    const PutCase cases[] = {
        {"threshold 0 dB is capped at the largest word",
         {{kThreshold, 0}},
         {RegisterIs(kCompressorThreshold, 0x7FFFFFFF)},
         u"0 dB"},
        {"threshold -0.1 dB",
         {{kThreshold, -0.1}},
         {RegisterIs(kCompressorThreshold, 0x7FEEFDE1)},
         u"-0.1 dB"},
        {"threshold -6 dB", {{kThreshold, -6}}, {RegisterIs(kCompressorThreshold, 0x7C0380F1)}, u"-6 dB"},
        {"threshold -60 dB", {{kThreshold, -60}}, {RegisterIs(kCompressorThreshold, 0x58230971)}, u"-60 dB"},
        {"threshold -90 dB clamped to -60",
         {{kThreshold, -90}},
         {RegisterIs(kCompressorThreshold, 0x58230971)},
         u"-60 dB"},
        {"ratio 1:1", {{kRatio, 1}}, {RegisterIs(kCompressorRatio, 0)}, u"1:1"},
        {"ratio 100:1", {{kRatio, 100}}, {RegisterIs(kCompressorRatio, 0x7EB851EA)}, u"100:1"},
        {"ratio 0.5 clamped to 1:1", {{kRatio, 0.5}}, {RegisterIs(kCompressorRatio, 0)}, u"1:1"},
        {"post gain -60 dB",
         {{kPostGain, -60}},
         {RampedFractionIs(kCompressorGainFraction, 0.001), RegisterIs(kCompressorGainInteger, 0)},
         u"-60 dB"},
        {"post gain +6 dB",
         {{kPostGain, 6}},
         {RampedFractionIs(kCompressorGainFraction, 0.995262), RegisterIs(kCompressorGainInteger, 1)},
         u"6 dB"},
        {"post gain +20 dB",
         {{kPostGain, 20}},
         {RampedRegisterIs(kCompressorGainFraction, 0), RegisterIs(kCompressorGainInteger, 10)},
         u"20 dB"},
        {"post gain +60 dB",
         {{kPostGain, 60}},
         {RampedRegisterIs(kCompressorGainFraction, 0), RegisterIs(kCompressorGainInteger, 1000)},
         u"60 dB"},
        {"post gain back to 0 dB",
         {{kPostGain, 20}, {kPostGain, 0}},
         {RampedRegisterIs(kCompressorGainFraction, 0), RegisterIs(kCompressorGainInteger, 1)},
         u"0 dB"},
        {"pre delay 0",
         {{kPreDelay, 0}},
         {TapIs(kCompressorLeftTap, 2), TapIs(kCompressorRightTap, 202)},
         u"0 msec"},
        {"pre delay 0.1 ms truncated",
         {{kPreDelay, 0.1}},
         {TapIs(kCompressorLeftTap, 6), TapIs(kCompressorRightTap, 206)},
         u"0.1 msec"},
        {"attack 0.1 ms", {{kAttack, 0.1}}, {RegisterIs(kCompressorAttack, 0x4F3A459E)}, u"0.1 msec"},
        {"attack 500 ms", {{kAttack, 500}}, {RegisterIs(kCompressorAttack, 0x7FFCDB39)}, u"500 msec"},
        {"release 50 ms", {{kRelease, 50}}, {RegisterIs(kCompressorRelease, 0x7FE093BC)}, u"50 msec"},
        {"release 3000 ms", {{kRelease, 3000}}, {RegisterIs(kCompressorRelease, 0x7FFF79DC)}, u"3000 msec"},
    };
    // Each case runs on its own freshly loaded bed, so no case sees an earlier case's puts.
    RunPutCases<CCompressorApplet>(cases);
}

// The holds as the DSP leaves them, and what one "Update meters" makes of
// them: the meters unclamped (the words read as unsigned), the holds reset.
TEST(CompressorMeterTest, UpdateMetersConvertsAndResetsTheHolds)
{
    // One pair of hold words put straight into the program, the meter values they must give, and
    // the texts of those values.
    struct Case {
        const char* what;
        DWORD inputHold;
        DWORD reductionHold;
        double input;
        double reduction;
        const char* inputText;
        const char* reductionText;
    };
    // The words span the meter scale in a straight line: 0 reads -186 dB, 0x7FFFFFFF reads 0 dB,
    // and just under half the range reads just under -93 dB. 0xFFFFFFFF reads +186 dB, which shows
    // the word is taken as unsigned. The reduction is the same level negated, so full scale gives
    // -0.0 and its text "-0 dB".
    const Case cases[] = {
        {"full scale, no reduction", 0x7FFFFFFF, 0x7FFFFFFF, 0.0, -0.0, "0 dB", "-0 dB"},
        {"silence, full reduction", 0, 0, -186, 186, "-186 dB", "186 dB"},
        {"half the word range", 0x3FFFFFFF, 0x3FFFFFFF, -93.0000000433, 93.0000000433, "-93 dB", "93 dB"},
        {"beyond full scale", 0xFFFFFFFF, 0xFFFFFFFF, 186.0000000866, -186.0000000866, "186 dB", "-186 dB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed;
        ASSERT_EQ(S_OK, bed.InitializeAndLoad());
        // SetRegister writes a hold into the program as the DSP would; ClearCalls below then
        // leaves only the put's own host calls in the log.
        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorInputHold, c.inputHold));
        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorReductionHold, c.reductionHold));
        bed.host().ClearCalls();
        EXPECT_EQ(S_OK, bed.Put(kUpdateMeters, 1));
        // The resets are written even where a hold already held its reset word.
        const CallExpect resets[] = {{FxOp::WriteRegister, {kCompressorInputHold, 0}},
                                     {FxOp::WriteRegister, {kCompressorReductionHold, 0x7FFFFFFF}}};
        // Only the writes are compared, input hold first, in the order UpdateMeters fetches the
        // holds. The reset words 0 and 0x7FFFFFFF are written even where the hold already held
        // them.
        ExpectCalls(bed.host().CallsOf(FxOp::WriteRegister), resets);

        EXPECT_NEAR(c.input, bed.Value(kInputMeter), 1e-9);
        EXPECT_NEAR(c.reduction, bed.Value(kReductionMeter), 1e-9);
        // EXPECT_NEAR cannot tell 0.0 from -0.0. The sign bit can, and it decides whether the text
        // reads "0 dB" or "-0 dB".
        EXPECT_EQ(std::signbit(c.input), std::signbit(bed.Value(kInputMeter)));
        EXPECT_EQ(std::signbit(c.reduction), std::signbit(bed.Value(kReductionMeter)));
        EXPECT_EQ(c.inputText, WideToUtf8(bed.ValueText(kInputMeter)));
        EXPECT_EQ(c.reductionText, WideToUtf8(bed.ValueText(kReductionMeter)));
        const DspExpect holds[] = {RegisterIs(kCompressorInputHold, 0),
                                   RegisterIs(kCompressorReductionHold, 0x7FFFFFFF)};
        ExpectReadouts(bed, holds);
        // A put of 1 stays as the action's value after the fetch.
        EXPECT_EQ(1, bed.Value(kUpdateMeters)) << "the action keeps the value put";
    }
}

// The order a client's sinks hear the events in, and the meter's value each
// one reads from inside its callback.
struct SinkLog {
    // Each entry is the parameter's name plus the text of its value, as read from inside its
    // change callback.
    std::vector<std::string> events;
};

// The callback reads the parameter's text at the moment the event fires, so the log records the
// value a client would see at that moment. The log is captured by reference and must outlive the
// returned sink.
std::unique_ptr<fxtest::AdvisedSink> Watch(const Bed& bed, const WCHAR* name, SinkLog& log)
{
    ComPtr<IFxParam> param = bed.Param(name);
    auto sink = std::make_unique<fxtest::AdvisedSink>(param.Get());
    EXPECT_TRUE(sink->ok()) << WideToUtf8(name);
    IFxParam* raw = param.Get(); // lives as long as the bed's applet
    // The raw pointer is captured because the ComPtr param is released when Watch returns.
    sink->sink().onChanged = [&log, raw, name] {
        log.events.push_back(WideToUtf8(name) + " " + WideToUtf8(fxtest::ValueText(raw)));
    };
    return sink;
}

// Both meters are notified from inside UpdateMeters, input first. The action's own event comes
// last, after the fetch has returned.
TEST(CompressorMeterTest, SinksHearTheInputMeterThenTheReductionMeterThenTheAction)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    SinkLog log;
    {
        auto action = Watch(bed, kUpdateMeters, log);
        auto input = Watch(bed, kInputMeter, log);
        auto reduction = Watch(bed, kReductionMeter, log);

        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorInputHold, 0));
        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorReductionHold, 0));
        EXPECT_EQ(S_OK, bed.Put(kUpdateMeters, 1));
        const std::vector<std::string> fetched = {"Input Meter -186 dB", "Reduction Meter 186 dB",
                                                  "Update meters Unimplemented"};
        EXPECT_EQ(fetched, log.events);
        // One DISPID_UNKNOWN event per parameter for the single put.
        EXPECT_EQ(std::vector<DISPID>{DISPID_UNKNOWN}, input->changes());
        EXPECT_EQ(std::vector<DISPID>{DISPID_UNKNOWN}, reduction->changes());
        EXPECT_EQ(std::vector<DISPID>{DISPID_UNKNOWN}, action->changes());

        // 0 fetches nothing: only the action's own event, no host read.
        log.events.clear();
        bed.host().ClearCalls();
        // A put of 0 returns from the action's WriteToDsp before any host call. Only the action's
        // event fires, and the meter keeps its earlier -186.
        EXPECT_EQ(S_OK, bed.Put(kUpdateMeters, 0));
        EXPECT_EQ(std::vector<std::string>{"Update meters Unimplemented"}, log.events);
        EXPECT_TRUE(bed.host().Calls().empty());
        EXPECT_EQ(-186, bed.Value(kInputMeter));
    }
}

// A failed read leaves its hold in the DSP and its meter as it was, without
// an event; the other meter is fetched as usual. A failed reset after a good
// read still shows the level read.
TEST(CompressorMeterTest, AFailedHostCallLosesNoLevel)
{
    // nth picks which call of op fails, counting from 1 after the log is cleared: ReadRegister 1
    // is the input read, ReadRegister 2 the reduction read, and WriteRegister 1 and 2 are the
    // matching resets.
    struct Case {
        const char* what;
        FxOp op;
        unsigned nth;
        bool inputFetched;
        bool inputHoldReset;
        bool reductionFetched;
        bool reductionHoldReset;
    };
    const Case cases[] = {
        {"input hold read fails", FxOp::ReadRegister, 1, false, false, true, true},
        {"reduction hold read fails", FxOp::ReadRegister, 2, true, true, false, false},
        {"input hold reset fails", FxOp::WriteRegister, 1, true, false, true, true},
        {"reduction hold reset fails", FxOp::WriteRegister, 2, true, true, true, false},
    };
    // The two fetches give levels that differ, so a meter that kept its value (0) is told apart
    // from one that was fetched again (±186).
    constexpr DWORD kFirstHold = 0x7FFFFFFF; // 0 dB in, -0 dB reduction
    constexpr DWORD kSecondHold = 0;         // -186 dB in, 186 dB reduction
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bed bed;
        ASSERT_EQ(S_OK, bed.InitializeAndLoad());
        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorInputHold, kFirstHold));
        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorReductionHold, kFirstHold));
        // The first fetch sets both meters from kFirstHold, so "kept its value" below means this
        // fetch's level.
        ASSERT_EQ(S_OK, bed.Put(kUpdateMeters, 1));

        // The sinks are advised after the first fetch, so they count only the second put's events.
        SinkLog log;
        auto input = Watch(bed, kInputMeter, log);
        auto reduction = Watch(bed, kReductionMeter, log);
        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorInputHold, kSecondHold));
        ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorReductionHold, kSecondHold));
        // The clear resets the counts that InjectFault's nth and CallsOf work from.
        bed.host().ClearCalls();
        bed.host().InjectFault(c.op, c.nth, E_FAIL);
        // The put returns S_OK even though UpdateMeters returns E_FAIL here.
        EXPECT_EQ(S_OK, bed.Put(kUpdateMeters, 1)) << "the put itself succeeds";

        EXPECT_EQ(c.inputFetched ? -186 : 0, bed.Value(kInputMeter));
        EXPECT_EQ(c.reductionFetched ? 186 : 0, bed.Value(kReductionMeter));
        EXPECT_EQ(c.inputFetched ? 1u : 0u, input->changes().size());
        EXPECT_EQ(c.reductionFetched ? 1u : 0u, reduction->changes().size());
        const DspExpect holds[] = {
            RegisterIs(kCompressorInputHold, c.inputHoldReset ? 0 : kSecondHold),
            RegisterIs(kCompressorReductionHold, c.reductionHoldReset ? 0x7FFFFFFF : kSecondHold),
        };
        ExpectReadouts(bed, holds);
        // Both holds are read whatever happened to the first.
        EXPECT_EQ(2u, bed.host().CallsOf(FxOp::ReadRegister).size());
    }
}

// A put to an output-only meter returns S_FALSE and leaves no trace: the value is unchanged, no
// event fires and there is no host call.
TEST(CompressorMeterTest, MetersRefusePuts)
{
    Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_TRUE(bed.host().SetRegister(bed.Handle(), kCompressorInputHold, 0));
    // The fetch sets the input meter to -186 dB, so "before" is a level from the program rather
    // than the default.
    ASSERT_EQ(S_OK, bed.Put(kUpdateMeters, 1));
    for (const WCHAR* meter : {kInputMeter, kReductionMeter}) {
        SCOPED_TRACE(WideToUtf8(meter));
        SinkLog log;
        auto sink = Watch(bed, meter, log);
        bed.host().ClearCalls();
        const double before = bed.Value(meter);
        EXPECT_EQ(S_FALSE, bed.Put(meter, -3));
        EXPECT_EQ(before, bed.Value(meter));
        EXPECT_TRUE(log.events.empty());
        EXPECT_TRUE(bed.host().Calls().empty());
    }
}

TEST(CompressorAlgolibTest, CreatedByProgIdAfterRegistrationAndLoadsItsProgram)
{
    // The session is declared before the applet and the host, so in reverse destruction order both
    // are released before the session ends, as AlgolibSession requires.
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    ComPtr<IFxApplet> applet = algolib.Create("FXApplet.ZarnCompressor", CLSID_CompressorApplet);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), u"Zarn Compressor", u"Compressor");

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle}, AsTesting(host.Get())->FindPrograms("RadeDari"));
    {
        // Nine parameters and the four stereo ports, as the in-memory bed sees them.
        EXPECT_EQ(9u, fxtest::Params(applet.Get()).size());
        EXPECT_EQ(4u, fxtest::Ports(applet.Get()).size());
        ComPtr<IFxParam> threshold = fxtest::FindParam(applet.Get(), kThreshold);
        ASSERT_TRUE(threshold);
        EXPECT_EQ(S_OK, fxtest::Put(threshold.Get(), 0));
        // The real host holds the capped word: 0 dB is 2^31 before the cap.
        EXPECT_EQ(0x7FFFFFFFu, AsTesting(host.Get())->Register(handle, kCompressorThreshold));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

} // namespace
