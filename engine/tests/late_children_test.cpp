// Late children: every registration program that outlived its wait is reaped
// once it ended, however many were late at once.

#include "engine/dsp/late_children.h"
#include "engine/tests/lifecycle_test_support.h"

#include "platform/os/process.h"
#include "platform/os/process_state.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>

using namespace engine_tests;

namespace {

// The kernel's state letter of a process ('Z' for a zombie), or '-' once it
// is gone.
char ProcessState(int pid)
{
    const std::optional<ProcessStat> stat = ReadProcessStat(static_cast<DWORD>(pid));
    return stat ? stat->state : '-';
}

int StartChild(const std::vector<std::string>& argv)
{
    ProcessOptions options;
    options.allowOutsideInstallDir = true;
    return StartProcess(argv, options).pid;
}

TEST(LateChildren, EveryEndedChildIsReapedAndARunningOneIsKept)
{
    LateChildren late;
    const int first = StartChild({"/bin/true"});
    const int second = StartChild({"/bin/true"});
    const int running = StartChild({"/bin/sleep", "30"});
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    ASSERT_GT(running, 0);
    for (int pid : {first, second, running})
        late.Track(pid);
    ASSERT_TRUE(WaitUntil([&] { return ProcessState(first) == 'Z' && ProcessState(second) == 'Z'; }));

    late.ReapEnded();
    EXPECT_EQ(ProcessState(first), '-');
    EXPECT_EQ(ProcessState(second), '-');
    EXPECT_EQ(late.Count(), 1u) << "the running child is kept";

    ::kill(running, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return ProcessState(running) == 'Z'; }));
    late.ReapEnded();
    EXPECT_EQ(ProcessState(running), '-');
    EXPECT_EQ(late.Count(), 0u);
}

} // namespace
