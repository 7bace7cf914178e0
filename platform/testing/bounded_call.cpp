#include "platform/testing/bounded_call.h"

#include <csignal>
#include <future>
#include <thread>

namespace testing_support {

bool ReturnsWithin(std::chrono::milliseconds limit, const std::function<void()>& call, const Unstick& unstick)
{
    std::promise<pthread_t> started;
    std::promise<void> done;
    std::future<void> returned = done.get_future();
    std::thread caller([&] {
        started.set_value(::pthread_self());
        call();
        done.set_value();
    });
    const pthread_t callerThread = started.get_future().get();
    const bool inTime = returned.wait_for(limit) == std::future_status::ready;
    if (!inTime) unstick(callerThread);
    caller.join();
    return inTime;
}

void InterruptSystemCall(pthread_t caller)
{
    // Caught, and without SA_RESTART: the call ends instead of going on.
    struct sigaction caught {};
    caught.sa_handler = [](int) {};
    sigemptyset(&caught.sa_mask);
    ::sigaction(SIGUSR2, &caught, nullptr);
    ::pthread_kill(caller, SIGUSR2);
}

} // namespace testing_support
