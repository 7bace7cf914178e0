// The ports a strip channel runs between, read from the strip records.

#include "engine/model/engine_model.h"
#include "engine/model/engine_state.h"
#include "engine/dsp/strip_ports.h"
#include "engine/model/tracked_alloc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks the lookups that give a strip channel's source port, mixer input port and insert chain
// from the strip records. SetUp builds the engine model and writes inputs and mixer slots straight
// into some mono, digital and user records. Each test then compares StripSourcePort,
// StripMixerInputPort and StripInsertChain against the expected ports or refusals, and TearDown
// frees the model again. A last test without the fixture checks that every lookup refuses when no
// model was built.
class StripPortsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The strip pools exist only once the model is built, so the records below can be written
        // only after this.
        ASSERT_TRUE(BuildEngineModel());
        EngineSharedState& e = Engine();
        e.monoStrips[1]->physicalInput = 3;
        e.monoStrips[1]->mixerSlot = 2;
        e.digitalStrips[0]->input[0] = 1;
        e.digitalStrips[0]->input[1] = 2;
        e.digitalStrips[0]->mixerSlot[0] = 2;
        e.digitalStrips[0]->mixerSlot[1] = 3;
        e.userStrips[4]->input[0] = 8;
        e.userStrips[4]->input[1] = 9;
        e.userStrips[4]->mixerSlot[0] = 6;
        e.userStrips[4]->mixerSlot[1] = 7;
    }
    // Freeing the tracked allocations means each test builds its model again from scratch.
    void TearDown() override { FreeTrackedAllocations(); }
};

struct PortCase {
    WORD type, index, channel;
    WORD source, mixerInput;
};

TEST_F(StripPortsTest, SourceAndMixerInputOfEachKind)
{
    // Worked numbers: mono input 3 gives source 25, and slot 2 gives mixer input 8. Digital slots
    // 2 and 3 give 12 and 13. User sources 8 and 9 give 12 and 13, and slots 6 and 7 give 20 and
    // 21. Wave and MIDI ports are fixed.
    const PortCase cases[] = {
        {StripMonoAnalog, 1, 0, 25, 8},     // analog input 3, slot 2
        {StripStereoDigital, 0, 0, 19, 12}, // digital input 1, mixer digital input 2
        {StripStereoDigital, 0, 1, 22, 13}, // digital input 2, mixer digital input 3
        {StripWave, 0, 0, 0, 4},
        {StripWave, 0, 1, 1, 5},
        {StripMidi, 0, 0, 2, 0},
        {StripMidi, 0, 1, 3, 1},
        {StripUser, 4, 0, 12, 20}, // user source 8, mixer user input 6
        {StripUser, 4, 1, 13, 21},
        // Not checked against the counts: an unused pool entry answers as it stands.
        {StripMonoAnalog, 0, 0, 16, 6},
        // Refused: another type, a channel the strip does not have, an index
        // outside the pool.
        {StripStereoMix, 0, 0, kNone, kNone},
        {9, 0, 0, kNone, kNone},
        {StripMonoAnalog, 1, 1, kNone, kNone},
        {StripWave, 0, 2, kNone, kNone},
        {StripMidi, 1, 0, kNone, kNone},
        {StripStereoDigital, 2, 0, kNone, kNone},
        {StripUser, 5, 0, kNone, kNone},
        {StripMonoAnalog, 4, 0, kNone, kNone},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type) + " index " + std::to_string(c.index) + " channel " +
                     std::to_string(c.channel));
        EXPECT_EQ(c.source, StripSourcePort(c.type, c.index, c.channel));
        EXPECT_EQ(c.mixerInput, StripMixerInputPort(c.type, c.index, c.channel));
    }
}

TEST_F(StripPortsTest, RecordValuesOutsideTheTablesAnswerNone)
{
    // Mono input 4, a kNone slot, and user input or slot 10 all fall past their tables. Only the
    // broken channel answers kNone; channel 0 of the user strip still gives 12.
    Engine().monoStrips[1]->physicalInput = 4;
    Engine().monoStrips[1]->mixerSlot = kNone;
    Engine().userStrips[4]->input[1] = 10;
    Engine().userStrips[4]->mixerSlot[1] = 10;
    EXPECT_EQ(kNone, StripSourcePort(StripMonoAnalog, 1, 0));
    EXPECT_EQ(kNone, StripMixerInputPort(StripMonoAnalog, 1, 0));
    EXPECT_EQ(kNone, StripSourcePort(StripUser, 4, 1));
    EXPECT_EQ(kNone, StripMixerInputPort(StripUser, 4, 1));
    EXPECT_EQ(12, StripSourcePort(StripUser, 4, 0));
}

TEST_F(StripPortsTest, InsertChainOfAChannel)
{
    StereoStripRecord& digital = *Engine().digitalStrips[1];
    // The insert arrays are indexed by position, then channel, and only channel 1 of digital strip
    // 1 is filled.
    digital.insertCount[1] = 2;
    digital.insertEffect[0][1] = 5;
    digital.insertInput[0][1] = 1;
    digital.insertOutput[0][1] = 0;
    digital.insertEffect[1][1] = 9;
    InsertChain chain;
    ASSERT_TRUE(StripInsertChain(StripStereoDigital, 1, 1, chain));
    EXPECT_EQ(2u, chain.count);
    EXPECT_EQ(5, chain.effect[0]);
    EXPECT_EQ(1, chain.input[0]);
    EXPECT_EQ(0, chain.output[0]);
    EXPECT_EQ(9, chain.effect[1]);

    Engine().monoStrips[0]->insertCount = 1000; // a damaged count reads as the whole chain
    ASSERT_TRUE(StripInsertChain(StripMonoAnalog, 0, 0, chain));
    EXPECT_EQ(unsigned{kMaxInserts}, chain.count);

    // A mono strip has no channel 1, the stereo mix has no chain, and user index 5 lies outside
    // the pool.
    EXPECT_FALSE(StripInsertChain(StripMonoAnalog, 0, 1, chain));
    EXPECT_FALSE(StripInsertChain(StripStereoMix, 0, 0, chain));
    EXPECT_FALSE(StripInsertChain(StripUser, 5, 0, chain));
}

// Without BuildEngineModel, source and mixer lookups answer kNone and the chain lookup returns
// false.
TEST(StripPortsNoModelTest, NothingBeforeTheModelIsBuilt)
{
    EXPECT_EQ(kNone, StripSourcePort(StripWave, 0, 0));
    EXPECT_EQ(kNone, StripMixerInputPort(StripMonoAnalog, 0, 0));
    InsertChain chain;
    EXPECT_FALSE(StripInsertChain(StripMidi, 0, 0, chain));
}

} // namespace
