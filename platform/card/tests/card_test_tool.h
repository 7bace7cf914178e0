#pragma once
// Runs the real zarn-card from the install folder (beside the test program)
// in a child process that inherits the test's private places, and collects
// what it printed.

#include <string>
#include <vector>

struct CardToolRun {
    int exitCode = -1; // 128 + signal when a signal ended it
    std::string out;
    std::string err;
};

CardToolRun RunCardTool(const std::vector<std::string>& args);
