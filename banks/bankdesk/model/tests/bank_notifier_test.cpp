// CBankNotifier: registration order is broadcast order, removed listeners
// leave null slots, and a broadcast calls the listeners present when it began.

#include "banks/bankdesk/model/bank_notifier.h"
#include "banks/bankdesk/testing/notification_recorder.h"

#include <gtest/gtest.h>

#include <memory>
#include <atomic>
#include <functional>
#include <thread>
#include <stdexcept>
#include <utility>

namespace {

struct Wiring {
    NotificationLog log;
    CBankNotifier notifier;
    RecordingListener a{log, "a"}, b{log, "b"}, c{log, "c"}, late{log, "late"};
};
struct Notifier : ::testing::Test, Wiring {};

TEST_F(Notifier, IndicesFollowRegistrationAndRemovalLeavesANullSlot)
{
    EXPECT_EQ(notifier.AddListener(&a), 0);
    EXPECT_EQ(notifier.AddListener(&b), 1);
    EXPECT_EQ(notifier.AddListener(&c), 2);
    struct Case {
        int index;
        BOOL removed;
    };
    for (const Case& step : {Case{-1, FALSE}, Case{3, FALSE}, Case{1, TRUE}, Case{1, TRUE}, Case{100, FALSE}})
        EXPECT_EQ(notifier.RemoveListener(step.index), step.removed) << "index " << step.index;
    EXPECT_EQ(notifier.AddListener(&b), 3); // the array never shrinks
    EXPECT_EQ(notifier.Broadcast(BNC_SYNTH_CHANGED, 5, 6), 4);
    EXPECT_EQ(log.Take(), (std::vector<RecordedNotification>{{"a", 28, 5, 6}, {"c", 28, 5, 6}, {"b", 28, 5, 6}}));
}

// Each row: what the second listener does while it is notified, and which
// listeners the first and the next broadcast reach (the count answered is
// the count before the first call).
TEST_F(Notifier, ListenersChangedDuringABroadcast)
{
    struct Case {
        const char* what;
        std::function<void(Wiring&)> duringB;
        std::vector<std::string> first, second;
        int firstCount;
    };
    const std::vector<Case> cases = {
        {"adds a listener", [](Wiring& t) { t.notifier.AddListener(&t.late); }, {"a", "b", "c"},
         {"a", "b", "c", "late"}, 3},
        {"removes the next", [](Wiring& t) { t.notifier.RemoveListener(2); }, {"a", "b"}, {"a", "b"}, 3},
        {"removes itself", [](Wiring& t) { t.notifier.RemoveListener(1); }, {"a", "b", "c"}, {"a", "c"}, 3},
        {"removes the one before", [](Wiring& t) { t.notifier.RemoveListener(0); }, {"a", "b", "c"},
         {"b", "c"}, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        auto own = std::make_unique<Wiring>();
        Wiring& t = *own;
        t.notifier.AddListener(&t.a);
        t.notifier.AddListener(&t.b);
        t.notifier.AddListener(&t.c);
        bool once = true;
        t.b.reaction = [&](UINT, NotifyParam, NotifyParam) {
            if (std::exchange(once, false)) test.duringB(t);
        };
        EXPECT_EQ(t.notifier.Broadcast(BNC_MEMORY_FIGURES, 1, 2), test.firstCount);
        EXPECT_EQ(t.log.TakeListeners(), test.first);
        t.notifier.Broadcast(BNC_MEMORY_FIGURES, 1, 2);
        EXPECT_EQ(t.log.TakeListeners(), test.second);
    }
}

TEST_F(Notifier, AListenerThatThrowsEndsTheBroadcast)
{
    notifier.AddListener(&a);
    notifier.AddListener(&b);
    notifier.AddListener(&c);
    b.reaction = [](UINT, NotifyParam, NotifyParam) { throw std::runtime_error("refused"); };
    EXPECT_THROW(notifier.Broadcast(BNC_SEND_MIDI, 0, 0), std::runtime_error);
    EXPECT_EQ(log.TakeListeners(), (std::vector<std::string>{"a", "b"}));
}

// The MIDI input thread broadcasts while the main thread registers: every
// broadcast reaches the listeners registered before it began, and none is
// called twice or after its slot was emptied.
TEST(NotifierThreads, ABroadcastOnAnotherThreadSeesACoherentArray)
{
    constexpr int kListeners = 400;
    struct Counting final : IBankListener {
        std::atomic<int> calls{0};
        int OnNotify(UINT, NotifyParam, NotifyParam) override
        {
            calls.fetch_add(1, std::memory_order_relaxed);
            return 0;
        }
    };
    std::vector<Counting> listeners(kListeners);
    CBankNotifier notifier;
    std::atomic<bool> done{false};
    std::atomic<int> broadcasts{0};
    std::thread midiInput([&] {
        while (!done.load()) {
            const int count = notifier.Broadcast(BNC_SEND_MIDI, 0, 0);
            EXPECT_GE(count, 0);
            EXPECT_LE(count, kListeners);
            broadcasts.fetch_add(1);
            broadcasts.notify_all();
        }
    });
    const auto waitForBroadcasts = [&](int target) {
        for (int seen = broadcasts.load(); seen < target; seen = broadcasts.load())
            broadcasts.wait(seen);
    };
    for (Counting& listener : listeners)
        notifier.AddListener(&listener);
    waitForBroadcasts(broadcasts.load() + 2); // one that began after the last registration has run
    EXPECT_TRUE(notifier.RemoveListener(0));
    const int before = listeners[0].calls.load();
    const int started = broadcasts.load();
    waitForBroadcasts(started + 2);
    done = true;
    midiInput.join();
    EXPECT_LE(listeners[0].calls.load(), before + 1); // at most the broadcast running as it was removed
    EXPECT_GE(listeners[kListeners - 1].calls.load(), 1);
}

} // namespace
