// Sending, posting, retrieving and dispatching messages.

#include "platform/os/errors.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/post_wire.h"
#include "platform/win/core/window_layer_hooks.h"
#include "platform/win/core/window_system.h"

using win_detail::MessageFilter;
using win_detail::PostResult;
using win_detail::SentMessage;
using win_detail::ThreadQueue;
using win_detail::Window;
using win_detail::WindowSystem;

namespace {

// A handle that could name a window of some process (slot and index in range).
bool IsPlausibleHandle(HWND hwnd)
{
    // Handles are 32-bit values; zero, wider values, a slot outside kFirstSlot..kLastSlot or a
    // zero index name no window.
    auto raw = reinterpret_cast<std::uintptr_t>(hwnd);
    if (raw == 0 || raw > 0xFFFFFFFFu) return false;
    DWORD slot = win_detail::SlotOfHandle(static_cast<DWORD>(raw));
    return slot >= win_detail::kFirstSlot && slot <= win_detail::kLastSlot &&
           win_detail::IndexOfHandle(static_cast<DWORD>(raw)) != 0;
}

// Turns the queue's answer into a BOOL; the caller picks the error for a closed queue (bad thread
// id or bad window).
BOOL Queue(ThreadQueue& queue, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LONG closedError)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    switch (queue.Post(m)) {
    case PostResult::Queued:
        return TRUE;
    case PostResult::Full:
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    case PostResult::Closed:
        break;
    }
    SetLastError(closedError);
    return FALSE;
}

// The filter window of GetMessage/PeekMessage must be the calling thread's.
bool CheckFilter(HWND filter, const std::shared_ptr<ThreadQueue>& queue)
{
    // No filter and thread-messages-only need no window lookup.
    if (!filter || filter == win_detail::kThreadMessagesOnly) return true;
    auto& sys = WindowSystem::Get();
    std::lock_guard lock(sys.mutex());
    auto w = sys.FindLocked(filter);
    if (w && w->queue == queue) return true;
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
}

LRESULT SendToOtherThread(const std::shared_ptr<ThreadQueue>& owner, HWND hwnd, UINT msg, WPARAM wParam,
                          LPARAM lParam)
{
    auto current = WindowSystem::Get().CurrentQueue();
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = msg;
    sent->wParam = wParam;
    sent->lParam = lParam;
    sent->sender = current;
    // The owner refuses when its queue no longer takes sent messages.
    if (!owner->EnqueueSent(sent)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    for (;;) {
        // The wake is cleared before checking done, so a completion arriving after the check still
        // ends WaitForWake.
        current->ClearWake();
        // Messages sent to us while we wait are handled, so that two threads
        // sending to each other cannot deadlock.
        current->HandleSentMessages();
        if (sent->done.load(std::memory_order_acquire)) break;
        current->WaitForWake();
    }
    // Done without delivery means the window or its thread went away first.
    if (!sent->delivered) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return sent->result;
}

} // namespace

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto& sys = WindowSystem::Get();
    const auto& current = sys.CurrentQueue();
    std::shared_ptr<Window> keepAlive;
    WNDPROC proc;
    {
        std::lock_guard lock(sys.mutex());
        keepAlive = sys.FindLocked(hwnd);
        if (!keepAlive) {
            // An unknown handle that is not this process's yet is plausible belongs to another
            // process.
            bool foreign = !sys.IsLocal(hwnd) && IsPlausibleHandle(hwnd);
            SetLastError(foreign ? ERROR_NOT_SUPPORTED : ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        proc = keepAlive->proc;
    }
    // The procedure was copied under the lock and is called after it is released; keepAlive holds
    // the window meanwhile.
    if (keepAlive->queue == current) return proc(hwnd, msg, wParam, lParam);
    return SendToOtherThread(keepAlive->queue, hwnd, msg, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto& sys = WindowSystem::Get();
    // A null window posts a thread message to the calling thread.
    if (!hwnd) return Queue(*sys.CurrentQueue(), nullptr, msg, wParam, lParam, ERROR_INVALID_THREAD_ID);
    if (hwnd == HWND_BROADCAST) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (sys.IsLocal(hwnd)) {
        std::lock_guard lock(sys.mutex());
        auto w = sys.FindLockedOrFail(hwnd);
        if (!w) return FALSE;
        // Queued under the lock: DestroyWindow drops a window's messages under it too.
        return Queue(*w->queue, hwnd, msg, wParam, lParam, ERROR_INVALID_WINDOW_HANDLE);
    }
    if (!IsPlausibleHandle(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!win_detail::IsPostableAcrossProcesses(msg)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return FALSE;
    }
    DWORD value = HwndValue(hwnd);
    // The handle's slot picks the receiving process's inbox.
    return sys.postOffice().Send(win_detail::SlotOfHandle(value),
                                 win_detail::PostedMessage{value, msg, wParam, lParam});
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto queue = WindowSystem::Get().QueueOfThread(threadId);
    if (!queue) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return Queue(*queue, nullptr, msg, wParam, lParam, ERROR_INVALID_THREAD_ID);
}

void PostQuitMessage(int exitCode)
{
    WindowSystem::Get().CurrentQueue()->PostQuit(exitCode);
}

BOOL GetMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    const auto& queue = WindowSystem::Get().CurrentQueue();
    if (!CheckFilter(filter, queue)) return -1;
    // Removes and waits; Retrieve returns only with a message, WM_QUIT included.
    queue->Retrieve(msg, MessageFilter{filter, minMsg, maxMsg}, true, true);
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL PeekMessage(MSG* msg, HWND filter, UINT minMsg, UINT maxMsg, UINT removeFlags)
{
    if (!msg) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto& queue = WindowSystem::Get().CurrentQueue();
    if (!CheckFilter(filter, queue)) return FALSE;
    bool found =
        queue->Retrieve(msg, MessageFilter{filter, minMsg, maxMsg}, (removeFlags & PM_REMOVE) != 0, false);
    return found ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg) return 0;
    auto& sys = WindowSystem::Get();
    // A timer with a procedure is never dispatched to the window itself.
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        // Only a procedure that was really set for this timer is called: the
        // address in lParam alone is never trusted.
        TIMERPROC proc = sys.CurrentQueue()->TimerProcOf(msg->hwnd, msg->wParam);
        if (proc && reinterpret_cast<LPARAM>(proc) == msg->lParam)
            proc(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
        return 0;
    }
    // Thread messages and kKeyMatched answer 0 without calling anything.
    if (!msg->hwnd || msg->message == win_detail::kKeyMatched) return 0;
    if (msg->message == win_detail::kRemoteWindowRequest) {
        win_detail::Hooks().carryOutRemoteRequest(*msg);
        return 0;
    }
    // An empty result means the window could not be called on this thread.
    auto result = sys.CallOwnWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    if (!result) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return *result;
}
