// Moving a window: by its caption, a modal loop that follows the mouse until
// the left button comes up; from the system menu, one worked by the arrow
// keys until Return. Escape puts the window back in either.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

namespace win_detail {

namespace {

// The window's place in its parent's client coordinates (a child's), else on the screen.
POINT PlaceOf(HWND hwnd, const RECT& screenRect)
{
    POINT origin{screenRect.left, screenRect.top};
    if (HWND parent = GetParent(hwnd)) ScreenToClient(parent, &origin);
    return origin;
}

// Offers the window a place (WM_MOVING, whose answer may change it) and
// moves it where the answer says.
void MoveTo(HWND hwnd, const RECT& original, RECT wanted)
{
    SendMessage(hwnd, WM_MOVING, 0, reinterpret_cast<LPARAM>(&wanted));
    const POINT origin = PlaceOf(hwnd, original);
    SetWindowPos(hwnd, nullptr, origin.x + wanted.left - original.left, origin.y + wanted.top - original.top,
                 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// How far an arrow key moves the window; none for another key.
POINT ArrowStep(WPARAM key)
{
    switch (key) {
    case VK_LEFT:
        return POINT{-kArrowKeyStep, 0};
    case VK_RIGHT:
        return POINT{kArrowKeyStep, 0};
    case VK_UP:
        return POINT{0, -kArrowKeyStep};
    case VK_DOWN:
        return POINT{0, kArrowKeyStep};
    }
    return POINT{0, 0};
}

void PutBack(HWND hwnd, const RECT& original)
{
    const POINT origin = PlaceOf(hwnd, original);
    SetWindowPos(hwnd, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void MoveWindowWithMouse(HWND hwnd, POINT start)
{
    RECT original;
    if (!GetWindowRect(hwnd, &original)) return;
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
            MoveTo(hwnd, original, moved);
            continue;
        }
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP) break;
        if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            PutBack(hwnd, original);
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void RunSizeMoveLoop(HWND hwnd, const std::function<bool(const MSG&)>& handle)
{
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    MSG msg;
    // The program ending ends the loop where the window is.
    while (!ProgramEnding()) {
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the application's loop must see it too
            break;
        }
        if (handle(msg)) break;
        if (GetCapture() != hwnd) break; // taken away: the loop ends where the window is
    }
    if (GetCapture() == hwnd) ReleaseCapture();
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

void MoveWindowByKeys(HWND hwnd)
{
    RECT original;
    if (!GetWindowRect(hwnd, &original)) return;
    RECT current = original;
    RunSizeMoveLoop(hwnd, [&](const MSG& msg) {
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            if (msg.wParam == VK_ESCAPE) PutBack(hwnd, original);
            if (const POINT step = ArrowStep(msg.wParam); step.x || step.y) {
                OffsetRect(&current, step.x, step.y);
                MoveTo(hwnd, original, current);
                GetWindowRect(hwnd, &current); // where the window's answer put it
            }
            return msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE;
        }
        // A click ends the move where the keys left the window.
        if (IsButtonPress(msg.message)) return true;
        // The rest of the keys and the mouse move nothing.
        if (!IsKeyOrMouseInput(msg.message)) DispatchMessage(&msg);
        return false;
    });
}

} // namespace win_detail
