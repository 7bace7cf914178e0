#pragma once
// Internal helpers shared by the files of the window layer's interactive half
// (geometry, showing, focus, input, painting). "Locked" functions expect the
// window system's mutex to be held by the caller.

#include "platform/win/core/window.h"
#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/core/window_system.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/window_geometry.h"

#include <optional>
#include <utility>
#include <vector>

namespace win_detail {

// The frame around a window's client area, in pixels.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
Insets NonClientInsets(DWORD style, DWORD exStyle, bool child, bool hasMenu);
Insets NonClientInsetsLocked(const Window& w);

// Where the parts of a window's frame are, in the coordinates of the given
// window rectangle; empty rectangles for parts the window does not have.
struct FrameParts {
    RECT caption{}; // the caption bar, buttons and icon included
    RECT sysMenu{}; // the system-menu icon at its left
    RECT minBox{}, maxBox{}, closeBox{};
    RECT menuBar{};
};
FrameParts FramePartsOf(const Window& w, const RECT& windowRect);

RECT WindowRectScreenLocked(WindowSystem& sys, const Window& w);
RECT ClientRectScreenLocked(WindowSystem& sys, const Window& w);
bool IsVisibleLocked(WindowSystem& sys, const Window& w);
bool IsEnabledLocked(WindowSystem& sys, const Window& w);
std::shared_ptr<Window> TopLevelOfLocked(WindowSystem& sys, std::shared_ptr<Window> w);
// The deepest visible window under a screen point (see WindowFromPoint).
std::shared_ptr<Window> WindowFromPointLocked(WindowSystem& sys, POINT screen);

// Fills in a new window's rectangle, resolving CW_USEDEFAULT.
void PlaceNewWindowLocked(WindowSystem& sys, Window& w, int x, int y, int width, int height, bool child);
// Puts a top-level window into the stacking order (HWND_TOP, HWND_BOTTOM or
// below a given window), keeping topmost windows above the others.
void PlaceInZOrderLocked(WindowSystem& sys, Window& w, HWND insertAfter);
inline void InsertInZOrderLocked(WindowSystem& sys, Window& w, HWND insertAfter)
{
    PlaceInZOrderLocked(sys, w, insertAfter);
}

// WM_SIZE (of the client area, wParam by the window's minimized / maximized
// state) and WM_MOVE (client origin in the parent's client coordinates, or on
// the screen).
void SendSizeAndMove(HWND hwnd, bool size = true, bool move = true);

// Activation as SetActiveWindow does it; `how` is WA_ACTIVE or WA_CLICKACTIVE.
void ActivateWindow(HWND topLevel, WORD how);
// The next window to activate when `leaving` stops being active: the topmost
// visible, enabled top-level window other than it; nullptr when none.
HWND NextWindowToActivate(HWND leaving);
// Before a window and its descendants (subtree) are destroyed: capture,
// focus and activation leave them, with the usual messages.
void ReleaseDesktopStateOf(HWND root, const std::vector<HWND>& subtree);

// The default WM_NCHITTEST answer for a screen point.
LRESULT DefaultHitTest(HWND hwnd, POINT screen);

// Carries out kRemoteWindowRequest (see core/window_layer_hooks.h).
void CarryOutRemoteRequest(const MSG& msg);
// Asks the owner of another process's top-level window to activate it.
BOOL PostForegroundRequest(HWND hwnd);

// Keeps the keyboard state GetKeyState reports in step with the input
// messages the program has taken from its queue.
void NoteRetrievedInput(const MSG& msg);
// Where the cursor was at the last mouse message taken from a queue.
POINT CursorOfTakenInput();

// DefWindowProc's handling of the messages of this half; nullopt for others.
std::optional<LRESULT> DefaultInteractiveProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The system's colours for a control that asks with WM_CTLCOLOR*: sets the
// text and background colours of hdc and answers the brush to fill with
// (COLOR_WINDOW for edits and lists, COLOR_3DFACE for the others).
HBRUSH DefaultControlColors(UINT message, HDC hdc);

// The system menu of a window, tracked at a screen point: the chosen command
// (SC_... or an item the program added), 0 when dismissed.
UINT TrackSystemMenu(HWND hwnd, POINT screen);
// The menu bar of a window, clicked at a screen point: the popup under the
// point is tracked and its choice posted as WM_COMMAND.
void TrackMenuBar(HWND hwnd, POINT screen);
// The menu bar's items in screen coordinates, and the one under a point.
std::vector<RECT> MenuBarItemRects(HWND hwnd);
std::optional<std::size_t> MenuBarItemAt(HWND hwnd, POINT screen);
// Drops the menus a window owns (its menu bar and system menu copy).
void DestroyMenusOfLocked(Window& w);
// Moves a window with the mouse while the left button stays down (the
// caption dragged from `start`), with WM_ENTERSIZEMOVE, WM_MOVING and
// WM_EXITSIZEMOVE.
void MoveWindowWithMouse(HWND hwnd, POINT start);

} // namespace win_detail
