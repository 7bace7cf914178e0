// Menus that belong to windows: the menu bar, its layout, and the system menu.

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_text.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_data.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_detail;

namespace {

// A text item on the bar: its label with a margin either side.
constexpr int kBarItemMargin = 8;

} // namespace

namespace win_detail {

std::vector<RECT> MenuBarItemRects(HWND hwnd)
{
    std::vector<RECT> rects;
    HMENU bar = GetMenu(hwnd);
    auto data = bar ? SnapshotMenu(bar) : std::nullopt;
    if (!data) return rects;
    RECT barRect;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return rects;
        barRect = FramePartsOf(*w, WindowRectScreenLocked(sys, *w)).menuBar;
    }
    int x = barRect.left;
    for (const auto& item : data->items) {
        int width;
        if (item.type & MFT_OWNERDRAW) {
            MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.id, 0, 0, item.data};
            SendMessage(hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
            width = static_cast<int>(mis.itemWidth);
        } else {
            width = MenuLabelWidth(item.text) + 2 * kBarItemMargin;
        }
        rects.push_back(RECT{x, barRect.top, x + width, barRect.bottom});
        x += width;
    }
    return rects;
}

std::optional<std::size_t> MenuBarItemAt(HWND hwnd, POINT screen)
{
    auto rects = MenuBarItemRects(hwnd);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], screen)) return i;
    return std::nullopt;
}

void DestroyMenusOfLocked(Window& w)
{
    if (w.systemMenu) DestroyMenu(std::exchange(w.systemMenu, nullptr));
    if (w.menuBar) DestroyMenu(std::exchange(w.menuBar, nullptr));
}

} // namespace win_detail

BOOL SetMenu(HWND hwnd, HMENU menu)
{
    if (menu && !IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        if (w->parent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->menuBar = menu;
    }
    // The frame changed: the client area is one menu row larger or smaller.
    return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU GetMenu(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    return w && !w->parent ? w->menuBar : nullptr;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!GetMenu(hwnd)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert)
{
    HMENU old = nullptr;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return nullptr;
        if (!revert && w->systemMenu) return w->systemMenu;
        old = std::exchange(w->systemMenu, nullptr);
    }
    if (old) DestroyMenu(old);
    if (revert) return nullptr;
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, SC_RESTORE, "&Restore");
    AppendMenu(menu, MF_STRING, SC_MOVE, "&Move");
    AppendMenu(menu, MF_STRING, SC_SIZE, "&Size");
    AppendMenu(menu, MF_STRING, SC_MINIMIZE, "Mi&nimize");
    AppendMenu(menu, MF_STRING, SC_MAXIMIZE, "Ma&ximize");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, SC_CLOSE, "&Close\tAlt+F4");
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w) {
        DestroyMenu(menu);
        return nullptr;
    }
    if (w->systemMenu) { // another thread made one meanwhile
        DestroyMenu(menu);
        return w->systemMenu;
    }
    w->systemMenu = menu;
    return menu;
}
