#pragma once
// How a display backend learns that a top-level window may look or sit
// differently: after each paint, each change of place, size or visibility and
// each destruction, the window system calls the one watcher set here with the
// top-level window concerned. The watcher runs on the thread that made the
// change, without the window system's lock held; it should only take note and
// do its work elsewhere (it must not paint or send messages).

#include "platform/win/core/window_types.h"

using TopLevelWatcher = void (*)(HWND topLevel);

// nullptr stops watching. Returns the watcher set before.
TopLevelWatcher SetTopLevelWatcher(TopLevelWatcher watcher);

// The rest of what a backend shows: the cursor's shape and visibility, the
// mouse capture (which a backend turns into a pointer grab, so that a click
// outside the program still reaches an open menu), the tray's icons, and
// which window is active (which a backend brings forward and gives the
// keyboard), and the stacking order of the top-level windows when it changed
// without a change of the active window. The watcher runs like the top-level
// watcher: on the changing thread, without the window system's lock, taking
// note only.
enum class DesktopChange { Cursor, Capture, Tray, Active, Stacking };
using DesktopWatcher = void (*)(DesktopChange change);
DesktopWatcher SetDesktopWatcher(DesktopWatcher watcher);

namespace win_detail {
void NotifyDesktopWatcher(DesktopChange change);
// Tells the watcher about the top-level window of `hwnd` (hwnd itself when
// it is top-level or no longer a window).
void NotifyTopLevelWatcher(HWND hwnd);
} // namespace win_detail
