// The card watcher: its driver registration, the card-enabled flag, and the
// events it posts when zarn-card, run as another process, disables and
// enables the card.

#include "engine/lifecycle/card_watcher.h"
#include "engine/model/engine_state.h"
#include "engine/mixcore.h"
#include "engine/tests/lifecycle_test_support.h"
#include "engine/tests/notify_peer_process.h"
#include "varimix/varimix_events.h"

#include "platform/card/card_calllog.h"
#include "platform/card/card_types.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/testing/patience.h"

#include <csignal>

using namespace engine_tests;

namespace {

// The tests drive the card through SetCard, whose first flag is whether the card is present and
// whose second is whether it is enabled, and through zarn-card run as a separate process.
class CardWatcher : public EngineTest {
  protected:
    // An initialised engine on a plugged-in, enabled card, with the peer's
    // first window as its one client.
    static void StartWithOneClient(NotifyPeer& peer)
    {
        // Built and set before the peer registers, so the client exists before any watcher is
        // started.
        BuildInitialisedEngine();
        SetCard(true, true);
        ASSERT_TRUE(peer.Ready());
        ASSERT_EQ(ZarnRegisterVarimixClient(peer.Window(0), VarimixClientOrdinary), 0);
    }
};

// One away-and-back cycle as a single client receives it when the away event carries cause 0.
const std::vector<PeerNotification> kDisabledThenEnabled{{VarimixCardDisabled, 0}, {VarimixCardEnabled, 0}};

TEST_F(CardWatcher, RegistersItsEventWithTheDriverAndStopUndoesIt)
{
    SetCard(true, true);
    CardCallRecording recording;
    // Cleared so that only this test's driver calls are counted.
    CardCallLogClear();
    ASSERT_TRUE(StartCardWatcher());
    EXPECT_TRUE(IsCardWatcherRunning());
    EXPECT_NE(Engine().driverStatus.load(), nullptr);
    // A second start must not register again; the single registration counted below shows it kept
    // the running watcher.
    EXPECT_TRUE(StartCardWatcher()) << "a running watcher is kept";

    StopCardWatcher();
    EXPECT_FALSE(IsCardWatcherRunning());
    EXPECT_EQ(Engine().driverStatus.load(), nullptr);
    EXPECT_EQ(Engine().watcherQuitEvent, nullptr);
    EXPECT_EQ(Engine().watcherEnableDisableEvent, nullptr);
    const std::vector<CardCall> registrations = CardCallLogOf("RegisterWin32Event");
    const std::vector<CardCall> unregistrations = CardCallLogOf("UnRegisterWin32Event");
    ASSERT_EQ(registrations.size(), 1u);
    ASSERT_EQ(unregistrations.size(), 1u);
    // Registration and unregistration both name the card's hardware handle, and the unregistration
    // succeeds.
    EXPECT_EQ(registrations[0].args, std::vector<std::int64_t>{CARD_HARDWARE_HANDLE});
    EXPECT_EQ(unregistrations[0].args, std::vector<std::int64_t>{CARD_HARDWARE_HANDLE});
    EXPECT_EQ(unregistrations[0].result, CARD_OK);
    // Called after the log has been read, so only that it returns is checked.
    StopCardWatcher(); // nothing left to stop
}

TEST_F(CardWatcher, DoesNotStartWithoutACardAndLeavesNothingBehind)
{
    // The card is absent but enabled, so the start must fail on the missing card alone.
    SetCard(false, true);
    EXPECT_FALSE(StartCardWatcher());
    EXPECT_FALSE(IsCardWatcherRunning());
    EXPECT_EQ(Engine().driverStatus.load(), nullptr);
    EXPECT_EQ(Engine().watcherQuitEvent, nullptr);
    EXPECT_EQ(Engine().watcherEnableDisableEvent, nullptr);
}

TEST_F(CardWatcher, TheCardEnabledFlagFollowsTheDriverFromTheStart)
{
    for (bool enabled : {false, true}) {
        SetCard(true, enabled);
        // The flag starts opposite to the driver, so the value read afterwards proves the start
        // took it from the driver.
        Engine().cardEnabled = !enabled;
        ASSERT_TRUE(StartCardWatcher());
        EXPECT_EQ(ZarnTesselVxDEnabled(), enabled ? 1 : 0);
        StopCardWatcher();
    }
}

TEST_F(CardWatcher, ZarnCardDisableAndEnablePostOneThenZeroToEveryEnabledClient)
{
    BuildInitialisedEngine();
    SetCard(true, true);
    NotifyPeer peer(3);
    ASSERT_TRUE(peer.Ready());
    for (int n = 0; n < 3; ++n)
        ASSERT_EQ(ZarnRegisterVarimixClient(peer.Window(n), VarimixClientOrdinary), n);
    // Client 1 is disabled, so only clients 0 and 2 should receive anything.
    ZarnDisableNotification(1);
    ASSERT_TRUE(StartCardWatcher());

    ASSERT_EQ(RunZarnCard({"disable"}), 0);
    ASSERT_TRUE(peer.WaitForCount(0, 1));
    ASSERT_TRUE(peer.WaitForCount(2, 1));
    // Read as soon as the clients have the event, so the flag must have changed before it was
    // posted.
    EXPECT_EQ(ZarnTesselVxDEnabled(), 0) << "the flag is set before the clients are told";

    ASSERT_EQ(RunZarnCard({"enable"}), 0);
    ASSERT_TRUE(peer.WaitForCount(0, 2));
    ASSERT_TRUE(peer.WaitForCount(2, 2));
    EXPECT_EQ(ZarnTesselVxDEnabled(), 1);

    // Flushed before the lists are compared, so a duplicate post would show as an extra entry.
    ASSERT_TRUE(peer.Flush());
    EXPECT_EQ(peer.Received(0), kDisabledThenEnabled) << "each change is posted once";
    EXPECT_TRUE(peer.Received(1).empty());
    EXPECT_EQ(peer.Received(2), kDisabledThenEnabled);
}

TEST_F(CardWatcher, AfterAStopTheDriverReachesNobodyAndARestartFollowsItAgain)
{
    NotifyPeer peer(1);
    ASSERT_NO_FATAL_FAILURE(StartWithOneClient(peer));
    ASSERT_TRUE(StartCardWatcher());
    StopCardWatcher();
    ASSERT_EQ(RunZarnCard({"unplug"}), 0);
    ASSERT_EQ(RunZarnCard({"plug"}), 0);
    ASSERT_TRUE(peer.Flush());
    EXPECT_TRUE(peer.Received(0).empty());
    // The flag still reads 1, since the card was plugged back in while the watcher was stopped.
    EXPECT_EQ(ZarnTesselVxDEnabled(), 1);

    ASSERT_TRUE(StartCardWatcher());
    ASSERT_EQ(RunZarnCard({"unplug"}), 0);
    ASSERT_TRUE(peer.WaitForCount(0, 1));
    ASSERT_EQ(RunZarnCard({"plug"}), 0);
    ASSERT_TRUE(peer.WaitForCount(0, 2));
    StopCardWatcher();
    ASSERT_TRUE(peer.Flush());
    EXPECT_EQ(peer.Received(0),
              (std::vector<PeerNotification>{{VarimixCardDisabled, VarimixCardGoneUnplugged},
                                             {VarimixCardEnabled, 0}}));
}

// The card going away is told with its cause, so that a client can say
// whether the card was unplugged or its driver disabled.
TEST_F(CardWatcher, TheCardGoingAwayIsToldWithItsCause)
{
    struct Case {
        const char* away;
        const char* back;
        DWORD cause;
    } cases[] = {
        {"disable", "enable", VarimixCardGoneDisabled},
        {"unplug", "plug", VarimixCardGoneUnplugged},
    };
    NotifyPeer peer(1);
    ASSERT_NO_FATAL_FAILURE(StartWithOneClient(peer));
    ASSERT_TRUE(StartCardWatcher());
    // WaitForCount takes the total received so far, so the count builds up across the cases.
    std::size_t count = 0;
    std::vector<PeerNotification> expected;
    for (const Case& c : cases) {
        ASSERT_EQ(RunZarnCard({c.away}), 0) << c.away;
        ASSERT_TRUE(peer.WaitForCount(0, ++count)) << c.away;
        ASSERT_EQ(RunZarnCard({c.back}), 0) << c.back;
        ASSERT_TRUE(peer.WaitForCount(0, ++count)) << c.back;
        expected.push_back({VarimixCardDisabled, c.cause});
        expected.push_back({VarimixCardEnabled, 0});
    }
    StopCardWatcher();
    ASSERT_TRUE(peer.Flush());
    EXPECT_EQ(peer.Received(0), expected);
}

} // namespace

// Two engines of one user in one runtime folder, each starting and stopping
// its watcher over and over: every stop ends its own watcher, none waits for
// a signal the other engine took.
TEST_F(CardWatcher, TwoEnginesInOneRuntimeFolderStartAndStopWithoutAStall)
{
    SetCard(true, true);
    // The wait is bounded, so a stalled engine fails the test instead of hanging it.
    constexpr auto kGuardMs = static_cast<DWORD>(testing_support::kPatience.count());
    std::vector<int> engines;
    for (int n = 0; n < 2; ++n) {
        const ProcessResult started = StartProcess({"enginetest_watcher", "cycles", "50"});
        ASSERT_TRUE(started.started) << started.error;
        engines.push_back(started.pid);
    }
    for (int pid : engines) {
        int exitCode = -1;
        const bool ended = WaitProcess(pid, kGuardMs, &exitCode);
        // A stalled engine is killed and reaped; its exit code then stays -1, so the exit check
        // fails too.
        if (!ended) {
            ::kill(pid, SIGKILL);
            WaitProcess(pid, INFINITE, nullptr);
        }
        EXPECT_TRUE(ended) << "an engine's stop stalled";
        EXPECT_EQ(exitCode, 0);
    }
}
