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
//
// The same way in comes the end of the user's session as the display layer
// sees it: the program's display went away (its X server ended, as at a
// logout). RequestProgramEnd hands onSignal kSessionHangUp for it.
//
// Once a request has been served the program is ending (ProgramEnding):
// nobody may be there to answer any more, so modal dialogs and message boxes
// (dialog_box.h), and the window layer's other modal loops (a menu, a move
// or sizing by the mouse, the context-help mode, a drag) end as soon as
// their loop runs again, from the innermost out, after onSignal has set the
// program's own end going. The code that opened each goes on to its end; a
// program takes its windows down once its own loop has control again
// (CWinApp::Run).

#include "platform/base/types.h"

#include <csignal>
#include <functional>

// What onSignal gets when the program's display went away: the session hung
// up. No SIGHUP itself is routed.
constexpr int kSessionHangUp = SIGHUP;

// Routes SIGINT and SIGTERM to the calling thread's message loop: onSignal
// runs there with the signal's number, from GetMessage or PeekMessage. An
// empty onSignal posts WM_QUIT (PostQuitMessage(0)). Calling it again on the
// same thread replaces onSignal. FALSE with ERROR_BUSY while another thread
// of the process routes them, or with the failure of the pipe or the watch.
BOOL RouteQuitSignals(std::function<void(int signal)> onSignal = {});

// Gives SIGINT and SIGTERM the actions they had before and stops serving
// them; the program no longer counts as ending. Call it on the routing
// thread once its loop and what follows it are done. On another thread it
// does nothing, but for forgetting an ending made while no thread routed.
void UnrouteQuitSignals();

// Asks the program to end, from any thread, as a quit signal does: `code`
// (SIGINT, SIGTERM or kSessionHangUp) reaches onSignal on the routing
// thread, from its loop, or at once when called there. Without a routing
// thread, the program counts as ending at once and the calling thread's loop
// is woken, so that its modal dialogs end.
void RequestProgramEnd(int code);

// Whether the program is ending: a quit signal or an end request was served
// since the routing began (or made while none routed them).
bool ProgramEnding();
