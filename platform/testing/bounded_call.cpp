#include "platform/testing/bounded_call.h"

#include "platform/testing/patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace testing_support {
namespace {

// What the call's thread and the waiting test share; the thread keeps it
// alive when it cannot be joined.
struct BoundedCall {
    std::function<void()> call;
    std::promise<void> done;
};

// Set by the handler on the thread that took SIGUSR2.
std::atomic<bool> g_interruptTaken{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void NoteInterrupt(int)
{
    g_interruptTaken.store(true);
}

} // namespace

bool ReturnsWithin(std::chrono::milliseconds limit, const std::function<void()>& call, const Unstick& unstick,
                   const char* file, int line)
{
    auto shared = std::make_shared<BoundedCall>();
    shared->call = call;
    std::future<void> returned = shared->done.get_future();
    std::thread caller([shared] {
        shared->call();
        shared->done.set_value();
    });
    if (returned.wait_for(limit) == std::future_status::ready) {
        caller.join();
        return true;
    }
    unstick(caller.native_handle());
    if (returned.wait_for(limit) == std::future_status::ready) {
        caller.join();
        return false;
    }
    caller.detach();
    // The call still runs on what the test lent it, so neither the test nor
    // the program may go on: said on standard error (the program's own end
    // skips the test's report) and ended, the test case's places left as
    // the stuck call has them.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(
        stderr,
        "%s:%d: the call made here did not return within %lld ms, nor within %lld ms more after it was "
        "unstuck; %s%s%s fails, and the test program ends here\n",
        file, line, static_cast<long long>(limit.count()), static_cast<long long>(limit.count()),
        test ? test->test_suite_name() : "the test", test ? "." : "", test ? test->name() : "");
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

void InterruptSystemCall(pthread_t caller)
{
    // Caught, and without SA_RESTART: the call ends instead of going on.
    struct sigaction caught {};
    struct sigaction previous {};
    caught.sa_handler = NoteInterrupt;
    sigemptyset(&caught.sa_mask);
    g_interruptTaken.store(false);
    ::sigaction(SIGUSR2, &caught, &previous);
    if (::pthread_kill(caller, SIGUSR2) == 0 &&
        !Eventually([] { return g_interruptTaken.load(); }, kPromptly))
        return; // never taken: the catching action stays for a signal still pending
    ::sigaction(SIGUSR2, &previous, nullptr);
}

} // namespace testing_support
