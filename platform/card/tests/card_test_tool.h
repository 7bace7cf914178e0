#pragma once
// Runs the real zarn-card from the install folder (beside the test program)
// in a child process that inherits the test's private places, and collects
// what it printed.

#include "platform/os/places.h"
#include "platform/testing/program_run.h"

#include <string>
#include <vector>

using CardToolRun = testing_support::ProgramRun;

inline CardToolRun RunCardTool(const std::vector<std::string>& args)
{
    return testing_support::RunProgram(places::InstallDir() / "zarn-card", args);
}
