// The states of the backend's X windows that follow the program's: shown,
// minimized (iconified through the window manager, or simply unmapped where
// none runs) or hidden; their stacking order, which the program decides (a
// window's menus, lists, editors and dialogs above it); and the keyboard
// focus, given to the active window once it is on the screen (by a program in
// the background, only when no other client has it). What the window
// manager does of its own (a window minimized, restored or maximized from its
// window list or menu) goes back to the program as the system command a
// person's click would give. Without a window manager, the focus a window of ours took from
// another program goes back to it when that window leaves the screen.

#include "platform/display/x11_state.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/input/focus.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace display_detail {
namespace {

// The state a window manager keeps in WM_STATE (ICCCM); -1 when none is set.
long WmStateOf(::Display* display, Window window, Atom wmState)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long state = -1;
    if (XGetWindowProperty(display, window, wmState, 0, 2, False, wmState, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count >= 1)
        state = reinterpret_cast<long*>(data)[0];
    if (data) XFree(data);
    return state;
}

} // namespace

std::vector<Atom> AtomsOfWindow(::Display* display, Window window, Atom property)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32)
        atoms.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + count);
    if (data) XFree(data);
    return atoms;
}

bool X11Backend::State::ManagerRuns()
{
    return XGetSelectionOwner(display, atoms.wmSelection) != None;
}

void X11Backend::State::BringState(HWND hwnd, Shown& s, bool visible, bool minimized)
{
    // The window manager minimized or restored it and the program has not yet
    // followed: the X window stays as the window manager left it.
    if (awaitingCommand.count(hwnd)) return;
    // Takes the shown window off the screen by `request`. The focus leaving
    // with it is the program's own doing, which the X server's news of it
    // comes after: no other program took the keyboard, and the program's
    // active window (still on its way to the screen, say) takes it.
    const auto takeOff = [&](const auto& request) {
        const bool withFocus = NoteLeaving(s.xwindow);
        request();
        if (withFocus) MarkFocusChoice();
    };
    if (!visible) {
        if (s.mapped)
            takeOff([&] { XWithdrawWindow(display, s.xwindow, screen); });
        else if (s.iconic)
            XWithdrawWindow(display, s.xwindow, screen);
        s.mapped = s.iconic = false;
        return;
    }
    if (minimized) {
        if (s.iconic) return;
        if (!ManagerRuns()) {
            // Nobody shows icons: out of sight until the program restores it.
            if (s.mapped) takeOff([&] { XUnmapWindow(display, s.xwindow); });
        } else if (s.mapped) {
            XIconifyWindow(display, s.xwindow, screen);
        } else {
            SetWmHints(s, IconicState);
            XMapWindow(display, s.xwindow);
        }
        s.iconic = true;
        s.mapped = false;
        return;
    }
    if (s.mapped) return;
    // Shown, or restored: mapping an iconified window brings it back (ICCCM).
    if (!s.overrideRedirect) {
        SetWmHints(s, NormalState);
        // A program in the background asks the window manager not to focus
        // what it shows (EWMH: a user time of 0); once in the foreground, a
        // window it maps again is focused as any.
        const bool quiet = !MayTakeForeground();
        if (quiet) {
            const long never = 0;
            XChangeProperty(display, s.xwindow, atoms.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&never), 1);
        } else if (s.mappedQuietly) {
            XDeleteProperty(display, s.xwindow, atoms.netWmUserTime);
        }
        s.mappedQuietly = quiet;
        // A window manager answers the first map with the place it gives.
        if (!s.reparented && ManagerRuns()) s.asked.push_back({s.rect, true});
    }
    XMapWindow(display, s.xwindow);
    // Override-redirect windows stay above the program's other windows.
    if (s.overrideRedirect) XRaiseWindow(display, s.xwindow);
    s.mapped = true;
    s.iconic = false;
}

void X11Backend::State::Restack(bool raise)
{
    HWND first = nullptr;
    for (const auto& [hwnd, s] : shown)
        if ((first = GetWindow(hwnd, GW_HWNDFIRST))) break;
    // The program's stacking order of what shows, top first.
    std::vector<HWND> order;
    for (HWND h = first; h; h = GetWindow(h, GW_HWNDNEXT)) {
        auto it = shown.find(h);
        if (it != shown.end() && it->second.mapped) order.push_back(h);
    }
    if (order == stacked && !raise) return;
    stacked = order;
    // The X server stacks the windows that are children of the root; a window
    // manager stacks those in its frames, keeping owned (transient) windows
    // above their owner.
    std::vector<Window> onRoot;
    for (HWND h : order)
        if (!shown[h].reparented) onRoot.push_back(shown[h].xwindow);
    if (raise) {
        if (auto it = shown.find(GetActiveWindow());
            it != shown.end() && it->second.mapped && it->second.reparented)
            XRaiseWindow(display, it->second.xwindow);
        if (!onRoot.empty()) XRaiseWindow(display, onRoot.front());
    }
    if (onRoot.size() > 1) XRestackWindows(display, onRoot.data(), static_cast<int>(onRoot.size()));
}

void X11Backend::State::GiveFocus()
{
    if (!focusWanted) return;
    auto it = shown.find(focusWanted);
    if ((it != shown.end() && it->second.overrideRedirect) || !IsWindow(focusWanted)) {
        focusWanted = nullptr; // nothing to focus (a popup takes no focus)
        return;
    }
    if (it == shown.end() || !it->second.viewable) return; // once it shows
    Window had = 0;
    int revert = 0;
    XGetInputFocus(display, &had, &revert);
    // A program in the background takes the keyboard from no other client.
    if (!MayTakeForeground() && !byXWindow.count(had) && had != root && had != PointerRoot && had != None) {
        focusWanted = nullptr;
        return;
    }
    // Another client's window it takes the focus from, to give back later. The
    // root (a window of ours went with the focus, a box that closed) leaves the
    // window before it standing.
    if (!byXWindow.count(had) && had != root && had != PointerRoot && had != None) focusTakenFrom = had;
    focusSerial = NextRequest(display);
    focusGiven = it->second.xwindow;
    XSetInputFocus(display, it->second.xwindow, RevertToParent, CurrentTime);
    focusWanted = nullptr;
}

void X11Backend::State::MarkFocusChoice()
{
    focusSerial = NextRequest(display);
    XNoOp(display);
}

Window X11Backend::State::FocusOnItsWay()
{
    if (!focusWanted) return 0;
    auto it = shown.find(focusWanted);
    if (it == shown.end()) return 0;
    const Shown& s = it->second;
    return s.mapped && !s.viewable && !s.overrideRedirect ? s.xwindow : 0;
}

bool X11Backend::State::NoteLeaving(Window xwindow)
{
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    if (focus == xwindow) focusLeftWithWindow = true;
    return focus == xwindow;
}

void X11Backend::State::GiveFocusBack()
{
    if (!std::exchange(focusLeftWithWindow, false) || !focusTakenFrom || ManagerRuns()) return;
    // The program gives it to a window of its own.
    if (focusWanted) return;
    if (auto it = shown.find(GetActiveWindow()); it != shown.end() && it->second.mapped) return;
    // Unless another client has taken it meanwhile, or its window has gone.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    XWindowAttributes a{};
    if ((focus != root && focus != PointerRoot && focus != None) ||
        !XGetWindowAttributes(display, focusTakenFrom, &a) || a.map_state != IsViewable)
        return;
    XSetInputFocus(display, focusTakenFrom, RevertToParent, CurrentTime);
    focusTakenFrom = 0;
}

void X11Backend::State::FollowMaximized(HWND hwnd, Shown& s)
{
    const std::vector<Atom> states = AtomsOfWindow(display, s.xwindow, atoms.netWmState);
    const auto has = [&](Atom state) {
        return std::find(states.begin(), states.end(), state) != states.end();
    };
    const bool maximized = has(atoms.maximizedVert) && has(atoms.maximizedHorz);
    if (maximized == s.managerMaximized) return;
    s.managerMaximized = maximized;
    const bool moved = std::exchange(s.managerMoved, false);
    const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    if (!(style & WS_MAXIMIZEBOX) || maximized == (IsZoomed(hwnd) != FALSE)) return;
    if (maximized && moved) {
        std::lock_guard lock(mutex);
        forProgram.maximizedFrom[hwnd] = s.beforeManagerMove;
    }
    HandSystemCommand(hwnd, maximized ? SC_MAXIMIZE : SC_RESTORE);
}

void X11Backend::State::HandSystemCommand(HWND hwnd, WPARAM command)
{
    awaitingCommand.insert(hwnd);
    {
        std::lock_guard lock(mutex);
        forProgram.systemCommands[hwnd] = command;
    }
    HandToProgram();
}

void X11Backend::State::CommandCarriedOut(HWND hwnd)
{
    if (!awaitingCommand.erase(hwnd)) return;
    auto it = shown.find(hwnd);
    if (it == shown.end()) return;
    Shown& s = it->second;
    // Iconified by the window manager while the program was still busy with
    // the command before: its notice was put aside then.
    if (s.mapped && WmStateOf(display, s.xwindow, atoms.wmState) == IconicState) Iconified(hwnd, s);
}

void X11Backend::State::Iconified(HWND hwnd, Shown& s)
{
    s.mapped = false;
    s.iconic = true;
    // A window manager iconifies a window's owned (transient) windows with it;
    // the program hides those itself when it minimizes their owner.
    if (!GetWindow(hwnd, GW_OWNER)) HandSystemCommand(hwnd, SC_MINIMIZE);
}

void X11Backend::State::HandleState(const XEvent& event, HWND hwnd)
{
    auto it = shown.find(hwnd);
    if (it == shown.end()) return;
    Shown& s = it->second;
    switch (event.type) {
    case ReparentNotify:
        s.reparented = event.xreparent.parent != root;
        stacked.clear(); // stacked anew by the next restack
        // A window manager may stack a window it takes in below the focused
        // one: the program's active window is raised again in its frame.
        if (s.reparented && s.mapped && hwnd == lastActive) XRaiseWindow(display, s.xwindow);
        return;
    case MapNotify:
        s.viewable = true;
        if (s.iconic && !awaitingCommand.count(hwnd)) {
            // Mapped while minimized: the window manager restored it (and an
            // owned window with its owner).
            s.iconic = false;
            s.mapped = true;
            if (!GetWindow(hwnd, GW_OWNER)) HandSystemCommand(hwnd, SC_RESTORE);
        }
        GiveFocus();
        return;
    case UnmapNotify:
        s.viewable = false;
        return;
    case PropertyNotify:
        if (event.xproperty.atom == atoms.netWmState) FollowMaximized(hwnd, s);
        if (event.xproperty.atom != atoms.wmState) return;
        // Iconified by the window manager while the program shows it.
        if (s.mapped && !awaitingCommand.count(hwnd) &&
            WmStateOf(display, s.xwindow, atoms.wmState) == IconicState)
            Iconified(hwnd, s);
        return;
    }
}

} // namespace display_detail
