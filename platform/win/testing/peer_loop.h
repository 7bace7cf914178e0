#pragma once
// The peer side of PeerProcess: what the helper programs the tests start share.

#include "platform/win/core/window_types.h"

namespace win_testing {

// Runs this thread's message loop until the standard input closes (the test
// ended the peer) or WM_QUIT comes; returns the quit code.
int RunUntilInputCloses();

// Posts, waiting while the receiver's process already has its quota of posts
// pending; false on any other failure.
bool PostPatiently(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace win_testing
