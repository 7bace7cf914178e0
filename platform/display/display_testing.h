#pragma once
// Test support of the display backends.

#include "platform/win/core/window_types.h"

namespace display_testing {

// Waits until the X11 backend has shown everything it was told of before the
// call (X windows made, moved, their pictures put and the server synced).
// Returns at once under the headless backend.
void Sync();
// The X window showing a top-level window; 0 when there is none.
unsigned long XWindowOf(HWND topLevel);
// The X window of a tray icon; 0 when there is none.
unsigned long XWindowOfTrayIcon(HWND owner, UINT id);
// The X font cursor (XC_...) the windows show; 0 for a cursor made from a
// program's bitmaps, or without a backend.
unsigned int ShownFontCursor();
// While held, the X11 backend takes in none of the program's changes and
// none of the X server's news; what the program does meanwhile reaches it
// at once when released, in one round, as when its thread runs late on a
// busy machine. Nothing under the headless backend.
void HoldBackend(bool held);

} // namespace display_testing
