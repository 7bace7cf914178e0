/*
 * Checks the mutex and critical-section calls against per-thread ownership. A thread that owns a
 * mutex may wait on it again and must release it once per acquisition, while any other thread sees
 * it busy and may not release it. Other threads are probed through short-lived threads whose exit
 * code carries the result. Named mutexes must share one owner across handles and vanish once every
 * handle is closed. Waits on several objects mix mutexes with events, and critical sections must
 * be recursive, shut out other threads and keep a counter exact under four threads.
 */
#include "platform/os/errors.h"
#include "platform/os/process.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/os/tests/os_test_support.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace os_test;

namespace {

// The result of a zero-timeout wait on another thread (which then releases
// what it took).
DWORD ProbeWait(void* mutex)
{
    // The zero timeout returns at once, giving WAIT_TIMEOUT while another thread owns the mutex;
    // releasing after a success leaves ownership as the probe found it.
    DWORD r = WaitForSingleObject(static_cast<HANDLE>(mutex), 0);
    if (r == WAIT_OBJECT_0) ReleaseMutex(static_cast<HANDLE>(mutex));
    return r;
}

// Runs ProbeWait on a fresh thread and returns that thread's exit code, which is the wait result;
// kPatienceMs bounds the join so a hang fails instead of blocking.
DWORD ProbeFromOtherThread(HANDLE mutex)
{
    HANDLE t = CreateThread(nullptr, 0, ProbeWait, mutex, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, kPatienceMs), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    CloseHandle(t);
    return code;
}

// The thread's exit code is 0 on a successful release and the error code otherwise.
DWORD TryRelease(void* mutex) { return ReleaseMutex(static_cast<HANDLE>(mutex)) ? 0 : GetLastError(); }

}  // namespace

TEST(Mutexes, OwnershipIsRecursivePerThread)
{
    HANDLE m = CreateMutex(nullptr, TRUE, nullptr);
    ASSERT_NE(m, nullptr);
    // The count is now two: one from CreateMutex with TRUE and one from this wait.
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // again, by the owner
    EXPECT_EQ(ProbeFromOtherThread(m), WAIT_TIMEOUT);

    HANDLE t = CreateThread(nullptr, 0, TryRelease, m, 0, nullptr);
    WaitForSingleObject(t, kPatienceMs);
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, DWORD(ERROR_NOT_OWNER));  // only the owner releases
    CloseHandle(t);

    // The first release drops the count to one, so another thread still finds it taken.
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(ProbeFromOtherThread(m), WAIT_TIMEOUT);  // still held once
    EXPECT_TRUE(ReleaseMutex(m));
    EXPECT_EQ(ProbeFromOtherThread(m), WAIT_OBJECT_0);
    // The error is cleared first so the check below sees only this release's error.
    SetLastError(0);
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_OWNER));
    CloseHandle(m);
}

TEST(Mutexes, HandlesToOneNameShareOwnership)
{
    // a is created owned by this thread; the name is new, so the last error is ERROR_SUCCESS.
    HANDLE a = CreateMutex(nullptr, TRUE, "Qor Zarn Varimix");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    HANDLE b = CreateMutex(nullptr, TRUE, "Qor Zarn Varimix");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    HANDLE c = OpenMutex(SYNCHRONIZE, FALSE, "Qor Zarn Varimix");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(ProbeFromOtherThread(c), WAIT_TIMEOUT);
    // a's creation took one count and this wait through b takes a second, so both releases below
    // succeed and the next one fails.
    EXPECT_EQ(WaitForSingleObject(b, 0), WAIT_OBJECT_0);  // the owner again, through another handle
    EXPECT_TRUE(ReleaseMutex(c));
    EXPECT_TRUE(ReleaseMutex(a));
    EXPECT_FALSE(ReleaseMutex(b));  // b's CreateMutex did not take ownership
    EXPECT_EQ(ProbeFromOtherThread(b), WAIT_OBJECT_0);
    for (HANDLE h : {a, b, c})
        CloseHandle(h);

    // Nobody holds the name any more: it is new again.
    HANDLE d = CreateMutex(nullptr, FALSE, "Qor Zarn Varimix");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    CloseHandle(d);
    // d was the only handle left, so after closing it the name no longer exists.
    EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, "Qor Zarn Varimix"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST(Mutexes, WaitAnyMixesMutexesAndEvents)
{
    HANDLE m = CreateMutex(nullptr, FALSE, "os test mixed");
    HANDLE e = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    HANDLE both[2] = {e, m};
    // e is auto-reset and set, and m is unowned: the any-wait picks the lowest signalled index, 0,
    // and resets e, so the next wait finds only m at index 1 and takes it.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(ProbeFromOtherThread(m), WAIT_TIMEOUT);
    EXPECT_TRUE(ReleaseMutex(m));
    CloseHandle(m);
    CloseHandle(e);
}

TEST(CriticalSections, AreRecursiveAndExclusive)
{
    CriticalSection cs;
    {
        CriticalSection::Lock outer(cs);
        // A second lock on the same thread must not block.
        CriticalSection::Lock inner(cs);
        // The captureless lambda converts to a thread routine; it returns 0 when TryEnter fails
        // and 1 when it entered.
        auto tryFromOther = [](void* p) -> DWORD {
            auto* section = static_cast<CriticalSection*>(p);
            if (!section->TryEnter()) return 0;
            section->Leave();
            return 1;
        };
        HANDLE t = CreateThread(nullptr, 0, tryFromOther, &cs, 0, nullptr);
        WaitForSingleObject(t, kPatienceMs);
        // Starting at 2 makes an untouched value differ from both results.
        DWORD entered = 2;
        GetExitCodeThread(t, &entered);
        EXPECT_EQ(entered, 0u);
        CloseHandle(t);
    }
    struct Shared {
        CriticalSection cs;
        long counter = 0;
    } shared;
    auto work = [](void* p) -> DWORD {
        auto* s = static_cast<Shared*>(p);
        for (int i = 0; i < 20000; ++i) {
            CriticalSection::Lock hold(s->cs);
            // The read and the write are separate steps, so without exclusion increments would be
            // lost; 4 threads × 20000 gives 80000.
            long v = s->counter;
            s->counter = v + 1;
        }
        return 0;
    };
    HANDLE threads[4];
    for (HANDLE& t : threads)
        t = CreateThread(nullptr, 0, work, &shared, 0, nullptr);
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, kPatienceMs), WAIT_OBJECT_0);
    EXPECT_EQ(shared.counter, 80000);
    for (HANDLE t : threads)
        CloseHandle(t);
}
