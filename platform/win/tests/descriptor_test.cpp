/*
 * Tests descriptor watches on a thread's message loop. WatchDescriptor registers a callback for a
 * descriptor and poll events, and the callback runs on the registering thread whenever that thread
 * waits in RunLoop or looks with PeekMessage or GetMessage. Each test gets a fresh nonblocking
 * pipe from the fixture, writes into it, and checks when, how often and on which thread the
 * callback ran. UnwatchDescriptor removes a watch, even from inside its own callback.
 */
#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/win/tests/win_fixture.h"

#include <fcntl.h>
#include <poll.h>
#include <thread>
#include <unistd.h>

using namespace win_tests;

namespace {

class Descriptors : public WinTest {
  protected:
    void SetUp() override
    {
        WinTest::SetUp();
        ASSERT_EQ(::pipe2(fds_, O_CLOEXEC | O_NONBLOCK), 0);
    }
    void TearDown() override
    {
        ::close(fds_[0]);
        ::close(fds_[1]);
        WinTest::TearDown();
    }
    int readEnd() const { return fds_[0]; }
    void Write(char c) { ASSERT_EQ(::write(fds_[1], &c, 1), 1); }

  private:
    int fds_[2] = {-1, -1};
};

TEST_F(Descriptors, CallbackRunsOnTheLoopThreadWhenTheDescriptorIsReady)
{
    DWORD callbackThread = 0;
    std::string received;
    ASSERT_TRUE(WatchDescriptor(readEnd(), POLLIN, [&](int fd, short revents) {
        EXPECT_TRUE(revents & POLLIN);
        callbackThread = GetCurrentThreadId();
        char c;
        // The pipe is nonblocking, so once it is drained read returns -1 and the loop ends instead
        // of stalling the loop thread.
        while (::read(fd, &c, 1) == 1)
            received += c;
        // The three bytes may arrive in one callback or several, so the loop quits only once '!'
        // has been read.
        if (received.find('!') != std::string::npos) PostQuitMessage(0);
    }));
    std::thread writer([this] {
        Write('h');
        Write('i');
        Write('!');
    });
    EXPECT_EQ(RunLoop(), 0);
    writer.join();
    EXPECT_EQ(received, "hi!");
    // The callback ran on the thread that called RunLoop, not on the writer thread.
    EXPECT_EQ(callbackThread, GetCurrentThreadId());
}

TEST_F(Descriptors, PeekMessageServesReadyDescriptorsWithoutReenteringThem)
{
    int calls = 0;
    WatchDescriptor(readEnd(), POLLIN, [&](int fd, short) {
        ++calls;
        // Looking at the queue from inside the callback does not call it again,
        // although the byte is still unread.
        MSG m;
        PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
        char c;
        EXPECT_EQ(::read(fd, &c, 1), 1);
        // Hands the byte back as a WM_APP message, so the outer PeekMessage at 817 returns it with
        // wParam 'x'.
        PostMessage(nullptr, WM_APP, static_cast<WPARAM>(c), 0);
    });
    MSG m;
    // Nothing has been written yet, so the callback does not run and the queue is empty.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(calls, 0);
    Write('x');
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_APP);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>('x'));
    EXPECT_EQ(calls, 1);
}

TEST_F(Descriptors, UnwatchingStopsTheCallbackEvenFromInsideIt)
{
    int calls = 0;
    WatchDescriptor(readEnd(), POLLIN, [&](int fd, short) {
        ++calls;
        EXPECT_TRUE(UnwatchDescriptor(fd));
    });
    Write('a');
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    // The byte 'a' was never read, so this second look would run the callback again if the unwatch
    // had not taken effect.
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(UnwatchDescriptor(readEnd()));
    // A second unwatch of the same descriptor fails and sets this error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(WatchDescriptor(-1, POLLIN, [](int, short) {}));
    EXPECT_FALSE(WatchDescriptor(readEnd(), POLLIN, nullptr));
}

TEST_F(Descriptors, WatchesBelongToTheThreadThatMadeThem)
{
    int mainCalls = 0;
    WatchDescriptor(readEnd(), POLLIN, [&](int, short) { ++mainCalls; });
    Write('z');
    // Although 'z' is ready, another thread's look neither runs the main thread's watch nor finds
    // a message.
    std::thread([] {
        MSG m;
        EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    }).join();
    EXPECT_EQ(mainCalls, 0);
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(mainCalls, 1);
    UnwatchDescriptor(readEnd());
}

TEST_F(Descriptors, ANumberWatchedAgainForAnotherFileIsServed)
{
    // The loop keeps its watches registered between waits; a number that
    // now names another file must reach the new watch.
    int oldCalls = 0, newCalls = 0;
    WatchDescriptor(readEnd(), POLLIN, [&](int, short) { ++oldCalls; });
    MSG m;
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE); // registers it
    UnwatchDescriptor(readEnd());
    int other[2];
    ASSERT_EQ(::pipe2(other, O_CLOEXEC | O_NONBLOCK), 0);
    // dup3 closes the fixture's old read end and puts the new pipe under the same number, which
    // TearDown later closes.
    ASSERT_EQ(::dup3(other[0], readEnd(), O_CLOEXEC), readEnd()); // same number, another pipe
    ::close(other[0]);
    WatchDescriptor(readEnd(), POLLIN, [&](int fd, short) {
        char c;
        if (::read(fd, &c, 1) == 1) ++newCalls;
    });
    const char c = 'n';
    ASSERT_EQ(::write(other[1], &c, 1), 1);
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_EQ(newCalls, 1);
    EXPECT_EQ(oldCalls, 0);
    UnwatchDescriptor(readEnd());
    ::close(other[1]);
}

TEST_F(Descriptors, AFileTheKernelCannotWaitOnIsServedAsAlwaysReady)
{
    // epoll refuses a regular file; the loop still serves it, as always readable.
    char path[] = "/tmp/zarn-watch-XXXXXX";
    const int file = ::mkstemp(path);
    ASSERT_GE(file, 0);
    ::unlink(path);
    int calls = 0;
    WatchDescriptor(file, POLLIN, [&](int, short revents) {
        EXPECT_TRUE(revents & POLLIN);
        ++calls;
    });
    MSG m;
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    // The file counts as ready on every look, so two PeekMessage calls give two callbacks.
    EXPECT_EQ(calls, 2);
    PostMessage(nullptr, WM_APP, 7, 0);
    // The always-ready watch does not keep GetMessage from returning the posted message.
    ASSERT_EQ(GetMessage(&m, nullptr, 0, 0), TRUE);
    EXPECT_EQ(m.message, static_cast<UINT>(WM_APP));
    UnwatchDescriptor(file);
    ::close(file);
}

} // namespace
