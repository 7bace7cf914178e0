#pragma once
// Runs the sox command-line tool for the tests that check our files against
// another program's reading and writing of them.

#include "platform/os/process.h"

#include <string>
#include <vector>

namespace sox_run {

inline constexpr const char* kSox = "/usr/bin/sox";

// Runs sox with `args` and waits for it: true when it ended with status 0.
inline bool RunSox(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{kSox};
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.wait = true;
    options.hidden = true;
    options.allowOutsideInstallDir = true;
    const ProcessResult result = StartProcess(argv, options);
    return result.started && result.exitCode == 0;
}

} // namespace sox_run
