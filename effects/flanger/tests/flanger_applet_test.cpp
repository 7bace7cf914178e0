// The flanger through the in-memory host, by the suite it shares with the
// chorus (effects/common/testing/lfo_delay_applet_tests.h) and its own tables.

#include "effects/common/testing/lfo_delay_applet_tests.h"
#include "effects/flanger/flanger_applet.h"

namespace {

using namespace lfo_delay_test;

// Traits that the shared LfoDelayAppletTest suite reads: the applet class, its registration ids
// and names, and the tables of rows, load calls, defaults and delay cases that it checks.
struct FlangerTraits {
    using Applet = CFlangerApplet;
    static constexpr const char* kProgId = "FXApplet.ZarnFlanger";
    static constexpr CLSID kClsid = CLSID_FlangerApplet;
    static constexpr const WCHAR* kLongName = u"Zarn Flanger";
    static constexpr const WCHAR* kShortName = u"Flanger";
    static constexpr const char* kProgramName = "Stereo Flanger";
    // 0.25 Hz times 2^32 / 48000 is 22369.6, and the expected rate word is that product truncated.
    static constexpr DWORD kDefaultTriangleRate = 22369; // 0.25 Hz

    static std::vector<FxParamRow> Rows()
    {
        // The last two fields of each row are a value put and the text read back. Phase index 0
        // reads "-180 Degrees", although the default index 2 is 0 degrees. A put of 2.5 on the
        // delay, inside its 0 to 4 range, reads "2.5 msec".
        return {
            // name, kind, min, max, step, default, output-only, a value, its text
            {kWetMix, FxParamContinuous, 0, 100, 0.1, 50, 0, 50, u"50%"},
            {kWaveform, FxParamList, 0, 1, 1, 1, 0, 1, u"Triangle"},
            {kFrequency, FxParamContinuous, 0, 10, 0.01, 0.25, 0, 0.25, u"0.25 Hz"},
            {kDepth, FxParamContinuous, 0, 100, 1, 100, 0, 100, u"100%"},
            {kPhase, FxParamList, 0, 4, 1, 2, 0, 0, u"-180 Degrees"},
            {kFeedback, FxParamContinuous, -99, 99, 1, -50, 0, -50, u"-50%"},
            {kDelay, FxParamContinuous, 0, 4, 0.1, 2, 0, 2.5, u"2.5 msec"},
        };
    }

    static std::vector<CallExpect> LoadCalls()
    {
        // The host calls of one Load, in order: program load and interface, wet mix, the LFO
        // instructions 4 to 9, rate, phase words, feedback, and then the excursion (its ramp
        // stopped before the plain write) and both centre taps.
        return {
            {FxOp::LoadProgram, {669}},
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
            {FxOp::WriteRegisterRamped, {kRate, 22369}},
            {FxOp::WriteRegisterRamped, {kExcursion, 0}}, // the delay is not reset yet
            {FxOp::WriteProgramWord, {0x0010}},
            {FxOp::WriteProgramWord, {0x4010}},
            {FxOp::WriteProgramWord, {0x0013}},
            {FxOp::WriteProgramWord, {0x4013}},
            {FxOp::WriteRegisterRamped, {kFeedbackRegister}},
            {FxOp::StopRegisterRamp, {kExcursion}},
            {FxOp::WriteRegister, {kExcursion, 196608}},
            {FxOp::SetDelayTap, {kFlangerTap1, 98}},
            {FxOp::SetDelayTap, {kFlangerTap2, 485}},
        };
    }

    static std::vector<DspExpect> Defaults()
    {
        // At 2 ms and 100% depth the excursion is 2 * 48 = 96 samples times 2048 (11 fraction
        // bits), which is 196608. The taps are their bases 2 and 389 plus 96, giving 98 and 485.
        // Wet 50% and feedback -50% are DspFraction(0.5) and DspFraction(-0.5).
        return Join(Join(TrianglePatch(), PhaseWords(0, 0x8009, 0, 0x8009)),
                    {
                        WetMixIs(0x3FFFFFFF),
                        RampedRegisterIs(kRate, 22369),
                        RegisterIs(kExcursion, 196608),                  // 2 ms * 48 * 1.0, 11 fraction bits
                        RampedRegisterIs(kFeedbackRegister, 0xC0000000), // -0.5
                        TapIs(kFlangerTap1, 98),
                        TapIs(kFlangerTap2, 485),
                    });
    }

    static std::vector<PutCase> DelayCases()
    {
        // At 4 ms the excursion is 192 * 2048 = 393216 and the taps are 2 + 192 = 194 and 389 +
        // 192 = 581. At 0 ms the taps sit on their bases. 10 ms clamps to delayMax 4. Depth 50%
        // halves the excursion to 98304 through a ramp, but the taps stay at 98 and 485 because
        // they follow the delay only.
        return {
            {"delay 4 ms at depth 100 %",
             {{kDepth, 100}, {kDelay, 4}},
             {RegisterIs(kExcursion, 393216), TapIs(kFlangerTap1, 194), TapIs(kFlangerTap2, 581)},
             u"4 msec"},
            {"delay 0 ms",
             {{kDelay, 0}},
             {RegisterIs(kExcursion, 0), TapIs(kFlangerTap1, 2), TapIs(kFlangerTap2, 389)},
             u"0 msec"},
            {"delay 10 ms is clamped to 4 ms",
             {{kDelay, 10}},
             {RegisterIs(kExcursion, 393216), TapIs(kFlangerTap1, 194), TapIs(kFlangerTap2, 581)},
             u"4 msec"},
            {"a depth change ramps the excursion",
             {{kDepth, 50}},
             {RampedRegisterIs(kExcursion, 98304), TapIs(kFlangerTap1, 98), TapIs(kFlangerTap2, 485)},
             u"50%"},
        };
    }
};

using FlangerTypes = ::testing::Types<FlangerTraits>;
// Runs every test of the shared typed suite once with FlangerTraits.
INSTANTIATE_TYPED_TEST_SUITE_P(Flanger, LfoDelayAppletTest, FlangerTypes);

} // namespace
