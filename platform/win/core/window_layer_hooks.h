#pragma once
// Where the window layer's interactive half plugs into its message core.
//
// The core (windows as records with handles, classes, queues, timers, the
// message loop, posting between processes, the window table) links no
// drawing. The interactive half (geometry, showing and stacking, focus and
// input, painting, menus, drag and drop) installs these hooks once when its
// library is loaded, before any window exists. A process that links only the
// core (a COM server, a console tool) keeps the plain answers: a window is
// placed where it is asked to be, has nothing to paint, no menus and no focus.
//
// Hooks run on the thread that creates, destroys or reads the window; the
// "Locked" ones with the window system's mutex held, the others without it.

#include "platform/win/core/window_types.h"

#include <optional>
#include <vector>

namespace win_detail {

// The private message another process posts to ask this one to show (wParam
// the SW_ command + 1) and/or bring to the front (lParam nonzero) one of its
// top-level windows. DispatchMessage carries it out instead of calling the
// window procedure.
constexpr UINT kRemoteWindowRequest = 0x03F5;
// The private message that carries a key moved where the program's windows
// did not see it (win_input::MatchKey: wParam the virtual key, lParam
// nonzero for down) to the queue its key messages go to, so that the state
// GetKeyState reports changes in order with them. Taken in when retrieved;
// DispatchMessage calls no window procedure with it.
constexpr UINT kKeyMatched = 0x03F6;

struct Window;
class WindowSystem;
class ThreadQueue;

struct InteractiveHooks {
    // A new window's rectangle (x, y, width, height may be CW_USEDEFAULT).
    void (*placeNewWindowLocked)(WindowSystem& sys, Window& w, int x, int y, int width, int height,
                                 bool child);
    // A new top-level window joins the stacking order.
    void (*placeInZOrderLocked)(WindowSystem& sys, Window& w, HWND insertAfter);
    // After WM_CREATE: the first WM_SIZE and WM_MOVE, and showing a window
    // created with WS_VISIBLE.
    void (*afterCreate)(HWND hwnd, DWORD style);
    // Before a window and its descendants are destroyed: capture, focus and
    // activation leave them.
    void (*beforeDestroy)(HWND root, const std::vector<HWND>& subtree);
    // After WM_NCDESTROY of one window, before it leaves the table.
    void (*afterNcDestroy)(HWND hwnd);
    // After a whole tree has gone.
    void (*afterDestroy)(HWND root);
    // A window leaves the table: its menus and paint state go.
    void (*forgetWindowLocked)(Window& w);
    // The window record itself is freed: its painting objects go.
    void (*releaseWindowObjects)(Window& w);
    // The frame of a window is to be drawn again (its title changed).
    void (*invalidateFrameLocked)(WindowSystem& sys, Window& w);
    // The window of this thread to paint next; nullptr when none.
    HWND (*nextWindowToPaint)(const ThreadQueue* queue, HWND filterWindow);
    // A message was taken from a queue (keeps the keyboard state in step).
    void (*noteRetrievedInput)(const MSG& msg);
    // Another process's request to show or raise one of our windows.
    void (*carryOutRemoteRequest)(const MSG& msg);
    // DefWindowProc's handling beyond the core's; nullopt when unhandled.
    std::optional<LRESULT> (*defaultProc)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// Installed by the interactive half at load; replaces the plain answers.
void InstallInteractiveHooks(const InteractiveHooks& hooks);
const InteractiveHooks& Hooks();

} // namespace win_detail
