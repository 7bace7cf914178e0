// SIGINT and SIGTERM routed to a thread's message loop: served there,
// WM_QUIT by default, an ignored signal left ignored, the earlier
// actions given back, one routing thread at a time; and in a second process,
// a second signal of a kind ending the process at once.

#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/testing/patience.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/testing/wintest_peer_process.h"
#include "platform/win/tests/win_fixture.h"

#include <csignal>
#include <future>
#include <thread>
#include <vector>

using namespace win_tests;

namespace {

class QuitSignals : public WinTest {
  protected:
    void TearDown() override
    {
        UnrouteQuitSignals();
        WinTest::TearDown();
    }

    // Serves this thread's messages until `done` holds (a test's patience at most).
    template <typename Done> static bool LoopUntil(Done done)
    {
        const DWORD deadline = GetMessageClock() + static_cast<DWORD>(testing_support::kPatience.count());
        MSG msg;
        while (!done()) {
            if (static_cast<int>(GetMessageClock() - deadline) > 0) return false;
            SetTimer(nullptr, 1, 10, nullptr); // wakes the wait now and then
            if (GetMessage(&msg, nullptr, 0, 0) <= 0) return false;
            DispatchMessage(&msg);
        }
        return true;
    }
};

TEST_F(QuitSignals, EachSignalIsServedByTheLoopThatRoutedThem)
{
    std::vector<int> served;
    std::vector<DWORD> servingThreads;
    ASSERT_TRUE(RouteQuitSignals([&](int signal) {
        served.push_back(signal);
        servingThreads.push_back(GetCurrentThreadId());
    }));
    for (int signal : {SIGTERM, SIGINT}) {
        // Sent from another thread: the handler runs wherever the kernel puts it.
        std::thread([signal] { ::kill(::getpid(), signal); }).join();
        const std::size_t before = served.size();
        ASSERT_TRUE(LoopUntil([&] { return served.size() > before; }));
    }
    EXPECT_EQ(served, (std::vector<int>{SIGTERM, SIGINT}));
    EXPECT_EQ(servingThreads, std::vector<DWORD>(2, GetCurrentThreadId()));
}

TEST_F(QuitSignals, WithoutACallbackASignalEndsTheLoopWithQuit)
{
    ASSERT_TRUE(RouteQuitSignals());
    ::raise(SIGTERM);
    MSG msg{};
    int got;
    while ((got = GetMessage(&msg, nullptr, 0, 0)) > 0)
        DispatchMessage(&msg);
    EXPECT_EQ(got, 0) << "WM_QUIT";
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(QuitSignals, AnIgnoredSignalStaysIgnoredAndTheEarlierActionsComeBack)
{
    struct sigaction ignore = {};
    struct sigaction before[2] = {};
    struct sigaction after[2] = {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGINT, &ignore, &before[0]), 0);
    ::sigaction(SIGTERM, nullptr, &before[1]);

    std::vector<int> served;
    ASSERT_TRUE(RouteQuitSignals([&](int signal) { served.push_back(signal); }));
    ::raise(SIGINT);
    ::raise(SIGTERM);
    ASSERT_TRUE(LoopUntil([&] { return !served.empty(); }));
    EXPECT_EQ(served, std::vector<int>{SIGTERM}) << "SIGINT was ignored when the routing began";

    UnrouteQuitSignals();
    ::sigaction(SIGINT, nullptr, &after[0]);
    ::sigaction(SIGTERM, nullptr, &after[1]);
    EXPECT_EQ(after[0].sa_handler, SIG_IGN);
    EXPECT_EQ(after[1].sa_handler, before[1].sa_handler);
    ::sigaction(SIGINT, &before[0], nullptr);
}

TEST_F(QuitSignals, OneThreadRoutesThemAtATime)
{
    ASSERT_TRUE(RouteQuitSignals([](int) {}));
    std::promise<std::pair<BOOL, DWORD>> other;
    std::thread([&] {
        const BOOL routed = RouteQuitSignals();
        other.set_value({routed, GetLastError()});
        UnrouteQuitSignals(); // not the routing thread: nothing happens
    }).join();
    const auto [routed, error] = other.get_future().get();
    EXPECT_FALSE(routed);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_BUSY));
    EXPECT_TRUE(RouteQuitSignals()) << "the routing thread may replace its callback";
}

// In a process of its own: each signal reaches its loop and leaves the
// process running; the second of a kind ends it by the signal's default.
TEST_F(QuitSignals, ASecondSignalOfAKindEndsTheProcessAtOnce)
{
    PeerProcess peer({"signals"});
    ASSERT_TRUE(peer.started());
    ASSERT_EQ(peer.ReadLine(), "routed");
    peer.Signal(SIGTERM);
    EXPECT_EQ(peer.ReadLine(), "signal 15");
    peer.Signal(SIGINT);
    EXPECT_EQ(peer.ReadLine(), "signal 2");
    peer.Signal(SIGTERM);
    EXPECT_EQ(peer.Wait(), 128 + SIGTERM);
}

} // namespace
