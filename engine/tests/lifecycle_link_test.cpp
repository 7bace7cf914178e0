// The start and stop sequence with the real effects host link: the applets
// linked, bound and routed at the start and taken down at the stop, and a
// disabled card that gets only the card's routing control.

#include "engine/dsp/fxlink.h"
#include "engine/lifecycle/lifecycle.h"
#include "engine/mixcore.h"
#include "engine/model/engine_state.h"
#include "engine/tests/lifecycle_test_support.h"

#include "platform/card/card_store.h"

#include <filesystem>
#include <string>

using namespace engine_tests;

namespace {

using LifecycleWithTheLink = EngineTest;

// Reads the card's state; a failed read is reported with its error text, and a default state is
// returned so the test can still finish.
CardState ReadCard()
{
    std::string error;
    std::optional<CardState> state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    return state.value_or(CardState{});
}

// Runs twice to show that a stop takes everything down, so the second start links, binds and
// routes again.
TEST_F(LifecycleWithTheLink, StartLinksBindsAndRoutesAndStopTakesItAllDownTwice)
{
    SetCard(true, true);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(ZarnInitializeVarimix(), 1);
        EXPECT_EQ(ZarnTesselFXLoadedOk(), 1);
        EXPECT_TRUE(IsEffectsHostLinked());
        // A non-null mixer applet shows that the parameters were bound at the start.
        EXPECT_NE(Engine().mixer.applet, nullptr) << "the parameters were bound";
        EXPECT_NE(Engine().effectApplets[EffectReverb], nullptr);
        const CardState card = ReadCard();
        EXPECT_EQ(card.fxRouting, 1u);
        // Send input 2 on the first synth bank is set only by the start-up routing.
        EXPECT_EQ(card.midi[CARD_BANK_SYNTH_0][0].sendInput[0], 2u) << "the start-up routing ran";

        EXPECT_EQ(ZarnUninitializeVarimix(), 1);
        EXPECT_FALSE(IsEffectsHostLinked());
        EXPECT_EQ(ZarnTesselFXLoadedOk(), 0);
        EXPECT_EQ(Engine().mixer.applet, nullptr);
        EXPECT_EQ(Engine().effectApplets[EffectReverb], nullptr);
    }
}

TEST_F(LifecycleWithTheLink, ADisabledCardIsNotLinkedButGetsItsRoutingControl)
{
    // Card present but disabled: the start returns 1 without linking the effects host.
    SetCard(true, false);
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    EXPECT_FALSE(IsEffectsHostLinked());
    EXPECT_EQ(ZarnTesselFXLoadedOk(), 0);
    const CardState card = ReadCard();
    // The routing control is enabled, yet the send input stays CARD_FX_INPUT_NONE because the
    // start-up routing was not applied.
    EXPECT_EQ(card.fxRouting, 1u);
    EXPECT_EQ(card.midi[CARD_BANK_SYNTH_0][0].sendInput[0], CARD_FX_INPUT_NONE);
    EXPECT_EQ(ZarnUninitializeVarimix(), 1);
}

TEST_F(LifecycleWithTheLink, AFirstStartWritesTheDefaultMixerAsBackupAndTheNextStartLoadsIt)
{
    SetCard(true, true);
    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    EXPECT_EQ(ZarnVarimixInitialisedOk(), 1);
    const std::string backup = Engine().backupPath;
    ASSERT_FALSE(backup.empty());
    // 922 bytes is the size of the default mixer's backup with the effects linked.
    EXPECT_EQ(std::filesystem::file_size(backup), 922u) << "the default mixer with the effects linked";
    char tag[20] = {};
    ZarnGetStripUserTag(StripWave, 0, tag, sizeof tag);
    EXPECT_STREQ(tag, "Wave");
    // Changing a tag rewrites the backup, so the second start must read "Keys" back from it.
    ZarnSetStripUserTag(StripMidi, 0, "Keys"); // rewrites the backup
    EXPECT_EQ(ZarnUninitializeVarimix(), 1);

    ASSERT_EQ(ZarnInitializeVarimix(), 1);
    ZarnGetStripUserTag(StripMidi, 0, tag, sizeof tag);
    EXPECT_STREQ(tag, "Keys") << "the second start loaded the backup";
    EXPECT_EQ(ZarnUninitializeVarimix(), 1);
}

} // namespace
