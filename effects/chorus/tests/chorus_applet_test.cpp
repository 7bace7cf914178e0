// The chorus through the in-memory host, by the suite it shares with the
// flanger (lfo_delay_applet_tests.h) and its own tables.

#include "effects/chorus/chorus_applet.h"
#include "effects/common/testing/lfo_delay_applet_tests.h"

namespace {

using namespace lfo_delay_test;

// The traits the shared typed suite LfoDelayAppletTest reads for the chorus: the applet class, its
// registration names and CLSID, its texts, and the tables of parameter rows, expected load calls,
// expected defaults and delay cases.
struct ChorusTraits {
    using Applet = CChorusApplet;
    static constexpr const char* kProgId = "FXApplet.ZarnChorus";
    static constexpr CLSID kClsid = CLSID_ChorusApplet;
    static constexpr const WCHAR* kLongName = u"Zarn Chorus";
    static constexpr const WCHAR* kShortName = u"Chorus";
    static constexpr const char* kProgramName = "Chorus";
    // The rate word that the 1.1 Hz default frequency gives for the triangle waveform; the load
    // calls and the defaults both expect this value in kRate.
    static constexpr DWORD kDefaultTriangleRate = 98426; // 1.1 Hz

    static std::vector<FxParamRow> Rows()
    {
        // The value and text columns need not hold the default: the feedback row checks the text
        // of its lower bound, -99 giving "-99%".
        return {
            // name, kind, min, max, step, default, output-only, a value, its text
            {kWetMix, FxParamContinuous, 0, 100, 0.1, 50, 0, 12.5, u"12.5%"},
            {kWaveform, FxParamList, 0, 1, 1, 1, 0, 0, u"Sinusoid"},
            {kFrequency, FxParamContinuous, 0, 10, 0.01, 1.1, 0, 1.1, u"1.1 Hz"},
            {kDepth, FxParamContinuous, 0, 100, 1, 10, 0, 10, u"10%"},
            {kPhase, FxParamList, 0, 4, 1, 3, 0, 3, u"90 Degrees"},
            {kFeedback, FxParamContinuous, -99, 99, 1, 25, 0, -99, u"-99%"},
            {kDelay, FxParamContinuous, 0, 20, 0.1, 16, 0, 16, u"16 msec"},
        };
    }

    static std::vector<CallExpect> LoadCalls()
    {
        // The calls Load makes, in the parameters' creation order. Only as many arguments as a row
        // lists are compared, so {4} checks just the instruction index and {kFeedbackRegister}
        // just the register. The waveform's rate write comes before the frequency is reset, so it
        // carries 0; then the frequency writes 98426. The depth's excursion comes before the delay
        // is reset, so it carries 0. The delay write then stops that ramp and writes 155648 at
        // once.
        return {
            {FxOp::LoadProgram, {589}},
            {FxOp::GetProgramInterface, {}},
            {FxOp::SetProgramWetMix, {0x3FFFFFFF}},
            {FxOp::WriteInstruction, {4}},
            {FxOp::WriteInstruction, {5}},
            {FxOp::WriteInstruction, {6}},
            {FxOp::WriteInstruction, {7}},
            {FxOp::WriteInstruction, {8}},
            {FxOp::WriteInstruction, {9}},
            {FxOp::WriteRegisterRamped, {kRate, 0}}, // the frequency is not reset yet
            {FxOp::WriteRegisters, {0x800B, 2}},
            {FxOp::WriteRegisterRamped, {kRate, 98426}},
            {FxOp::WriteRegisterRamped, {kExcursion, 0}}, // the delay is not reset yet
            {FxOp::WriteProgramWord, {0x0010}},
            {FxOp::WriteProgramWord, {0x4010}},
            {FxOp::WriteProgramWord, {0x0013}},
            {FxOp::WriteProgramWord, {0x4013}},
            {FxOp::WriteRegisterRamped, {kFeedbackRegister}},
            {FxOp::StopRegisterRamp, {kExcursion}},
            {FxOp::WriteRegister, {kExcursion, 155648}},
            {FxOp::SetDelayTap, {kChorusCentreTap, 770}},
        };
    }

    static std::vector<DspExpect> Defaults()
    {
        // The state after Load. The excursion is 16 ms * 48 = 768 samples, times depth 0.1 = 76.8,
        // truncated to 76, shifted by 11 bits = 155648. The centre tap is 768 + 2 = 770.
        // PhaseWords(0, 0x8009, 0, 0x800A) are the words of choice 3, "90 Degrees".
        return Join(Join(TrianglePatch(), PhaseWords(0, 0x8009, 0, 0x800A)),
                    {
                        WetMixIs(0x3FFFFFFF),
                        RampedRegisterIs(kRate, 98426),
                        RegisterIs(kExcursion, 155648), // 16 ms * 48 * 0.1, 11 fraction bits
                        RampedFractionIs(kFeedbackRegister, 0.25),
                        TapIs(kChorusCentreTap, 770),
                    });
    }

    static std::vector<PutCase> DelayCases()
    {
        // Each case puts its values in the order listed. Delay 20 ms at depth 100 % gives 960 *
        // 2048 = 1966080 and tap 962. Delay 0 ms leaves only the tap offset, 2. Delay 25 ms is
        // clamped to 20 ms, so at the default depth 10 % it gives 96 * 2048 = 196608. A depth
        // change alone ramps 768 * 2048 = 1572864 and leaves the tap at 770.
        return {
            {"delay 20 ms at depth 100 %",
             {{kDepth, 100}, {kDelay, 20}},
             {RegisterIs(kExcursion, 1966080), TapIs(kChorusCentreTap, 962)},
             u"20 msec"},
            {"delay 0 ms", {{kDelay, 0}}, {RegisterIs(kExcursion, 0), TapIs(kChorusCentreTap, 2)}, u"0 msec"},
            {"delay 25 ms is clamped to 20 ms",
             {{kDelay, 25}},
             {RegisterIs(kExcursion, 196608), TapIs(kChorusCentreTap, 962)},
             u"20 msec"},
            {"a depth change ramps the excursion",
             {{kDepth, 100}},
             {RampedRegisterIs(kExcursion, 1572864), TapIs(kChorusCentreTap, 770)},
             u"100%"},
        };
    }
};

using ChorusTypes = ::testing::Types<ChorusTraits>;
// Runs every test of the shared suite once, with ChorusTraits, under the prefix Chorus.
INSTANTIATE_TYPED_TEST_SUITE_P(Chorus, LfoDelayAppletTest, ChorusTypes);

} // namespace
