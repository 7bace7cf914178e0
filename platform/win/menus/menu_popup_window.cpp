// The windows of open popup menus ("#32768"): each shows its menu as the
// layout placed it and keeps which item is highlighted.

#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/menus/menu_popup.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"

#include <map>
#include <mutex>
#include <utility>

namespace win_detail {
namespace {

constexpr char kPopupClass[] = "#32768";

// The per-window copy of everything DrawPopup needs; selected is -1 for no highlight.
struct PopupState {
    HWND owner = nullptr;
    HMENU menu = nullptr;
    PopupLayout layout;
    int selected = -1;
};

// The open popups by window; read by GetMenuItemRect from any thread.
struct OpenPopups {
    std::mutex mutex;
    std::map<HWND, PopupState> byWindow;
};

OpenPopups& Popups()
{
    static auto* popups = new OpenPopups; // lives as long as the process
    return *popups;
}

// Returns a copy, so callers can draw and send messages after the mutex is released; nullopt for a
// window not in the map.
std::optional<PopupState> StateOf(HWND popup)
{
    auto& p = Popups();
    std::lock_guard lock(p.mutex);
    auto it = p.byWindow.find(popup);
    if (it == p.byWindow.end()) return std::nullopt;
    return it->second;
}

LRESULT PopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // The state and the menu are read under two separate locks. EndPaint runs even when nothing
    // could be drawn, so the update region is still validated.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        auto state = StateOf(hwnd);
        auto data = state ? SnapshotMenu(state->menu) : std::nullopt;
        if (hdc && data) DrawPopup(hdc, state->owner, state->menu, *data, state->layout, state->selected);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    // WM_NCDESTROY is the last message a window receives, so once DestroyWindow returns the map no
    // longer names the popup. The message then goes on to DefWindowProc.
    case WM_NCDESTROY: {
        auto& p = Popups();
        std::lock_guard lock(p.mutex);
        p.byWindow.erase(hwnd);
        break;
    }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool RegisterPopupClass()
{
    WNDCLASS existing;
    // When the class already exists this returns at once, so repeated opens register it only once.
    if (GetClassInfo(nullptr, kPopupClass, &existing)) return true;
    WNDCLASS wc{};
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = PopupProc;
    wc.lpszClassName = kPopupClass;
    return RegisterClass(&wc) != 0;
}

} // namespace

HWND OpenPopupWindow(HWND owner, HMENU menu, const PopupLayout& layout, POINT at)
{
    if (!RegisterPopupClass()) return nullptr;
    // Passing the owner as the parent of a WS_POPUP window makes the popup owned by it rather than
    // a child of it.
    HWND popup = CreateWindowEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kPopupClass, "", WS_POPUP, at.x, at.y,
                                layout.size.cx, layout.size.cy, owner, nullptr, nullptr, nullptr);
    if (!popup) return nullptr;
    {
        auto& p = Popups();
        std::lock_guard lock(p.mutex);
        // The state is stored before the window is shown, so the WM_PAINT that UpdateWindow sends
        // finds it. Each popup starts with no highlight.
        p.byWindow[popup] = PopupState{owner, menu, layout, -1};
    }
    ShowWindow(popup, SW_SHOWNA);
    UpdateWindow(popup);
    return popup;
}

HMENU MenuOfPopupWindow(HWND popup)
{
    auto state = StateOf(popup);
    return state ? state->menu : nullptr;
}

int SelectedInPopupWindow(HWND popup)
{
    auto state = StateOf(popup);
    return state ? state->selected : -1;
}

void SelectInPopupWindow(HWND popup, int selected)
{
    int before;
    PopupState state;
    {
        auto& p = Popups();
        std::lock_guard lock(p.mutex);
        auto it = p.byWindow.find(popup);
        // An unknown window or an unchanged highlight returns here, with no redraw and no
        // notification.
        if (it == p.byWindow.end() || it->second.selected == selected) return;
        before = std::exchange(it->second.selected, selected);
        // The state is copied under the lock, and drawing happens after the lock is released.
        state = it->second;
    }
    auto data = SnapshotMenu(state.menu);
    HDC hdc = GetDC(popup);
    if (!data || !hdc) {
        if (hdc) ReleaseDC(popup, hdc);
        return;
    }
    // Only the old and new rows are redrawn, and each index is checked against both the menu and
    // the layout; -1 is skipped. Example: moving from 2 to 5 redraws row 2 plain and row 5
    // highlighted.
    for (int i : {before, selected})
        if (i >= 0 && static_cast<std::size_t>(i) < data->items.size() &&
            static_cast<std::size_t>(i) < state.layout.items.size())
            DrawPopupItem(hdc, state.owner, state.menu, data->items[static_cast<std::size_t>(i)],
                          state.layout.items[static_cast<std::size_t>(i)], i == selected, ODA_SELECT);
    ReleaseDC(popup, hdc);
    NotifyTopLevelWatcher(popup);
}

std::optional<std::size_t> PopupItemAt(HWND popup, POINT screen)
{
    auto state = StateOf(popup);
    if (!state) return std::nullopt;
    // Layout rectangles are in popup coordinates, so the point is converted first; the first row
    // that contains it wins.
    ScreenToClient(popup, &screen);
    for (std::size_t i = 0; i < state->layout.items.size(); ++i)
        if (PtInRect(&state->layout.items[i], screen)) return i;
    return std::nullopt;
}

std::optional<RECT> OpenPopupItemRect(HMENU menu, UINT position)
{
    HWND window = nullptr;
    RECT item{};
    {
        auto& p = Popups();
        std::lock_guard lock(p.mutex);
        for (const auto& [hwnd, state] : p.byWindow)
            if (state.menu == menu && position < state.layout.items.size()) {
                window = hwnd;
                item = state.layout.items[position];
            }
    }
    if (!window) return std::nullopt;
    RECT frame;
    if (!GetWindowRect(window, &frame)) return std::nullopt;
    // Layout rectangles are relative to the popup, so the window's top-left corner is added to
    // each one.
    OffsetRect(&item, frame.left, frame.top);
    return item;
}

void ForgetOpenPopups()
{
    auto& p = Popups();
    std::lock_guard lock(p.mutex);
    // Only the records are dropped and no window is destroyed; afterwards every lookup reports no
    // popup (nullptr, -1 or nullopt).
    p.byWindow.clear();
}

} // namespace win_detail
