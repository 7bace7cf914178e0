// The main mixer view against the real engine server on the simulated card:
// strips that a second client creates and removes appear on the surface and
// leave it, the frame following.

#include "mixer/surface/tests/surface_fixture.h"
#include "server/mixcore/tests/server_process_support.h"

#include "mixer/app/engine_link.h"

#include "platform/win/testing/peer_process.h"
#include "varimix/varimix_ids.h"

namespace surface_tests {
namespace {

using mixcore_tests::Eventually;

class SurfaceOnMixcore : public SurfaceTest {
  protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        std::string why;
        ASSERT_TRUE(StartRealEngine(&why)) << why;
    }
    void TearDown() override
    {
        CloseSurface();
        doc.reset();
        EndRealEngine();
        SurfaceTest::TearDown();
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
    // Pumps until the surface holds that many strips of the type.
    bool SurfaceHolds(WORD type, int count)
    {
        return Eventually([&] {
            Pump();
            return surface_->State().Count(type) == count;
        });
    }
};

TEST_F(SurfaceOnMixcore, StripsAddedAndRemovedByAnotherClientComeAndGo)
{
    ASSERT_EQ(MixdeskEngine().Connect(), S_OK);
    doc = std::make_unique<CMixdeskDoc>();
    // The frame first, so that the engine's events reach it.
    StartSurface(ScriptedMixer{});
    IZarnVarimix* engine = MixdeskEngine().Engine();
    ASSERT_NE(engine, nullptr);
    WORD client = 0xFFFF;
    ASSERT_EQ(engine->ZarnRegisterVarimixClient(HwndValue(frame_->GetSafeHwnd()), 0, &client), S_OK);
    MixdeskEngine().SetClientId(client);
    const SurfaceCounts start = surface_->State().Counts();
    EXPECT_EQ(start.mono, doc->GetMonoAnalogStripCount());
    EXPECT_EQ(start.user, doc->GetUserStripCount());
    const int width = FrameWidth();

    OtherClient({"create", "4", "0", "0", "create", "4", "0", "0"}, 2);
    ASSERT_TRUE(SurfaceHolds(StripUser, start.user + 2));
    const WORD last = static_cast<WORD>(start.user + 1);
    ASSERT_NE(surface_->GetStripWindow(StripUser, last), nullptr);
    EXPECT_TRUE(surface_->GetStripWindow(StripUser, last)->IsWindowVisible());
    EXPECT_EQ(FrameWidth(), width + 56 * 2 + (start.user == 0 ? 10 : 0));

    OtherClient({"remove", "4", std::to_string(start.user), "0"}, 1);
    ASSERT_TRUE(SurfaceHolds(StripUser, start.user + 1));
    EXPECT_EQ(surface_->GetStripWindow(StripUser, last), nullptr);
    auto* kept = dynamic_cast<IMixerStripWindow*>(surface_->GetStripWindow(StripUser, static_cast<WORD>(start.user)));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->GetParams()->GetIndex(), start.user);
    EXPECT_EQ(FrameWidth(), width + 56 + (start.user == 0 ? 10 : 0));
    EXPECT_FALSE(MixdeskEngine().IsLost());
}

} // namespace
} // namespace surface_tests
