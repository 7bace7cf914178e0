#pragma once
// The engine server program: one instance per user ("Qor Zarn Varimix"
// mutex), -RegServer / -UnregServer (after '-' or '/', any case), otherwise
// the server run: registration, engine start, hidden window, class object,
// message loop, and the shutdown in reverse order.

#include "platform/os/tool_convention.h"

#include <functional>
#include <string>
#include <vector>

namespace mixcore {

// The program's usage (tool_convention.h): its switches and exit codes.
extern const char* const kUsage;

// The complaint about the program's arguments, empty when each is one of its
// switches (-Embedding, -RegServer, -UnregServer, after '-' or '/', in any
// case).
std::string CommandLineComplaint(const std::vector<std::string>& arguments);

// The program's exit codes. An exit status has one byte, too narrow for an
// HRESULT, so every failure has a code of its own and prints its HRESULT or
// its reason on standard error.
enum ExitCode : int {
    // The run ended normally (the card disabled or unplugged, the window
    // closed, SIGINT or SIGTERM, its runtime folder or socket gone), another
    // instance already runs, or a switch's registration was written.
    kExitNormal = 0,
    // -RegServer or -UnregServer could not write the registration.
    kExitRegistrationFailed = 1,
    // The server could not register itself or Mixcoreps at its start.
    kExitCannotRegister = 3,
    // No card: nothing to serve.
    kExitNoCard = 4,
    // The hidden window could not be made (the engine refused its primary client).
    kExitNoWindow = 5,
    // The class object could not be registered (its socket taken by another listener).
    kExitNoClassObject = 6,
    // Its runtime folder or home refused (mixcore_main), the single-instance
    // lock could not be taken, or the home's mixer, which another engine
    // server keeps (server_place.h); the reason on standard error.
    kExitNoInstanceLock = 7,
    // The display it showed its tray on went away: the run ended normally,
    // the backup written (mixcore_main answers it: LostDisplay).
    kExitDisplayLost = kToolDisplayLost,
};

// Runs the program for a command line (the arguments joined by spaces) with
// the server program's path for its registration; answers the exit code.
// Started by hand (no -Embedding on the line) it says on standard output that
// it runs and how to stop it (server_report.h); started by an activation it
// runs in the background (StartInBackground, focus.h). SIGINT and SIGTERM end the
// run through its normal shutdown. startDisplay, when given, opens the
// program's display at the first tick of the tray's timer, before the tray
// icon and the splash: the clients that started the server are served
// without waiting for the X server.
int RunServer(const std::string& commandLine, const std::string& programPath,
              std::function<void()> startDisplay = {});

enum class Switch { None, RegServer, UnregServer };
// The first "RegServer" or "UnregServer" that fills the rest of the line
// after a '-' or '/', compared without regard to case.
Switch FindSwitch(const std::string& commandLine);

// Whether COM activation started the server: "Embedding" after a '-' or '/'
// as a word of its own, in any case.
bool StartedByActivation(const std::string& commandLine);

} // namespace mixcore
