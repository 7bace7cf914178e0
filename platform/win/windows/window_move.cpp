// Moving a window by its caption: a modal loop that follows the mouse until
// the left button comes up (Escape puts the window back).

#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

namespace win_detail {

void MoveWindowWithMouse(HWND hwnd, POINT start)
{
    RECT original;
    if (!GetWindowRect(hwnd, &original)) return;
    // A child moves in its parent's client coordinates.
    POINT origin{original.left, original.top};
    if (HWND parent = GetParent(hwnd)) ScreenToClient(parent, &origin);
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    MSG msg;
    // The program ending ends the move where it is.
    while (!ProgramEnding()) {
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the application's loop must see it too
            break;
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            RECT moved = original;
            OffsetRect(&moved, msg.pt.x - start.x, msg.pt.y - start.y);
            SendMessage(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&moved));
            POINT to{origin.x + moved.left - original.left, origin.y + moved.top - original.top};
            SetWindowPos(hwnd, nullptr, to.x, to.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            SetWindowPos(hwnd, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

} // namespace win_detail
