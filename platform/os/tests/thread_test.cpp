/*
 * Checks the thread layer. CreateThread runs a function on a new thread, and its handle can be
 * waited on; it is signalled once the function returns and stays signalled. GetExitCodeThread
 * gives STILL_ACTIVE until then and the returned value after. Refused requests set error codes.
 * Each wait is bounded by kPatienceMs.
 */
#include "platform/os/errors.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/os/tests/os_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace os_test;

namespace {

// Uses about 32 KiB of stack, in a way the compiler cannot drop.
DWORD UseStack(void*)
{
    // volatile keeps the writes and reads from being dropped; each loop touches every 64th byte,
    // 512 bytes in all.
    volatile char buffer[32 * 1024];
    for (size_t i = 0; i < sizeof buffer; i += 64)
        buffer[i] = static_cast<char>(i);
    unsigned sum = 0;
    for (size_t i = 0; i < sizeof buffer; i += 64)
        sum += static_cast<unsigned char>(buffer[i]);
    // The stored values are i modulo 256 (0, 64, 128, 192), so the sum is never 0, and 77 shows
    // the function ran to its end.
    return sum == 0 ? 1 : 77;
}

struct Handshake {
    HANDLE go;
    DWORD seenId = 0;
};

DWORD WaitForGo(void* p)
{
    auto* h = static_cast<Handshake*>(p);
    h->seenId = GetCurrentThreadId();
    // Returns 42 only when go is set within the patience.
    return WaitForSingleObject(h->go, kPatienceMs) == WAIT_OBJECT_0 ? 42 : 1;
}

}  // namespace

TEST(Threads, SmallStackRequestsAreRaisedToAUsableMinimum)
{
    // 4096 bytes is less than UseStack needs; an exit code of 77 shows the stack was made larger.
    HANDLE t = CreateThread(nullptr, 4096, UseStack, nullptr, 0, nullptr);
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(WaitForSingleObject(t, kPatienceMs), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 77u);
    CloseHandle(t);
}

TEST(Threads, HandleIsSignalledWhenTheThreadEnds)
{
    Handshake h {CreateEvent(nullptr, FALSE, FALSE, nullptr)};
    DWORD id = 0;
    HANDLE t = CreateThread(nullptr, 0, WaitForGo, &h, 0, &id);
    ASSERT_NE(t, nullptr);
    EXPECT_NE(id, GetCurrentThreadId());
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    // This manual-reset event is never set, so a wait for either object can end only through the
    // thread, at index 1.
    HANDLE never = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    HANDLE both[2] = {never, t};
    // With a timeout of 0, before go is set, the thread is still waiting.
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(h.go);
    EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, kPatienceMs), WAIT_OBJECT_0 + 1);
    EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // stays signalled
    EXPECT_TRUE(GetExitCodeThread(t, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(h.seenId, id);
    for (HANDLE x : {h.go, never, t})
        CloseHandle(x);
}

TEST(Threads, RefusesWhatItCannotDo)
{
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // The suspended flag is refused, and no thread is made.
    constexpr DWORD CREATE_SUSPENDED = 4;
    EXPECT_EQ(CreateThread(nullptr, 0, UseStack, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    DWORD code = 0;
    // An event handle is not a thread, so GetExitCodeThread fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(GetExitCodeThread(e, &code));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    CloseHandle(e);
}
