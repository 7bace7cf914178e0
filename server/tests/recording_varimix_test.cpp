// The recording fake of IZarnVarimix that the client programs' tests share:
// its log, the setters that store, the getters that answer from the store,
// the defaults of a method with nothing stored, and failures that write
// nothing.

#include "server/testing/recording_varimix.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using ::testing::ElementsAre;
using varimix_testing::CRecordingVarimix;
using varimix_testing::VarimixReply;

// Each test gets a fresh fake with an empty log and store; calls go through the IZarnVarimix
// interface as a client's would, while fake reaches the test-only members.
class RecordingVarimixTest : public ::testing::Test {
  protected:
    ComPtr<CRecordingVarimix> fake = CRecordingVarimix::Create();
    IZarnVarimix& engine = *fake.Get();
};

TEST_F(RecordingVarimixTest, LogsEveryCallInOrderWithItsArguments)
{
    WORD out = 0;
    WORD inOut = 10;
    double range[2];
    char buffer[20];
    engine.ZarnSetStripLevel(0, 1, 300);
    engine.ZarnGetStripLevel(4, 2, &out);
    // The first parameter is an in-out, so its entry value 10 is logged as "&10"; the pure outs
    // log only "&".
    engine.ZarnGetRecordSelectMode(&inOut, &out, &out);
    engine.ZarnSetEffectParam(7, 8, 0.5);
    engine.ZarnGetEffectParamRange(3, 1, &range[0], &range[1]);
    // A text's size is logged as a number but is left out of the store key.
    engine.ZarnSetStripUserTag(2, 0, 4, "Vox");
    engine.ZarnGetStripUserTag(2, 0, sizeof buffer, buffer);
    // A null text is logged as "null".
    engine.ZarnLoadMixerSnapShot(nullptr);
    EXPECT_THAT(fake->Calls(),
                ElementsAre("ZarnSetStripLevel(0, 1, 300)", "ZarnGetStripLevel(4, 2, &)",
                            "ZarnGetRecordSelectMode(&10, &, &)", "ZarnSetEffectParam(7, 8, 0.5)",
                            "ZarnGetEffectParamRange(3, 1, &, &)", "ZarnSetStripUserTag(2, 0, 4, Vox)",
                            "ZarnGetStripUserTag(2, 0, 20, buf)", "ZarnLoadMixerSnapShot(null)"));
    EXPECT_EQ(fake->CountCalls("ZarnGetStripLevel"), 1);
    // TakeCalls hands back all eight calls and empties the log.
    EXPECT_EQ(fake->TakeCalls().size(), 8u);
    EXPECT_TRUE(fake->Calls().empty());
}

TEST_F(RecordingVarimixTest, SettersStoreWhatTheirGettersAnswer)
{
    engine.ZarnSetStripLevel(0, 1, 300);
    engine.ZarnSetStripMute(3, 0, 1);
    engine.ZarnSetEffectParam(7, 2, -12.5);
    engine.ZarnAssignDigitalSource(1, 2);
    engine.ZarnSetRecordSelectMode(14, 2, 3);
    engine.ZarnSetRecordLevel(49152);
    engine.ZarnSetStripUserTag(4, 1, 6, "Drums");

    WORD word = 0;
    EXPECT_EQ(engine.ZarnGetStripLevel(0, 1, &word), S_OK);
    EXPECT_EQ(word, 300);
    // Key {"0", "2"} has nothing stored, so the default answer S_OK writes 0 over word's 300.
    EXPECT_EQ(engine.ZarnGetStripLevel(0, 2, &word), S_OK) << "another strip: nothing stored";
    EXPECT_EQ(word, 0);
    EXPECT_EQ(engine.ZarnGetStripMute(3, 0), S_OK);
    // Storing 0 under the same key {"3", "0"} replaces the earlier 1, so the predicate now answers
    // S_FALSE.
    engine.ZarnSetStripMute(3, 0, 0);
    EXPECT_EQ(engine.ZarnGetStripMute(3, 0), S_FALSE);
    double value = 0;
    engine.ZarnGetEffectParam(7, 2, &value);
    EXPECT_EQ(value, -12.5);
    engine.ZarnGetAssignedDigitalSource(1, &word);
    EXPECT_EQ(word, 2);
    // ZarnSetRecordSelectMode(14, 2, 3) stored the outs in the order a, b, mode; a's entry value
    // 10 is an in-out, so it is no part of the key and the stored reply still matches.
    WORD a = 10, b = 0, mode = 0;
    engine.ZarnGetRecordSelectMode(&a, &b, &mode);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(mode, 14);
    WORD level = 0;
    engine.ZarnGetRecordLevel(&level);
    EXPECT_EQ(level, 49152);
    char tag[4] = "xxx";
    // "Drums" is cut to the size 4 less the terminator: three characters.
    engine.ZarnGetStripUserTag(4, 1, sizeof tag, tag);
    EXPECT_STREQ(tag, "Dru") << "cut to the buffer";
}

TEST_F(RecordingVarimixTest, GettersAnswerTheStoreAndTheDefaultsOtherwise)
{
    fake->SetValue("ZarnGetStripCount", {"0"}, 3);
    // Empty keys match a method without in-arguments; the value 1 makes this predicate answer
    // S_OK.
    fake->SetValue("ZarnIsDriveBayConnected", {}, 1);
    // Outs are written in parameter order: 1 to digital, 4 to first, 5 to second.
    fake->SetReply("ZarnIsAuxBusConnectedToPhysicalOutput", {"2"}, VarimixReply{S_OK, {1, 4, 5}, {}});
    WORD count = 0;
    engine.ZarnGetStripCount(0, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(engine.ZarnIsDriveBayConnected(), S_OK);
    int digital = -1;
    WORD first = 0, second = 0;
    EXPECT_EQ(engine.ZarnIsAuxBusConnectedToPhysicalOutput(2, &digital, &first, &second), S_OK);
    EXPECT_EQ(digital, 1);
    EXPECT_EQ(first, 4);
    EXPECT_EQ(second, 5);

    // Nothing stored: a predicate answers S_FALSE and leaves the outs.
    digital = 7;
    EXPECT_EQ(engine.ZarnIsAuxBusConnectedToPhysicalOutput(1, &digital, &first, &second), S_FALSE);
    EXPECT_EQ(digital, 7);
    // Anything else answers S_OK with its outs 0.
    DWORD effects = 99;
    // A non-predicate with nothing stored writes 0 over the caller's 99.
    EXPECT_EQ(engine.ZarnGetEffectCount(&effects), S_OK);
    EXPECT_EQ(effects, 0u);
    EXPECT_EQ(engine.ZarnRemoveUserInputStrip(0), S_OK);
}

TEST_F(RecordingVarimixTest, FailuresAreLoggedAndWriteNothing)
{
    fake->SetValue("ZarnGetStripLevel", {"0", "0"}, 500);
    // The failure overrides the stored 500 for as long as it stands.
    fake->FailMethod("ZarnGetStripLevel", E_FAIL);
    WORD level = 7;
    EXPECT_EQ(engine.ZarnGetStripLevel(0, 0, &level), E_FAIL);
    EXPECT_EQ(level, 7);
    fake->FailMethod("ZarnGetStripLevel", S_OK);
    EXPECT_EQ(engine.ZarnGetStripLevel(0, 0, &level), S_OK);
    EXPECT_EQ(level, 500);

    fake->FailAll(RPC_E_DISCONNECTED);
    // The failed setter stores nothing, so the read after FailAll(S_OK) still gets 500.
    EXPECT_EQ(engine.ZarnSetStripLevel(0, 0, 9), RPC_E_DISCONNECTED);
    fake->FailAll(S_OK);
    EXPECT_EQ(engine.ZarnGetStripLevel(0, 0, &level), S_OK);
    EXPECT_EQ(level, 500) << "a failed setter stores nothing";
    // Failed calls are logged too: all three reads count, including the one that failed.
    EXPECT_EQ(fake->CountCalls("ZarnGetStripLevel"), 3);
}

} // namespace
