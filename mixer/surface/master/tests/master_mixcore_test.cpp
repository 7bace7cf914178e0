// The stereo-mix strip and the record panel against the real engine server
// on the simulated card: another client's record selections (a source, then
// an output to a host channel pair, whose event carries the host pair) and
// its routing of the stereo mix reach what the two windows show.

#include "mixer/surface/master/tests/master_fixture.h"
#include "server/mixcore/tests/server_process_support.h"

#include "mixer/app/engine_link.h"

#include "platform/win/testing/peer_process.h"

namespace master_tests {
namespace {

using mixcore_tests::Eventually;

class MasterOnMixcore : public MasterTest {
  protected:
    void SetUp() override
    {
        MasterTest::SetUp();
        std::string why;
        ASSERT_TRUE(StartRealEngine(&why)) << why;
        ASSERT_EQ(MixdeskEngine().Connect(), S_OK);
        doc = std::make_unique<CMixdeskDoc>();
        // The frame first, so that the engine's events reach it.
        StartSurface(ScriptedMixer{});
        IZarnVarimix* engine = MixdeskEngine().Engine();
        ASSERT_NE(engine, nullptr);
        WORD client = 0xFFFF;
        ASSERT_EQ(engine->ZarnRegisterVarimixClient(HwndValue(frame_->GetSafeHwnd()), 0, &client), S_OK);
        MixdeskEngine().SetClientId(client);
    }
    void TearDown() override
    {
        CloseSurface();
        doc.reset();
        EndRealEngine();
        MasterTest::TearDown();
    }

    // The other program's commands, each answered "ok".
    void OtherClient(std::vector<std::string> arguments, int calls)
    {
        win_testing::PeerProcess other("mixdesk_peer_client", std::move(arguments));
        ASSERT_TRUE(other.started());
        for (int i = 0; i < calls; ++i)
            EXPECT_EQ(other.ReadLine(), "ok");
        EXPECT_EQ(other.Wait(), 0);
    }
    template <class F> bool Shows(F shown)
    {
        return Eventually([&] {
            Pump();
            return shown();
        });
    }
};

TEST_F(MasterOnMixcore, AnotherClientsRecordSelectionAndRoutingReachTheWindows)
{
    // Analog inputs 1/2 as the source.
    OtherClient({"record", "5", "0", "1"}, 1);
    EXPECT_TRUE(Shows([&] { return Panel()->SourceIndex() == 10; }));
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(10));
    EXPECT_TRUE(Panel()->IsHostRecordVariant()) << "the default mixer records to the host's record channels";
    EXPECT_EQ(Strip()->RecordIndicator().GetText(), "");

    // Recorded to host channels 3/4: the event names the host pair, the
    // panel still shows the source and its title the host pair.
    OtherClient({"record", "20", "2", "3"}, 1);
    EXPECT_TRUE(Shows([&] { return !Panel()->IsHostRecordVariant(); }));
    EXPECT_EQ(Panel()->SourceIndex(), 10);
    EXPECT_EQ(Panel()->ShownPictures(), *RecordSourcePicturesOf(10));

    // Record mix chosen elsewhere: the strip's indicator lights.
    OtherClient({"record", "1", "0", "0"}, 1);
    EXPECT_TRUE(Shows([&] { return Strip()->RecordIndicator().GetText() == "R"; }));
    EXPECT_EQ(Panel()->SourceIndex(), 1);

    // The stereo mix unrouted and routed back by the other client.
    OtherClient({"stereo", "0", "65535", "0"}, 1);
    EXPECT_TRUE(Shows([&] { return Strip()->RoutingButton().GetText() == "None"; }));
    OtherClient({"stereo", "0", "0", "1"}, 1);
    EXPECT_TRUE(Shows([&] { return Strip()->RoutingButton().GetText() == "Analog 1/2"; }));
    EXPECT_FALSE(MixdeskEngine().IsLost());
}

} // namespace
} // namespace master_tests
