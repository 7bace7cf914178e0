#pragma once
// Two more things the desktop shell offers: opening a document or address
// with the desktop's program for it, and the message beep.

#include "platform/win/core/window_types.h"

// Opens a file or an address with the desktop's program for it: the desktop's
// opener (xdg-open) is started without a shell, with the target as its one
// argument. operation must be "open" (ASCII case ignored) or nullptr; a
// relative path is taken from `directory` (nullptr: the working directory),
// which is also the opener's working directory; the target is handed over as
// an absolute path, or unchanged when it is an address ("scheme:…", such as
// "https://…" or "mailto:…"). `parameters` are not passed on: Windows takes
// none for a document. SW_HIDE starts the opener without a
// console. Answers a value above 32 once the opener runs, otherwise
// SE_ERR_FNF (no such file), SE_ERR_PNF (no such folder), SE_ERR_NOASSOC
// (another operation, or no opener on this machine) or 0, with the last error
// set. hwnd is not used.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;
HINSTANCE ShellExecute(HWND hwnd, const char* operation, const char* file, const char* parameters,
                       const char* directory, int showCommand);

// Plays a system sound: the display rings its bell (headless, nothing sounds)
// and the shell records the request (shell_testing.h). type: one of
// the message box icons (MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION,
// MB_ICONASTERISK), MB_OK, or 0xFFFFFFFF for the plain beep. TRUE.
BOOL MessageBeep(UINT type);

// How the display backend rings its bell for MessageBeep: called on the
// beeping thread, it should only take note. nullptr: no bell (headless).
// Returns the ringer set before.
using BellRinger = void (*)();
BellRinger SetBellRinger(BellRinger ringer);
