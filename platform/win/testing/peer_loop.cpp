/*
 * The helper side of a peer test: a message loop that ends when the test closes standard input,
 * and a post that waits out a full queue.
 */
#include "platform/win/testing/peer_loop.h"

#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/win/win.h"

#include <poll.h>
#include <unistd.h>

namespace win_testing {

int RunUntilInputCloses()
{
    WatchDescriptor(STDIN_FILENO, POLLIN, [](int fd, short) {
        char buffer[64];
        // End of input and a read error both end the loop through WM_QUIT with code 0.
        if (::read(fd, buffer, sizeof buffer) <= 0) {
            UnwatchDescriptor(fd);
            PostQuitMessage(0);
        }
    });
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) > 0)
        DispatchMessage(&m);
    return static_cast<int>(m.wParam);
}

bool PostPatiently(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    while (!PostMessage(hwnd, msg, wParam, lParam)) {
        if (GetLastError() != ERROR_NOT_ENOUGH_QUOTA) return false;
        Sleep(1);
    }
    return true;
}

} // namespace win_testing
