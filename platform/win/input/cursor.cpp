// The cursor's shape and show count, and the default WM_SETCURSOR.

#include "platform/win/input/cursor.h"

#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_system.h"
#include "platform/win/painting/display_link.h"

#include <mutex>

namespace {

struct Cursor {
    std::mutex mutex;
    bool chosen = false; // until SetCursor, the arrow
    HCURSOR shape = nullptr;
    int showCount = 0;
};

Cursor& State()
{
    static auto* cursor = new Cursor; // lives as long as the process
    return *cursor;
}

// The shape DefWindowProc gives a part of a window.
UINT CursorForHit(LRESULT hit)
{
    switch (hit) {
    case HTLEFT:
    case HTRIGHT:
        return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM:
        return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
    case HTGROWBOX:
        return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
        return IDC_SIZENESW;
    }
    return IDC_ARROW;
}

} // namespace

HCURSOR SetCursor(HCURSOR cursor)
{
    HCURSOR old;
    {
        auto& c = State();
        std::lock_guard lock(c.mutex);
        old = c.chosen ? c.shape : win_detail::SystemCursor(IDC_ARROW);
        // The shape is chosen from now on, also when it stays the arrow shown
        // before anything was chosen: the next SetCursor must answer it.
        const bool same = c.chosen && old == cursor;
        c.chosen = true;
        c.shape = cursor;
        if (same) return old;
    }
    win_detail::NotifyDesktopWatcher(DesktopChange::Cursor);
    return old;
}

HCURSOR GetCursor()
{
    return win_detail::CurrentCursor().shape;
}

int ShowCursor(BOOL show)
{
    int count;
    {
        auto& c = State();
        std::lock_guard lock(c.mutex);
        count = c.showCount += show ? 1 : -1;
    }
    // Only crossing between -1 and 0 changes what shows.
    if (count == 0 || count == -1) win_detail::NotifyDesktopWatcher(DesktopChange::Cursor);
    return count;
}

namespace win_detail {

CursorState CurrentCursor()
{
    auto& c = State();
    std::lock_guard lock(c.mutex);
    return CursorState{c.chosen ? c.shape : SystemCursor(IDC_ARROW), c.showCount};
}

LRESULT DefaultSetCursor(HWND hwnd, WPARAM under, LPARAM lParam)
{
    const auto hit = static_cast<LRESULT>(static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
    // A parent may choose for its children (but not over their sizing borders).
    const bool sizing = hit >= HTLEFT && hit <= HTBOTTOMRIGHT;
    if (HWND parent = GetParent(hwnd); parent && !sizing)
        if (SendMessage(parent, WM_SETCURSOR, under, lParam)) return TRUE;
    // Asked about a child, a window leaves the shape to the child.
    if (reinterpret_cast<HWND>(under) != hwnd || hit == HTERROR || hit == HTNOWHERE) return FALSE;
    if (hit == HTCLIENT) {
        HCURSOR own = nullptr;
        {
            auto& sys = WindowSystem::Get();
            std::lock_guard lock(sys.mutex());
            auto w = sys.FindLocked(hwnd);
            if (!w) return FALSE;
            own = w->cls->cursor;
        }
        // A class without a cursor leaves the shape to the program.
        if (!own) return FALSE;
        SetCursor(own);
        return TRUE;
    }
    SetCursor(SystemCursor(CursorForHit(hit)));
    return TRUE;
}

void ResetCursor()
{
    {
        auto& c = State();
        std::lock_guard lock(c.mutex);
        c.chosen = false;
        c.shape = nullptr;
        c.showCount = 0;
    }
    NotifyDesktopWatcher(DesktopChange::Cursor);
}

} // namespace win_detail
