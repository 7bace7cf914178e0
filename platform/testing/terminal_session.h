#pragma once
// Runs part of a test in a child process that stands where a user's program
// may stand towards a terminal: in a new session on a fresh pseudo-terminal,
// in its foreground process group, or in a background group of that session
// (a job sent to the background while the terminal stays attached, which the
// terminal stops when it reads from it), or in a new session without any
// terminal. Keys are typed on the terminal for the body to read; what the body
// writes to its standard output is collected.

#include "platform/testing/patience.h"

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

enum class TerminalPlace { Foreground, Background, NoTerminal };

struct TerminalRun {
    int exitCode = -1;     // the body's result (0..255); -1 when it did not return
    bool stopped = false;  // the terminal stopped it (it was then killed)
    bool timedOut = false; // it ran past the limit (it was then killed)
    std::string output;    // its standard output
};

// Runs body in a child process at place, types `keys` on its terminal once the
// body has written something, and returns how it ended. The body's result
// (0..249) is its exit status.
TerminalRun RunAtTerminal(TerminalPlace place, const std::string& keys, const std::function<int()>& body,
                          std::chrono::milliseconds limit = kPatience);

} // namespace testing_support
