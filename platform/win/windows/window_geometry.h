#pragma once
// Where windows are and whether they show: rectangles and coordinates, the
// stacking order, showing, hiding, enabling, minimizing and maximizing.
//
// Coordinates: a top-level window's rectangle is in screen coordinates, a
// child's in its parent's client coordinates. The client area is the window
// rectangle less the non-client frame: a border by style (WS_THICKFRAME: the
// sizing frame; WS_DLGFRAME or WS_EX_DLGMODALFRAME: the dialog frame;
// WS_BORDER: one pixel; WS_EX_CLIENTEDGE adds a sunken edge), the caption
// (WS_CAPTION) and, for a top-level window with a menu, one menu row. The
// sizes come from GetSystemMetrics.
//
// Functions that change a window run on any thread but send their
// notifications (WM_SHOWWINDOW, WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE, WM_SIZE,
// WM_ENABLE, activation) to the window's own thread. Windows of other processes
// answer FALSE with ERROR_INVALID_WINDOW_HANDLE, except ShowWindow and
// SetForegroundWindow (focus.h), which ask the owner by a post.

#include "platform/win/core/window_types.h"

BOOL GetWindowRect(HWND hwnd, RECT* rect); // screen coordinates
BOOL GetClientRect(HWND hwnd, RECT* rect); // (0, 0, width, height)
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);
// Converts points from one window's client coordinates to another's (nullptr:
// the screen). Answers the horizontal offset in the low word and the vertical
// in the high word, as Win32 does.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);

// The window rectangle a window of these styles needs for the given client
// rectangle (in and out: rect).
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL hasMenu, DWORD exStyle);

// The width a top-level window needs for its caption to show its whole
// title between the system-menu icon and the caption's boxes; 0 for a window
// without a caption (a child, a popup without WS_CAPTION).
int CaptionFitWidth(HWND hwnd);

// The deepest visible window under a screen point: the topmost top-level
// window that holds it, then its topmost visible child that holds it, and so
// on. A disabled child does not take the point: its parent does; a top-level
// window with WS_EX_TRANSPARENT (a drag image) lets it through. nullptr when
// no window of this process is there.
HWND WindowFromPoint(POINT screen);
// The visible child of `parent` (one level) that holds a point given in
// parent's client coordinates; parent itself when none does, nullptr when the
// point lies outside parent.
HWND ChildWindowFromPoint(HWND parent, POINT client);

// Shows, hides, minimizes, maximizes or restores (SW_...). Answers whether the
// window was visible before. SW_SHOW, SW_SHOWNORMAL, SW_RESTORE,
// SW_SHOWMAXIMIZED activate a top-level window; SW_SHOWNA,
// SW_SHOWNOACTIVATE, SW_SHOWMINNOACTIVE do not. Hiding the active window
// activates the next visible top-level window. A maximized top-level window
// fills the work area (SPI_GETWORKAREA).
BOOL ShowWindow(HWND hwnd, int command);
// Hides the visible windows `owner` owns (WM_SHOWWINDOW with
// SW_PARENTCLOSING), or shows again those it hid (SW_PARENTOPENING), without
// activating them. ShowWindow does this when it minimizes and restores a
// window.
BOOL ShowOwnedPopups(HWND owner, BOOL show);
BOOL IsWindowVisible(HWND hwnd); // the window and all its ancestors have WS_VISIBLE
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// Disabled windows take no mouse or keyboard input. Answers nonzero when the
// window was disabled before. WM_ENABLE is sent when the state changes; a
// window that loses the focus or the capture by it loses them.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// Moves, sizes and restacks. insertAfter: HWND_TOP, HWND_BOTTOM,
// HWND_TOPMOST, HWND_NOTOPMOST (top-level windows only) or a sibling to go
// right below. Sends WM_WINDOWPOSCHANGING (the window may change the WINDOWPOS
// it gets) and WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and
// WM_SIZE. Without SWP_NOACTIVATE a top-level window is activated. With
// SWP_NOREDRAW nothing is invalidated by the change.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL BringWindowToTop(HWND hwnd);

// Windows by relation: GW_CHILD (the topmost child), GW_HWNDFIRST/LAST/NEXT/PREV
// (siblings in stacking order; top-level windows among the top-level ones),
// GW_OWNER.
HWND GetWindow(HWND hwnd, UINT relation);
constexpr UINT GA_PARENT = 1;
constexpr UINT GA_ROOT = 2;
HWND GetAncestor(HWND hwnd, UINT flags);
