#pragma once
// The console of a process, as console programs and libraries that prompt
// use it: one key read without echo from the controlling terminal, and the
// debug text channel that a debugger would show.

// True when the process has a controlling terminal to read keys from and is
// in its foreground process group. A background job has none: the terminal
// would stop it at the first read until the user brought it back.
bool ConsoleInputAvailable();

// Reads one key from the controlling terminal without echo and returns its
// byte (0..255); -1 (end of input) when the process has no terminal, is not
// in its foreground group (also when it is sent to the background while it
// waits) or the read fails. It is never stopped by the terminal.
int ReadConsoleKey();

// Sends one line of debug text to the debug channel: standard error when the
// environment variable ZARN_DEBUG is set and not empty, else nowhere.
void OutputDebugString(const char* text);
