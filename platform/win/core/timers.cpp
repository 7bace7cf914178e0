// Timers, the message clock and descriptors served by the message loop.

#include "platform/os/errors.h"
#include "platform/win/core/clock.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window_system.h"

using win_detail::WindowSystem;

// Timer, clock and descriptor-watch calls, each forwarding to the calling thread's queue from
// WindowSystem::CurrentQueue and setting the last error on failure. For a window timer, SetTimer
// first checks that the id is nonzero. Under the window system's lock it then checks that the
// window exists, is not being destroyed and belongs to the calling thread's queue. A null hwnd
// goes straight to the queue.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    auto& sys = WindowSystem::Get();
    auto queue = sys.CurrentQueue();
    if (hwnd) {
        if (id == 0) {
            SetLastError(ERROR_INVALID_PARAMETER); // 0 would read as failure
            return 0;
        }
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLocked(hwnd);
        if (!w || w->destroying) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (w->queue != queue) {
            SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
            return 0;
        }
    }
    return queue->SetTimer(hwnd, id, elapse, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    if (WindowSystem::Get().CurrentQueue()->KillTimer(hwnd, id)) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

DWORD GetMessageClock()
{
    // The cast keeps the low 32 bits, so the clock wraps after 2^32 milliseconds; GetTickCount
    // returns the same value.
    return static_cast<DWORD>(win_detail::ClockNowMs());
}

DWORD GetTickCount()
{
    return GetMessageClock();
}

BOOL WatchDescriptor(int fd, short events, std::function<void(int fd, short revents)> callback)
{
    if (fd < 0 || !callback) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Watch's result is not looked at, so TRUE follows any nonnegative fd with a callback.
    WindowSystem::Get().CurrentQueue()->Watch(fd, events, std::move(callback));
    return TRUE;
}

BOOL UnwatchDescriptor(int fd)
{
    if (WindowSystem::Get().CurrentQueue()->Unwatch(fd)) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
