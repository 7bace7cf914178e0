#pragma once
// Walking the user's top-level windows across processes. For another
// process's top-level window, GetClassName, GetWindowText and
// GetWindowThreadProcessId (its process id, and as thread its main thread,
// whose id is the process id) read the window table (window.h), and so does
// IsWindowVisible (window_geometry.h), which the table keeps up to date.

#include "platform/win/core/window_types.h"

// Calls proc(window, lParam) for each top-level window of the user: this
// process's first, top of the stacking order first, then other processes'
// windows from the window table by handle value (GetClassName,
// GetWindowText, GetWindowThreadProcessId and IsWindowVisible answer for
// those). Message-only windows are not listed. The list is taken before the
// first call, so windows the callback makes are not visited and ones it
// destroys may still be. Stops at the first FALSE from proc and answers FALSE;
// TRUE when every window was visited.
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam);
