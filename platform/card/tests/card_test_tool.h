#pragma once
// Runs a real program of the install folder (beside the test program), such
// as zarn-card, in a child process that inherits the test's private places,
// and collects what it printed.

#include <string>
#include <vector>

struct ToolRun {
    int exitCode = -1; // 128 + signal when a signal ended it
    std::string out;
    std::string err;
};

using CardToolRun = ToolRun;

ToolRun RunInstalledTool(const std::string& program, const std::vector<std::string>& args);
inline ToolRun RunCardTool(const std::vector<std::string>& args)
{
    return RunInstalledTool("zarn-card", args);
}
