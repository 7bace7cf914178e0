// Named objects between processes: the helper program plays the other side.

#include "platform/os/errors.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/os/tests/os_test_support.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace os_test;

namespace {
DWORD WaitForEver(void* event) { return WaitForSingleObject(static_cast<HANDLE>(event), INFINITE); }
}  // namespace

TEST(CrossProcess, NamedEventWakesAWaiterInAnotherProcess)
{
    HANDLE ping = CreateEvent(nullptr, FALSE, FALSE, "VxD Enable/Disable");
    HANDLE pong = CreateEvent(nullptr, FALSE, FALSE, "VxD Callback Quit");
    ASSERT_TRUE(ping && pong);
    ProcessResult child = StartProcess({kChild, "pingpong", "VxD Enable/Disable", "VxD Callback Quit"});
    ASSERT_TRUE(child.started) << child.error;

    // Our side waits among an unnamed event and a running thread as well.
    HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE thread = CreateThread(nullptr, 0, WaitForEver, never, 0, nullptr);
    SetEvent(ping);
    HANDLE handles[] = {never, thread, pong};
    EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, kPatienceMs), WAIT_OBJECT_0 + 2);

    int code = -1;
    ASSERT_TRUE(WaitProcess(child.pid, kPatienceMs, &code));
    EXPECT_EQ(code, 0);
    SetEvent(never);
    EXPECT_EQ(WaitForSingleObject(thread, kPatienceMs), WAIT_OBJECT_0);
    for (HANDLE h : {ping, pong, never, thread})
        CloseHandle(h);
}

TEST(CrossProcess, NamedMutexHeldByAnotherProcessIsSeenAsTaken)
{
    HANDLE ready = CreateEvent(nullptr, FALSE, FALSE, "os test ready");
    HANDLE release = CreateEvent(nullptr, FALSE, FALSE, "os test release");
    ProcessResult child = StartProcess({kChild, "holdmutex", "Qor Zarn Varimix", "os test ready", "os test release"});
    ASSERT_TRUE(child.started) << child.error;
    ASSERT_EQ(WaitForSingleObject(ready, kPatienceMs), WAIT_OBJECT_0);

    // The single-instance check of a second engine server, which names the first.
    HANDLE mutex = CreateMutex(nullptr, TRUE, "Qor Zarn Varimix");
    ASSERT_NE(mutex, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseMutex(mutex));
    EXPECT_EQ(GetNamedMutexOwnerProcessId("Qor Zarn Varimix"), static_cast<DWORD>(child.pid));
    EXPECT_EQ(GetNamedMutexOwnerProcessId("Nobody's mutex"), 0u);

    // The owner ends without releasing: its death frees the mutex.
    SetEvent(release);
    int code = -1;
    ASSERT_TRUE(WaitProcess(child.pid, kPatienceMs, &code));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(WaitForSingleObject(mutex, kPatienceMs), WAIT_OBJECT_0);
    EXPECT_EQ(GetNamedMutexOwnerProcessId("Qor Zarn Varimix"), static_cast<DWORD>(::getpid()));
    EXPECT_TRUE(ReleaseMutex(mutex));
    EXPECT_EQ(GetNamedMutexOwnerProcessId("Qor Zarn Varimix"), 0u) << "held by nobody";
    CloseHandle(mutex);

    HANDLE again = CreateMutex(nullptr, TRUE, "Qor Zarn Varimix");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    CloseHandle(again);
    CloseHandle(ready);
    CloseHandle(release);
}
