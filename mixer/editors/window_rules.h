#pragma once
// The two rules that keep the mixer's secondary windows (the effect editor
// frames, the effects list, the internal-sources dialog) reachable when the
// desktop's work area is smaller than the screen: a window is never dragged
// with its title above the work area, and when the work area changes (a
// taskbar moved or grown) a window that now reaches past it is pulled back
// inside, its size kept.
//
// Each window calls these from its own handlers, after its base class's
// handling:
//   WM_MOVING        OnMovingKeepTopInWorkArea(rect)
//   WM_SETTINGCHANGE OnSettingChangeKeepInWorkArea(*this, flag)
// The pure forms take the work area as an argument, so that the rules can be
// checked without a desktop. User-interface thread only.

#include "platform/base/types.h"
#include "platform/gdi/gdi_types.h"

class CWnd;

// The rectangle a window is being dragged to, with its top raised to the
// work area's top when it lies above it (the other edges unchanged).
RECT KeepTopInWorkArea(const RECT& dragged, const RECT& workArea);

// A window's rectangle after a work-area change: moved up until its bottom
// meets the work area's bottom when it reaches below it, then moved down
// until its top meets the work area's top when it lies above it. The size
// is kept; a window taller than the work area ends with its top on the work
// area's top.
RECT PullIntoWorkArea(const RECT& window, const RECT& workArea);

// The desktop's work area (SPI_GETWORKAREA).
RECT CurrentWorkArea();

// WM_MOVING: `dragged` (screen coordinates) kept below the work area's top.
void OnMovingKeepTopInWorkArea(RECT* dragged);

// WM_SETTINGCHANGE: for SPI_SETWORKAREA only, the window is moved into the
// new work area by PullIntoWorkArea (no move when it already lies inside).
void OnSettingChangeKeepInWorkArea(CWnd& window, UINT flag);
