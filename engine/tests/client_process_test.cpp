// Notifications to client windows of another process (enginetest_peer):
// what arrives, what a disabled client misses, and that posting never waits
// for a client whose process is stuck or gone.

#include "engine/clients/notifications.h"
#include "engine/mixcore.h"
#include "engine/model/engine_state.h"
#include "engine/tests/lifecycle_test_support.h"
#include "engine/tests/notify_peer_process.h"
#include "varimix/varimix_events.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/testing/win_testing.h"

using namespace engine_tests;

namespace {

class ClientProcess : public EngineTest {
  protected:
    // Registers every window of the peer as an ordinary client; the ids follow on.
    static void RegisterAll(NotifyPeer& peer, int windows, WORD firstId)
    {
        for (int n = 0; n < windows; ++n)
            ASSERT_EQ(ZarnRegisterVarimixClient(peer.Window(n), VarimixClientOrdinary), firstId + n);
    }
};

TEST_F(ClientProcess, NotificationsReachEveryEnabledWindowOfAnotherProcessAsPosted)
{
    BuildInitialisedEngine();
    NotifyPeer peer(3);
    ASSERT_TRUE(peer.Ready());
    RegisterAll(peer, 3, 0);
    ZarnDisableNotification(1);

    const std::vector<PeerNotification> events{
        {VarimixStripCreated, VarimixParamWords(StripUser, 4)},
        {VarimixLevel, VarimixParamBytes(StripStereoMix, 0, 0, 1)},
        {VarimixInsertRemoved, VarimixParamBytes(StripMonoAnalog, 3, 0, 29)},
        {VarimixStereoMixRouting, VarimixParamBytes(1, 1, 2, 3)},
        {VarimixEffectParam, VarimixParamWords(EffectCompressor, 8)},
        {VarimixRecordSelect, 0xFFFFFFFF}, // every bit, none sign-extended on the way
    };
    for (const PeerNotification& e : events)
        PostVarimixNotification(static_cast<DWORD>(e.code), static_cast<DWORD>(e.lParam));
    ASSERT_TRUE(peer.Flush());

    EXPECT_EQ(peer.Received(0), events);
    EXPECT_TRUE(peer.Received(1).empty());
    EXPECT_EQ(peer.Received(2), events);
}

TEST_F(ClientProcess, PostingNeverWaitsForAStuckOrAGoneClient)
{
    BuildInitialisedEngine();
    NotifyPeer stuck(1), healthy(1), gone(1);
    ASSERT_TRUE(stuck.Ready() && healthy.Ready() && gone.Ready());
    RegisterAll(stuck, 1, 0);
    RegisterAll(healthy, 1, 1);
    RegisterAll(gone, 1, 2);
    ASSERT_TRUE(stuck.Stop());
    gone.Kill();

    // More than the window layer queues for one receiver: the posts to the
    // stuck client fill its queue and then fail, and none of them waits.
    // Posted in rounds that the healthy client reads before the next: a
    // machine too busy to let it keep up would otherwise fill its queue too.
    const DWORD count = static_cast<DWORD>(kMaxPendingPerProcess) + 1000;
    constexpr DWORD kRound = 1000;
    for (DWORD n = 0; n < count; ++n) {
        PostVarimixNotification(VarimixRecordLevel, n);
        if ((n + 1) % kRound == 0) {
            ASSERT_TRUE(healthy.WaitForCount(0, n + 1));
        }
    }
    EXPECT_EQ(win_testing::PendingPostsFor(stuck.Window(0) >> 20), kMaxPendingPerProcess)
        << "the stuck client's queue was meant to be full";

    ASSERT_TRUE(healthy.WaitForCount(0, count));
    std::vector<PeerNotification> got = healthy.Received(0);
    for (DWORD n = 0; n < count; ++n)
        ASSERT_EQ(got[n], (PeerNotification{VarimixRecordLevel, n}));

    // Let go, the stuck client receives what was queued for it, in order.
    stuck.Continue();
    ASSERT_TRUE(stuck.Flush());
    got = stuck.Received(0);
    ASSERT_GE(got.size(), kMaxPendingPerProcess);
    EXPECT_LT(got.size(), count);
    for (std::size_t n = 0; n < got.size(); ++n)
        ASSERT_EQ(got[n], (PeerNotification{VarimixRecordLevel, n}));
}

} // namespace
