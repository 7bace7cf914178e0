// Where menus are tracked from: TrackPopupMenu, the system menu, and the
// menu bar by the mouse or the keyboard.

#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/text_util.h"
#include "platform/win/input/focus.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_data.h"
#include "platform/win/menus/menu_tracker.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

using win_detail::MenuTracker;

namespace {

// Menus are tracked only for an existing window that belongs to the calling thread.
bool IsOwnWindow(HWND hwnd)
{
    return IsWindow(hwnd) && GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId();
}

// The system menu opens below the caption's icon, or at the window's
// top-left corner when it has no icon.
POINT SystemMenuPlace(HWND hwnd)
{
    auto& sys = win_detail::WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w) return POINT{};
    RECT r = win_detail::WindowRectScreenLocked(sys, *w);
    auto parts = win_detail::FramePartsOf(*w, r);
    // With an icon, the menu opens at the icon's left edge and the caption's bottom edge.
    if (!IsRectEmpty(&parts.sysMenu)) return POINT{parts.sysMenu.left, parts.caption.bottom};
    return POINT{r.left, r.top};
}

} // namespace

// The tracker lives in its own scope. Its destructor closes the popups, sends WM_EXITMENULOOP and
// releases the capture before any result is returned or WM_COMMAND is posted. The reserved and
// rectangle arguments are ignored.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*)
{
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!IsOwnWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    UINT chosen;
    {
        MenuTracker tracker(owner, flags, POINT{x, y}, MenuTracker::Kind::Popup);
        tracker.OpenFirst(menu, POINT{x, y}, flags);
        chosen = tracker.Run();
    }
    // With TPM_RETURNCMD the chosen command (0 for none) is the return value and nothing is
    // posted. Otherwise a choice is posted as WM_COMMAND, and TRUE is returned even when the menu
    // was dismissed.
    if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
    if (chosen) PostMessage(owner, WM_COMMAND, chosen, 0);
    return TRUE;
}

namespace win_detail {

UINT TrackSystemMenu(HWND hwnd, POINT)
{
    if (!(GetWindowLongPtr(hwnd, GWL_STYLE) & WS_SYSMENU) || !IsOwnWindow(hwnd)) return 0;
    HMENU menu = GetSystemMenu(hwnd, FALSE);
    if (!menu) return 0;
    // The states follow the window's.
    const LONG_PTR style = GetWindowLongPtr(hwnd, GWL_STYLE);
    const bool min = IsIconic(hwnd), max = IsZoomed(hwnd);
    auto gray = [&](UINT id, bool off) { EnableMenuItem(menu, id, off ? MF_GRAYED : MF_ENABLED); };
    // Example: for a maximized window Restore stays enabled, while Move, Size and Maximize are
    // grayed; Minimize depends only on WS_MINIMIZEBOX.
    gray(SC_RESTORE, !min && !max);
    gray(SC_MOVE, max);
    gray(SC_SIZE, !(style & WS_THICKFRAME) || min || max);
    gray(SC_MINIMIZE, !(style & WS_MINIMIZEBOX) || min);
    gray(SC_MAXIMIZE, !(style & WS_MAXIMIZEBOX) || max);
    const POINT at = SystemMenuPlace(hwnd);
    MenuTracker tracker(hwnd, 0, at, MenuTracker::Kind::System);
    tracker.OpenFirst(menu, at, 0);
    // The chosen command is returned to the caller, not posted.
    return tracker.Run();
}

void TrackMenuBar(HWND hwnd, POINT screen)
{
    if (!GetMenu(hwnd) || !IsOwnWindow(hwnd)) return;
    auto item = MenuBarItemAt(hwnd, screen);
    if (!item) return; // the bar's empty part
    UINT chosen;
    {
        MenuTracker tracker(hwnd, 0, screen, MenuTracker::Kind::Bar);
        // A click on a bar item presses it: it opens that item's popup, or finishes at once when
        // the item is a command.
        tracker.PressBarItem(*item);
        chosen = tracker.Run();
    }
    if (chosen) PostMessage(hwnd, WM_COMMAND, chosen, 0);
}

void TrackMenuBarByKey(HWND hwnd, char32_t key)
{
    HMENU bar = GetMenu(hwnd);
    auto data = bar ? SnapshotMenu(bar) : std::nullopt;
    if (!data || data->items.empty() || !IsOwnWindow(hwnd)) return;
    UINT chosen;
    {
        MenuTracker tracker(hwnd, 0, POINT{}, MenuTracker::Kind::Bar);
        // Key 0 only highlights the first bar item without opening it; any other character goes to
        // the bar's item matching.
        if (key == 0)
            tracker.SelectBarItem(0, false, false);
        else
            tracker.TypeOnBar(key);
        chosen = tracker.Run();
    }
    if (chosen) PostMessage(hwnd, WM_COMMAND, chosen, 0);
}

} // namespace win_detail
