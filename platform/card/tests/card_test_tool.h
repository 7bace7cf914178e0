#pragma once
// Runs a real program of the install folder (beside the test program), such
// as zarn-card, in a child process that inherits the test's private places,
// and collects what it printed.

#include "platform/os/places.h"
#include "platform/testing/program_run.h"

#include <string>
#include <vector>

using ToolRun = testing_support::ProgramRun;
using CardToolRun = ToolRun;

inline ToolRun RunInstalledTool(const std::string& program, const std::vector<std::string>& args)
{
    return testing_support::RunProgram(places::InstallDir() / program, args);
}

inline ToolRun RunCardTool(const std::vector<std::string>& args)
{
    return RunInstalledTool("zarn-card", args);
}
