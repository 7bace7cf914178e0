// CMidiWorker: a thread with a message queue that runs the handler per message.

#include "banks/bankdesk/midi/midi_worker.h"

#include "platform/os/handle.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"
#include "platform/win/core/message_queue.h"

namespace {
constexpr DWORD kWorkerExitCode = 1;
}

CMidiWorker::CMidiWorker(Handler handler) : handler_(std::move(handler))
{
    // A manual-reset event, initially unset, that the constructor waits on until Run has made the
    // thread's queue.
    ready_ = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    // Without the event no thread is started, so threadId_ stays 0 and every Post fails.
    if (ready_ == nullptr) return;
    DWORD id = 0;
    thread_ = CreateThread(nullptr, 0, &CMidiWorker::MidiWorkerThreadProc, this, 0, &id);
    if (thread_ != nullptr) {
        WaitForSingleObject(ready_, INFINITE);
        // The id is published only after the queue exists, so Post never reaches PostThreadMessage
        // before the queue can take a message.
        threadId_.store(id);
    }
    CloseHandle(ready_);
    ready_ = nullptr;
}

CMidiWorker::~CMidiWorker()
{
    Stop();
}

DWORD CMidiWorker::MidiWorkerThreadProc(void* self)
{
    static_cast<CMidiWorker*>(self)->Run();
    return kWorkerExitCode;
}

void CMidiWorker::Run()
{
    MSG msg{};
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE); // makes the queue before anyone posts
    SetEvent(ready_);
    bool leave = false;
    while (!leave) {
        // GetMessage returns 0 for WM_QUIT and -1 on an error, and either one ends the loop.
        if (GetMessage(&msg, nullptr, 0, 0) <= 0) break;
        busy_.exchange(1);
        // A message that carries a window handle is not passed to the handler, but it is still
        // counted as handled.
        if (msg.message == WM_MIDIWORKER_QUIT)
            leave = true;
        else if (msg.hwnd == nullptr)
            handler_(msg.message, msg.wParam, msg.lParam);
        busy_.exchange(0);
        // Every message is counted, the quit message included, so handled_ keeps pace with
        // posted_.
        Handled();
    }
}

void CMidiWorker::Handled()
{
    {
        std::lock_guard lock(countMutex_);
        ++handled_;
    }
    countChanged_.notify_all();
}

BOOL CMidiWorker::Post(UINT message, WPARAM wParam, LPARAM lParam)
{
    const DWORD id = threadId_.load();
    if (id == 0) return FALSE;
    // Counted before the post, so that the worker never handles more than it was given.
    {
        std::lock_guard lock(countMutex_);
        ++posted_;
    }
    // On failure the count is taken back and waiters are woken; otherwise DrainToIdle would wait
    // for a message that never arrives.
    if (PostThreadMessage(id, message, wParam, lParam)) return TRUE;
    {
        std::lock_guard lock(countMutex_);
        --posted_;
    }
    countChanged_.notify_all();
    return FALSE;
}

void CMidiWorker::DrainToIdle()
{
    std::unique_lock lock(countMutex_);
    // Returns at once when there is no thread; otherwise it waits until handled_ reaches posted_,
    // so with 5 posted and 3 handled it waits for two more.
    countChanged_.wait(lock, [this] { return thread_ == nullptr || handled_ >= posted_; });
}

void CMidiWorker::Stop()
{
    if (thread_ == nullptr) return;
    Post(WM_MIDIWORKER_QUIT, 0, 0);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    {
        std::lock_guard lock(countMutex_);
        // Cleared under the lock so that a DrainToIdle waiting in another thread sees the null
        // thread and returns.
        thread_ = nullptr;
        threadId_.store(0);
    }
    countChanged_.notify_all();
}
