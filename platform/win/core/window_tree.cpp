// Window classes and the window tree: creation, destruction, parents.

#include "platform/os/errors.h"
#include "platform/os/thread.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/core/window_system.h"

#include <cstdio>
#include <string>
#include <unistd.h>

using win_detail::Window;
using win_detail::WindowSystem;

namespace {

// Sends to a window of the calling thread; 0 when it is gone.
LRESULT CallOwn(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // CallOwnWindow's empty result becomes 0, so in CreateWindowEx a window that vanished during
    // WM_NCCREATE counts as having refused it.
    return WindowSystem::Get().CallOwnWindow(hwnd, msg, wParam, lParam).value_or(0);
}

// Visits each parent before its children, depth first, in list order. A child handle that no
// longer resolves is skipped along with its subtree. Example: A with children B (which has child
// C) and D gives A, B, C, D. The caller holds the system mutex.
void CollectPreOrderLocked(WindowSystem& sys, const std::shared_ptr<Window>& w, std::vector<HWND>* out)
{
    out->push_back(w->hwnd);
    for (HWND child : w->children)
        if (auto c = sys.FindLocked(child)) CollectPreOrderLocked(sys, c, out);
}

// Puts children before their parent, so the same tree gives C, B, D, A. DestroyWindow can then
// remove leaves before the windows that list them.
void CollectPostOrderLocked(WindowSystem& sys, const std::shared_ptr<Window>& w, std::vector<HWND>* out)
{
    for (HWND child : w->children)
        if (auto c = sys.FindLocked(child)) CollectPostOrderLocked(sys, c, out);
    out->push_back(w->hwnd);
}

// Publishes a top-level window in the user's window table.
bool PublishLocked(WindowSystem& sys, Window& w)
{
    // With no session folder there is nowhere to publish; CreateWindowEx then removes the
    // half-built window.
    auto dir = sys.SessionDirLocked();
    if (!dir) return false;
    // CreateWindowEx clears WS_VISIBLE before calling this, so an entry published at creation
    // starts with visible "0".
    win_detail::ListedWindow listed{HwndValue(w.hwnd), w.cls->name, w.text, static_cast<DWORD>(::getpid()),
                                    (w.style & WS_VISIBLE) != 0};
    // The window owns the entry, and resetting it, as DestroyWindow does, removes the file.
    // Publish's reason is not asked for, so a failure shows only as the false result.
    w.entry = win_detail::WindowTableEntry::Publish(*dir, listed, nullptr);
    return w.entry != nullptr;
}

// The WNDCLASS part of a WNDCLASSEX: everything but the size and the small icon.
WNDCLASS PlainClass(const WNDCLASSEX& wc)
{
    // Copies field by field because WNDCLASSEX has cbSize in front. It serves both RegisterClassEx
    // and GetClassInfo, which narrows a WNDCLASSEX back to a WNDCLASS.
    WNDCLASS plain;
    plain.style = wc.style;
    plain.lpfnWndProc = wc.lpfnWndProc;
    plain.cbClsExtra = wc.cbClsExtra;
    plain.cbWndExtra = wc.cbWndExtra;
    plain.hInstance = wc.hInstance;
    plain.hIcon = wc.hIcon;
    plain.hCursor = wc.hCursor;
    plain.hbrBackground = wc.hbrBackground;
    plain.lpszMenuName = wc.lpszMenuName;
    plain.lpszClassName = wc.lpszClassName;
    return plain;
}

// WM_PARENTNOTIFY about a child's creation or destruction, to its parent and
// on up, as far as no window on the way has WS_EX_NOPARENTNOTIFY.
void NotifyAncestors(HWND child, UINT event)
{
    // Ancestors are gathered under the mutex and sent the message after it is released, so the
    // parents' procedures run without the lock held.
    auto& sys = WindowSystem::Get();
    WPARAM wParam;
    std::vector<HWND> ancestors;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(child);
        if (!w) return;
        // The low word is the event and the high word is the child's id, cut to 16 bits.
        wParam = MAKELONG(static_cast<WORD>(event), static_cast<WORD>(w->id));
        // Each window on the way is checked, starting with the child. Example: for C (WS_CHILD) in
        // B (WS_CHILD, WS_EX_NOPARENTNOTIFY) in top-level A, B is told and A is not. A window
        // without WS_CHILD also ends the walk.
        while (w && w->parent && (w->style & WS_CHILD) && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
            ancestors.push_back(w->parent);
            w = sys.FindLocked(w->parent);
        }
    }
    for (HWND a : ancestors)
        CallOwn(a, WM_PARENTNOTIFY, wParam, reinterpret_cast<LPARAM>(child));
}

} // namespace

ATOM RegisterClass(const WNDCLASS* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return WindowSystem::Get().classes().Register(*wc);
}

ATOM RegisterClassEx(const WNDCLASSEX* wc)
{
    // cbSize must equal this build's WNDCLASSEX size exactly.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The small icon is passed beside the plain class because WNDCLASS has no field for it.
    return WindowSystem::Get().classes().Register(PlainClass(*wc), wc->hIconSm);
}

BOOL GetClassInfoEx(HINSTANCE, const char* className, WNDCLASSEX* wc)
{
    // The caller must set cbSize first. The instance argument plays no part in the lookup.
    if (!className || !wc || wc->cbSize != sizeof(WNDCLASSEX)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto cls = WindowSystem::Get().classes().Find(className);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    wc->style = cls->style;
    wc->lpfnWndProc = cls->proc;
    wc->cbClsExtra = cls->classExtra;
    wc->cbWndExtra = cls->windowExtra;
    wc->hInstance = cls->instance;
    wc->hIcon = cls->icon;
    wc->hCursor = cls->cursor;
    wc->hbrBackground = cls->background;
    // The registry keeps the class (and so the string) while it is registered.
    if (cls->menuOrdinal != 0)
        wc->lpszMenuName = reinterpret_cast<const char*>(cls->menuOrdinal);
    else
        wc->lpszMenuName = cls->menuName.empty() ? nullptr : cls->menuName.c_str();
    // Hands back the caller's own pointer, not the registry's copy of the name.
    wc->lpszClassName = className;
    wc->hIconSm = cls->smallIcon;
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc)
{
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The member initializer sets full's cbSize to sizeof(WNDCLASSEX), so the size check in
    // GetClassInfoEx passes.
    WNDCLASSEX full;
    if (!GetClassInfoEx(instance, className, &full)) return FALSE;
    *wc = PlainClass(full);
    return TRUE;
}

BOOL UnregisterClass(const char* className, HINSTANCE)
{
    // The instance is ignored; classes are found by name alone.
    return WindowSystem::Get().classes().Unregister(className);
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    auto& sys = WindowSystem::Get();
    // The class is looked up before the session or the mutex is touched.
    auto cls = sys.classes().Find(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool messageOnly = parent == HWND_MESSAGE;
    // A WS_CHILD window needs a real parent, and HWND_MESSAGE does not count as one.
    if ((style & WS_CHILD) && (!parent || messageOnly)) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }
    auto queue = sys.CurrentQueue();
    std::string reason;
    // Runs before the mutex is taken. A failure ends creation for every kind of window, children
    // included.
    if (!sys.EnsureSession(&reason)) {
        // The last error alone would not say which folder or why.
        std::fprintf(stderr, "zarn: cannot create windows: %s\n", reason.c_str());
        SetLastError(ERROR_PATH_NOT_FOUND);
        return nullptr;
    }

    HWND hwnd;
    {
        std::lock_guard lock(sys.mutex());
        std::shared_ptr<Window> parentWindow;
        if (parent && !messageOnly) {
            parentWindow = sys.FindLocked(parent);
            // A parent that is being destroyed is refused, so no child joins a subtree that
            // DestroyWindow has already collected.
            if (!parentWindow || parentWindow->destroying) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            // The parent must belong to the calling thread's queue, because every message here
            // goes through CallOwn.
            if (parentWindow->queue != queue) {
                SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
                return nullptr;
            }
        }
        // Without WS_CHILD the "parent" is the owner of a top-level window:
        // the owner's top-level ancestor, as owners are always top-level.
        HWND owner = nullptr;
        // Example: a button inside dialog D passed without WS_CHILD walks up to D, which becomes
        // the owner. parentWindow is then cleared so the new window is top-level.
        if (parentWindow && !(style & WS_CHILD)) {
            while (parentWindow->parent)
                parentWindow = sys.FindLocked(parentWindow->parent);
            owner = parentWindow->hwnd;
            parentWindow = nullptr;
        }
        auto w = sys.AllocateLocked();
        if (!w) {
            SetLastError(ERROR_NO_SYSTEM_RESOURCES);
            return nullptr;
        }
        w->cls = cls;
        cls->windows.fetch_add(1);
        w->proc = cls->proc;
        w->queue = queue;
        w->messageOnly = messageOnly;
        w->text = windowName ? windowName : "";
        w->style = style;
        w->exStyle = exStyle;
        w->instance = instance;
        // Gives cbWndExtra bytes of window data, set to zero.
        w->extra.assign(static_cast<std::size_t>(cls->windowExtra), 0);
        w->owner = owner;
        // The last argument is true for children and message-only windows, and false for windows
        // that become top-level.
        win_detail::Hooks().placeNewWindowLocked(sys, *w, x, y, width, height,
                                                 parentWindow != nullptr || messageOnly);
        // The visible flag is set by the first ShowWindow, after WM_CREATE.
        w->style &= ~WS_VISIBLE;
        // For a child the menu argument is its id, whose low word reaches WM_PARENTNOTIFY. The
        // child goes last among its siblings.
        if (parentWindow) {
            w->parent = parentWindow->hwnd;
            w->id = reinterpret_cast<LONG_PTR>(menu);
            parentWindow->children.push_back(w->hwnd);
            sys.ChildrenChangedLocked();
        } else if (!messageOnly) {
            if (!PublishLocked(sys, *w)) {
                sys.RemoveLocked(w);
                SetLastError(ERROR_PATH_NOT_FOUND);
                return nullptr;
            }
            w->menuBar = menu;
            win_detail::Hooks().placeInZOrderLocked(sys, *w, HWND_TOP);
        }
        hwnd = w->hwnd;
    }

    // Positional order: height, width, y and x fill cy, cx, y and x. hwndParent is the argument as
    // given, so it can be HWND_MESSAGE or the window the owner was resolved from.
    CREATESTRUCT cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    // WM_CREATE is skipped when WM_NCCREATE answers 0. Either refusal destroys the window, which
    // still gets WM_DESTROY and WM_NCDESTROY, and a parent gets a destruction notice with no
    // creation notice before it.
    if (!CallOwn(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        CallOwn(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // The procedure may have destroyed the window while it was being created.
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    win_detail::Hooks().afterCreate(hwnd, style);
    // The after-create hook can also destroy the window, so the check is repeated.
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Sent only once creation has succeeded. For a top-level window the walk finds no parent and
    // sends nothing.
    NotifyAncestors(hwnd, WM_CREATE);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    auto queue = sys.CurrentQueue();
    // Windows it owns go first.
    std::vector<HWND> owned;
    {
        std::lock_guard lock(sys.mutex());
        // Only windows owned by hwnd on the calling thread that are not already being destroyed go
        // first. Each goes through this same function, so windows they own go before them.
        for (const auto& w : sys.WindowsLocked())
            if (w->owner == hwnd && w->queue == queue && !w->destroying) owned.push_back(w->hwnd);
    }
    for (HWND h : owned)
        DestroyWindow(h);
    bool notify;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        // Decided before the subtree is marked, so a repeat call from a WM_DESTROY handler sends
        // no second notice.
        notify = w && w->queue == queue && !w->destroying;
    }
    if (notify) NotifyAncestors(hwnd, WM_DESTROY);
    std::vector<HWND> preOrder;
    {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        if (w->queue != queue) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        if (w->destroying) return TRUE; // called again from a WM_DESTROY handler
        CollectPreOrderLocked(sys, w, &preOrder);
        // Marking the whole subtree makes nested DestroyWindow calls return TRUE at once, and
        // makes CreateWindowEx refuse these windows as parents.
        for (HWND h : preOrder) {
            auto d = sys.FindLocked(h);
            d->destroying = true;
            d->entry.reset(); // FindWindow stops finding it at once
        }
    }
    for (HWND h : preOrder)
        queue->KillTimersOf(h);
    win_detail::Hooks().beforeDestroy(hwnd, preOrder);
    // In pre-order, each parent gets WM_DESTROY while its children still exist.
    for (HWND h : preOrder)
        CallOwn(h, WM_DESTROY, 0, 0);

    std::vector<HWND> postOrder;
    {
        std::lock_guard lock(sys.mutex());
        // Collected again because WM_DESTROY handlers may have changed the tree. If hwnd itself is
        // gone, nothing is left to remove.
        if (auto w = sys.FindLocked(hwnd)) CollectPostOrderLocked(sys, w, &postOrder);
    }
    for (HWND h : postOrder) {
        // Each window gets WM_NCDESTROY and the after-hook before it leaves the table. The mutex
        // is held only for the removal.
        CallOwn(h, WM_NCDESTROY, 0, 0);
        win_detail::Hooks().afterNcDestroy(h);
        std::lock_guard lock(sys.mutex());
        if (auto d = sys.FindLocked(h)) sys.RemoveLocked(d);
    }
    win_detail::Hooks().afterDestroy(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    {
        std::lock_guard lock(sys.mutex());
        // Handles that IsLocal claims are answered from this process's windows alone. Other
        // handles go to the shared table, where only published top-level windows can be found,
        // never children or message-only windows.
        if (sys.IsLocal(hwnd)) return sys.FindLocked(hwnd) ? TRUE : FALSE;
    }
    auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
    // Handle values are 32 bits, so 0 and any wider value are no window. On 64-bit builds
    // HWND_MESSAGE is one of these.
    if (raw == 0 || raw > 0xFFFFFFFFu) return FALSE;
    auto dir = sys.TableDir();
    return dir && win_detail::FindListedWindow(*dir, static_cast<DWORD>(raw)) ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return nullptr;
    // A top-level window keeps its owner in owner, not parent, so it answers nullptr here.
    return w->parent;
}

BOOL IsChild(HWND parent, HWND child)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    // Walks up through local windows only. A window is not its own child, and a chain that reaches
    // an unknown handle ends in FALSE.
    auto w = sys.FindLocked(child);
    while (w && w->parent) {
        if (w->parent == parent) return TRUE;
        w = sys.FindLocked(w->parent);
    }
    return FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    auto& sys = WindowSystem::Get();
    {
        std::lock_guard lock(sys.mutex());
        if (auto w = sys.FindLocked(hwnd)) {
            if (processId) *processId = static_cast<DWORD>(::getpid());
            return w->queue->threadId();
        }
    }
    // A window of another process is answered from its table entry, with the process id given for
    // both results.
    auto listed = win_detail::ListedWindowOf(hwnd);
    if (!listed) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (processId) *processId = listed->processId;
    return listed->processId; // the owner's main thread, whose id is the process id
}
