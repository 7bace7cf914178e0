#pragma once
// The one way input enters the window system, for tests and for the display
// backend alike: each call stands for what the mouse or keyboard just did and
// is turned into the window messages a person's action produces, posted to the
// queue of the window concerned (with the cursor position in MSG::pt and the
// message clock in MSG::time). Clicks activate and focus as a person's would.
// A program cannot tell injected input from real input.
//
// Routing: mouse messages go to the capture window, else to the window under
// the cursor (WindowFromPoint), asked with WM_NCHITTEST whether the point is in
// its client area (client messages, client coordinates) or in its frame
// (WM_NC... messages with the hit-test code, screen coordinates). Over no
// window at all, the active window's thread gets the mouse message as a thread
// message (hwnd nullptr, screen coordinates), which only modal loops (drag and
// drop, moving a window) look at. Routing is decided when the input is
// injected, as the display backend delivers it. A press on a
// window whose class has CS_DBLCLKS becomes a double click when it follows a
// press of the same button on the same window within GetDoubleClickTime() and
// within SM_CXDOUBLECLK x SM_CYDOUBLECLK. The wheel goes to the focus window.
// Keys go to the focus window, or as WM_SYSKEY... to the active window when
// nothing has the focus or Alt is down, or to the window holding the capture
// when no window is active (a menu opened from the tray). A disabled
// top-level window takes no input at all. All functions run on any thread.

#include "platform/win/core/window_types.h"
#include "platform/win/input/input_types.h"

namespace win_input {

enum class Button { Left, Right, Middle };
// The virtual key that stands for a button in the key state (VK_LBUTTON...).
int VirtualKeyOf(Button button);

void MoveMouse(POINT screen);
void PressButton(Button button);
void ReleaseButton(Button button);
// Wheel turns, in multiples of WHEEL_DELTA per notch (positive: away from the user).
void TurnWheel(int delta);
void PressKey(int virtualKey);
// A key press whose character the display's keyboard layout made (its input
// method's): TranslateMessage gives `typed` for it instead of its own guess
// from a US layout and the Shift, Caps Lock and Control state; 0 leaves the
// guess.
void PressKey(int virtualKey, char32_t typed);
void ReleaseKey(int virtualKey);
// A character that has no key of its own: WM_CHAR to the focus window.
void TypeCharacter(char32_t character);
// A key the display says is down (or up) whose press (or release) reached
// another program, as the release of Alt does when a window manager's
// Alt+Tab takes it: the keyboard state follows without a key message, since
// none of the program's windows saw the key move, and in order with the key
// messages already queued. Alt that moves so enters no menu bar at its next
// release. Nothing when the state already agrees.
void MatchKey(int virtualKey, bool down);

// The desktop moved the keyboard focus to another program: the active window
// is deactivated and every top-level window gets WM_ACTIVATEAPP (FALSE).
void LoseForeground();
// The desktop gave the focus back to one of this process's top-level windows
// (a click in it, a window manager's choice): it is activated, after
// WM_ACTIVATEAPP (TRUE) when the program had lost the foreground.
void GainForeground(HWND topLevel);

// The usual compositions.
void Click(POINT screen, Button button = Button::Left);
void PressAndReleaseKey(int virtualKey);

} // namespace win_input
