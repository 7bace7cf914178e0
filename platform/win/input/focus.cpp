// Activation, keyboard focus and mouse capture.

#include "platform/win/input/focus.h"

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/painting/display_link.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <algorithm>
#include <atomic>

using namespace win_detail;

namespace {

// Nullptr for an unknown window and for a message-only top-level window, which takes no
// activation.
HWND TopLevelOf(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto top = TopLevelOfLocked(sys, sys.FindLocked(hwnd));
    return top && !top->messageOnly ? top->hwnd : nullptr;
}

// Every top-level window of the process (the activation of the program as a
// whole concerns them all, hidden ones too), and palette news.
void SendToTopLevels(UINT message, WPARAM wParam)
{
    // The handles are gathered under the lock and the messages sent after it is released, since a
    // window procedure may call functions that take the same lock; windows being destroyed are
    // left out.
    std::vector<HWND> windows;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        for (HWND h : sys.desktop().zOrder)
            if (auto w = sys.FindLocked(h); w && !w->destroying) windows.push_back(h);
    }
    for (HWND h : windows)
        SendMessage(h, message, wParam, 0);
}

} // namespace

namespace win_detail {

// Hands back the owner when it is visible, enabled and not being destroyed. Otherwise it takes the
// first entry of the desktop's z-order list that is visible, neither disabled nor minimized, not
// being destroyed and not owned by the leaving window, which goes with it. Nullptr when none
// qualifies.
HWND NextWindowToActivate(HWND leaving)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    // An owned window hands activation back to its owner first.
    if (auto w = sys.FindLocked(leaving); w && w->owner) {
        auto owner = sys.FindLocked(w->owner);
        if (owner && (owner->style & WS_VISIBLE) && !(owner->style & WS_DISABLED) && !owner->destroying)
            return owner->hwnd;
    }
    for (HWND h : sys.desktop().zOrder) {
        if (h == leaving) continue;
        auto w = sys.FindLocked(h);
        if (w && (w->style & WS_VISIBLE) && !(w->style & (WS_DISABLED | WS_MINIMIZE)) && !w->destroying &&
            w->owner != leaving)
            return h;
    }
    return nullptr;
}

HWND EnabledPopupOf(HWND owner)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    for (HWND h : sys.desktop().zOrder) {
        auto w = sys.FindLocked(h);
        // Walks up each window's chain of owners, so a popup owned through another owned window
        // counts; the first link that reaches `owner` decides, and a hidden or disabled window
        // there moves the search on to the next window.
        for (auto o = w; o && o->owner; o = sys.FindLocked(o->owner))
            if (o->owner == owner) {
                if ((w->style & WS_VISIBLE) && !(w->style & WS_DISABLED) && !w->destroying) return h;
                break;
            }
    }
    return nullptr;
}

void ActivateWindow(HWND topLevel, WORD how)
{
    auto& sys = WindowSystem::Get();
    HWND old;
    bool restacked = false;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(topLevel);
        // A nullptr topLevel is allowed and deactivates; a window that is unknown or being
        // destroyed changes nothing.
        if (topLevel && (!w || w->destroying)) return;
        old = sys.desktop().active;
        if (w) {
            const std::vector<HWND> before = sys.desktop().zOrder;
            PlaceInZOrderLocked(sys, *w, HWND_TOP);
            // Comparing the order before and after tells whether raising an already active window
            // moved anything, which is then the only news to report.
            restacked = before != sys.desktop().zOrder;
        }
        if (old != topLevel) sys.desktop().active = topLevel;
    }
    if (old == topLevel) {
        // Brought forward again, with the windows it owns.
        if (restacked) NotifyDesktopWatcher(DesktopChange::Stacking);
        return;
    }
    NotifyDesktopWatcher(DesktopChange::Active);
    // The previously active window may have been destroyed since; then nothing is sent to it, and
    // the program counts as newly activated (WM_ACTIVATEAPP TRUE).
    const bool hadActive = old && IsWindow(old);
    // A window that realizes its palette (a nonzero answer) has every top-level window told, with
    // wParam that window.
    if (topLevel && SendMessage(topLevel, WM_QUERYNEWPALETTE, 0, 0))
        SendToTopLevels(WM_PALETTECHANGED, reinterpret_cast<WPARAM>(topLevel));
    if (topLevel && !hadActive) SendToTopLevels(WM_ACTIVATEAPP, TRUE);
    if (hadActive) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(old) ? 1 : 0),
                    reinterpret_cast<LPARAM>(topLevel));
    }
    // Deactivating the whole program: the top-level windows hear WM_ACTIVATEAPP FALSE only if
    // something was active, and the focus goes away.
    if (!topLevel) {
        if (hadActive) SendToTopLevels(WM_ACTIVATEAPP, FALSE);
        SetFocus(nullptr);
        return;
    }
    SendMessage(topLevel, WM_NCACTIVATE, TRUE, 0);
    SendMessage(topLevel, WM_ACTIVATE, MAKEWPARAM(how, IsIconic(topLevel) ? 1 : 0),
                reinterpret_cast<LPARAM>(old));
}

void ReleaseDesktopStateOf(HWND root, const std::vector<HWND>& subtree)
{
    auto holds = [&](HWND h) { return h && std::find(subtree.begin(), subtree.end(), h) != subtree.end(); };
    // Capture, then focus, then activation are taken from the subtree; activation moves on through
    // NextWindowToActivate from the root.
    if (holds(GetCapture())) ReleaseCapture();
    if (holds(GetFocus())) {
        // The focus goes to the parent of a destroyed child, else away.
        HWND parent = GetParent(root);
        SetFocus(parent && IsWindowVisible(parent) ? parent : nullptr);
    }
    if (holds(GetActiveWindow())) ActivateWindow(NextWindowToActivate(root), WA_ACTIVE);
}

} // namespace win_detail

HWND SetActiveWindow(HWND hwnd)
{
    HWND top = nullptr;
    if (hwnd) {
        top = TopLevelOf(hwnd);
        if (!top) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
    }
    HWND old = GetActiveWindow();
    ActivateWindow(top, WA_ACTIVE);
    return old;
}

HWND GetActiveWindow()
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    return sys.desktop().active;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    HWND top = TopLevelOf(hwnd);
    if (top) {
        ActivateWindow(top, WA_ACTIVE);
        return TRUE;
    }
    // A handle with no top-level window found here that IsWindow still accepts goes to
    // PostForegroundRequest; a handle IsWindow rejects fails.
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return PostForegroundRequest(hwnd);
}

HWND GetForegroundWindow()
{
    return GetActiveWindow();
}

namespace {
std::atomic<bool> g_inBackground{false};
} // namespace

void StartInBackground()
{
    g_inBackground = true;
}

void NoteInputOfAPerson()
{
    // The display gives the active window the keyboard it held back.
    if (g_inBackground.exchange(false)) NotifyDesktopWatcher(DesktopChange::Active);
}

bool MayTakeForeground()
{
    return !g_inBackground;
}

HWND SetFocus(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    if (hwnd) {
        std::shared_ptr<Window> top;
        {
            std::lock_guard lock(sys.mutex());
            auto w = sys.FindLockedOrFail(hwnd);
            if (!w) return nullptr;
            // Nor a window inside a disabled one: the owner of a modal dialog
            // and what it owns keep out of reach while the dialog runs.
            for (auto in = w; in; in = in->parent ? sys.FindLocked(in->parent) : nullptr) {
                if (in->style & WS_DISABLED) {
                    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                    return nullptr;
                }
            }
            top = TopLevelOfLocked(sys, w);
        }
        // Activation comes first and outside the lock, since it sends messages; their handlers may
        // destroy the window, hence the check after it.
        if (top && !top->messageOnly && GetActiveWindow() != top->hwnd) ActivateWindow(top->hwnd, WA_ACTIVE);
        if (!IsWindow(hwnd)) return nullptr;
    }
    HWND old;
    {
        std::lock_guard lock(sys.mutex());
        old = sys.desktop().focus;
        // Giving the focus to the window that already holds it sends nothing.
        if (old == hwnd) return old;
        sys.desktop().focus = hwnd;
    }
    if (old && IsWindow(old)) SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // WM_SETFOCUS goes only if the WM_KILLFOCUS handler left the focus where it was set.
    if (hwnd && GetFocus() == hwnd) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND GetFocus()
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    return sys.desktop().focus;
}

HWND SetCapture(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    HWND old;
    {
        std::lock_guard lock(sys.mutex());
        // An unknown window fails with nullptr and leaves the capture as it was.
        if (!sys.FindLockedOrFail(hwnd)) return nullptr;
        old = std::exchange(sys.desktop().capture, hwnd);
    }
    // Taking the capture again for the same window neither notifies nor sends anything.
    if (old != hwnd) NotifyDesktopWatcher(DesktopChange::Capture);
    if (old && old != hwnd) SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

BOOL ReleaseCapture()
{
    auto& sys = WindowSystem::Get();
    HWND old;
    {
        std::lock_guard lock(sys.mutex());
        // Releasing when nothing holds the capture still answers TRUE but sends nothing.
        old = std::exchange(sys.desktop().capture, nullptr);
    }
    if (old) NotifyDesktopWatcher(DesktopChange::Capture);
    if (old) SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    return sys.desktop().capture;
}
