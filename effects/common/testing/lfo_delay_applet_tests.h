#pragma once
// The tests that the chorus and the flanger share, as a type-parameterised
// suite over a traits class that names the applet and gives its own tables:
//
//     struct ChorusTraits {
//         using Applet = CChorusApplet;
//         static constexpr const char* kProgId = "FXApplet.ZarnChorus";
//         static constexpr CLSID kClsid = CLSID_ChorusApplet;
//         static constexpr const WCHAR* kLongName = u"Zarn Chorus";
//         static constexpr const WCHAR* kShortName = u"Chorus";
//         static constexpr const char* kProgramName = "Chorus";
//         static constexpr DWORD kDefaultTriangleRate = 98426;  // the default frequency's triangle rate word
//         static std::vector<FxParamRow> Rows();                 // the parameter table
//         static std::vector<CallExpect> LoadCalls();            // the host calls of Load
//         static std::vector<DspExpect> Defaults();              // the program after Load
//         static std::vector<PutCase> DelayCases();              // the rows that differ: delay, depth, taps
//     };
//     using ChorusTypes = ::testing::Types<ChorusTraits>;
//     INSTANTIATE_TYPED_TEST_SUITE_P(Chorus, LfoDelayAppletTest, ChorusTypes);
//
// The expected LFO patches and phase words are written out here as data of
// their own, not taken from the applet's tables.

#include "effects/common/lfo_delay_line.h"
#include "effects/common/testing/applet_test_support.h"
#include "effects/framework/testing/param_table_checker.h"

#include <gtest/gtest.h>

namespace lfo_delay_test {

inline constexpr const WCHAR* kWetMix = u"Wet Mix";
inline constexpr const WCHAR* kWaveform = u"LFO Waveform";
inline constexpr const WCHAR* kFrequency = u"LFO Frequency";
inline constexpr const WCHAR* kDepth = u"LFO Depth";
inline constexpr const WCHAR* kPhase = u"LFO L->R Phase Difference";
inline constexpr const WCHAR* kFeedback = u"Feedback";
inline constexpr const WCHAR* kDelay = u"Delay";

inline constexpr FxRegisterId kFeedbackRegister = 0x8004;
inline constexpr FxRegisterId kExcursion = 0x8005;
inline constexpr FxRegisterId kRate = 0x8008;

// Instructions 4 to 9 and registers 0x800B, 0x800C of a waveform.
inline std::vector<DspExpect> SinusoidPatch()
{
    return {
        InstructionIs(4, {0x00, 0x800B, 0x800B, 0x8008, 0x800C}),
        InstructionIs(5, {0x01, 0x800C, 0x800C, 0x8008, 0x800B}),
        InstructionIs(6, {0x00, 0x8009, 0x800B, 0x0040, 0x0040}),
        InstructionIs(7, {0x00, 0x800A, 0x800C, 0x0040, 0x0040}),
        InstructionIs(8, {0x00, 0x0040, 0x0040, 0x0040, 0x0040}),
        InstructionIs(9, {0x00, 0x0040, 0x0040, 0x0040, 0x0040}),
        RegisterIs(0x800B, 0),
        RegisterIs(0x800C, 0x7FFFFFFF),
    };
}

inline std::vector<DspExpect> TrianglePatch()
{
    return {
        InstructionIs(4, {0x03, 0x800B, 0x800B, 0x8008, 0x004E}),
        InstructionIs(5, {0x03, 0x800C, 0x800C, 0x8008, 0x004E}),
        InstructionIs(6, {0x09, 0x8009, 0x800B, 0x800B, 0x0040}),
        InstructionIs(7, {0x09, 0x800A, 0x800C, 0x800C, 0x0040}),
        InstructionIs(8, {0x04, 0x8009, 0x004E, 0x8009, 0x0042}),
        InstructionIs(9, {0x04, 0x800A, 0x004E, 0x800A, 0x0042}),
        RegisterIs(0x800B, 0),
        RegisterIs(0x800C, 0x40000000),
    };
}

// The opcode and operand 2 of instructions 16 and 19.
inline std::vector<DspExpect> PhaseWords(DWORD opcode16, DWORD lfo16, DWORD opcode19, DWORD lfo19)
{
    return {ProgramWordIs(0x0010, opcode16), ProgramWordIs(0x4010, lfo16), ProgramWordIs(0x0013, opcode19),
            ProgramWordIs(0x4013, lfo19)};
}

inline std::vector<DspExpect> Join(std::vector<DspExpect> a, const std::vector<DspExpect>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows both applets share: rate, waveform, phase, feedback and wet mix.
inline std::vector<PutCase> LfoCases(DWORD defaultTriangleRate)
{
    return {
        {"triangle at 10 Hz", {{kFrequency, 10}}, {RampedRegisterIs(kRate, 894784)}, u"10 Hz"},
        {"triangle at 0 Hz", {{kFrequency, 0}}, {RampedRegisterIs(kRate, 0)}, u"0 Hz"},
        {"sinusoid at 0 Hz", {{kWaveform, 0}, {kFrequency, 0}}, {RampedRegisterIs(kRate, 0)}, u"0 Hz"},
        {"sinusoid at 1.1 Hz",
         {{kWaveform, 0}, {kFrequency, 1.1}},
         {RampedRegisterIs(kRate, 0x0004B7DF)},
         u"1.1 Hz"},
        {"waveform 0 selects the sinusoid", {{kWaveform, 0}}, SinusoidPatch(), u"Sinusoid"},
        {"waveform 1 selects the triangle and rewrites the rate",
         {{kWaveform, 0}, {kWaveform, 1}},
         Join(TrianglePatch(), {RampedRegisterIs(kRate, defaultTriangleRate)}),
         u"Triangle"},
        {"waveform 7 is clamped to the triangle",
         {{kWaveform, 0}, {kWaveform, 7}},
         TrianglePatch(),
         u"Triangle"},
        {"phase -180 degrees", {{kPhase, 0}}, PhaseWords(0, 0x8009, 1, 0x8009), u"-180 Degrees"},
        {"phase -90 degrees", {{kPhase, 1}}, PhaseWords(0, 0x8009, 1, 0x800A), u"-90 Degrees"},
        {"phase 0 degrees", {{kPhase, 4}, {kPhase, 2}}, PhaseWords(0, 0x8009, 0, 0x8009), u"0 Degrees"},
        {"phase 90 degrees", {{kPhase, 0}, {kPhase, 3}}, PhaseWords(0, 0x8009, 0, 0x800A), u"90 Degrees"},
        {"phase 180 degrees", {{kPhase, 4}}, PhaseWords(1, 0x8009, 0, 0x8009), u"180 Degrees"},
        {"phase 9 is clamped to 180 degrees",
         {{kPhase, 9}},
         PhaseWords(1, 0x8009, 0, 0x8009),
         u"180 Degrees"},
        {"feedback -99 %", {{kFeedback, -99}}, {RampedFractionIs(kFeedbackRegister, -0.99)}, u"-99%"},
        {"feedback 99 %", {{kFeedback, 99}}, {RampedFractionIs(kFeedbackRegister, 0.99)}, u"99%"},
        {"feedback -150 % is clamped",
         {{kFeedback, -150}},
         {RampedFractionIs(kFeedbackRegister, -0.99)},
         u"-99%"},
        {"wet mix 100 %", {{kWetMix, 100}}, {WetMixIs(0x7FFFFFFF)}, u"100%"},
        {"wet mix 0 %", {{kWetMix, 0}}, {WetMixIs(0)}, u"0%"},
    };
}

} // namespace lfo_delay_test

template <class Traits> class LfoDelayAppletTest : public ::testing::Test {
  protected:
    using Applet = typename Traits::Applet;
    using Bed = FxAppletTestBed<Applet>;
};

TYPED_TEST_SUITE_P(LfoDelayAppletTest);

TYPED_TEST_P(LfoDelayAppletTest, InfoTextsAndPortsBeforeLoad)
{
    typename TestFixture::Bed bed;
    ASSERT_EQ(S_OK, bed.Initialize());
    ExpectInfoBeforeLoad(bed.Applet(), TypeParam::kLongName, TypeParam::kShortName);
    ExpectStereoPorts(bed, bed.applet());
    EXPECT_TRUE(bed.host().Calls().empty()) << "Initialize writes nothing to the DSP";
}

TYPED_TEST_P(LfoDelayAppletTest, ParameterTable)
{
    typename TestFixture::Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    CheckParamTable(bed.Applet(), TypeParam::Rows());
}

// Each parameter writes its default once, in table order; the end state is
// the defaults' (the waveform's rate and the depth's excursion are rewritten
// by the frequency and the delay that follow them).
TYPED_TEST_P(LfoDelayAppletTest, LoadResetsEachParameterOnceToItsDefault)
{
    typename TestFixture::Bed bed;
    ExpectCalls(LoadCalls(bed), TypeParam::LoadCalls());
    ExpectReadouts(bed, TypeParam::Defaults());
    for (const FxParamRow& row : TypeParam::Rows())
        EXPECT_EQ(row.defaultValue, bed.Value(row.name)) << WideToUtf8(row.name);
}

TYPED_TEST_P(LfoDelayAppletTest, PutsConvertValuesIntoTheProgram)
{
    std::vector<PutCase> cases = lfo_delay_test::LfoCases(TypeParam::kDefaultTriangleRate);
    const std::vector<PutCase> own = TypeParam::DelayCases();
    cases.insert(cases.end(), own.begin(), own.end());
    RunPutCases<typename TypeParam::Applet>(cases);
}

// The waveform patch goes on whatever one of its calls returns; the put
// succeeds (the framework does not act on a write's result).
TYPED_TEST_P(LfoDelayAppletTest, WaveformPatchGoesOnPastAFailingWrite)
{
    typename TestFixture::Bed bed;
    ASSERT_EQ(S_OK, bed.InitializeAndLoad());
    ASSERT_EQ(S_OK, bed.Start());
    bed.host().InjectFault(FxOp::WriteInstruction, 1, E_FAIL);
    bed.host().InjectFault(FxOp::WriteRegisterRamped, 1, E_FAIL);
    EXPECT_EQ(S_OK, bed.Put(lfo_delay_test::kWaveform, 0));
    std::vector<DspExpect> expected = lfo_delay_test::SinusoidPatch();
    expected.erase(expected.begin()); // instruction 4 kept its triangle code
    ExpectReadouts(bed, expected);
    EXPECT_EQ(std::optional<FxInstruction>(FxInstruction{0x03, 0x800B, 0x800B, 0x8008, 0x004E}),
              bed.Instruction(4));
}

TYPED_TEST_P(LfoDelayAppletTest, ServedByAlgolibUnderItsProgId)
{
    AlgolibSession algolib;
    ASSERT_TRUE(algolib.ok());
    ComPtr<IFxApplet> applet = algolib.Create(TypeParam::kProgId, TypeParam::kClsid);
    ASSERT_TRUE(applet);
    ExpectInfoBeforeLoad(applet.Get(), TypeParam::kLongName, TypeParam::kShortName);

    ComPtr<IFxHost> host;
    ASSERT_EQ(S_OK, CreateFxHost(host.Receive()));
    ASSERT_EQ(S_OK, applet->Initialize(host.Get()));
    ASSERT_EQ(S_OK, applet->Load());
    const FxProgramHandle handle = fxtest::Info(applet.Get()).programHandle;
    EXPECT_EQ(std::vector<FxProgramHandle>{handle},
              AsTesting(host.Get())->FindPrograms(TypeParam::kProgramName));
    {
        ComPtr<IFxParam> wet = fxtest::FindParam(applet.Get(), lfo_delay_test::kWetMix);
        ASSERT_TRUE(wet);
        EXPECT_EQ(7u, fxtest::Params(applet.Get()).size());
        EXPECT_EQ(S_OK, fxtest::Put(wet.Get(), 100));
        EXPECT_EQ(std::optional<DWORD>(0x7FFFFFFF), AsTesting(host.Get())->WetMix(handle));
    }
    EXPECT_EQ(S_OK, applet->Unload());
}

REGISTER_TYPED_TEST_SUITE_P(LfoDelayAppletTest, InfoTextsAndPortsBeforeLoad, ParameterTable,
                            LoadResetsEachParameterOnceToItsDefault, PutsConvertValuesIntoTheProgram,
                            WaveformPatchGoesOnPastAFailingWrite, ServedByAlgolibUnderItsProgId);
