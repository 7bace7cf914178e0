// Insert splicing on a linked engine after the start-up routing: the Wave
// strip's channels (source Ports out 0/1, mixer in 4/5) get inserts put into
// and taken out of their chains the way the insert functions change the strip
// record, and each splice must leave the path source -> inserts -> mixer.

#include "engine/tests/fxlink_fixture.h"

#include "engine/dsp/dsp_splice.h"
#include "engine/dsp/startup_routing.h"
#include "engine/dsp/strip_ports.h"

namespace {

struct Insert {
    WORD effect, input, output;
};

class SpliceTest : public LinkedEngineTest {
  protected:
    void SetUp() override
    {
        LinkedEngineTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(1, ApplyStartupRouting());
        startup_ = SortedPatches();
    }

    StereoStripRecord& Wave() { return Engine().waveStrip->strip; }

    // The record change of an insert, then the splice, as the insert functions do.
    int Add(WORD channel, WORD position, Insert insert)
    {
        StereoStripRecord& strip = Wave();
        DWORD& count = strip.insertCount[channel];
        for (DWORD p = count; p > position; --p) {
            strip.insertEffect[p][channel] = strip.insertEffect[p - 1][channel];
            strip.insertInput[p][channel] = strip.insertInput[p - 1][channel];
            strip.insertOutput[p][channel] = strip.insertOutput[p - 1][channel];
        }
        strip.insertEffect[position][channel] = insert.effect;
        strip.insertInput[position][channel] = insert.input;
        strip.insertOutput[position][channel] = insert.output;
        ++count;
        return SpliceInsertIn(StripWave, 0, channel, position, insert.effect, insert.input, insert.output);
    }

    int Remove(WORD channel, WORD position)
    {
        StereoStripRecord& strip = Wave();
        const Insert removed{strip.insertEffect[position][channel], strip.insertInput[position][channel],
                             strip.insertOutput[position][channel]};
        DWORD& count = strip.insertCount[channel];
        for (DWORD p = position; p + 1 < count; ++p) {
            strip.insertEffect[p][channel] = strip.insertEffect[p + 1][channel];
            strip.insertInput[p][channel] = strip.insertInput[p + 1][channel];
            strip.insertOutput[p][channel] = strip.insertOutput[p + 1][channel];
        }
        --count;
        return SpliceInsertOut(StripWave, 0, channel, position, removed.effect, removed.input,
                               removed.output);
    }

    // The channel's whole path: the source feeds the first insert, each insert
    // the next, the last one the mixer input, and nothing else is connected
    // along it.
    void ExpectPath(WORD channel, const std::vector<Insert>& chain)
    {
        const WORD source = channel, mixerInput = 4 + channel;
        WORD from = AppletPorts, output = source;
        for (const Insert& insert : chain) {
            const WORD instance = kEffectTable[insert.effect].appletInstance;
            EXPECT_TRUE(Connected(from, output, instance, insert.input))
                << from << ":" << output << " -> effect " << insert.effect << ":" << insert.input;
            EXPECT_EQ(1u, ConnectionCount(from, FxPortOutput, output));
            from = instance;
            output = insert.output;
        }
        EXPECT_TRUE(Connected(from, output, AppletMixer, mixerInput)) << from << ":" << output << " -> mixer";
        EXPECT_EQ(1u, ConnectionCount(from, FxPortOutput, output));
        EXPECT_EQ(1u, ConnectionCount(AppletMixer, FxPortInput, mixerInput));
    }

    std::vector<FxPatch> startup_;
};

constexpr Insert kReverb{EffectReverb, 0, 0};
constexpr Insert kChorus{EffectChorus, 0, 0};
constexpr Insert kFlanger{EffectFlanger, 0, 0};
constexpr Insert kEcho{EffectStereoEcho, 0, 0};

TEST_F(SpliceTest, OneInsertInAndOutRestoresThePatchList)
{
    ASSERT_EQ(1, Add(0, 0, kReverb));
    ExpectPath(0, {kReverb});
    EXPECT_FALSE(Connected(AppletPorts, 0, AppletMixer, 4));
    ExpectPath(1, {});

    ASSERT_EQ(1, Remove(0, 0));
    ExpectPath(0, {});
    EXPECT_EQ(0u, ConnectionCount(AppletReverb, FxPortInput, 0));
    EXPECT_EQ(startup_, SortedPatches());
}

TEST_F(SpliceTest, InsertingAtTheFrontOfThreeMovesTheSource)
{
    ASSERT_EQ(1, Add(1, 0, {EffectReverb, 1, 1}));
    ASSERT_EQ(1, Add(1, 1, {EffectChorus, 1, 0}));
    ASSERT_EQ(1, Add(1, 2, {EffectFlanger, 1, 1}));
    ExpectPath(1, {{EffectReverb, 1, 1}, {EffectChorus, 1, 0}, {EffectFlanger, 1, 1}});

    ASSERT_EQ(1, Add(1, 0, {EffectStereoEcho, 1, 1}));
    ExpectPath(1,
               {{EffectStereoEcho, 1, 1}, {EffectReverb, 1, 1}, {EffectChorus, 1, 0}, {EffectFlanger, 1, 1}});
    EXPECT_EQ(1u, ConnectionCount(AppletReverb, FxPortInput, 1)); // fed by the echo alone now
    ExpectPath(0, {});
}

TEST_F(SpliceTest, InsertingBetweenTwo)
{
    ASSERT_EQ(1, Add(0, 0, kReverb));
    ASSERT_EQ(1, Add(0, 1, kFlanger));
    ASSERT_EQ(1, Add(0, 1, kChorus));
    ExpectPath(0, {kReverb, kChorus, kFlanger});
}

TEST_F(SpliceTest, RemovingTheLastOfTwoUsesTheStoredOutput)
{
    // The second insert takes its signal back from output 1, not the output
    // matching its input.
    const Insert crossed{EffectChorus, 0, 1};
    ASSERT_EQ(1, Add(0, 0, kReverb));
    ASSERT_EQ(1, Add(0, 1, crossed));
    ExpectPath(0, {kReverb, crossed});

    ASSERT_EQ(1, Remove(0, 1));
    ExpectPath(0, {kReverb});
    EXPECT_EQ(0u, ConnectionCount(AppletChorus, FxPortOutput, 1));
    EXPECT_EQ(0u, ConnectionCount(AppletChorus, FxPortInput, 0));
}

TEST_F(SpliceTest, RemovingFromTheFrontAndTheMiddle)
{
    for (const Insert& insert : {kReverb, kChorus, kFlanger, kEcho})
        ASSERT_EQ(1, Add(0, static_cast<WORD>(Wave().insertCount[0]), insert));
    ExpectPath(0, {kReverb, kChorus, kFlanger, kEcho});
    ASSERT_EQ(1, Remove(0, 0));
    ExpectPath(0, {kChorus, kFlanger, kEcho});
    ASSERT_EQ(1, Remove(0, 1));
    ExpectPath(0, {kChorus, kEcho});
    ASSERT_EQ(1, Remove(0, 1));
    ASSERT_EQ(1, Remove(0, 0));
    ExpectPath(0, {});
    EXPECT_EQ(startup_, SortedPatches());
}

TEST_F(SpliceTest, RefusesWhatDoesNotFitTheChain)
{
    // A position beyond the chain, an effect id above 15, a strip channel
    // without a source or mixer input, a stored neighbour that is no effect.
    EXPECT_EQ(0, SpliceInsertIn(StripWave, 0, 0, 0, EffectReverb, 0, 0)); // chain empty
    EXPECT_EQ(0, SpliceInsertOut(StripWave, 0, 0, 1, EffectReverb, 0, 0));
    EXPECT_EQ(0, SpliceInsertIn(StripWave, 0, 2, 0, EffectReverb, 0, 0));
    EXPECT_EQ(0, SpliceInsertIn(StripStereoMix, 0, 0, 0, EffectReverb, 0, 0));
    EXPECT_EQ(0, SpliceInsertIn(StripWave, 1, 0, 0, EffectReverb, 0, 0));
    Wave().insertCount[0] = 1;
    Wave().insertEffect[0][0] = kEffectCount;
    EXPECT_EQ(0, SpliceInsertIn(StripWave, 0, 0, 0, kEffectCount, 0, 0));
    Wave().insertCount[0] = 2;
    EXPECT_EQ(0, SpliceInsertIn(StripWave, 0, 0, 1, EffectReverb, 0, 0)); // the insert before it is no effect
    Wave().insertCount[0] = 0;
    EXPECT_EQ(startup_, SortedPatches());
}

TEST_F(SpliceTest, NothingWithoutTheDsp)
{
    Engine().cardEnabled = FALSE;
    EXPECT_EQ(0, Add(0, 0, kReverb));
    Engine().cardEnabled = TRUE;
    EXPECT_EQ(startup_, SortedPatches());
}

} // namespace
