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

} // namespace display_testing
