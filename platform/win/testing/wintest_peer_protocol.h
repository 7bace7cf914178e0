#pragma once
// Messages between the window tests (and the benchmark) and wintest_peer, the
// helper program that owns or posts to windows in a second process.
//
//   wintest_peer serve <class> <title>
//       creates a top-level window, prints "hwnd <value>\n", runs its message
//       loop and ends when its standard input closes.
//   wintest_peer show <class> <title>
//       creates a visible top-level window and paints it (its picture goes
//       to ZARN_SCREENSHOTS when that names a folder), prints "shown\n", runs
//       its message loop and ends when its standard input closes.
//   wintest_peer ask <caption> <text>
//       asks a yes/no question in a message box (answered by the script, as
//       in any headless run), prints "answered <button id>\n" and ends.
//   wintest_peer post <hwnd value> <count>
//       posts kPeerSequence 0..count-1, then kPeerDone, and ends.
//   wintest_peer front <hwnd value>
//       shows the window (SW_SHOWNORMAL), brings it to the front
//       (SetForegroundWindow), posts kPeerDone, and ends.
//   wintest_peer place
//       makes a window with the default place (CW_USEDEFAULT) and a dialog of
//       its own whose template gives no place, prints "window <x> <y>\n" and
//       "dialog <x> <y>\n" (their screen places), and ends.
//   wintest_peer signals
//       routes SIGINT and SIGTERM to its message loop (RouteQuitSignals),
//       prints "routed\n", then "signal <n>\n" for each one served, and ends
//       when its standard input closes.

#include "platform/win/core/window_types.h"

namespace win_tests {

constexpr UINT kPeerSequence = WM_APP + 1; // wParam n, lParam ~n
constexpr UINT kPeerReport = WM_APP + 2;   // wParam: the window value to answer
constexpr UINT kPeerReply = WM_APP + 3;    // wParam: messages counted; lParam: 1 when all came in order
constexpr UINT kPeerDone = WM_APP + 4;     // wParam: messages posted

} // namespace win_tests
