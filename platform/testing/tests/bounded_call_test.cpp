// A call bounded by ReturnsWithin: one the unsticking ends fails its test
// and is joined, with SIGUSR2's action given back; one that stays stuck ends
// the test program, saying where the call was made, instead of holding it.

#include "platform/testing/bounded_call.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using testing_support::InterruptSystemCall;
using testing_support::ReturnsWithin;

// A pipe nobody writes to: a read of it waits until a signal interrupts it.
class SilentPipe {
  public:
    SilentPipe() { ok_ = ::pipe(ends_) == 0; }
    ~SilentPipe()
    {
        if (!ok_) return;
        ::close(ends_[0]);
        ::close(ends_[1]);
    }
    SilentPipe(const SilentPipe&) = delete;
    SilentPipe& operator=(const SilentPipe&) = delete;

    bool ok() const { return ok_; }
    // The error the read ended with.
    int Read() const
    {
        char byte = 0;
        return ::read(ends_[0], &byte, 1) < 0 ? errno : 0;
    }

  private:
    int ends_[2] = {-1, -1};
    bool ok_ = false;
};

void TestsOwnSigusr2Action(int) {}

TEST(BoundedCall, ACallTheUnstickingEndsFailsIsJoinedAndGivesSigusr2ItsActionBack)
{
    struct sigaction own {};
    struct sigaction before {};
    own.sa_handler = TestsOwnSigusr2Action;
    sigemptyset(&own.sa_mask);
    ASSERT_EQ(::sigaction(SIGUSR2, &own, &before), 0);
    SilentPipe pipe;
    ASSERT_TRUE(pipe.ok());
    int error = 0;
    EXPECT_FALSE(ReturnsWithin(
        100ms, [&] { error = pipe.Read(); }, InterruptSystemCall));
    EXPECT_EQ(error, EINTR) << "the read was not interrupted";
    struct sigaction now {};
    ::sigaction(SIGUSR2, nullptr, &now);
    EXPECT_EQ(now.sa_handler, &TestsOwnSigusr2Action) << "SIGUSR2 kept the action of the interruption";
    ::sigaction(SIGUSR2, &before, nullptr);
    EXPECT_TRUE(ReturnsWithin(
        testing_support::kPromptly, [] {}, InterruptSystemCall));
}

TEST(BoundedCallDeathTest, ACallThatStaysStuckEndsTheTestProgramSayingWhereItWasMade)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // A program held by the stuck call is ended by the alarm instead.
            ::alarm(static_cast<unsigned>(
                std::chrono::ceil<std::chrono::seconds>(testing_support::kPromptly).count()));
            SilentPipe pipe;
            // Read again after each interruption: the unsticking does not unstick it.
            ReturnsWithin(
                100ms,
                [&] {
                    while (pipe.Read() == EINTR) {
                    }
                },
                InterruptSystemCall);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE),
        "bounded_call_test.cpp:[0-9]+: the call made here did not return");
}

} // namespace
