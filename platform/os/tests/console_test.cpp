// The console key read from the places a program may stand towards a
// terminal: the foreground group reads the key typed, a background job and a
// process without a terminal are never asked and never stopped.

#include "platform/os/console.h"
#include "platform/testing/terminal_session.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using testing_support::RunAtTerminal;
using testing_support::TerminalPlace;

// 1: no console to ask; 2: "y" read; 3: another answer.
int AskOnce()
{
    std::puts("asking");
    std::fflush(stdout);
    if (!ConsoleInputAvailable()) return 1;
    return ReadConsoleKey() == 'y' ? 2 : 3;
}

// 4: the read reports the end of input; 5: it read something.
int ReadWithoutAsking()
{
    std::puts("reading");
    std::fflush(stdout);
    return ReadConsoleKey() == -1 ? 4 : 5;
}

TEST(ConsoleTest, OnlyTheForegroundGroupOfATerminalIsAsked)
{
    struct Case {
        const char* what;
        TerminalPlace place;
        int (*body)();
        int expected;
    };
    const Case cases[] = {
        {"foreground", TerminalPlace::Foreground, AskOnce, 2},
        {"background job", TerminalPlace::Background, AskOnce, 1},
        {"background job reading", TerminalPlace::Background, ReadWithoutAsking, 4},
        {"no terminal", TerminalPlace::NoTerminal, AskOnce, 1},
        {"no terminal reading", TerminalPlace::NoTerminal, ReadWithoutAsking, 4},
    };
    for (const Case& c : cases) {
        const testing_support::TerminalRun run = RunAtTerminal(c.place, "y", c.body);
        EXPECT_FALSE(run.stopped) << c.what;
        EXPECT_FALSE(run.timedOut) << c.what;
        EXPECT_EQ(run.exitCode, c.expected) << c.what;
    }
}

} // namespace
