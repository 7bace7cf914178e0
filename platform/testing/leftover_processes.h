#pragma once
// The processes a test case leaves running. Every program a test starts, on
// its own or through another program (a server that COM activation starts,
// a program's helpers), inherits the test case's ZARN_RUNTIME, so the
// processes of that runtime folder are the test's own. The shared test main
// looks for them when a test case ends: a process that is still ending (a
// server writing its backup after the card went away) is given the time; one
// that runs on is killed, and the test case fails, naming it.

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

struct TestProcess {
    int pid = 0;
    std::string commandLine; // its arguments joined by blanks
};

// The running processes (zombies aside) other than this one whose
// environment, as they were started, named `runtime` as ZARN_RUNTIME.
std::vector<TestProcess> ProcessesOfRuntime(const std::filesystem::path& runtime);

// Waits up to kPatience (patience.h) for every process of `runtime` to end,
// then kills those that still run (and any they started meanwhile), and
// answers them.
std::vector<TestProcess> EndProcessesOfRuntime(const std::filesystem::path& runtime);

} // namespace testing_support
