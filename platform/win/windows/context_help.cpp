// The context-help mode: the help cursor until the next click, which asks the
// window clicked for help about itself.

#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

namespace win_detail {
namespace {

// The window of this thread under a screen point, for help: the deepest one,
// disabled ones included (a disabled control can still be explained).
HWND HelpTargetAt(POINT screen)
{
    HWND hwnd = WindowFromPoint(screen);
    if (!hwnd || GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return nullptr;
    for (;;) {
        POINT client = screen;
        ScreenToClient(hwnd, &client);
        HWND child = ChildWindowFromPoint(hwnd, client);
        if (!child || child == hwnd) return hwnd;
        hwnd = child;
    }
}

void AskForHelp(HWND target, POINT screen)
{
    POINT client = screen;
    ScreenToClient(target, &client);
    // A window may name its own help context for the point; else its context id.
    auto context = static_cast<DWORD>(SendMessage(
        target, WM_HELPHITTEST, 0, MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y))));
    if (!IsWindow(target)) return;
    HELPINFO help;
    help.iContextType = HELPINFO_WINDOW;
    help.iCtrlId = static_cast<int>(GetWindowLongPtr(target, GWLP_ID));
    help.hItemHandle = reinterpret_cast<HANDLE>(target);
    help.dwContextId = context ? context : GetWindowContextHelpId(target);
    help.MousePos = screen;
    SendMessage(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
}

} // namespace

void RunContextHelpMode(HWND hwnd)
{
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (!top) return;
    HCURSOR before = SetCursor(SystemCursor(IDC_HELP));
    SetCapture(top);
    MSG msg;
    std::optional<POINT> clicked;
    bool done = false;
    // The program ending leaves the mode as Escape does.
    while (!done && !ProgramEnding()) {
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) {
            PostQuitMessage(static_cast<int>(msg.wParam)); // the application's loop must see it too
            break;
        }
        switch (msg.message) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            clicked = msg.pt;
            done = true;
            break;
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            done = true;
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            done = msg.wParam == VK_ESCAPE;
            break;
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE:
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            break; // the mode's own: nothing reaches the windows meanwhile
        default:
            DispatchMessage(&msg);
        }
        if (GetCapture() != top) break; // taken away: the mode ends
    }
    if (GetCapture() == top) ReleaseCapture();
    SetCursor(before);
    if (clicked)
        if (HWND target = HelpTargetAt(*clicked)) AskForHelp(target, *clicked);
}

} // namespace win_detail
