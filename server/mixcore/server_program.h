#pragma once
// The engine server program: one instance per user ("Qor Zarn Varimix"
// mutex), -RegServer / -UnregServer (after '-' or '/', any case), otherwise
// the server run: registration, engine start, hidden window, class object,
// message loop, and the shutdown in reverse order.

#include <string>

namespace mixcore {

// Runs the program for a command line (the arguments joined by spaces) with
// the server program's path for its registration. The exit code: 0 after a
// normal run or for a second instance, the registration's result for a
// switch, -1 when the server cannot start.
int RunServer(const std::string& commandLine, const std::string& programPath);

enum class Switch { None, RegServer, UnregServer };
// The first "RegServer" or "UnregServer" that fills the rest of the line
// after a '-' or '/', compared without regard to case.
Switch FindSwitch(const std::string& commandLine);

} // namespace mixcore
