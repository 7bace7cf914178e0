// Window data, titles, the default window procedure and FindWindow.

#include "platform/base/ascii.h"
#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/text_util.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/core/window_system.h"

#include <cstring>
#include <utility>

using win_detail::Window;
using win_detail::WindowSystem;

namespace {

// True when a whole LONG_PTR fits in the extra bytes starting at index: with 16 extra bytes and an
// 8-byte LONG_PTR, offsets 0 through 8 pass and 9 fails.
bool ExtraRange(const Window& w, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) + sizeof(LONG_PTR) <= w.extra.size();
}

// A null pattern matches everything; otherwise the names compare ignoring ASCII case.
bool Matches(const char* wanted, const std::string& actual)
{
    return !wanted || AsciiEqualIgnoringCase(wanted, actual);
}

} // namespace

BOOL SetWindowContextHelpId(HWND hwnd, DWORD context)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return FALSE;
    w->helpContext = context;
    return TRUE;
}

DWORD GetWindowContextHelpId(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    // 0 is the answer both for an unknown window and for a window whose context was never set or
    // was set to 0.
    auto w = sys.FindLockedOrFail(hwnd);
    return w ? w->helpContext : 0;
}

LONG_PTR GetWindowLongPtr(HWND hwnd, int index)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG_PTR>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(w->exStyle);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent);
    }
    if (!ExtraRange(*w, index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR value;
    std::memcpy(&value, w->extra.data() + index, sizeof value);
    return value;
}

// Each named case swaps in the new value with std::exchange and returns the old one, all under the
// window system's lock.
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value)
{
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLockedOrFail(hwnd);
    if (!w) return 0;
    switch (index) {
    case GWLP_USERDATA:
        return std::exchange(w->userData, value);
    case GWLP_ID:
        // The window system is told the children changed while the same lock is held, so no reader
        // sees the new id without that notice.
        sys.ChildrenChangedLocked();
        return std::exchange(w->id, value);
    case GWL_STYLE: {
        const DWORD old = std::exchange(w->style, static_cast<DWORD>(value));
        // The published table entry, when the window has one, follows the new WS_VISIBLE bit.
        if (w->entry) w->entry->SetVisible((w->style & WS_VISIBLE) != 0);
        return static_cast<LONG_PTR>(old);
    }
    case GWL_EXSTYLE:
        return static_cast<LONG_PTR>(std::exchange(w->exStyle, static_cast<DWORD>(value)));
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(std::exchange(w->instance, reinterpret_cast<HINSTANCE>(value)));
    case GWLP_WNDPROC:
        // A null procedure is refused, so this call cannot leave the window with nothing to call.
        if (value == 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        return reinterpret_cast<LONG_PTR>(std::exchange(w->proc, reinterpret_cast<WNDPROC>(value)));
    }
    if (!ExtraRange(*w, index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR old;
    std::memcpy(&old, w->extra.data() + index, sizeof old);
    std::memcpy(w->extra.data() + index, &value, sizeof value);
    return old;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

BOOL SetWindowText(HWND hwnd, const char* text)
{
    LRESULT r = SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // Any nonzero answer to WM_SETTEXT counts as success; DefWindowProc answers TRUE, or FALSE
    // once the window is gone.
    return r ? TRUE : FALSE;
}

// Copies the stored title while holding the lock and writes the buffer after releasing it. No
// message is sent, so it never waits on the window's thread.
int InternalGetWindowText(HWND hwnd, char* buffer, int maxCount)
{
    if (!buffer || maxCount <= 0) return 0;
    // Terminating the buffer first means every early return leaves an empty string.
    buffer[0] = '\0';
    std::string title;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return 0;
        title = w->text;
    }
    return win_detail::CopyText(title, buffer, maxCount);
}

int GetWindowText(HWND hwnd, char* buffer, int maxCount)
{
    if (!buffer || maxCount <= 0) return 0;
    buffer[0] = '\0';
    // IsWindow also accepts other processes' top-level windows, so a handle that passes may be
    // absent locally. The local lookup decides between asking the procedure and reading the
    // published title.
    if (IsWindow(hwnd)) {
        auto& sys = WindowSystem::Get();
        bool local;
        {
            std::lock_guard lock(sys.mutex());
            local = sys.FindLocked(hwnd) != nullptr;
        }
        // maxCount goes to the procedure as the buffer size, and its answer is returned as the
        // count copied.
        if (local)
            return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount),
                                                reinterpret_cast<LPARAM>(buffer)));
        // Another process's top-level window: its published title, as Win32
        // reads a foreign window's title without asking its procedure.
        if (auto listed = win_detail::ListedWindowOf(hwnd)) return win_detail::CopyText(listed->title, buffer, maxCount);
    }
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

// There is no IsWindow check here: a handle not found locally goes straight to the published list,
// and that title's size is returned.
int GetWindowTextLength(HWND hwnd)
{
    auto& sys = WindowSystem::Get();
    bool local;
    {
        std::lock_guard lock(sys.mutex());
        local = sys.FindLocked(hwnd) != nullptr;
    }
    if (local) return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
    if (auto listed = win_detail::ListedWindowOf(hwnd)) return static_cast<int>(listed->title.size());
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
}

int GetClassName(HWND hwnd, char* buffer, int maxCount)
{
    std::string name;
    {
        auto& sys = WindowSystem::Get();
        std::lock_guard lock(sys.mutex());
        if (auto w = sys.FindLocked(hwnd)) name = w->cls->name;
    }
    // Register refuses empty class names, so an empty name here means the window is not local and
    // the published list is tried instead.
    if (name.empty()) {
        auto listed = win_detail::ListedWindowOf(hwnd);
        if (!listed) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        name = listed->className;
    }
    return win_detail::CopyText(name, buffer, maxCount);
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto& sys = WindowSystem::Get();
    switch (msg) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETTEXT: {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w) return FALSE;
        // A null lParam clears the title instead of being read.
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // A title the table cannot take keeps the old one listed; the window's
        // own title changes regardless.
        if (w->entry) w->entry->SetTitle(w->text);
        // Only a window with all WS_CAPTION bits set has its frame invalidated, so that the new
        // title gets painted.
        if ((w->style & WS_CAPTION) == WS_CAPTION) win_detail::Hooks().invalidateFrameLocked(sys, *w);
        return TRUE;
    }
    case WM_GETTEXT: {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        // A zero buffer size or a null buffer answers 0 without writing anything.
        if (!w || wParam == 0 || lParam == 0) return 0;
        return win_detail::CopyText(w->text, reinterpret_cast<char*>(lParam),
                                    win_detail::BufferCount(wParam));
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    }
    // Messages not handled above go to the hook's defaultProc; when it gives no answer, the result
    // is 0.
    return win_detail::Hooks().defaultProc(hwnd, msg, wParam, lParam).value_or(0);
}

// Searches this process's windows under the lock, and reads other processes' listings only after
// releasing it.
HWND FindWindow(const char* className, const char* windowName)
{
    auto& sys = WindowSystem::Get();
    std::optional<DWORD> ownSlot;
    {
        std::lock_guard lock(sys.mutex());
        ownSlot = sys.OwnSlotLocked();
        std::shared_ptr<Window> best;
        for (const auto& w : sys.WindowsLocked()) {
            // Child, message-only and dying windows are skipped. Among matches the lowest
            // creationOrder wins, so the oldest window is returned whatever order the list is in.
            if (w->parent || w->messageOnly || w->destroying) continue;
            if (!Matches(className, w->cls->name) || !Matches(windowName, w->text)) continue;
            if (!best || w->creationOrder < best->creationOrder) best = w;
        }
        if (best) return best->hwnd;
    }
    auto dir = sys.TableDir();
    if (!dir) return nullptr;
    // Other processes' listings are searched with this process's slot, or 0 when it has none. The
    // first match in the returned order wins.
    for (const auto& listed : win_detail::ListTopLevelWindows(*dir, ownSlot.value_or(0)))
        if (Matches(className, listed.className) && Matches(windowName, listed.title))
            return HwndFromValue(listed.hwnd);
    return nullptr;
}

// Collects the handles first and calls proc only after the lock is released, so a callback may
// call back into the window system. A proc answering FALSE stops the walk, and EnumWindows then
// returns FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lParam)
{
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto& sys = WindowSystem::Get();
    std::vector<HWND> windows;
    std::optional<DWORD> ownSlot;
    {
        std::lock_guard lock(sys.mutex());
        ownSlot = sys.OwnSlotLocked();
        for (HWND hwnd : sys.desktop().zOrder) {
            auto w = sys.FindLocked(hwnd);
            if (w && !w->destroying) windows.push_back(hwnd);
        }
    }
    if (auto dir = sys.TableDir())
        for (const auto& listed : win_detail::ListTopLevelWindows(*dir, ownSlot.value_or(0)))
            windows.push_back(HwndFromValue(listed.hwnd));
    // The handles are a snapshot, so a window destroyed during the walk is still passed to proc.
    for (HWND hwnd : windows)
        if (!proc(hwnd, lParam)) return FALSE;
    return TRUE;
}
