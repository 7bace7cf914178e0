#pragma once
// Activation, keyboard focus and mouse capture. There is one active window,
// one focus window and one capture window per process; the functions run on
// any thread and send their notifications to the windows' own threads.

#include "platform/win/core/window_types.h"

// Activates a top-level window (a child activates its top-level ancestor) and
// raises it: WM_NCACTIVATE and WM_ACTIVATE (WA_INACTIVE) go to the window that
// loses activation, then WM_NCACTIVATE and WM_ACTIVATE (WA_ACTIVE, lParam the
// other window) to the one that gains it. The default handling of WM_ACTIVATE
// gives the focus to the activated window. Answers the previously active window.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();

// SetActiveWindow that also works for a top-level window of another process:
// there the owner is asked by a post to show and activate it.
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// Whether the program may take the keyboard from the program a person works
// in (the foreground). A program a person started may. One started in the
// background (a server that a client's activation started says so with
// StartInBackground) may not until a person's click or key reaches one of
// its windows or its tray icon (NoteInputOfAPerson), as Windows keeps the
// foreground from a program the person did not start: its windows are
// activated among its own, and the display leaves the keyboard where it is.
void StartInBackground();
void NoteInputOfAPerson();
bool MayTakeForeground();

// Gives the keyboard focus: WM_KILLFOCUS (wParam the new focus) to the old
// focus window, then WM_SETFOCUS (wParam the old one) to the new. The
// window's top-level ancestor is activated first. nullptr takes the focus
// away. Answers the previous focus window; nullptr with
// ERROR_INVALID_WINDOW_HANDLE for an unknown window, and for a disabled one
// or one inside a disabled window (the owner of a modal dialog), which
// leave the activation and the focus as they are.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

// While a window holds the capture every mouse message goes to it, in its
// client coordinates, wherever the cursor is. Taking or releasing it sends
// WM_CAPTURECHANGED (lParam the new holder) to the window that loses it.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// The keyboard and the cursor as the input seen so far left them.
// GetKeyState: high bit set while the key is down, low bit toggled by each press.
SHORT GetKeyState(int virtualKey);
SHORT GetAsyncKeyState(int virtualKey);
BOOL GetKeyboardState(BYTE* keys256);
BOOL GetCursorPos(POINT* point);
// Moves the cursor as a mouse move would (the window under it gets WM_MOUSEMOVE).
BOOL SetCursorPos(int x, int y);

// The longest time between two presses of a double click, in milliseconds on
// the message clock (500 by default).
UINT GetDoubleClickTime();
BOOL SetDoubleClickTime(UINT ms);
