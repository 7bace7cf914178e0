// Late children: every registration program that outlived its wait is reaped
// once it ended, however many were late at once.

#include "engine/dsp/late_children.h"
#include "engine/tests/lifecycle_test_support.h"

#include "platform/os/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

using namespace engine_tests;

namespace {

// The kernel's state letter of a process ('Z' for a zombie), or '-' once it
// is gone.
char ProcessState(int pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return '-';
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() ? line[close + 2] : '?';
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
