#pragma once
// SIGINT and SIGTERM (Ctrl-C in a terminal, `kill`, a session or service
// manager stopping the program) as messages of a thread's message loop, so
// that a program ends through its own quit path (its windows destroyed, its
// files and sockets put away) instead of dying where it stands.
//
// The signal handler only writes the signal's number to a pipe, on whichever
// thread the kernel picked; the routing thread's message loop watches the
// pipe (WatchDescriptor) and calls onSignal there, between its messages. A
// signal that comes while the thread does not wait in its loop is served the
// next time it does.
//
// A signal the process ignores when the routing starts (a program a shell
// started in the background, nohup) stays ignored. The first signal of each
// kind gives that signal its default action back: a second one ends the
// process at once, the way out of a shutdown that hangs.
//
// The framework's application object routes them for its loop
// (CWinApp::Run); a program with a loop of its own routes them itself.

#include "platform/base/types.h"

#include <functional>

// Routes SIGINT and SIGTERM to the calling thread's message loop: onSignal
// runs there with the signal's number, from GetMessage or PeekMessage. An
// empty onSignal posts WM_QUIT (PostQuitMessage(0)). Calling it again on the
// same thread replaces onSignal. FALSE with ERROR_BUSY while another thread
// of the process routes them, or with the failure of the pipe or the watch.
BOOL RouteQuitSignals(std::function<void(int signal)> onSignal = {});

// Gives SIGINT and SIGTERM the actions they had before and stops serving
// them. Call it on the routing thread before its loop ends for good; nothing
// happens on another thread.
void UnrouteQuitSignals();
