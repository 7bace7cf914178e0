/*
 * Runs the server's hidden window. Its procedure makes the window the engine's primary client on
 * creation, adds the tray icon from a timer, shows and closes the splash, answers the tray menu,
 * and ends the message loop when the engine reports the card disabled. Every handler works on the
 * single ServerWindowState from ServerWindow(). g_module, set by CreateServerWindow before
 * CreateWindowEx, supplies icons, menus and strings even to WM_CREATE. WM_DESTROY undoes the
 * registration, the icon and the splash, and saves the splash setting.
 */
#include "server/mixcore/server_window.h"

#include "server/mixcore/mixcore_ids.h"
#include "server/mixcore/server_report.h"
#include "server/mixcore/server_settings.h"

#include "engine/mixcore.h"
#include "varimix/varimix_events.h"

#include "platform/base/format.h"
#include "platform/gdi/gdi.h"
#include "platform/os/places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_class.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/focus.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_resources.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell.h"
#include "platform/win/windows/system_metrics.h"

#include <cstring>
#include <optional>
#include <utility>

namespace mixcore {

namespace {

// The module whose resources the window uses. It is set before the window exists, so WM_CREATE
// already sees it.
HINSTANCE g_module = nullptr;

bool AddTrayIcon(HWND hwnd, ServerWindowState& s)
{
    // The icon is loaded once and kept across retries; DeleteTrayIcon destroys it.
    if (!s.trayIcon)
        s.trayIcon = static_cast<HICON>(LoadImage(
            g_module, IDI_TRAY, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    NOTIFYICONDATA data;
    data.hWnd = hwnd;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kTrayCallback;
    data.hIcon = s.trayIcon;
    std::strncpy(data.szTip, kTrayTip, sizeof data.szTip - 1);
    // Returns false while the shell cannot take the icon yet, and the tray timer then retries.
    return Shell_NotifyIcon(NIM_ADD, &data) != FALSE;
}

void DeleteTrayIcon(HWND hwnd, ServerWindowState& s)
{
    NOTIFYICONDATA data;
    data.hWnd = hwnd;
    data.uID = kTrayIconId;
    Shell_NotifyIcon(NIM_DELETE, &data);
    // Removal is asked for even if the icon was never added. The handle is freed so that a later
    // AddTrayIcon loads the icon again.
    if (s.trayIcon) DestroyIcon(s.trayIcon);
    s.trayIcon = nullptr;
}

void OnTrayTimer(HWND hwnd, ServerWindowState& s)
{
    // The timer is killed first, so another tick comes only when a retry below sets it again.
    // std::exchange empties startDisplay before calling it, so later ticks never run it again.
    KillTimer(hwnd, kTrayTimer);
    // The display opens now, once the server has listened a while, for the
    // tray icon and the splash that need it.
    if (s.startDisplay) std::exchange(s.startDisplay, nullptr)();
    if (s.trayIconAdded) return;
    s.trayIconAdded = AddTrayIcon(hwnd, s);
    if (!s.trayIconAdded) {
        // Retried every second until the shell takes it.
        SetTimer(hwnd, kTrayTimer, kTrayRetryMs, nullptr);
        return;
    }
    // The splash shows only when ZarnHardwareDetect(1) returns 1, showSplash is nonzero and Show
    // succeeds, and short-circuiting skips Show otherwise. kSplashTimer then closes the splash
    // after kSplashMs.
    if (ZarnHardwareDetect(1) == 1 && s.showSplash && s.splash.Show(g_module, IDB_SPLASH)) {
        s.splashShown = true;
        SetTimer(hwnd, kSplashTimer, kSplashMs, nullptr);
    }
}

// A program of the tray menu started; one that cannot be is said in a box
// (the menu item would otherwise do nothing), with the registration that
// stores where the suite's programs are.
void StartFromTray(HWND hwnd, Program program)
{
    std::string why;
    if (StartConfiguredProgram(program, &why)) return;
    const std::string name =
        LoadText(g_module, program == Program::Mixer ? IDS_MIXER_NAME : IDS_BANK_MANAGER_NAME);
    // The registration command writes both program paths, so the box tells the reader how to
    // restore them.
    const std::string registration = "'" + (places::InstallDir() / "mixcore").string() + " -RegServer'";
    // IDS_PROGRAM_NOT_STARTED receives, in order, the program's name, the reason from
    // StartConfiguredProgram and the registration command.
    const std::string text =
        Format(LoadText(g_module, IDS_PROGRAM_NOT_STARTED).c_str(), name, why, registration);
    MessageBox(hwnd, text.c_str(), kTrayTip, MB_ICONWARNING);
}

void ShowTrayMenu(HWND hwnd)
{
    // The window is made foreground before TrackPopupMenu so that the menu closes when the user
    // clicks elsewhere. The WM_NULL posted afterwards lets the menu's dismissal finish.
    SetForegroundWindow(hwnd);
    if (HMENU menu = LoadMenu(g_module, IDR_TRAY_MENU)) {
        POINT at{};
        GetCursorPos(&at);
        // Only the first submenu of the resource shows. TrackPopupMenu returns once the menu
        // closes, and the chosen item arrives as WM_COMMAND.
        TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, at.x, at.y, 0, hwnd, nullptr);
        DestroyMenu(menu);
    }
    PostMessage(hwnd, WM_NULL, 0, 0);
}

LRESULT ServerWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    ServerWindowState& s = ServerWindow();
    switch (msg) {
    case WM_CREATE:
        // This runs while CreateWindowEx is still running. 0xFFFF means the engine refused, and
        // returning -1 makes CreateWindowEx fail, so CreateServerWindow returns nullptr.
        s.primaryClient = ZarnRegisterVarimixClient(HwndValue(hwnd), 1);
        if (s.primaryClient == 0xFFFF) return -1;
        // A missing or unreadable value keeps the default of 1.
        if (std::optional<DWORD> show = ReadSplashSetting()) s.showSplash = *show;
        return 0;
    case WM_DESTROY:
        // The guard means a client id is unregistered once at most, and the refusal value never
        // is.
        if (s.primaryClient != 0xFFFF) {
            ZarnUnRegisterVarimixClient(s.primaryClient);
            s.primaryClient = 0xFFFF;
        }
        DeleteTrayIcon(hwnd, s);
        s.trayIconAdded = false;
        // The splash goes with the server's window, never later from the
        // state's destructor at exit, when the thread's queue is gone.
        s.splash.Close();
        WriteSplashSetting(s.showSplash);
        // Ends this thread's message loop.
        PostQuitMessage(0);
        return 0;
    case WM_COMMAND:
        // Only menu commands, whose notification code is 0, are handled; accelerator and control
        // notifications are ignored.
        if (HIWORD(static_cast<DWORD>(wParam)) != 0) return 0;
        switch (LOWORD(static_cast<DWORD>(wParam))) {
        case ID_TRAY_START_MIXER:
            StartFromTray(hwnd, Program::Mixer);
            break;
        case ID_TRAY_START_BANK_MANAGER:
            StartFromTray(hwnd, Program::BankManager);
            break;
        case ID_TRAY_SPLASH_AT_START:
            // The setting flips between 0 and 1 even if the registry held another nonzero value,
            // e.g. 5 becomes 0.
            s.showSplash = !s.showSplash;
            WriteSplashSetting(s.showSplash);
            break;
        default:
            break;
        }
        return 0;
    case WM_TIMER:
        // Each timer id is tested on its own; the splash branch kills its timer, so the splash
        // closes once.
        if (wParam == kTrayTimer) OnTrayTimer(hwnd, s);
        if (wParam == kSplashTimer) {
            KillTimer(hwnd, kSplashTimer);
            // Close paints the ready line once before it destroys the splash.
            if (s.splashShown) s.splash.Close();
            s.splashShown = false;
        }
        return 0;
    case WM_INITMENUPOPUP: {
        HMENU popup = reinterpret_cast<HMENU>(wParam);
        // A four-item popup is taken as the tray menu. Its item at position 3, the splash setting,
        // is checked to match showSplash.
        if (GetMenuItemCount(popup) == 4)
            CheckMenuItem(popup, 3, MF_BYPOSITION | (s.showSplash ? MF_CHECKED : MF_UNCHECKED));
        return 0;
    }
    case kTrayCallback:
        // A double click starts the mixer without the warning box, so a failure goes only to
        // standard error.
        if (static_cast<UINT>(lParam) == WM_LBUTTONDBLCLK) StartConfiguredProgram(Program::Mixer);
        if (static_cast<UINT>(lParam) == WM_RBUTTONDOWN) ShowTrayMenu(hwnd);
        return 0;
    case WM_VARIMIX_NOTIFY:
        // The low word of wParam holds the event, and lParam holds its cause, which CardGoneWord
        // turns into a word.
        if (LOWORD(static_cast<DWORD>(wParam)) == VarimixCardDisabled) {
            Announce(std::string("the card was ") + CardGoneWord(static_cast<DWORD>(lParam)) +
                     "; the server ends");
            PostQuitMessage(0);
        } else if (LOWORD(static_cast<DWORD>(wParam)) == VarimixCardEnabled) {
            Announce("the card is enabled");
        }
        return 0;
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

ServerWindowState& ServerWindow()
{
    // The state is built on first use, so it exists before WM_CREATE reads it inside
    // CreateWindowEx.
    static ServerWindowState state;
    return state;
}

HWND CreateServerWindow(HINSTANCE module)
{
    g_module = module;
    WNDCLASS wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &ServerWindowProc;
    wc.hInstance = module;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kServerWindowName;
    RegisterClass(&wc);
    // The window sits off screen at (-400, -400) and is never shown here, so it stays hidden while
    // it receives messages.
    ServerWindow().window = CreateWindowEx(0, kServerWindowName, kServerWindowName, WS_OVERLAPPEDWINDOW, -400,
                                           -400, 300, 100, nullptr, nullptr, module, nullptr);
    // Returns nullptr when WM_CREATE returned -1 or the window could not be made.
    return ServerWindow().window;
}

} // namespace mixcore
