#pragma once
// A call that must return by itself within moments (a deadline the test
// shortened, a wait of no time), run so that a call that hangs fails its
// test in seconds instead of holding the test program until the runner's
// limit.

#include "platform/testing/patience.h"

#include <chrono>
#include <functional>
#include <pthread.h>

namespace testing_support {

// Makes a call that has not returned in time return, given the thread it
// runs on: ends what it waits for (lets the process it waits for end), or
// interrupts it (InterruptSystemCall).
using Unstick = std::function<void(pthread_t caller)>;

// Runs call on a thread of its own and waits for it to return, at most
// `limit`. When it has not returned by then, unstick is called and the call
// is given `limit` once more to return. True when the call returned within
// the first limit.
//
// A call that has not returned even then still runs on what the test lent
// it (the locals it reads and writes): its thread can be neither joined nor
// left behind while the test goes on. The test program ends there with a
// failing status, saying on standard error which test it ran, where the
// call was made and how long it was waited for.
// (The place of the call is the caller's, as the compilers give it to a
// default argument: std::source_location is not in every compiler the
// tests are built with.)
bool ReturnsWithin(std::chrono::milliseconds limit, const std::function<void()>& call, const Unstick& unstick,
                   const char* file = __builtin_FILE(), int line = __builtin_LINE());

// Interrupts the system call the thread waits in, as a signal the process
// catches does: a wait that ends on such a signal fails with EINTR. The
// action SIGUSR2 had before comes back once the thread has taken the signal
// (a signal still pending then would meet that action, which may end the
// process); a thread that has not taken it within kPromptly (it has ended
// meanwhile) leaves the catching action in place.
void InterruptSystemCall(pthread_t caller);

} // namespace testing_support
