// Threads: detached pthreads whose end is announced on a wake word, so that a
// thread handle can be waited on like an event (and together with events).

#include "platform/os/thread.h"

#include "platform/os/kernel_object.h"
#include "platform/os/sync.h"

#include <algorithm>
#include <climits>
#include <ctime>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace os_detail {
namespace {

// The object is shared by the handle AddHandle makes and the running thread's StartBlock, so it
// outlives whichever lets go first; closing the handle leaves it alive until the thread ends.
class Thread : public Waitable {
public:
    Thread() : Waitable(CurrentWakeDomain()) {}

    bool IsSignalled() override { return Atomic(done_).load() != 0; }
    // Taking a thread does not reset it, so every waiter that sees it ended succeeds and it stays
    // signalled.
    bool TryTake() override { return IsSignalled(); }
    WakeWord& OwnWord() override { return word_; }

    bool ExitCode(DWORD* code)
    {
        if (!IsSignalled()) return false;
        *code = exitCode_;
        return true;
    }

    // tid_ is written before started_ is set, so AwaitStart, which returns only after seeing
    // started_ nonzero, reads the finished id.
    void Started(DWORD tid)
    {
        tid_ = tid;
        Atomic(started_).store(1);
        FutexWakeAll(&started_);
    }
    DWORD AwaitStart()
    {
        while (Atomic(started_).load() == 0)
            FutexWait(&started_, 0, -1);
        return tid_;
    }
    // exitCode_ is stored before done_, and ExitCode reads exitCode_ only after seeing done_, so a
    // reader never gets a code from before the end; AnnounceChange then wakes the waiters.
    void Ended(DWORD code)
    {
        exitCode_ = code;
        Atomic(done_).store(1);
        AnnounceChange();
    }

private:
    WakeWord word_ {};
    std::uint32_t done_ = 0;
    std::uint32_t started_ = 0;
    DWORD exitCode_ = 0;
    DWORD tid_ = 0;
};

// Carries everything the new thread needs through pthread_create's single pointer argument;
// RunThread takes ownership of it.
struct StartBlock {
    std::shared_ptr<Thread> thread;
    LPTHREAD_START_ROUTINE start;
    void* arg;
};

void* RunThread(void* p)
{
    // Owned here, so the block is freed when RunThread returns, after Ended has announced the end.
    std::unique_ptr<StartBlock> block(static_cast<StartBlock*>(p));
    block->thread->Started(GetCurrentThreadId());
    DWORD code = block->start(block->arg);
    block->thread->Ended(code);
    return nullptr;
}

// Example with 4096-byte pages: a request of 64 KiB is raised to the 256 KiB minimum, 262144,
// already a page multiple; a request of 300000 rounds up to 74 pages, 303104. A failed sysconf
// falls back to 4096.
size_t StackSizeFor(size_t requested)
{
    long page = ::sysconf(_SC_PAGESIZE);
    size_t size = std::max({requested, kMinimumThreadStack, static_cast<size_t>(PTHREAD_STACK_MIN)});
    size_t p = page > 0 ? static_cast<size_t>(page) : 4096;
    return (size + p - 1) / p * p;
}

}  // namespace
}  // namespace os_detail

using namespace os_detail;

HANDLE CreateThread(void*, std::size_t stackSize, LPTHREAD_START_ROUTINE start, void* arg, DWORD flags,
                    DWORD* threadId)
{
    // Any flag other than the reservation bit, CREATE_SUSPENDED among them, is refused before
    // anything is allocated.
    if (!start || (flags & ~STACK_SIZE_PARAM_IS_A_RESERVATION) != 0) return Fail(ERROR_INVALID_PARAMETER, HANDLE(nullptr));

    auto thread = std::make_shared<Thread>();
    auto block = std::make_unique<StartBlock>(StartBlock {thread, start, arg});

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // Detached, so nothing ever joins the thread; its end is reported through Ended instead.
    pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
    // A stackSize of 0 leaves pthread's default stack size in place.
    int rc = stackSize ? pthread_attr_setstacksize(&attr, StackSizeFor(stackSize)) : 0;
    pthread_t id;
    if (rc == 0) rc = pthread_create(&id, &attr, RunThread, block.get());
    pthread_attr_destroy(&attr);
    // On this path the block is still owned by the unique_ptr and is freed on return.
    if (rc != 0) return Fail(rc == EAGAIN || rc == ENOMEM ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER, HANDLE(nullptr));
    // Released only after pthread_create has succeeded; from here on RunThread frees the block.
    block.release();  // the thread owns it now

    // Waits for the new thread to run Started only when an id is asked for, because the id is the
    // child's own gettid value.
    if (threadId) *threadId = thread->AwaitStart();
    return AddHandle(thread);
}

BOOL GetExitCodeThread(HANDLE handle, DWORD* exitCode)
{
    auto thread = FindHandleOf<Thread>(handle);
    if (!thread || !exitCode) return Fail(ERROR_INVALID_HANDLE, FALSE);
    if (!thread->ExitCode(exitCode)) *exitCode = STILL_ACTIVE;
    return TRUE;
}

DWORD GetCurrentThreadId()
{
    // Computed once per thread, on that thread's first call, and reused afterwards.
    thread_local DWORD tid = static_cast<DWORD>(::syscall(SYS_gettid));
    return tid;
}

DWORD GetCurrentProcessId() { return static_cast<DWORD>(::getpid()); }

void Sleep(DWORD ms)
{
    struct timespec ts {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    // nanosleep writes the time left into ts, so each retry after a signal sleeps only for the
    // remainder; any other error ends the sleep.
    while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
