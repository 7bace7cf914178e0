// The single-instance record: the count of running instances goes up at
// each start and down at each end, the first instance is the one that
// counted 1 and ran its first-instance step under the lock.

#include "banks/bankdesk/app/bankdesk_instance.h"

#include "platform/os/thread.h"

#include <gtest/gtest.h>

namespace {

TEST(BankdeskInstance, CountsStartsAndEndsAndKnowsTheFirst)
{
    int firstSteps = 0;
    CBankdeskInstance first;
    EXPECT_EQ(first.CountThisStart([&] { ++firstSteps; }), 1u);
    EXPECT_EQ(firstSteps, 1);
    EXPECT_EQ(first.FirstProcessId(), GetCurrentProcessId());

    {
        CBankdeskInstance second;
        EXPECT_EQ(second.CountThisStart([&] { ++firstSteps; }), 2u);
        EXPECT_EQ(firstSteps, 1);
        CBankdeskInstance third;
        EXPECT_EQ(third.CountThisStart(), 3u);
        third.Leave();
        third.Leave(); // counted out once
    }                  // the second counts itself out as it goes

    CBankdeskInstance fourth;
    EXPECT_EQ(fourth.CountThisStart(), 2u);
    fourth.Leave();
    first.Leave();

    // Nobody runs: the next start is the first again.
    CBankdeskInstance again;
    EXPECT_EQ(again.CountThisStart([&] { ++firstSteps; }), 1u);
    EXPECT_EQ(firstSteps, 2);
}

} // namespace
