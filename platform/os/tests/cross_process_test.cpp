// Named objects between processes: the helper program plays the other side.

#include "platform/os/create_process.h"
#include "platform/os/errors.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/os/tests/os_test_support.h"
#include "platform/os/thread.h"
#include "platform/testing/bounded_call.h"

#include <gtest/gtest.h>

#include <cstdlib>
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

// An owner on its way out (every thread of it ended, the process not yet
// gone) holds its mutex until it is gone; a wait on the mutex keeps to its
// own time meanwhile and never waits for that end beyond it. The helper
// stays in that state until it is let go (a process of its own that keeps
// its locks traces its last thread, which keeps the process from being
// gone); the lock wait limit is raised so that a wait for the owner's end
// could not pass for a short one. A wait that hangs all the same is ended by
// letting the owner go.
TEST(CrossProcess, AWaitForAMutexWhoseOwnerIsEndingKeepsToItsOwnTime)
{
    const char* const kName = "os test ending owner";
    ::setenv("ZARN_LOCK_WAIT_MS", "3600000", 1);
    HANDLE held = CreateEvent(nullptr, FALSE, FALSE, "os test held");
    HANDLE end = CreateEvent(nullptr, FALSE, FALSE, "os test end");
    HANDLE ready = CreateEvent(nullptr, FALSE, FALSE, "os test ready");
    HANDLE release = CreateEvent(nullptr, FALSE, FALSE, "os test release");
    PROCESS_INFORMATION owner;
    ASSERT_TRUE(CreateProcess(nullptr,
                              "OsTestChild.exe holdmutexending \"os test ending owner\" \"os test held\" "
                              "\"os test end\" \"os test ready\" \"os test release\"",
                              nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &owner));
    ASSERT_EQ(WaitForSingleObject(held, kPatienceMs), WAIT_OBJECT_0);
    HANDLE mutex = OpenMutex(SYNCHRONIZE, FALSE, kName);
    ASSERT_NE(mutex, nullptr);
    SetEvent(end);
    HANDLE readyOrEnded[] = {ready, owner.hProcess};
    const DWORD came = WaitForMultipleObjects(2, readyOrEnded, FALSE, kPatienceMs);
    DWORD code = 0;
    if (came == WAIT_OBJECT_0 + 1 && GetExitCodeProcess(owner.hProcess, &code) && code == 7) {
        ::unsetenv("ZARN_LOCK_WAIT_MS");
        GTEST_SKIP() << "a process may not trace its parent's thread here";
    }
    ASSERT_EQ(came, WAIT_OBJECT_0) << "the owner ended with " << code;
    ASSERT_EQ(GetNamedMutexOwnerProcessId(kName), owner.dwProcessId);

    for (const DWORD ms : {0u, 100u}) {
        DWORD result = WAIT_FAILED;
        EXPECT_TRUE(testing_support::ReturnsWithin(
            testing_support::kPromptly,
            [&] {
                result = WaitForSingleObject(mutex, ms);
                if (result == WAIT_OBJECT_0) ReleaseMutex(mutex);
            },
            [&](pthread_t) { SetEvent(release); }))
            << "a wait of " << ms << " ms waits for the owner's end";
        EXPECT_EQ(result, DWORD(WAIT_TIMEOUT)) << ms;
    }

    // Once the owner is gone the mutex is free.
    SetEvent(release);
    ASSERT_EQ(WaitForSingleObject(owner.hProcess, kPatienceMs), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(owner.hProcess, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(WaitForSingleObject(mutex, kPatienceMs), WAIT_OBJECT_0);
    EXPECT_TRUE(ReleaseMutex(mutex));
    ::unsetenv("ZARN_LOCK_WAIT_MS");
    for (HANDLE h : {mutex, owner.hProcess, held, end, ready, release})
        CloseHandle(h);
}
