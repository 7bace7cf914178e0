// Showing, hiding, minimizing, maximizing, enabling, moving and restacking windows.

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/post_office.h"
#include "platform/win/input/focus.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/painting/paint_internal.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>

using namespace win_detail;

namespace {

// Minimized windows park here, out of sight, as a small caption.
constexpr int kIconicPos = -32000;
// Minimized placement (see PlacementFor) is a caption strip this wide, starting at kIconicPos on
// both axes, so it lies far off every screen.
constexpr int kIconicWidth = 160;

// Looks the handle up in this process's window table under the system lock; a handle of another
// process, or a stale one, gives false.
bool IsLocal(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    return sys.FindLocked(hwnd) != nullptr;
}

// Asks the process owning a foreign top-level window to act on it.
BOOL PostRemoteRequest(HWND hwnd, WPARAM showCommandPlusOne, LPARAM bringToFront)
{
    // Fails with ERROR_INVALID_WINDOW_HANDLE when the table directory is unavailable or the window
    // is not listed in it. The show command travels plus one so that 0 can mean none while SW_HIDE
    // (0) still goes as 1; CarryOutRemoteRequest takes the one off again.
    auto& sys = WindowSystem::Get();
    auto dir = sys.TableDir();
    if (!dir || !FindListedWindow(*dir, HwndValue(hwnd))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    DWORD value = HwndValue(hwnd);
    return sys.postOffice().Send(
        SlotOfHandle(value), PostedMessage{value, kRemoteWindowRequest, showCommandPlusOne, bringToFront});
}

// Takes the child out of its parent's list and puts it back: first for HWND_TOP, HWND_TOPMOST and
// HWND_NOTOPMOST, last for HWND_BOTTOM, right after a named sibling otherwise. It does nothing
// when the parent is not found.
void ReorderChildLocked(WindowSystem& sys, Window& w, HWND insertAfter)
{
    auto parent = sys.FindLocked(w.parent);
    if (!parent) return;
    auto& c = parent->children;
    std::erase(c, w.hwnd);
    auto at = c.begin();
    if (insertAfter == HWND_BOTTOM) {
        at = c.end();
    } else if (insertAfter != HWND_TOP && insertAfter != HWND_TOPMOST && insertAfter != HWND_NOTOPMOST) {
        auto it = std::find(c.begin(), c.end(), insertAfter);
        // A window that is not a sibling leaves the child first in the list.
        if (it != c.end()) at = it + 1;
    }
    c.insert(at, w.hwnd);
    sys.ChildrenChangedLocked();
}

bool IsTopLevel(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    return w && !w->parent && !w->messageOnly;
}

// A null held window is never in the subtree.
bool SubtreeHolds(HWND root, HWND held)
{
    return held && (held == root || IsChild(root, held));
}

// The placement of a window when it is restored, minimized or maximized (a
// top-level window where its WM_GETMINMAXINFO says).
RECT PlacementFor(int command, const RECT& restore, const Window& w, const std::optional<MINMAXINFO>& mm)
{
    if (command == SW_MAXIMIZE) {
        // A child, or a window with no MINMAXINFO, keeps its restore rectangle when maximized.
        if (w.parent || !mm) return restore;
        // The maximized size is the smaller of ptMaxSize and ptMaxTrackSize: a ptMaxSize.x of 1936
        // with a ptMaxTrackSize.x of 1800 gives a width of 1800.
        const LONG width = std::min(mm->ptMaxSize.x, mm->ptMaxTrackSize.x);
        const LONG height = std::min(mm->ptMaxSize.y, mm->ptMaxTrackSize.y);
        return RECT{mm->ptMaxPosition.x, mm->ptMaxPosition.y, mm->ptMaxPosition.x + width,
                    mm->ptMaxPosition.y + height};
    }
    // With SM_CYCAPTION 20 and SM_CYFRAME 4 this gives (-32000, -32000, -31840, -31972).
    if (command == SW_MINIMIZE)
        return RECT{kIconicPos, kIconicPos, kIconicPos + kIconicWidth,
                    kIconicPos + GetSystemMetrics(SM_CYCAPTION) + 2 * GetSystemMetrics(SM_CYFRAME)};
    return restore;
}

// What a change of place, size, stacking or visibility leaves to repaint.
void RepaintAfterChangeLocked(WindowSystem& sys, Window& w, const RECT& before, bool wasShown, UINT flags)
{
    const bool shown = (w.style & WS_VISIBLE) != 0;
    // Any move, size, frame or z-order request, or a change of visibility, counts; a call with
    // only the NO flags set and the same visibility repaints nothing.
    const bool changed = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || (flags & SWP_FRAMECHANGED) ||
                         !(flags & SWP_NOZORDER) || shown != wasShown;
    // SWP_NOREDRAW: the caller has the pixels in place already (a scroll).
    if (!changed || (flags & SWP_NOREDRAW)) return;
    // A child leaves its old place in the parent to be repainted.
    if (w.parent && wasShown)
        if (auto parent = sys.FindLocked(w.parent)) InvalidateLocked(sys, *parent, &before, true, false);
    // A hidden window has nothing of its own to repaint once the parent's old area is invalidated.
    if (!shown) return;
    // A top-level window that only moved keeps its picture: it has a bitmap of its own.
    if (!w.parent && (flags & SWP_NOSIZE) && !(flags & SWP_FRAMECHANGED) && wasShown) return;
    // The whole client area and the frame are repainted, not just the newly exposed part.
    InvalidateLocked(sys, w, nullptr, true, true);
    InvalidateFrameLocked(sys, w);
}

} // namespace

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto& sys = WindowSystem::Get();
    // WM_WINDOWPOSCHANGING can rewrite wp through its pointer, and everything after that message
    // goes by wp, not by the arguments.
    WINDOWPOS wp{hwnd, insertAfter, x, y, cx, cy, flags};
    bool wasVisible;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        // With SWP_NOMOVE or SWP_NOSIZE the handler still sees the window's real place and size
        // rather than the zeros passed in.
        if (flags & SWP_NOMOVE) wp.x = w->x, wp.y = w->y;
        if (flags & SWP_NOSIZE) wp.cx = w->width, wp.cy = w->height;
        wasVisible = (w->style & WS_VISIBLE) != 0;
    }
    // No lock is held across the send, so the window is looked up again afterwards; it may be gone
    // by then.
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    bool topLevel;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        topLevel = !w->parent && !w->messageOnly;
        const RECT before{w->x, w->y, w->x + w->width, w->y + w->height};
        const bool wasShown = (w->style & WS_VISIBLE) != 0;
        // The flags are set again from what really changes. A move to the same place counts as no
        // move, and negative sizes count as 0: cx -5 on a zero-width window is no resize.
        if (w->x == wp.x && w->y == wp.y) wp.flags |= SWP_NOMOVE;
        if (w->width == std::max(wp.cx, 0) && w->height == std::max(wp.cy, 0) &&
            !(wp.flags & SWP_FRAMECHANGED))
            wp.flags |= SWP_NOSIZE;
        w->x = wp.x;
        w->y = wp.y;
        w->width = std::max(wp.cx, 0);
        w->height = std::max(wp.cy, 0);
        // A menu bar wraps into as many rows as the new width needs.
        if (!(wp.flags & SWP_NOSIZE)) RecountMenuBarRowsLocked(*w);
        if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
        if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
        // Other processes read a top-level window's visibility from the table;
        // one that cannot be written keeps the old state listed.
        if (w->entry) w->entry->SetVisible((w->style & WS_VISIBLE) != 0);
        if (!(wp.flags & SWP_NOZORDER)) {
            // Only a top-level window gets or loses WS_EX_TOPMOST. A parentless message-only
            // window is never restacked.
            if (topLevel) {
                if (wp.hwndInsertAfter == HWND_TOPMOST) w->exStyle |= WS_EX_TOPMOST;
                if (wp.hwndInsertAfter == HWND_NOTOPMOST) w->exStyle &= ~WS_EX_TOPMOST;
                PlaceInZOrderLocked(sys, *w, wp.hwndInsertAfter);
            } else if (w->parent) {
                ReorderChildLocked(sys, *w, wp.hwndInsertAfter);
            }
        }
        RepaintAfterChangeLocked(sys, *w, before, wasShown, wp.flags);
    }
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    // Hiding the active top-level window hands activation to NextWindowToActivate. Otherwise any
    // visible top-level window is activated unless SWP_NOACTIVATE is set, even when it only moved.
    if (topLevel && wasVisible && (wp.flags & SWP_HIDEWINDOW) && GetActiveWindow() == hwnd)
        ActivateWindow(NextWindowToActivate(hwnd), WA_ACTIVE);
    else if (topLevel && !(wp.flags & SWP_NOACTIVATE) && IsWindowVisible(hwnd))
        ActivateWindow(hwnd, WA_ACTIVE);
    // The watcher hears of every call on a top-level window, even one that changed nothing.
    if (topLevel) win_detail::NotifyTopLevelWatcher(hwnd);
    return TRUE;
}

// The repaint argument is ignored; SetWindowPos decides what to repaint.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL)
{
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL BringWindowToTop(HWND hwnd)
{
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

BOOL ShowWindow(HWND hwnd, int command)
{
    if (!IsLocal(hwnd)) {
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // For a foreign window the result is whether the request was posted, not whether the
        // window was visible.
        return PostRemoteRequest(hwnd, static_cast<WPARAM>(command) + 1, 0);
    }
    auto& sys = WindowSystem::Get();
    std::optional<MINMAXINFO> maximized;
    // WM_GETMINMAXINFO is sent before the lock is taken, and only when a top-level window is to be
    // maximized.
    if (command == SW_SHOWMAXIMIZED && IsTopLevel(hwnd)) maximized = MinMaxInfoOf(hwnd);
    bool wasVisible, wasMin, wasMax;
    int kind = -1; // the new state: SW_MINIMIZE, SW_MAXIMIZE, SW_RESTORE, or -1 for unchanged
    RECT placement;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        wasVisible = (w->style & WS_VISIBLE) != 0;
        wasMin = (w->style & WS_MINIMIZE) != 0;
        wasMax = (w->style & WS_MAXIMIZE) != 0;
        // Clearing this keeps ShowOwnedPopups(TRUE) from showing a window the program has since
        // shown or hidden itself.
        w->hiddenWithOwner = false; // shown or hidden by the program itself now
        RECT current{w->x, w->y, w->x + w->width, w->y + w->height};
        // The restore rectangle is saved only from the normal state, so going from minimized to
        // maximized keeps the last normal rectangle.
        if (!wasMin && !wasMax) w->restoreRect = current;
        placement = current;
        switch (command) {
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            kind = SW_MINIMIZE;
            break;
        case SW_SHOWMAXIMIZED:
            kind = SW_MAXIMIZE;
            break;
        case SW_RESTORE:
        case SW_SHOWNORMAL:
        case SW_SHOWDEFAULT:
            // SW_SHOWNORMAL on a normal window, like SW_SHOW, leaves kind at -1 and the placement
            // where it is.
            if (wasMin || wasMax) kind = SW_RESTORE;
            break;
        }
        if (kind != -1) {
            placement = PlacementFor(kind, w->restoreRect, *w, maximized);
            w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
            if (kind == SW_MINIMIZE) w->style |= WS_MINIMIZE;
            if (kind == SW_MAXIMIZE) w->style |= WS_MAXIMIZE;
        }
    }
    const bool hide = command == SW_HIDE;
    // Hiding a hidden window sends nothing and returns FALSE.
    if (hide && !wasVisible) return FALSE;
    // WM_SHOWWINDOW goes out only when visibility really changes.
    if (hide != !wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, hide ? FALSE : TRUE, 0);
    // SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_SHOWNA and SW_SHOWNOACTIVATE fall outside this list and
    // pass SWP_NOACTIVATE.
    const bool activates = command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_RESTORE ||
                           command == SW_SHOWMAXIMIZED || command == SW_SHOWMINIMIZED ||
                           command == SW_SHOWDEFAULT;
    UINT flags = SWP_NOZORDER | (hide ? SWP_HIDEWINDOW : SWP_SHOWWINDOW);
    if (!activates) flags |= SWP_NOACTIVATE;
    SetWindowPos(hwnd, nullptr, placement.left, placement.top, RectWidth(placement), RectHeight(placement),
                 flags);
    // A minimized window gives activation away.
    if ((command == SW_MINIMIZE || command == SW_SHOWMINNOACTIVE) && GetActiveWindow() == hwnd)
        ActivateWindow(NextWindowToActivate(hwnd), WA_ACTIVE);
    // Capture held by the window or any of its descendants is released on hide.
    if (hide && SubtreeHolds(hwnd, GetCapture())) ReleaseCapture();
    // The windows it owns hide while it is minimized and come back with it.
    if (kind == SW_MINIMIZE && !wasMin) ShowOwnedPopups(hwnd, FALSE);
    if (kind != -1 && kind != SW_MINIMIZE && wasMin) ShowOwnedPopups(hwnd, TRUE);
    // The result is whether the window was visible before the call.
    return wasVisible ? TRUE : FALSE;
}

BOOL ShowOwnedPopups(HWND owner, BOOL show)
{
    auto& sys = WindowSystem::Get();
    std::vector<HWND> owned;
    {
        std::lock_guard lock(sys.mutex());
        if (!sys.FindLockedOrFail(owner)) return FALSE;
        // Owned windows are sought only among the desktop's z-ordered windows; windows being
        // destroyed are skipped.
        for (HWND h : sys.desktop().zOrder) {
            auto w = sys.FindLocked(h);
            if (!w || w->owner != owner || w->destroying) continue;
            const bool visible = (w->style & WS_VISIBLE) != 0;
            // Hiding takes every visible owned window and marks it. Showing brings back only the
            // ones this marking hid.
            if (show ? (!visible && w->hiddenWithOwner) : visible) {
                w->hiddenWithOwner = !show;
                owned.push_back(h);
            }
        }
    }
    // The messages go out after the lock is released, in z-order.
    for (HWND h : owned) {
        SendMessage(h, WM_SHOWWINDOW, show, show ? SW_PARENTOPENING : SW_PARENTCLOSING);
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE |
                         (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    {
        std::lock_guard lock(sys.mutex());
        if (auto w = sys.FindLocked(hwnd)) return IsVisibleLocked(sys, *w) ? TRUE : FALSE;
        // A handle of this process that is not found counts as hidden; only a foreign one is read
        // from the listed table.
        if (sys.IsLocal(hwnd)) return FALSE;
    }
    auto listed = win_detail::ListedWindowOf(hwnd);
    return listed && listed->visible ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd)
{
    // Goes by the WS_MINIMIZE bit that ShowWindow keeps; IsZoomed does the same with WS_MAXIMIZE.
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MINIMIZE) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd)
{
    return (GetWindowLongPtr(hwnd, GWL_STYLE) & WS_MAXIMIZE) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    auto& sys = WindowSystem::Get();
    bool wasDisabled;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        wasDisabled = (w->style & WS_DISABLED) != 0;
        // Asking for the state the window already has returns its previous state without sending
        // WM_ENABLE.
        if (wasDisabled == !enable) return wasDisabled;
        if (enable)
            w->style &= ~WS_DISABLED;
        else
            w->style |= WS_DISABLED;
    }
    if (!enable) {
        // Focus is taken from the window and its descendants, but capture only from the window
        // itself.
        if (SubtreeHolds(hwnd, GetFocus())) SetFocus(nullptr);
        if (GetCapture() == hwnd) ReleaseCapture();
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

namespace win_detail {

void MarkModal(HWND dialog, bool modal)
{
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(dialog);
        // The watcher is told only when the modal flag really changes.
        if (!w || w->modal == modal) return;
        w->modal = modal;
    }
    NotifyTopLevelWatcher(dialog);
}

bool IsModal(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(hwnd);
    return w && w->modal;
}

void CarryOutRemoteRequest(const MSG& msg)
{
    // Requests for windows that are no longer top-level are dropped.
    if (!IsTopLevel(msg.hwnd)) return;
    // Values from 1 to SW_SHOWDEFAULT + 1 are show commands plus one; 0, or anything larger, shows
    // nothing.
    if (msg.wParam != 0 && msg.wParam <= SW_SHOWDEFAULT + 1)
        ShowWindow(msg.hwnd, static_cast<int>(msg.wParam - 1));
    if (msg.lParam == 0) return;
    // Another program brought forward a window that its message box or
    // dialog has disabled (a second start handing over a file that failed):
    // the box is the one to answer, so it comes forward with the keyboard.
    HWND front = msg.hwnd;
    if (!IsWindowEnabled(front))
        if (HWND popup = EnabledPopupOf(front)) front = popup;
    SetForegroundWindow(front);
}

BOOL PostForegroundRequest(HWND hwnd)
{
    // Carries no show command, only the request to come forward.
    return PostRemoteRequest(hwnd, 0, 1);
}

} // namespace win_detail
