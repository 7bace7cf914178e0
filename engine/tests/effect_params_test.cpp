// The effect parameter interface on the linked engine (one parameter of every
// applet: type, range, step, a value put and read back) and without the
// effects; the value cache; integer conversion of odd values; refusals.

#include "engine/tests/mixer_fixture.h"

#include "engine/mixer/effect_params.h"

#include <cmath>
#include <limits>

namespace {

struct ParamRow {
    WORD effect;
    WORD param;
    WORD type; // EffectParamType
    double min, max, step;
    double put, read;
};

// 0 list, 1 integer, 2 continuous, 3 toggle, 4 action.
const ParamRow kRows[] = {
    {EffectReverb, 0, 2, 1.5, 30, 0.1, 12.5, 12.5},            // Decay Time
    {EffectChorus, 5, 0, 0, 1, 1, 1.7, 1},                     // LFO Waveform
    {EffectFlanger, 3, 2, 0, 10, 0.01, 2.5, 2.5},              // LFO Frequency
    {EffectStereoEcho, 3, 3, 0, 1, 1, 1, 1},                   // Panned Delay
    {EffectAutoWah, 0, 3, 0, 1, 1, 1, 1},                      // Envelope Response
    {EffectPitchShifter, 0, 1, -12, 12, 1, 2.9, 2},            // Semitones
    {EffectDistortion, 0, 2, 0, 100, 1, 55, 55},               // Edge
    {EffectCompressor, 3, 2, 1, 100, 0.1, 10, 10},             // Compression Ratio
    {EffectShelvingEq1 + 2, 0, 3, 0, 1, 1, 1, 1},              // Shelving Type
    {EffectParametricEq1 + 1, 0, 2, 80, 16000, 1, 1000, 1000}, // Center Frequency
};

using EffectParams = LinkedMixerTest;
using EffectParamsWithoutEffects = UnlinkedMixerTest;

// Each row is put with notify 1, so exactly one event must follow, carrying VarimixParamWords of
// the effect and parameter. The cache must hold the raw put, not the rounded read.
TEST_F(EffectParams, EveryAppletAnswersTypeRangeStepAndValue)
{
    for (const ParamRow& row : kRows) {
        SCOPED_TRACE(testing::Message() << "effect " << row.effect << " parameter " << row.param);
        EXPECT_EQ(ZarnGetEffectParamType(row.effect, row.param), row.type);
        double min = -1, max = -1;
        ZarnGetEffectParamRange(row.effect, row.param, &min, &max);
        EXPECT_DOUBLE_EQ(min, row.min);
        EXPECT_DOUBLE_EQ(max, row.max);
        EXPECT_DOUBLE_EQ(ZarnGetEffectParamIncDecAmount(row.effect, row.param), row.step);
        ZarnSetEffectParam(row.effect, row.param, row.put, 1);
        EXPECT_DOUBLE_EQ(ZarnGetEffectParam(row.effect, row.param), row.read);
        EXPECT_DOUBLE_EQ(Engine().effectParamCache[row.effect][row.param], row.put)
            << "the cache keeps the put";
        EXPECT_EQ(TakeEvents(),
                  (EngineEvents{{VarimixEffectParam, VarimixParamWords(row.effect, row.param)}}));
    }
    // After the table, compressor parameter 8 must report type 4, an action, while
    // ZarnGetEffectParamCount for the compressor reports 0.
    EXPECT_EQ(ZarnGetEffectParamType(EffectCompressor, 8), 4) << "Update meters";
    EXPECT_EQ(ZarnGetEffectParamCount(EffectCompressor), 0);
}

// With notify 1, a value different from the cache updates the cache and posts one event. An equal
// value posts nothing but still calls the DSP. Notify 0 reaches the DSP only.
TEST_F(EffectParams, TheCacheChangesOnlyWithNotifyAndADifferentValue)
{
    ZarnSetEffectParam(EffectReverb, 0, 8.5, 1);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixEffectParam, 0}}));
    dsp_->ClearCalls();
    ZarnSetEffectParam(EffectReverb, 0, 8.5, 1);
    EXPECT_TRUE(TakeEvents().empty()) << "an equal value posts nothing";
    EXPECT_FALSE(dsp_->Calls().empty()) << "but still reaches the DSP";

    ZarnSetEffectParam(EffectChorus, 6, 40.0, 1);
    TakeEvents();
    // Notify 0: the DSP takes 100 while the cache stays at 40, so reads and cache now disagree.
    ZarnSetEffectParam(EffectChorus, 6, 100.0, 0);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_DOUBLE_EQ(Engine().effectParamCache[EffectChorus][6], 40.0);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectChorus, 6), 100.0) << "the DSP has the value";

    // Resetting to the default writes 8.0 into both the DSP and the cache and posts one event, as
    // a notified put does.
    ResetEffectParamToDefault(EffectReverb, 0);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectReverb, 0), 8.0);
    EXPECT_DOUBLE_EQ(Engine().effectParamCache[EffectReverb][0], 8.0);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixEffectParam, 0}}));
}

// Each row is one parameter of one effect: the type, range and step the engine must report, a
// value put, and the value read back from the DSP. Put and read differ where the DSP rounds, as
// with the list 1.7 that reads back 1.
TEST_F(EffectParams, IntegerParametersTakeTruncatedSaturatedValuesAndNoValueThatIsNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Each put after the one before: a value that is not finite changes nothing.
    const std::pair<double, double> cases[] = {
        {2.9, 2}, {-1.5, -1}, {std::nan(""), -1}, {1e300, 12}, {-inf, 12}, {inf, 12}, {-0.9, 0},
    };
    // Each case runs on the value left by the one before. 2.9 truncates to 2 and -1.5 to -1. NaN
    // leaves -1 and posts nothing. 1e300 saturates to the range top 12. Both infinities leave 12.
    // -0.9 truncates to 0.
    for (const auto& [put, read] : cases) {
        SCOPED_TRACE(put);
        TakeEvents();
        ZarnSetEffectParam(EffectPitchShifter, 0, put, 1);
        EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectPitchShifter, 0), read);
        // An event is posted exactly when the put is finite. Each finite put here differs from the
        // cached one, so none is skipped as equal.
        EXPECT_EQ(std::isfinite(put), !TakeEvents().empty());
    }
    // The cache stays -0.9 because the infinities before it changed nothing.
    EXPECT_DOUBLE_EQ(Engine().effectParamCache[EffectPitchShifter][0], -0.9)
        << "the cache keeps what was put";
}

// The cases are an effect id past the table, a parameter past the table, kNone for both, and a
// reverb index with no parameter bound. Each must post nothing, read 0, report type kNone, range 0
// to 65535 and step 0.
TEST_F(EffectParams, NumbersOutsideTheTableAndUnboundIndicesChangeNothing)
{
    const std::pair<WORD, WORD> cases[] = {{16, 0}, {0, 10}, {kNone, kNone}, {EffectReverb, 9}};
    for (const auto& [effect, param] : cases) {
        SCOPED_TRACE(testing::Message() << effect << "/" << param);
        ZarnSetEffectParam(effect, param, 5.0, 1);
        EXPECT_TRUE(TakeEvents().empty());
        EXPECT_DOUBLE_EQ(ZarnGetEffectParam(effect, param), 0.0);
        EXPECT_EQ(ZarnGetEffectParamType(effect, param), kNone);
        double min = -1, max = -1;
        ZarnGetEffectParamRange(effect, param, &min, &max);
        EXPECT_EQ(std::pair(min, max), std::pair(0.0, 65535.0));
        EXPECT_DOUBLE_EQ(ZarnGetEffectParamIncDecAmount(effect, param), 0.0);
    }
    // The refused put at an unbound index must not reach the cache either.
    EXPECT_DOUBLE_EQ(Engine().effectParamCache[EffectReverb][9], 0.0);
}

// Without the effects host, queries answer type 0, range 0 to 65535 and step 0. Gets read the
// cache, so a notify 0 put of 20 is not seen and 12 remains.
TEST_F(EffectParamsWithoutEffects, ClientsGetTheDefaultsAndTheCache)
{
    EXPECT_EQ(ZarnGetEffectParamType(EffectReverb, 0), 0);
    double min = -1, max = -1;
    ZarnGetEffectParamRange(EffectReverb, 0, &min, &max);
    EXPECT_EQ(std::pair(min, max), std::pair(0.0, 65535.0));
    EXPECT_DOUBLE_EQ(ZarnGetEffectParamIncDecAmount(EffectReverb, 0), 0.0);

    ZarnSetEffectParam(EffectReverb, 0, 12.0, 1);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectReverb, 0), 12.0);
    EXPECT_EQ(TakeEvents(), (EngineEvents{{VarimixEffectParam, 0}}));
    ZarnSetEffectParam(EffectReverb, 0, 20.0, 0);
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectReverb, 0), 12.0);

    ResetAllEffectParams();
    // With no effects there are no defaults, so the reset leaves the cached 12 and posts nothing.
    EXPECT_DOUBLE_EQ(ZarnGetEffectParam(EffectReverb, 0), 12.0) << "no defaults to reset to";
    EXPECT_TRUE(TakeEvents().empty());
}

} // namespace
