#pragma once
// Internal helpers shared by the files of the window layer's interactive half
// (geometry, showing, focus, input, painting). "Locked" functions expect the
// window system's mutex to be held by the caller.

#include "platform/win/core/window.h"
#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/core/window_system.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu_data.h"
#include "platform/win/windows/window_geometry.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace win_detail {

// The frame around a window's client area, in pixels.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// menuRows: the rows of a top-level window's menu bar (0: none).
Insets NonClientInsets(DWORD style, DWORD exStyle, bool child, int menuRows);
// The height of a menu bar of so many rows.
int MenuBarHeight(int rows);
Insets NonClientInsetsLocked(const Window& w);

// Where the parts of a window's frame are, in the coordinates of the given
// window rectangle; empty rectangles for parts the window does not have.
struct FrameParts {
    RECT caption{}; // the caption bar, buttons and icon included
    RECT sysMenu{}; // the system-menu icon at its left
    RECT minBox{}, maxBox{}, closeBox{};
    RECT helpBox{}; // the "?" of WS_EX_CONTEXTHELP (only without minimize and maximize boxes)
    RECT menuBar{};
};
FrameParts FramePartsOf(const Window& w, const RECT& windowRect);
// The part of the caption its title is drawn in: between the system-menu
// icon and the caption's boxes.
RECT CaptionTitleRect(const FrameParts& parts);

RECT WindowRectScreenLocked(WindowSystem& sys, const Window& w);
RECT ClientRectScreenLocked(WindowSystem& sys, const Window& w);
bool IsVisibleLocked(WindowSystem& sys, const Window& w);
bool IsEnabledLocked(WindowSystem& sys, const Window& w);
std::shared_ptr<Window> TopLevelOfLocked(WindowSystem& sys, std::shared_ptr<Window> w);
// The deepest visible window under a screen point (see WindowFromPoint).
std::shared_ptr<Window> WindowFromPointLocked(WindowSystem& sys, POINT screen);

// Fills in a new window's rectangle, resolving CW_USEDEFAULT.
void PlaceNewWindowLocked(WindowSystem& sys, Window& w, int x, int y, int width, int height, bool child);
// The default place (CW_USEDEFAULT) of the next overlapped window of `size`:
// down the work area's diagonal, one step further for each window the user's
// programs were given one before (WindowSystem::CountDefaultPlaceLocked), and
// back at the work area's top-left corner where the window would leave it.
POINT NextDefaultPlaceLocked(WindowSystem& sys, SIZE size);
POINT NextDefaultPlace(SIZE size);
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
// When the process had no active window (or has none after), its top-level
// windows get WM_ACTIVATEAPP; a window becoming active gets
// WM_QUERYNEWPALETTE, and when it realized its palette every top-level window
// gets WM_PALETTECHANGED.
void ActivateWindow(HWND topLevel, WORD how);
// The next window to activate when `leaving` stops being active: the topmost
// visible, enabled top-level window other than it; nullptr when none.
HWND NextWindowToActivate(HWND leaving);
// The topmost visible, enabled window that `owner` owns (directly or through
// windows it owns): the modal dialog that disabled it. nullptr when none.
HWND EnabledPopupOf(HWND owner);
// A modal dialog keeps the top-level window of its owner, and what that
// one owns, out of reach while it runs: the modal loop marks it so for its
// life, before it shows, and a display shows it as modal to them.
void MarkModal(HWND dialog, bool modal);
bool IsModal(HWND hwnd);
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
// Whether Alt, as the messages taken so far show, went down with no other
// key or button pressed since (its release then enters the menu bar).
bool AltWasPressedAlone();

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
// The menu bar entered from the keyboard: `key` 0 (F10, Alt alone)
// highlights its first item; a character opens the item whose mnemonic it
// is (else the owner's WM_MENUCHAR decides).
void TrackMenuBarByKey(HWND hwnd, char32_t key);
// The menu bar's items in screen coordinates (rows wrapped at the window's
// width), and the one under a point.
std::vector<RECT> MenuBarItemRects(HWND hwnd);
std::optional<std::size_t> MenuBarItemAt(HWND hwnd, POINT screen);
// Measures the items of a window's menu bar again (WM_MEASUREITEM for
// owner-drawn ones) and brings its row count up to date; answers whether
// the count changed (the caller moves the frame's edge).
bool MeasureMenuBar(HWND hwnd);
// The rows of the window's menu bar at its present width, from the widths
// last measured.
void RecountMenuBarRowsLocked(Window& w);
// Draws one item of a window's menu bar into a DC of the whole window (r in
// window coordinates): the owner draws an owner-drawn one (WM_DRAWITEM with
// `action`), the others show their label, highlighted while MF_HILITE.
void DrawMenuBarItem(HWND hwnd, HDC windowDc, HMENU bar, const MenuItem& item, RECT r, UINT action);
// Draws an item of the bar again after its highlight changed (ODA_SELECT).
void RedrawMenuBarItem(HWND hwnd, std::size_t position);
// The icon a window shows: WM_SETICON's, else its class's (for the small
// one the big one will do). Read without asking the window; any thread.
HICON ShownIconOf(HWND hwnd, bool small);
// The same, of a window at hand.
HICON OwnIconLocked(const Window& w, bool small);
// The icon its caption shows: its own small one; without one, none in a
// dialog frame (WS_EX_DLGMODALFRAME), else the program's (that of the first
// owner with one) or the standard application icon.
HICON CaptionIconOf(HWND hwnd);
// Drops the menus a window owns (its menu bar and system menu copy).
void DestroyMenusOfLocked(Window& w);
// How far an arrow key moves a window, or the edge of one, in a move or a
// sizing by the keys.
constexpr int kArrowKeyStep = 8;
// Input of the keyboard or the mouse; a press of a mouse button.
inline bool IsKeyOrMouseInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}
inline bool IsButtonPress(UINT message)
{
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN ||
           message == WM_NCLBUTTONDOWN || message == WM_NCRBUTTONDOWN;
}
// The modal loop of a move or a sizing by the keys: WM_ENTERSIZEMOVE, the
// capture held so that a click anywhere comes here, then each message to
// `handle` until it answers that the loop is done, the capture is taken
// away, the program ends or WM_QUIT comes (posted again for the
// application's loop); WM_EXITSIZEMOVE last.
void RunSizeMoveLoop(HWND hwnd, const std::function<bool(const MSG&)>& handle);
// Moves a window with the mouse while the left button stays down (the
// caption dragged from `start`), with WM_ENTERSIZEMOVE, WM_MOVING and
// WM_EXITSIZEMOVE.
void MoveWindowWithMouse(HWND hwnd, POINT start);
// Moves a window by the arrow keys (Move of the system menu) until Return,
// or a click anywhere, ends the move where it is; Escape puts it back. The
// mouse moves nothing meanwhile. With WM_ENTERSIZEMOVE, WM_MOVING and
// WM_EXITSIZEMOVE.
void MoveWindowByKeys(HWND hwnd);
// Sizes a window by the edge or corner `edge` (WMSZ_) with the mouse while
// the left button stays down (dragged from `start`, else from where the
// cursor is), or, for no edge (Size of the system menu), by the arrow keys
// (the first one choosing the edge) until Return, or a click anywhere, ends
// it; the mouse sizes nothing then. Escape puts the window back. With
// WM_ENTERSIZEMOVE, WM_SIZING and WM_EXITSIZEMOVE, within the window's
// WM_GETMINMAXINFO tracking sizes.
void SizeWindowInteractively(HWND hwnd, WPARAM edge, std::optional<POINT> start);
// The window's maximized place and tracking sizes: the defaults for its
// frame and the work area, as WM_GETMINMAXINFO leaves them.
MINMAXINFO MinMaxInfoOf(HWND hwnd);
// The context-help mode of a top-level window (SC_CONTEXTHELP, Shift+F1):
// the help cursor shows until the next click, which asks the window under it
// for help (WM_HELPHITTEST, then WM_HELP); Escape or a click elsewhere ends it.
void RunContextHelpMode(HWND hwnd);

} // namespace win_detail
