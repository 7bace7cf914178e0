// The document against the real engine server on the simulated card: it
// loads the mixer the engine holds (the default mixer), writes a fader move
// quietly, and sees a level and a mute set by a second client process arrive
// as the engine's events.

#include "mixer/app/tests/mixdesk_test_support.h"
#include "server/mixcore/tests/server_process_support.h"

#include "platform/com/com.h"
#include "platform/testing/file_text.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/testing/peer_process.h"

#include <filesystem>
#include <sys/stat.h>

namespace mixdesk_tests {
namespace {

using mixcore_tests::Eventually;
using ::testing::ElementsAre;
using ::testing::Pair;

class MixdeskOnMixcore : public MixdeskDocTest {
  protected:
    void SetUp() override
    {
        MixdeskDocTest::SetUp();
        std::string why;
        ASSERT_TRUE(StartRealEngine(&why)) << why;
    }
    void TearDown() override
    {
        doc.reset();
        EndRealEngine();
        MixdeskDocTest::TearDown();
    }
};

TEST_F(MixdeskOnMixcore, TheDocumentLoadsTheDefaultMixerAndSeesALevelSetByASecondClient)
{
    ASSERT_EQ(MixdeskEngine().Connect(), S_OK);
    const HWND main = CreateMainWindow();
    StartDocument();
    IZarnVarimix* engine = MixdeskEngine().Engine();
    ASSERT_NE(engine, nullptr);
    ASSERT_EQ(engine->ZarnVarimixInitialisedOk(), S_OK);
    WORD client = 0xFFFF;
    ASSERT_EQ(engine->ZarnRegisterVarimixClient(HwndValue(main), 0, &client), S_OK);
    MixdeskEngine().SetClientId(client);

    // The engine's default mixer, as the document read it.
    for (CStripParamSet* strip : {doc->GetWaveStripParams(), doc->GetMidiStripParams()}) {
        EXPECT_EQ(strip->GetLevel()->GetWord(), 30000);
        EXPECT_EQ(strip->GetPan()->GetWord(), 32768);
        EXPECT_EQ(strip->GetAuxSend(0)->GetWord(), 65535);
        EXPECT_EQ(strip->GetAuxSend(1)->GetWord(), 65535);
    }
    EXPECT_EQ(doc->GetRecordLevelParam()->GetWord(), 49152);
    EXPECT_EQ(doc->GetAnalogGainParam(0)->GetWord(), 49152);
    for (WORD bus = 0; bus < 4; ++bus)
        EXPECT_EQ(doc->GetAuxReturnLevelParam(bus)->GetWord(), 65535);
    EXPECT_EQ(doc->GetMonoAnalogStripSetCount(), doc->GetMonoAnalogStripCount());
    EXPECT_EQ(doc->GetUserStripSetCount(), doc->GetUserStripCount());
    EXPECT_EQ(doc->GetEffectCount(), 16u);
    for (WORD effect = 0; effect < 16; ++effect) {
        CEffectParamSet* set = doc->GetEffectParamSet(effect);
        for (int member = 0; member < set->GetMemberCount(); ++member) {
            const WORD parameter = set->GetMemberParamIndex(member);
            double min = 0, max = 0;
            doc->GetEffectParamRange(effect, parameter, &min, &max);
            EXPECT_EQ(set->GetMember(member)->GetMin(), min) << effect << "/" << parameter;
            EXPECT_EQ(set->GetMember(member)->GetMax(), max) << effect << "/" << parameter;
            if (member < 6 || effect != 7) { // the compressor's meters move
                EXPECT_EQ(set->GetMember(member)->GetValue(), doc->GetEffectParam(effect, parameter));
            }
        }
    }

    // A fader move of ours goes out quietly.
    doc->GetMidiStripParams()->GetLevel()->SetValue(20000);
    EXPECT_EQ(doc->GetStripLevel(3, 0), 20000);

    // Another program sets the Wave strip's level and mute.
    win_testing::PeerProcess other("mixdesk_peer_client",
                                   {"level", "2", "0", "12345", "mute", "2", "0", "1"});
    ASSERT_TRUE(other.started());
    EXPECT_EQ(other.ReadLine(), "ok");
    EXPECT_EQ(other.ReadLine(), "ok");
    EXPECT_EQ(other.Wait(), 0);
    ASSERT_TRUE(Eventually([&] {
        Pump();
        return CTestMainFrame::EventsSeen().size() >= 2;
    }));
    EXPECT_EQ(doc->GetWaveStripParams()->GetLevel()->GetWord(), 12345);
    EXPECT_THAT(TakeHints(),
                ElementsAre(CHintSpyView::Seen{HintStripAttributeChanged, VarimixParamBytes(2, 0, 2, 0)}));
    // Only the other program's changes came back, not our fader's.
    EXPECT_THAT(CTestMainFrame::EventsSeen(), ElementsAre(Pair(VarimixLevel, VarimixParamBytes(2, 0, 0, 0)),
                                                          Pair(VarimixMute, VarimixParamBytes(2, 0, 2, 0))));
    EXPECT_FALSE(MixdeskEngine().IsLost());
}

TEST_F(MixdeskOnMixcore, ADamagedSnapshotIsRefusedAndTheEnginesMixerStaysAsItWas)
{
    ASSERT_EQ(MixdeskEngine().Connect(), S_OK);
    CreateMainWindow();
    StartDocument();
    IZarnVarimix* engine = MixdeskEngine().Engine();
    ASSERT_NE(engine, nullptr);
    const std::filesystem::path folder = testing_support::CurrentPlaces().root();
    const std::string good = (folder / "good.mxs").string();
    engine->ZarnSetStripLevel(2, 0, 11111);
    ASSERT_EQ(engine->ZarnSaveMixerSnapShot(good.c_str()), S_OK);
    doc->OnOpenDocument(good.c_str());
    ASSERT_EQ(doc->GetSnapshotPath(), good);

    // The snapshot cut short in the middle of its records.
    const std::string bytes = testing_support::ReadFileText(good);
    const std::string damaged = (folder / "damaged.mxs").string();
    testing_support::WriteFileText(damaged, bytes.substr(0, bytes.size() / 2));
    engine->ZarnSetStripLevel(2, 0, 22222);
    EXPECT_FALSE(doc->OnOpenDocument(damaged.c_str()));

    const auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "The settings could not be loaded.\n\n" + damaged);
    WORD level = 0;
    ASSERT_EQ(engine->ZarnGetStripLevel(2, 0, &level), S_OK);
    EXPECT_EQ(level, 22222);
    EXPECT_EQ(doc->GetSnapshotPath(), good);
}

// An engine server started by a client at umask 000 makes no snapshot that
// a later client saves writable by other users.
TEST_F(MixdeskOnMixcore, ASnapshotSavedThroughAServerStartedAtUmaskZeroIsNotWritableByOthers)
{
    const mode_t mask = ::umask(0);
    const HRESULT connected = MixdeskEngine().Connect();
    ::umask(077);
    ASSERT_EQ(connected, S_OK);
    CreateMainWindow();
    StartDocument();
    IZarnVarimix* engine = MixdeskEngine().Engine();
    ASSERT_NE(engine, nullptr);
    const std::filesystem::path saved = testing_support::CurrentPlaces().root() / "evening.mxs";
    const HRESULT result = engine->ZarnSaveMixerSnapShot(saved.c_str());
    ::umask(mask);
    ASSERT_EQ(result, S_OK);
    struct stat st {};
    ASSERT_EQ(::stat(saved.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0022, 0u) << std::oct << (st.st_mode & 0777);
}

} // namespace
} // namespace mixdesk_tests
