// Menus that belong to windows: the menu bar (its items wrapped into rows at
// the window's width, drawn and highlighted), item rectangles, and the
// system menu.

#include "platform/gdi/gdi.h"
#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_text.h"
#include "platform/win/menus/menu.h"
#include "platform/win/menus/menu_data.h"
#include "platform/win/menus/menu_popup.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

using namespace win_detail;

namespace {

// A text item on the bar: its label with a margin either side.
constexpr int kBarItemMargin = 8;

int BarRowHeight()
{
    // The bar's row height is one less than the SM_CYMENU metric; PlaceBarItems and RowsOf both
    // use it, so rows and their count agree.
    return GetSystemMetrics(SM_CYMENU) - 1;
}

int TextItemWidth(const MenuItem& item)
{
    return MenuLabelWidth(item.text) + 2 * kBarItemMargin;
}

// The width of each item: as measured, or, where the items changed since,
// the label's width (an owner-drawn item without a measure takes none).
std::vector<int> WidthsOf(const MenuData& bar)
{
    // Stored widths are used only while their count still matches the items; otherwise labels are
    // measured again here.
    if (bar.barWidths.size() == bar.items.size()) return bar.barWidths;
    std::vector<int> widths;
    for (const auto& item : bar.items)
        widths.push_back((item.type & MFT_OWNERDRAW) ? 0 : TextItemWidth(item));
    return widths;
}

// The items' places relative to the bar's top-left corner: left to right,
// a new row when an item would cross the right edge (unless it begins the
// row) or asks for one (MF_MENUBARBREAK, MF_MENUBREAK).
std::vector<RECT> PlaceBarItems(const MenuData& bar, int barWidth)
{
    const std::vector<int> widths = WidthsOf(bar);
    const int height = BarRowHeight();
    std::vector<RECT> places;
    int x = 0, y = 0;
    for (std::size_t i = 0; i < bar.items.size(); ++i) {
        const bool breaks = (bar.items[i].type & (MFT_MENUBARBREAK | MFT_MENUBREAK)) != 0;
        // The first item of a row never wraps, so an item wider than the bar gets a row alone;
        // with a bar 100 wide and three items 40 wide, the third goes to x 0 of the second row.
        if (x > 0 && (breaks || x + widths[i] > barWidth)) {
            x = 0;
            y += height;
        }
        places.push_back(RECT{x, y, x + widths[i], y + height});
        x += widths[i];
    }
    return places;
}

int RowsOf(const std::vector<RECT>& places)
{
    // Rows are counted from the last item's top: a last top of two row heights gives 3; an empty
    // bar still has one row.
    return places.empty() ? 1 : static_cast<int>(places.back().top / BarRowHeight()) + 1;
}

// The bar's width in a window of the given width: inside the side borders.
int BarWidthOf(const Window& w)
{
    const Insets in = NonClientInsetsLocked(w);
    // Clamped at zero so a window narrower than its borders does not give a negative width.
    return std::max(0, w.width - in.left - in.right);
}

} // namespace

namespace win_detail {

void RecountMenuBarRowsLocked(Window& w)
{
    // Child windows have no menu bar, and neither does a window without one; their row count is
    // left as it is.
    if (!w.menuBar || w.parent) return;
    auto& table = MenuTable::Get();
    // Called with the window system's lock held; the menu table's lock is taken inside it.
    std::lock_guard lock(table.mutex());
    const MenuData* bar = table.FindLocked(w.menuBar);
    w.menuBarRows = bar ? RowsOf(PlaceBarItems(*bar, BarWidthOf(w))) : 1;
}

bool MeasureMenuBar(HWND hwnd)
{
    HMENU bar = GetMenu(hwnd);
    auto data = bar ? SnapshotMenu(bar) : std::nullopt;
    if (!data) return false;
    std::vector<int> widths;
    for (const auto& item : data->items) {
        if (!(item.type & MFT_OWNERDRAW)) {
            widths.push_back(TextItemWidth(item));
            continue;
        }
        MEASUREITEMSTRUCT mis{ODT_MENU, 0, item.id, 0, 0, item.data};
        // Sent before any lock is taken, since the owner's handler runs here and may call back
        // into these functions.
        SendMessage(hwnd, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        // An owner-drawn title gets the same margins as a text title: owners
        // measure their text without them.
        widths.push_back(static_cast<int>(mis.itemWidth) + 2 * kBarItemMargin);
    }
    {
        auto& table = MenuTable::Get();
        std::lock_guard lock(table.mutex());
        // Stored only if the item count is unchanged since the snapshot; otherwise the widths no
        // longer line up with the items.
        if (MenuData* stored = table.FindLocked(bar); stored && stored->items.size() == widths.size())
            stored->barWidths = std::move(widths);
    }
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    if (!w) return false;
    const int before = w->menuBarRows;
    RecountMenuBarRowsLocked(*w);
    // True only when the row count changed, which is when callers must recompute the frame.
    return w->menuBarRows != before;
}

std::vector<RECT> MenuBarItemRects(HWND hwnd)
{
    HMENU bar = GetMenu(hwnd);
    auto data = bar ? SnapshotMenu(bar) : std::nullopt;
    if (!data) return {};
    if (data->barWidths.size() != data->items.size()) {
        // Items changed without DrawMenuBar: measured now, and the frame
        // follows when their rows changed.
        if (MeasureMenuBar(hwnd))
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        // Snapshotted again so the places use the widths just stored.
        data = SnapshotMenu(bar);
        if (!data) return {};
    }
    RECT barRect;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return {};
        // The bar's rectangle is in screen coordinates, so the rectangles returned are too.
        barRect = FramePartsOf(*w, WindowRectScreenLocked(sys, *w)).menuBar;
    }
    std::vector<RECT> rects = PlaceBarItems(*data, RectWidth(barRect));
    for (RECT& r : rects)
        OffsetRect(&r, barRect.left, barRect.top);
    return rects;
}

std::optional<std::size_t> MenuBarItemAt(HWND hwnd, POINT screen)
{
    auto rects = MenuBarItemRects(hwnd);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], screen)) return i;
    return std::nullopt;
}

void DrawMenuBarItem(HWND hwnd, HDC hdc, HMENU bar, const MenuItem& item, RECT r, UINT action)
{
    const bool hilite = (item.state & MF_HILITE) != 0;
    const bool grayed = (item.state & MF_GRAYED) != 0;
    if (item.type & MFT_OWNERDRAW) {
        // The owner's drawing may change the DC's objects and modes; restoring keeps them from
        // reaching the rest of the frame.
        const int saved = SaveDC(hdc);
        DRAWITEMSTRUCT dis{ODT_MENU,
                           0,
                           item.id,
                           action,
                           (grayed ? ODS_GRAYED : 0u) | (hilite ? ODS_SELECTED : 0u),
                           reinterpret_cast<HWND>(bar),
                           hdc,
                           r,
                           item.data};
        SendMessage(hwnd, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
        RestoreDC(hdc, saved);
        return;
    }
    FillRect(hdc, &r, GetSysColorBrush(hilite ? COLOR_HIGHLIGHT : COLOR_MENU));
    const int ink = hilite ? COLOR_HIGHLIGHTTEXT : grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
    DrawMenuLabel(hdc, item.text, r, GetSysColor(ink), DT_CENTER);
}

void RedrawMenuBarItem(HWND hwnd, std::size_t position)
{
    HMENU bar = GetMenu(hwnd);
    auto data = bar ? SnapshotMenu(bar) : std::nullopt;
    auto rects = MenuBarItemRects(hwnd);
    if (!data || position >= data->items.size() || position >= rects.size()) return;
    RECT window;
    GetWindowRect(hwnd, &window);
    RECT r = rects[position];
    // Item rectangles are in screen coordinates; the window DC's origin is the window's top-left,
    // so they are moved by minus its origin.
    OffsetRect(&r, -window.left, -window.top);
    HDC hdc = GetWindowDC(hwnd);
    if (!hdc) return;
    DrawMenuBarItem(hwnd, hdc, bar, data->items[position], r, ODA_SELECT);
    ReleaseDC(hwnd, hdc);
    NotifyTopLevelWatcher(hwnd);
}

void DestroyMenusOfLocked(Window& w)
{
    // Each handle is cleared before destroying it, so the window never keeps a destroyed menu.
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
        // Child windows cannot have a menu bar.
        if (w->parent) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        w->menuBar = menu;
        // Reset to one row before measuring, so a removed bar leaves no extra rows and a new one
        // is counted afresh.
        w->menuBarRows = 1;
    }
    // Measured outside the lock since owner-drawn items are asked for their size by message.
    if (menu) MeasureMenuBar(hwnd);
    // The frame changed: the client area is the menu's rows larger or smaller.
    return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HMENU GetMenu(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    // A child window's menu field is never reported as a bar.
    return w && !w->parent ? w->menuBar : nullptr;
}

BOOL DrawMenuBar(HWND hwnd)
{
    if (!GetMenu(hwnd)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // The items may have changed: measured again, the frame follows their rows.
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    // A change in rows resizes the client area through a frame change; otherwise only the frame is
    // repainted.
    if (MeasureMenuBar(hwnd)) return SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, flags | SWP_FRAMECHANGED);
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN | RDW_NOERASE);
}

BOOL GetMenuItemRect(HWND hwnd, HMENU menu, UINT item, RECT* rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!IsMenu(menu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (hwnd && GetMenu(hwnd) == menu) {
        // The bar's rectangles are in screen coordinates.
        auto rects = MenuBarItemRects(hwnd);
        if (item >= rects.size()) return FALSE;
        *rect = rects[item];
        return TRUE;
    }
    // A popup: only while it is open on the screen.
    if (auto r = OpenPopupItemRect(menu, item)) {
        *rect = *r;
        return TRUE;
    }
    return FALSE;
}

int MenuItemFromPoint(HWND hwnd, HMENU menu, POINT screen)
{
    // The window's own bar is hit-tested by its rows; any other menu only through its open popup,
    // -1 when none matches.
    if (hwnd && GetMenu(hwnd) == menu) {
        auto item = MenuBarItemAt(hwnd, screen);
        return item ? static_cast<int>(*item) : -1;
    }
    auto data = SnapshotMenu(menu);
    for (std::size_t i = 0; data && i < data->items.size(); ++i)
        if (auto r = OpenPopupItemRect(menu, static_cast<UINT>(i)); r && PtInRect(&*r, screen))
            return static_cast<int>(i);
    return -1;
}

BOOL HiliteMenuItem(HWND hwnd, HMENU menu, UINT item, UINT flags)
{
    MENUITEMINFO info{};
    info.fMask = MIIM_STATE;
    const BOOL byPosition = (flags & MF_BYPOSITION) ? TRUE : FALSE;
    if (!GetMenuItemInfo(menu, item, byPosition, &info)) return FALSE;
    const UINT state = (flags & MF_HILITE) ? (info.fState | MFS_HILITE) : (info.fState & ~MFS_HILITE);
    // An unchanged state returns success without writing or repainting.
    if (state == info.fState) return TRUE;
    info.fState = state;
    if (!SetMenuItemInfo(menu, item, byPosition, &info)) return FALSE;
    if (hwnd && GetMenu(hwnd) == menu) {
        auto data = SnapshotMenu(menu);
        for (std::size_t i = 0; data && i < data->items.size(); ++i)
            if (byPosition ? i == item : (!data->items[i].submenu && data->items[i].id == item))
                RedrawMenuBarItem(hwnd, i);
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
        // Without revert an existing system menu is returned as it is; with revert it is destroyed
        // and none is made.
        if (!revert && w->systemMenu) return w->systemMenu;
        old = std::exchange(w->systemMenu, nullptr);
    }
    if (old) DestroyMenu(old);
    if (revert) return nullptr;
    // Built outside the lock; the window is looked up again afterwards, since it may have been
    // destroyed in between.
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
