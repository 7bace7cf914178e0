#pragma once
// The display backends. Every top-level window draws into a bitmap of its own
// in memory; a backend decides whether those bitmaps are also shown.
//
//   - Headless (the default): nothing is shown and nothing needs a display.
//     With ZARN_SCREENSHOTS naming a folder, every program writes a PNG of
//     each top-level window there after it is painted (the window layer does
//     this whatever the backend).
//   - X11, chosen when DISPLAY is set: each visible top-level window gets an X
//     window of the same place and size showing its bitmap, refreshed after
//     every paint; the mouse and keyboard in those X windows enter the window
//     system through the same input path as injected input; moves and resizes
//     made in X are carried out with SetWindowPos, and closing an X window
//     sends WM_CLOSE. Message boxes and file dialogs are the real dialogs
//     (win_dialogs::RealDialogPresenter), which a person answers; headless,
//     the window layer's script answers them.
//
// GUI code never depends on the backend: it is chosen once, by StartDisplay,
// on the thread that runs the program's message loop.
//
// The X display going away (its server ended, as at the end of the user's
// session) is the end of that session for the program, as WM_ENDSESSION is
// on Windows: the backend lets go of the connection (Xlib ends nothing), the
// program goes on headless, says once on standard error which display went,
// and is asked to end through its normal end (RequestProgramEnd with
// kSessionHangUp, quit_signals.h), every open box and modal dialog ending
// as nobody answers. It then ends with kToolDisplayLost (tool_convention.h):
// AfxWinMain answers that, a program of its own asks LostDisplay.

#include <string>

enum class DisplayKind { Headless, X11 };

// Chooses and starts the backend: X11 when DISPLAY is set, headless
// otherwise. When DISPLAY is set but the X server cannot be used, the result
// is Headless and `error` (if given) says why. Calling it again while a
// backend runs returns that backend.
DisplayKind StartDisplay(std::string* error = nullptr);
// Closes the X windows and the connection; back to headless.
void StopDisplay();
DisplayKind CurrentDisplay();
// The display that went away while the program ran (":1"); empty while none
// did. Headless from then on: StartDisplay opens no display again.
std::string LostDisplay();
