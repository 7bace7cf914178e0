// The credits mixer that the build makes with the engine: the real engine
// server on the simulated card loads it, and it is the mixer the credits play
// over (the soundtrack's strip forward with its reverb, nothing else open).

#include "server/mixcore/tests/server_process_support.h"
#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"
#include "platform/os/process.h"
#include "varimix/varimix_ids.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace {

class CreditsMixerOnTheEngine : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The simulated card must be present before the engine server is registered and created.
        mixcore_tests::SetCard(true, true);
        ProcessOptions options;
        options.wait = true;
        // options.wait makes the registration run to its exit, so its exit code can be checked.
        const ProcessResult registration = StartProcess({"mixcore", "-RegServer"}, options);
        ASSERT_TRUE(registration.started && registration.exitCode == 0) << registration.error;
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_ALL, IID_IZarnVarimix, engine.ReceiveVoid()),
                  S_OK);
    }
    void TearDown() override
    {
        // The engine is released before the card is removed; the server then ends on its own, and
        // any left after the wait are killed.
        engine = nullptr;
        mixcore_tests::SetCard(true, false); // the server ends with the card
        mixcore_tests::Eventually([] { return mixcore_tests::ServerPids().empty(); });
        for (int pid : mixcore_tests::ServerPids())
            ::kill(pid, SIGKILL);
        CoUninitialize();
    }

    WORD Count(WORD type)
    {
        // 0xFFFF starts the count, so a failed call cannot pass for a count of zero.
        WORD count = 0xFFFF;
        EXPECT_EQ(engine->ZarnGetStripCount(type, &count), S_OK);
        return count;
    }

    ComPtr<IZarnVarimix> engine;
};

TEST_F(CreditsMixerOnTheEngine, LoadsAsTheSoundtracksMixer)
{
    const std::string path = (std::filesystem::path(ZARN_BIN_DIR) / "Tesselcrd.mxs").string();
    // The snapshot comes from the build's binary folder, the same file the credits dialog loads
    // from its media folder.
    ASSERT_EQ(engine->ZarnLoadMixerSnapShot(path.c_str()), S_OK);

    EXPECT_EQ(Count(StripMonoAnalog), 0);
    EXPECT_EQ(Count(StripStereoDigital), 0);
    EXPECT_EQ(Count(StripUser), 0);
    WORD midi = 0, wave = 0, reverbSend = 0;
    ASSERT_EQ(engine->ZarnGetStripLevel(StripMidi, 0, &midi), S_OK);
    ASSERT_EQ(engine->ZarnGetStripLevel(StripWave, 0, &wave), S_OK);
    ASSERT_EQ(engine->ZarnGetStripAuxSendAmount(StripMidi, 0, 0, &reverbSend), S_OK);
    EXPECT_GT(midi, wave) << "the soundtrack plays in front";
    EXPECT_GT(reverbSend, 0);
    char tag[20] = {};
    ASSERT_EQ(engine->ZarnGetStripUserTag(StripMidi, 0, sizeof tag, tag), S_OK);
    // The MIDI strip's tag "Credits" marks the credits mixer as the one loaded.
    EXPECT_STREQ(tag, "Credits");
    double decay = 0;
    ASSERT_EQ(engine->ZarnGetEffectParam(EffectReverb, 0, &decay), S_OK);
    EXPECT_DOUBLE_EQ(decay, 4.9) << "the long hall";
    EXPECT_EQ(engine->ZarnGetStereoMixMute(), S_FALSE) << "the stereo mix plays";
}

} // namespace
