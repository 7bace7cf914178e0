// The second process of the cross-process window tests: see peer_protocol.h.

#include "platform/gdi/gdi.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/peer_loop.h"
#include "platform/win/testing/wintest_peer_protocol.h"
#include "platform/win/win.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

using namespace win_tests;
using win_testing::PostPatiently;

namespace {

WPARAM g_count = 0;
bool g_inOrder = true;

LRESULT ServeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kPeerSequence:
        if (wParam != g_count || lParam != static_cast<LPARAM>(~wParam)) g_inOrder = false;
        ++g_count;
        return 0;
    case kPeerReport:
        PostPatiently(HwndFromValue(static_cast<DWORD>(wParam)), kPeerReply, g_count, g_inOrder ? 1 : 0);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

int Serve(const char* className, const char* title)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = ServeProc;
    wc.lpszClassName = className;
    if (!RegisterClass(&wc)) return 3;
    HWND hwnd = CreateWindowEx(0, className, title, WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                               nullptr, nullptr);
    if (!hwnd) return 4;
    std::printf("hwnd %u\n", static_cast<unsigned>(HwndValue(hwnd)));
    std::fflush(stdout);
    return win_testing::RunUntilInputCloses();
}

int Post(DWORD target, WPARAM count)
{
    HWND hwnd = HwndFromValue(target);
    for (WPARAM i = 0; i < count; ++i)
        if (!PostPatiently(hwnd, kPeerSequence, i, static_cast<LPARAM>(~i))) return 2;
    return PostPatiently(hwnd, kPeerDone, count, 0) ? 0 : 2;
}

// Shows a window of its own and paints it (which writes its picture when
// ZARN_SCREENSHOTS names a folder), says "shown", and ends when its input closes.
int Show(const char* className, const char* title)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = className;
    wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    if (!RegisterClass(&wc)) return 3;
    HWND hwnd = CreateWindowEx(0, className, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 120, 80, nullptr,
                               nullptr, nullptr, nullptr);
    if (!hwnd) return 4;
    UpdateWindow(hwnd);
    std::printf("shown\n");
    std::fflush(stdout);
    return win_testing::RunUntilInputCloses();
}

// Asks a question in a message box, as a headless program does (the script
// answers it), says "answered <id>" and ends.
int Ask(const char* caption, const char* text)
{
    const int answer = MessageBox(nullptr, text, caption, MB_YESNO | MB_ICONQUESTION);
    std::printf("answered %d\n", answer);
    std::fflush(stdout);
    return 0;
}

// Shows another process's window and brings it to the front, as a program
// does to its running first instance, then says it is done.
int Front(DWORD target)
{
    HWND hwnd = HwndFromValue(target);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    if (!SetForegroundWindow(hwnd)) return 2;
    return PostPatiently(hwnd, kPeerDone, 0, 0) ? 0 : 2;
}

// Hides the window, as another program may without bringing it forward.
int Hide(DWORD target)
{
    HWND hwnd = HwndFromValue(target);
    if (!ShowWindow(hwnd, SW_HIDE)) return 2;
    return PostPatiently(hwnd, kPeerDone, 0, 0) ? 0 : 2;
}

INT_PTR PlacedDialogProc(HWND, UINT msg, WPARAM, LPARAM)
{
    return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// Makes a window with the default place and a dialog of its own whose
// template gives it no place, as a program's first windows, and says where
// each went: "window <x> <y>", "dialog <x> <y>".
int Place()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnPlacedPeer";
    if (!RegisterClass(&wc)) return 3;
    HWND window = CreateWindowEx(0, wc.lpszClassName, "Placed", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                 200, 100, nullptr, nullptr, nullptr, nullptr);
    DialogTemplate plain;
    plain.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    plain.cx = 100;
    plain.cy = 50;
    HWND dialog = CreateDialogIndirectParam(nullptr, plain, nullptr, PlacedDialogProc, 0);
    if (!window || !dialog) return 4;
    for (const auto& [name, hwnd] : {std::pair{"window", window}, std::pair{"dialog", dialog}}) {
        RECT r{};
        GetWindowRect(hwnd, &r);
        std::printf("%s %ld %ld\n", name, static_cast<long>(r.left), static_cast<long>(r.top));
    }
    std::fflush(stdout);
    DestroyWindow(dialog);
    DestroyWindow(window);
    return 0;
}

// Routes the quit signals to a loop that prints "signal <n>" for each and
// goes on; "routed" once they are. Ends when its input closes.
int Signals()
{
    if (!RouteQuitSignals([](int signal) {
            std::printf("signal %d\n", signal);
            std::fflush(stdout);
        }))
        return 3;
    std::printf("routed\n");
    std::fflush(stdout);
    const int code = win_testing::RunUntilInputCloses();
    UnrouteQuitSignals();
    return code;
}

// Puts an icon of a window of its own into the tray, says "place <n>" (the
// icon's place in the row the user's programs share), and ends, its icon
// going with it, when its input closes.
int Tray()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ZarnTrayPeer";
    if (!RegisterClass(&wc)) return 3;
    HWND window = CreateWindowEx(0, wc.lpszClassName, "Tray", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    if (!window) return 4;
    NOTIFYICONDATA icon;
    icon.hWnd = window;
    icon.uID = 1;
    icon.uFlags = NIF_TIP;
    std::snprintf(icon.szTip, sizeof icon.szTip, "peer");
    if (!Shell_NotifyIcon(NIM_ADD, &icon)) return 5;
    std::printf("place %zu\n", win_shell::TrayIcons().front().place);
    std::fflush(stdout);
    return win_testing::RunUntilInputCloses();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "front")
        return Front(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (argc == 3 && std::string(argv[1]) == "hide")
        return Hide(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    if (argc == 4 && std::string(argv[1]) == "serve") return Serve(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "show") return Show(argv[2], argv[3]);
    if (argc == 4 && std::string(argv[1]) == "ask") return Ask(argv[2], argv[3]);
    if (argc == 2 && std::string(argv[1]) == "signals") return Signals();
    if (argc == 2 && std::string(argv[1]) == "place") return Place();
    if (argc == 2 && std::string(argv[1]) == "tray") return Tray();
    if (argc == 4 && std::string(argv[1]) == "post")
        return Post(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)),
                    std::strtoull(argv[3], nullptr, 10));
    std::fprintf(
        stderr,
        "usage: wintest_peer serve|show <class> <title> | ask <caption> <text> | post <hwnd> <count> | "
        "front|hide <hwnd> | signals | place | tray\n");
    return 64;
}
