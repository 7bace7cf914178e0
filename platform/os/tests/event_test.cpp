/*
 * Tests the platform's events and waits inside one process: auto- and manual-reset signalling,
 * wait-any and wait-all over several handles, waiters on other threads, objects shared by name,
 * and how bad handles and bad counts fail. RunWait lets a thread's exit code carry the result of
 * one wait, and ExitCodeAfterEnd joins that thread and reads the result back. The tests also check
 * where names end up: every named object lives as a regular file inside the runtime folder, and
 * named objects are refused once that folder is open to the group.
 */
#include "platform/os/errors.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/os/tests/os_test_support.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace os_test;

namespace {

// The arguments of one WaitForMultipleObjects call, handed to RunWait by pointer. The tests keep
// it on their own stack until the thread has been joined, so it outlives the wait.
struct WaitJob {
    std::vector<HANDLE> handles;
    BOOL all = FALSE;
};

// Runs one wait on another thread; the thread's exit code is the wait's result.
DWORD RunWait(void* p)
{
    auto* job = static_cast<WaitJob*>(p);
    // kPatienceMs bounds the wait, so a waiter that is never woken ends with WAIT_TIMEOUT instead
    // of hanging the test.
    return WaitForMultipleObjects(static_cast<DWORD>(job->handles.size()), job->handles.data(), job->all, kPatienceMs);
}

// Joins the thread within kPatienceMs and returns its exit code, which for a RunWait thread is the
// wait's result. A join that times out is recorded as a failure, and the test goes on.
DWORD ExitCodeAfterEnd(HANDLE thread)
{
    EXPECT_EQ(WaitForSingleObject(thread, kPatienceMs), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

// A zero-timeout wait, so checking an auto-reset event also takes its signal. The tests therefore
// check such an event last, or set it again afterwards.
bool IsSet(HANDLE event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

}  // namespace

TEST(Events, AutoResetIsTakenByTheWaitThatGetsIt)
{
    HANDLE e = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    // Waiting 10 ms does not help: the first zero wait already took the only signal.
    EXPECT_EQ(WaitForSingleObject(e, 10), WAIT_TIMEOUT);
    SetEvent(e);
    SetEvent(e);  // no count: two sets before a wait make one signal
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(e));
}

TEST(Events, ManualResetStaysSignalledUntilReset)
{
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    // An INFINITE wait returns at once, because a wait on a manual-reset event leaves it set.
    EXPECT_EQ(WaitForSingleObject(e, INFINITE), WAIT_OBJECT_0);
    ResetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    CloseHandle(e);
}

TEST(Events, WaitAnyTakesOnlyTheLowestSignalledIndex)
{
    // e[0] starts unset; e[1] and e[2] start set.
    HANDLE e[3] = {CreateEvent(nullptr, FALSE, FALSE, nullptr), CreateEvent(nullptr, FALSE, TRUE, nullptr),
                   CreateEvent(nullptr, FALSE, TRUE, "os test any")};
    // Index 1 is the lowest set handle, so it is reported and taken; e[2] stays set for the next
    // call.
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_OBJECT_0 + 1);
    EXPECT_FALSE(IsSet(e[1]));
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_OBJECT_0 + 2);
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, 20), WAIT_TIMEOUT);
    SetEvent(e[2]);
    SetEvent(e[0]);
    // With e[0] and e[2] both set, index 0 wins and e[2] is left set, as the next check shows.
    EXPECT_EQ(WaitForMultipleObjects(3, e, FALSE, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(IsSet(e[2]));
    for (HANDLE h : e)
        CloseHandle(h);
}

TEST(Events, WaitAllTakesAllOrNothing)
{
    // e[0] is auto-reset and set; e[1] is manual-reset and unset, so a wait-all cannot be
    // satisfied yet.
    HANDLE e[2] = {CreateEvent(nullptr, FALSE, TRUE, nullptr), CreateEvent(nullptr, TRUE, FALSE, nullptr)};
    EXPECT_EQ(WaitForMultipleObjects(2, e, TRUE, 0), WAIT_TIMEOUT);
    EXPECT_EQ(WaitForMultipleObjects(1, e, FALSE, 0), WAIT_OBJECT_0);  // the first was not consumed
    // e[0] is still set, so setting it again changes nothing.
    SetEvent(e[0]);
    SetEvent(e[1]);
    EXPECT_EQ(WaitForMultipleObjects(2, e, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_FALSE(IsSet(e[0]));  // auto-reset: taken
    EXPECT_TRUE(IsSet(e[1]));   // manual-reset: stays
    // Naming the same handle twice in a wait-all is refused with ERROR_INVALID_PARAMETER rather
    // than waited on.
    HANDLE twice[2] = {e[1], e[1]};
    // Clearing the last error first shows that the failing call is what sets it.
    SetLastError(0);
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    for (HANDLE h : e)
        CloseHandle(h);
}

TEST(Events, SetWakesWaitersOnOtherThreads)
{
    HANDLE local = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE named = CreateEvent(nullptr, FALSE, FALSE, "os test wake");
    // any waits on local (index 0) and named (index 1); single waits on named alone.
    WaitJob any {{local, named}};
    WaitJob single {{named}};
    HANDLE a = CreateThread(nullptr, 0, RunWait, &any, 0, nullptr);
    ASSERT_NE(a, nullptr);
    // This set may come before the thread starts waiting; the auto-reset event stays set until a
    // wait takes it, so the thread still gets index 1.
    SetEvent(named);
    EXPECT_EQ(ExitCodeAfterEnd(a), WAIT_OBJECT_0 + 1);
    HANDLE b = CreateThread(nullptr, 0, RunWait, &single, 0, nullptr);
    SetEvent(named);
    EXPECT_EQ(ExitCodeAfterEnd(b), WAIT_OBJECT_0);
    // The second thread took the second signal, and the first thread took the first, so no signal
    // is left over.
    EXPECT_FALSE(IsSet(named));
    for (HANDLE h : {local, named, a, b})
        CloseHandle(h);
}

TEST(Events, ManualResetReleasesEveryWaiter)
{
    HANDLE gate = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // All four threads read the same job, and none of them writes to it.
    WaitJob job {{gate}};
    HANDLE threads[4];
    for (HANDLE& t : threads)
        t = CreateThread(nullptr, 0, RunWait, &job, 0, nullptr);
    // One set of a manual-reset event releases all four waiters; with auto-reset only one would
    // wake and the rest would time out.
    SetEvent(gate);
    EXPECT_EQ(WaitForMultipleObjects(4, threads, TRUE, kPatienceMs), WAIT_OBJECT_0);
    for (HANDLE t : threads) {
        EXPECT_EQ(ExitCodeAfterEnd(t), WAIT_OBJECT_0);
        CloseHandle(t);
    }
    CloseHandle(gate);
}

TEST(Events, SameNameIsTheSameEvent)
{
    HANDLE a = CreateEvent(nullptr, TRUE, FALSE, "Zarn shared");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    // The "Global\\" prefix reaches the same event as the bare name, which ERROR_ALREADY_EXISTS
    // shows.
    HANDLE b = CreateEvent(nullptr, FALSE, TRUE, "Global\\Zarn shared");  // flags of an existing event are ignored
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    HANDLE c = OpenEvent(SYNCHRONIZE, FALSE, "Zarn shared");
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(IsSet(c));
    // A set through b is seen through a and c, because all three handles refer to one object; the
    // checks do not take it, since the event is manual-reset.
    SetEvent(b);
    EXPECT_TRUE(IsSet(a));
    EXPECT_TRUE(IsSet(c));  // manual-reset, as created
    for (HANDLE h : {a, b, c})
        CloseHandle(h);
}

TEST(Events, ANameNobodyHoldsStartsAfresh)
{
    SetLastError(0);
    // A name that was never created fails to open, with ERROR_FILE_NOT_FOUND.
    EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, "never made"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));

    HANDLE a = CreateEvent(nullptr, TRUE, TRUE, "left behind");
    // Closing the only handle ends the named event, even though it was set. The name then no
    // longer opens, and the next create makes a fresh, unset event.
    CloseHandle(a);
    EXPECT_EQ(OpenEvent(SYNCHRONIZE, FALSE, "left behind"), nullptr);
    HANDLE b = CreateEvent(nullptr, FALSE, FALSE, "left behind");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS));
    EXPECT_FALSE(IsSet(b));
    CloseHandle(b);
}

TEST(Events, AnyNameStaysInsideTheRuntimeFolder)
{
    fs::path root = testing_support::CurrentPlaces().root();
    fs::path runtime = testing_support::CurrentPlaces().runtime();
    // Names carrying path separators, parent references, drive-like text, raw bytes, percent
    // escapes, and a very long name. Each must become a distinct object without touching anything
    // outside the runtime folder.
    const char* names[] = {"../escape", "/etc/passwd", "a/../../b", "..", ".", "C:\\x\\y", "\xff\xfe", "%2F",
                           "very long name very long name very long name very long name very long name very long "
                           "name very long name very long name very long name very long name very long name very "
                           "long name very long name very long name very long name"};
    std::vector<HANDLE> handles;
    for (const char* name : names) {
        HANDLE h = CreateEvent(nullptr, TRUE, FALSE, name);
        ASSERT_NE(h, nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SUCCESS)) << name;  // all distinct
        handles.push_back(h);
    }
    // Only the runtime folder and "home" may sit in the root; a name that escaped the runtime
    // folder would leave an extra entry here.
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_TRUE(entry.path() == runtime || entry.path().filename() == "home") << entry.path();
    // Every entry inside the runtime folder must be a regular file, so no name made a subfolder.
    for (const auto& entry : fs::directory_iterator(runtime))
        EXPECT_TRUE(entry.is_regular_file()) << entry.path();
    for (HANDLE h : handles)
        CloseHandle(h);
}

TEST(Handles, BadHandlesFailCleanly)
{
    // The address of an int stands where a handle is expected.
    int notAHandle = 0;
    SetLastError(0);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(&notAHandle, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(INVALID_HANDLE_VALUE));
    EXPECT_FALSE(CloseHandle(nullptr));

    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    HANDLE m = CreateMutex(nullptr, FALSE, nullptr);
    EXPECT_FALSE(SetEvent(m));  // not an event
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(ReleaseMutex(e));
    EXPECT_TRUE(CloseHandle(e));
    // Closing the same handle a second time fails with ERROR_INVALID_HANDLE.
    EXPECT_FALSE(CloseHandle(e));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    // A count of zero is an invalid parameter, even though the handle itself is valid.
    EXPECT_EQ(WaitForMultipleObjects(0, &m, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, &m, FALSE, 0), WAIT_FAILED);
    CloseHandle(m);
}

TEST(Events, NamedObjectsNeedAPrivateRuntimeFolder)
{
    fs::path runtime = testing_support::CurrentPlaces().runtime();
    // Adding group read and execute opens the runtime folder to others, and named creates then
    // fail with ERROR_ACCESS_DENIED.
    fs::permissions(runtime, fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
    SetLastError(0);
    EXPECT_EQ(CreateEvent(nullptr, FALSE, FALSE, "exposed"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_EQ(CreateMutex(nullptr, FALSE, "exposed"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Unnamed objects belong to the process and still work.
    HANDLE e = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    CloseHandle(e);
    // Removes the group bits again, so the folder is private for what runs after this test.
    fs::permissions(runtime, fs::perms::group_all, fs::perm_options::remove);
}
