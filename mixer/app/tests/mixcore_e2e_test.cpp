// The document against the real engine server on the simulated card: it
// loads the mixer the engine holds (the default mixer), writes a fader move
// quietly, and sees a level and a mute set by a second client process arrive
// as the engine's events.

#include "mixer/app/tests/mixdesk_test_support.h"

#include "platform/card/card_store.h"
#include "platform/com/com.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/testing/file_text.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/testing/peer_process.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace mixdesk_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

void SetCard(bool present, bool enabled)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [&](CardState& s) {
                      s.present = present;
                      s.enabled = enabled;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK)
        << error;
}

// The engine servers started for this test's runtime folder.
std::vector<int> ServerPids()
{
    namespace fs = std::filesystem;
    const fs::path program = places::InstallDir() / "mixcore";
    const std::string runtime = "ZARN_RUNTIME=" + places::Runtime()->string();
    std::vector<int> pids;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code error;
        if (fs::read_symlink(entry.path() / "exe", error) != program) continue;
        const std::string environment = testing_support::ReadFileText(entry.path() / "environ");
        if (environment.find(runtime + '\0') != std::string::npos) pids.push_back(std::stoi(name));
    }
    return pids;
}

template <typename Done> bool Eventually(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class MixdeskOnMixcore : public MixdeskDocTest {
  protected:
    void SetUp() override
    {
        MixdeskDocTest::SetUp();
        MixdeskEngine().Disconnect(); // the real engine, not the fake
        SetCard(true, true);
        ProcessOptions options;
        options.wait = true;
        const ProcessResult registration = StartProcess({"mixcore", "-RegServer"}, options);
        ASSERT_TRUE(registration.started && registration.exitCode == 0) << registration.error;
        CoInitialize(nullptr);
    }
    void TearDown() override
    {
        if (IZarnVarimix* engine = MixdeskEngine().Engine(); engine && MixdeskEngine().ClientId() != 0xFFFF)
            engine->ZarnUnRegisterVarimixClient(MixdeskEngine().ClientId());
        doc.reset();
        MixdeskEngine().Disconnect();
        SetCard(true, false); // the server ends with the card
        Eventually([] { return ServerPids().empty(); });
        for (int pid : ServerPids()) // a failed test leaves no server behind
            ::kill(pid, SIGKILL);
        CoUninitialize();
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

} // namespace
} // namespace mixdesk_tests
