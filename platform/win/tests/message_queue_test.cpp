/*
 * Tests the per-thread message queue: posting order, WM_QUIT coming last, window and range
 * filters, the posting limit, destroyed windows, posts and sends across threads, and handles of
 * other processes. Drain removes every message that matches a filter, and Codes reduces the result
 * to message codes for whole-list comparisons. Tests that start threads wait on atomics, join
 * them, and only then check the logs.
 */
#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/win/tests/win_fixture.h"

#include <atomic>
#include <thread>

using namespace win_tests;

namespace {

using MessageQueue = WinTest;

// Every message waiting for the calling thread, taken off in retrieval order.
std::vector<MSG> Drain(HWND filter = nullptr, UINT minMsg = 0, UINT maxMsg = 0)
{
    // With the defaults (null window, range 0..0) every waiting message matches; with a filter,
    // messages that do not match stay queued.
    std::vector<MSG> out;
    MSG m;
    while (PeekMessage(&m, filter, minMsg, maxMsg, PM_REMOVE))
        out.push_back(m);
    return out;
}

// Keeps only the message codes, in order.
std::vector<UINT> Codes(const std::vector<MSG>& msgs)
{
    std::vector<UINT> out;
    for (const auto& m : msgs)
        out.push_back(m.message);
    return out;
}

TEST_F(MessageQueue, PostedMessagesComeInOrderAndQuitAfterThem)
{
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    ASSERT_TRUE(PostMessage(hwnd, WM_USER + 1, 10, 20));
    // WM_QUIT is posted between two window messages but must come out after all three posted
    // messages, including those posted later.
    PostQuitMessage(5);
    ASSERT_TRUE(PostMessage(hwnd, WM_USER + 2, 0, 0));
    // A null window posts to the thread itself; the retrieved MSG has a null hwnd.
    ASSERT_TRUE(PostMessage(nullptr, WM_USER + 3, 0, 0)); // a thread message

    MSG m;
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.hwnd, hwnd);
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_EQ(m.wParam, 10u);
    EXPECT_EQ(m.lParam, 20);
    // DispatchMessage runs the window procedure and returns its result; the log count shows that
    // it ran exactly once.
    EXPECT_EQ(DispatchMessage(&m), 0);
    EXPECT_EQ(log.Count(WM_USER + 1), 1);
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, WM_USER + 3);
    EXPECT_EQ(m.hwnd, nullptr);
    // GetMessage returns FALSE for WM_QUIT and carries the exit code 5 in wParam.
    EXPECT_EQ(GetMessage(&m, nullptr, 0, 0), FALSE);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 5u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)); // WM_QUIT is reported once
}

TEST_F(MessageQueue, FiltersPickWindowsAndRanges)
{
    WindowLog log;
    HWND a = CreateLogged(&log);
    HWND b = CreateLogged(&log);
    struct Case {
        const char* name;
        HWND filter;
        UINT minMsg, maxMsg;
        std::vector<UINT> taken;
        std::vector<UINT> left;
    };
    // A filter of -1 takes only thread messages (a null hwnd); window a's single message, WM_USER,
    // lies outside a range that starts at WM_USER + 1, so nothing is taken.
    const Case cases[] = {
        {"everything", nullptr, 0, 0, {WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3}, {}},
        {"window b", b, 0, 0, {WM_USER + 1, WM_USER + 3}, {WM_USER, WM_USER + 2}},
        {"thread messages",
         reinterpret_cast<HWND>(-1),
         0,
         0,
         {WM_USER + 2},
         {WM_USER, WM_USER + 1, WM_USER + 3}},
        {"range", nullptr, WM_USER + 1, WM_USER + 2, {WM_USER + 1, WM_USER + 2}, {WM_USER, WM_USER + 3}},
        {"window a in range",
         a,
         WM_USER + 1,
         WM_USER + 3,
         {},
         {WM_USER, WM_USER + 1, WM_USER + 2, WM_USER + 3}},
    };
    // Each case posts the same four messages and drains all leftovers, so every case starts from
    // an empty queue.
    for (const auto& c : cases) {
        PostMessage(a, WM_USER, 0, 0);
        PostMessage(b, WM_USER + 1, 0, 0);
        PostMessage(nullptr, WM_USER + 2, 0, 0);
        PostMessage(b, WM_USER + 3, 0, 0);
        EXPECT_EQ(Codes(Drain(c.filter, c.minMsg, c.maxMsg)), c.taken) << c.name;
        EXPECT_EQ(Codes(Drain()), c.left) << c.name;
    }
}

TEST_F(MessageQueue, PeekWithoutRemoveLeavesTheMessage)
{
    PostMessage(nullptr, WM_APP, 1, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    // Peeking twice without removing still leaves the single message for Drain.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(Codes(Drain()), std::vector<UINT>{WM_APP});
}

TEST_F(MessageQueue, FilterOfAWindowNotOfThisThreadIsAnError)
{
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    // The worker does not own hwnd, so filtering on it fails: GetMessage returns -1 with
    // ERROR_INVALID_WINDOW_HANDLE, and PeekMessage returns FALSE.
    std::thread([&] {
        MSG m;
        EXPECT_EQ(GetMessage(&m, hwnd, 0, 0), -1);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
        EXPECT_FALSE(PeekMessage(&m, hwnd, 0, 0, PM_REMOVE));
    }).join();
}

TEST_F(MessageQueue, AFullQueueRefusesFurtherPosts)
{
    WindowLog log;
    HWND hwnd = CreateLogged(&log);
    // Fills the queue exactly to kMaxPostedMessages.
    for (std::size_t i = 0; i < kMaxPostedMessages; ++i)
        ASSERT_TRUE(PostMessage(hwnd, WM_USER, i, 0)) << i;
    EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
    // Thread messages count toward the same limit.
    EXPECT_FALSE(PostThreadMessage(GetCurrentThreadId(), WM_USER, 0, 0));
    MSG m;
    // Removing one message frees room for one more post.
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_TRUE(PostMessage(hwnd, WM_USER, 0, 0));
}

TEST_F(MessageQueue, DestroyingAWindowDropsItsQueuedMessages)
{
    WindowLog log;
    HWND keep = CreateLogged(&log);
    HWND gone = CreateLogged(&log);
    PostMessage(gone, WM_USER, 0, 0);
    PostMessage(keep, WM_USER + 1, 0, 0);
    PostMessage(gone, WM_USER + 2, 0, 0);
    // Only messages for the destroyed window are dropped; the one for keep stays queued.
    DestroyWindow(gone);
    EXPECT_EQ(Codes(Drain()), std::vector<UINT>{WM_USER + 1});
    EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    // Sending to a destroyed handle returns 0 and sets the same error as posting.
    EXPECT_EQ(SendMessage(gone, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(MessageQueue, PostFromAWorkerThreadReachesTheMainThreadsWindow)
{
    WindowLog log;
    log.handler = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // All 100 posts arrive in order, and the quit request comes after them, so the loop ends
        // after the last one.
        if (msg == WM_USER && wParam == 99) PostQuitMessage(0);
        return std::nullopt;
    };
    HWND hwnd = CreateLogged(&log);
    std::thread worker([hwnd] {
        for (WPARAM i = 0; i < 100; ++i)
            EXPECT_TRUE(PostMessage(hwnd, WM_USER, i, 0));
    });
    EXPECT_EQ(RunLoop(), 0);
    worker.join();
    std::vector<WPARAM> seen;
    for (const auto& m : log.messages)
        if (m.message == WM_USER) {
            seen.push_back(m.wParam);
            // Posted from the worker but handled on the thread that created the window.
            EXPECT_EQ(m.threadId, GetCurrentThreadId());
        }
    ASSERT_EQ(seen.size(), 100u);
    for (WPARAM i = 0; i < 100; ++i)
        EXPECT_EQ(seen[i], i);
}

TEST_F(MessageQueue, ThreadMessagesReachTheThreadThatOwnsTheQueue)
{
    std::atomic<DWORD> workerId{0};
    std::atomic<bool> ready{false};
    UINT received = 0;
    WPARAM value = 0;
    std::thread worker([&] {
        MSG m;
        PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE); // makes the queue, as in Win32
        workerId = GetCurrentThreadId();
        ready = true;
        ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
        received = m.message;
        value = m.wParam;
    });
    // Waits until the worker's queue exists; PostThreadMessage needs a queue to post to.
    while (!ready)
        std::this_thread::yield();
    EXPECT_TRUE(PostThreadMessage(workerId, WM_APP + 7, 3, 0));
    worker.join();
    EXPECT_EQ(received, WM_APP + 7);
    EXPECT_EQ(value, 3u);
    // An id that the test expects no thread to have fails with ERROR_INVALID_THREAD_ID.
    EXPECT_FALSE(PostThreadMessage(0xFFFFFFF0u, WM_APP, 0, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(MessageQueue, SendFromAnotherThreadRunsOnTheOwnerAndAnswers)
{
    WindowLog log;
    log.handler = [](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) return static_cast<LRESULT>(wParam * 2);
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return std::nullopt;
    };
    HWND hwnd = CreateLogged(&log);
    LRESULT answer = 0;
    std::thread worker([&] {
        // Blocks until the main thread's loop runs the handler: 21 * 2 = 42.
        answer = SendMessage(hwnd, WM_USER, 21, 0);
        PostMessage(hwnd, WM_CLOSE, 0, 0); // ends the loop below
    });
    RunLoop();
    worker.join();
    EXPECT_EQ(answer, 42);
    EXPECT_EQ(log.Count(WM_USER), 1);
    for (const auto& m : log.messages)
        EXPECT_EQ(m.threadId, GetCurrentThreadId());
}

TEST_F(MessageQueue, ThreadsSendingToEachOtherDoNotDeadlock)
{
    WindowLog mainLog;
    HWND mainWindow = CreateLogged(&mainLog);
    mainLog.handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) return 5;
        return std::nullopt;
    };
    std::atomic<HWND> workerWindow{nullptr};
    WindowLog workerLog;
    workerLog.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Sends back to the main thread, which is itself waiting in SendMessage.
        if (msg == WM_APP) return SendMessage(mainWindow, WM_USER, 0, 0) + 1;
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return std::nullopt;
    };
    std::thread worker([&] {
        workerWindow = CreateLogged(&workerLog);
        RunLoop();
    });
    while (!workerWindow.load())
        std::this_thread::yield();
    // While the main thread waits in this SendMessage, the worker sends WM_USER back to it; the
    // main thread must handle that send during its wait: 5 + 1 = 6.
    EXPECT_EQ(SendMessage(workerWindow, WM_APP, 0, 0), 6);
    EXPECT_EQ(mainLog.Count(WM_USER), 1);
    PostMessage(workerWindow, WM_CLOSE, 0, 0);
    worker.join();
}

TEST_F(MessageQueue, SendToAWindowWhoseThreadEndsFails)
{
    WindowLog log;
    std::atomic<HWND> hwnd{nullptr};
    std::atomic<bool> leave{false};
    std::thread worker([&] {
        // The worker creates the window but never pumps, then exits once leave is set.
        hwnd = CreateLogged(&log);
        while (!leave)
            std::this_thread::yield();
    });
    while (!hwnd.load())
        std::this_thread::yield();
    // The send happens on its own thread, so the main thread stays free to set leave while the
    // sender is blocked.
    std::thread sender([&] {
        // Clears the error, so that the check below sees only what SendMessage set.
        SetLastError(0);
        EXPECT_EQ(SendMessage(hwnd, WM_USER, 0, 0), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    });
    leave = true; // the worker ends without ever looking at its queue
    worker.join();
    sender.join();
    // The handler never ran, because the owning thread ended first.
    EXPECT_EQ(log.Count(WM_USER), 0);
}

TEST_F(MessageQueue, WindowsOfOtherProcessesTakeOnlyPlainPosts)
{
    WindowLog log;
    HWND own = CreateLogged(&log);
    // A handle of a slot nobody holds.
    DWORD otherSlot = win_testing::OwnSlot() == 2047 ? 2046 : 2047;
    HWND foreign = HwndFromValue((otherSlot << 20) | 5);
    struct Case {
        const char* name;
        HWND hwnd;
        UINT msg;
        LONG error;
    };
    // The message checks come before the slot lookup: pointer-carrying, timer and out-of-range
    // messages fail with ERROR_MESSAGE_SYNC_ONLY even on an unheld slot, while a plain WM_USER
    // gets ERROR_INVALID_WINDOW_HANDLE.
    const Case cases[] = {
        {"pointer-carrying message", foreign, WM_SETTEXT, ERROR_MESSAGE_SYNC_ONLY},
        {"timer message", foreign, WM_TIMER, ERROR_MESSAGE_SYNC_ONLY},
        {"beyond the message range", foreign, 0x10000, ERROR_MESSAGE_SYNC_ONLY},
        {"nobody holds the slot", foreign, WM_USER, ERROR_INVALID_WINDOW_HANDLE},
        {"slot out of range", HwndFromValue(0x80000001u), WM_USER, ERROR_INVALID_WINDOW_HANDLE},
        {"index 0", HwndFromValue(otherSlot << 20), WM_USER, ERROR_INVALID_WINDOW_HANDLE},
        {"broadcast", HWND_BROADCAST, WM_USER, ERROR_NOT_SUPPORTED},
    };
    for (const auto& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(PostMessage(c.hwnd, c.msg, 0, 0)) << c.name;
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(c.error)) << c.name;
    }
    // Sending to another process's window is not supported at all.
    EXPECT_EQ(SendMessage(foreign, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    // None of the refused posts was queued for the other slot.
    EXPECT_EQ(win_testing::PendingPostsFor(otherSlot), 0u);
    EXPECT_TRUE(IsWindow(own));
}

} // namespace
