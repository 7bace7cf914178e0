// The tray of the headless shell: icons kept per (window, id), each at a
// place of the row the user's programs share, every request recorded.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/runtime_slot.h"
#include "platform/win/core/text_util.h"
#include "platform/win/core/window.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/shell/shell.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/windows/system_metrics.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>

using win_shell::TrayIcon;

namespace win_detail {
void ResetTray();
} // namespace win_detail

namespace {

// Far more icons than the programs of one user show at a time.
constexpr DWORD kTrayPlaces = 64;

struct Tray {
    std::mutex mutex;
    std::vector<TrayIcon> icons;
    std::vector<UniqueFd> placeLocks; // each icon's hold on its place, in the order of icons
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

// The lowest place of the row that no icon of the user's programs holds,
// its lock into *lock. Without the runtime folder's places (every one held,
// a folder it cannot use) the lowest that no icon of this process has.
std::size_t ClaimPlace(const Tray& t, UniqueFd* lock)
{
    if (std::optional<std::filesystem::path> dir = win_detail::WinRuntimeDir(nullptr))
        if (std::optional<win_detail::NumberedLock> place =
                win_detail::ClaimNumberedLock(*dir, "tray", "tray place", 0, kTrayPlaces - 1, nullptr)) {
            *lock = std::move(place->fd);
            return place->number;
        }
    std::size_t place = 0;
    while (std::any_of(t.icons.begin(), t.icons.end(), [&](const TrayIcon& i) { return i.place == place; }))
        ++place;
    return place;
}

BOOL Handle(Tray& t, DWORD message, const NOTIFYICONDATA& d)
{
    if (t.refusing || !IsWindow(d.hWnd)) return FALSE;
    auto it = std::find_if(t.icons.begin(), t.icons.end(),
                           [&](const TrayIcon& i) { return i.hwnd == d.hWnd && i.id == d.uID; });
    switch (message) {
    case NIM_ADD: {
        if (it != t.icons.end()) return FALSE;
        UniqueFd lock;
        const std::size_t place = ClaimPlace(t, &lock);
        t.icons.push_back(TrayIcon{d.hWnd, d.uID, 0, nullptr, {}, place});
        t.placeLocks.push_back(std::move(lock));
        Apply(t.icons.back(), d);
        return TRUE;
    }
    case NIM_MODIFY:
        if (it == t.icons.end()) return FALSE;
        Apply(*it, d);
        return TRUE;
    case NIM_DELETE:
        if (it == t.icons.end()) return FALSE;
        t.placeLocks.erase(t.placeLocks.begin() + (it - t.icons.begin()));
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

RECT TrayPlaceRect(std::size_t place)
{
    // Side by side at the right of the task bar, below the work area.
    RECT area;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const int side = GetSystemMetrics(SM_CXSMICON) + 4, screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const int left = GetSystemMetrics(SM_CXSCREEN) - 8 - side * static_cast<int>(place + 1);
    const int top = (area.bottom + screenHeight) / 2 - side / 2;
    return RECT{left, top, left + side, top + side};
}

bool ActOnTrayIcon(HWND hwnd, UINT id, UINT mouseMessage)
{
    UINT callback = 0;
    std::size_t place = 0;
    {
        auto& t = T();
        std::lock_guard lock(t.mutex);
        auto it = std::find_if(t.icons.begin(), t.icons.end(),
                               [&](const TrayIcon& i) { return i.hwnd == hwnd && i.id == id; });
        if (it == t.icons.end() || it->callbackMessage == 0) return false;
        callback = it->callbackMessage;
        place = it->place;
    }
    const RECT icon = TrayPlaceRect(place);
    win_input::MoveMouse(POINT{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2});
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
    t.placeLocks.clear();
    t.requests.clear();
    t.refusing = false;
}

} // namespace win_detail
