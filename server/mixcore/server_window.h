#pragma once
// The engine server's hidden window "Qor Zarn Varimix": the engine's primary
// client, the owner of the tray icon and its menu, the splash setting and
// the splash window, driven by two timers.
// One per process, main thread only.

#include "server/mixcore/splash_window.h"

#include "platform/win/core/window_types.h"

#include <functional>

namespace mixcore {

constexpr const char* kServerWindowName = "Qor Zarn Varimix";
constexpr UINT kTrayIconId = 203;
constexpr UINT kTrayCallback = WM_USER + 110;
constexpr const char* kTrayTip = "Qor Zarn Mixer Control";
constexpr UINT_PTR kTrayTimer = 1;   // adds the tray icon, retried every second
constexpr UINT_PTR kSplashTimer = 2; // closes the splash
constexpr UINT kTrayRetryMs = 1000;
constexpr UINT kSplashMs = 3000;

struct ServerWindowState {
    bool announce = false; // a person started the server: its lines go to standard output
    std::function<void()> startDisplay; // run once, at the tray timer's first tick
    HWND window = nullptr;
    WORD primaryClient = 0xFFFF;
    DWORD showSplash = 1;
    bool trayIconAdded = false;
    HICON trayIcon = nullptr; // icon 203 at the small icon size, while the tray may show it
    bool splashShown = false;
    SplashWindow splash;
};

// The window's state (module, client id, settings and splash).
ServerWindowState& ServerWindow();

// Registers the class and creates the window with `module`'s resources; its
// WM_CREATE registers it as the primary client and reads the splash setting.
// nullptr when that registration is refused or the window cannot be made.
HWND CreateServerWindow(HINSTANCE module);

} // namespace mixcore
