// The tray of the headless shell: icons kept per (window, id), every request recorded.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/text_util.h"
#include "platform/win/core/window.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/system_metrics.h"

#include <algorithm>
#include <cstring>
#include <mutex>

using win_shell::TrayIcon;

namespace win_detail {
void ResetTray();
} // namespace win_detail

namespace {

struct Tray {
    std::mutex mutex;
    std::vector<TrayIcon> icons;
    std::vector<win_shell::TrayRequest> requests;
    bool refusing = false;
};

Tray& T()
{
    static Tray* tray = new Tray; // lives as long as the process
    return *tray;
}

std::string TipOf(const NOTIFYICONDATA& d)
{
    return std::string(d.szTip, strnlen(d.szTip, sizeof d.szTip));
}

void Apply(TrayIcon& icon, const NOTIFYICONDATA& d)
{
    if (d.uFlags & NIF_MESSAGE) icon.callbackMessage = d.uCallbackMessage;
    if (d.uFlags & NIF_ICON) icon.icon = d.hIcon;
    if (d.uFlags & NIF_TIP) icon.tip = TipOf(d);
}

BOOL Handle(Tray& t, DWORD message, const NOTIFYICONDATA& d)
{
    if (t.refusing || !IsWindow(d.hWnd)) return FALSE;
    auto it = std::find_if(t.icons.begin(), t.icons.end(),
                           [&](const TrayIcon& i) { return i.hwnd == d.hWnd && i.id == d.uID; });
    switch (message) {
    case NIM_ADD:
        if (it != t.icons.end()) return FALSE;
        t.icons.push_back(TrayIcon{d.hWnd, d.uID, 0, nullptr, {}});
        Apply(t.icons.back(), d);
        return TRUE;
    case NIM_MODIFY:
        if (it == t.icons.end()) return FALSE;
        Apply(*it, d);
        return TRUE;
    case NIM_DELETE:
        if (it == t.icons.end()) return FALSE;
        t.icons.erase(it);
        return TRUE;
    }
    return FALSE;
}

} // namespace

BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data)
{
    if (!data || data->cbSize != sizeof(NOTIFYICONDATA)) return FALSE;
    BOOL result;
    {
        auto& t = T();
        std::lock_guard lock(t.mutex);
        result = Handle(t, message, *data);
        t.requests.push_back({message, *data, result});
    }
    if (result) win_detail::NotifyDesktopWatcher(DesktopChange::Tray);
    return result;
}

namespace win_shell {

std::vector<TrayIcon> TrayIcons()
{
    std::lock_guard lock(T().mutex);
    return T().icons;
}

std::vector<TrayRequest> TrayRequests()
{
    std::lock_guard lock(T().mutex);
    return T().requests;
}

void RefuseTray(bool refuse)
{
    std::lock_guard lock(T().mutex);
    T().refusing = refuse;
}

bool ActOnTrayIcon(HWND hwnd, UINT id, UINT mouseMessage)
{
    UINT callback = 0;
    std::size_t slot = 0;
    {
        auto& t = T();
        std::lock_guard lock(t.mutex);
        auto it = std::find_if(t.icons.begin(), t.icons.end(),
                               [&](const TrayIcon& i) { return i.hwnd == hwnd && i.id == id; });
        if (it == t.icons.end() || it->callbackMessage == 0) return false;
        callback = it->callbackMessage;
        slot = static_cast<std::size_t>(it - t.icons.begin());
    }
    // Icons sit side by side at the right of the task bar, the first rightmost.
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int icon = GetSystemMetrics(SM_CXSMICON) + 4;
    win_input::MoveMouse(POINT{GetSystemMetrics(SM_CXSCREEN) - 8 - icon * static_cast<int>(slot) - icon / 2,
                               (area.bottom + screenHeight) / 2});
    return PostMessage(hwnd, callback, id, static_cast<LPARAM>(mouseMessage)) != FALSE;
}

} // namespace win_shell

namespace win_detail {
void ResetHelp();
void ResetBeeps();
} // namespace win_detail

namespace win_shell {

void Reset()
{
    win_detail::ResetTray();
    win_detail::ResetHelp();
    win_detail::ResetBeeps();
    SetOpenerForTesting({});
}

} // namespace win_shell

namespace win_detail {

void ResetTray()
{
    auto& t = T();
    std::lock_guard lock(t.mutex);
    t.icons.clear();
    t.requests.clear();
    t.refusing = false;
}

} // namespace win_detail
