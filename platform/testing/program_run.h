#pragma once
// Runs a program of the build in a child process, as a user would from a
// shell, and collects what it printed on each stream and how it ended. The
// child inherits the test's environment (its private places) with the
// changes a test asks for. A program that has not ended within its limit is
// killed with every process it started, so a program that should have
// ended (and opened a window instead) fails its test rather than hanging it.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProgramRun {
    // What exitCode says of a program killed at its limit.
    static constexpr int kDidNotEnd = -2;
    int exitCode = -1; // 128 + signal when a signal ended it; -1 when it could not start
    std::string out;
    std::string err;
};

struct ProgramOptions {
    std::filesystem::path workingDir;                      // empty: the test's own
    std::map<std::string, std::optional<std::string>> env; // set (a value) or removed (nullopt)
    std::chrono::milliseconds limit = std::chrono::seconds(60);
};

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const ProgramOptions& options = {});

// The test's environment with `changes` made (a name set to a value, or
// removed for nullopt), as the "NAME=value" texts a child is started with.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::optional<std::string>>& changes);

} // namespace testing_support
