#pragma once
// enginetest_peer: a client process of the engine tests. It owns windows in a
// second process and reports, one line each on its standard output, what they
// receive:
//
//   enginetest_peer serve <windows>
//       creates the windows, prints "hwnd <n> <value>" for each (n from 0),
//       then for every WM_VARIMIX_NOTIFY "notify <n> <wParam> <lParam>" and for
//       every kPeerMark "mark <n> <wParam>" (lParam printed as the unsigned
//       64-bit value it arrived as); ends when its standard input closes.
//
// A mark posted after other posts from the same process arrives after them,
// so once it is reported everything posted before it has been reported too.

#include "platform/win/core/window_types.h"

namespace engine_tests {

constexpr UINT kPeerMark = WM_APP + 10;
constexpr int kPeerMaxWindows = 10;

} // namespace engine_tests
