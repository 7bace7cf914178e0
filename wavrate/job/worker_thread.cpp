/*
 * Runs the derived class's Run on a Win32 thread, with a manual-reset event as the stop flag.
 * Start clears the event and launches ThreadMain, which calls Run and then clears the event and
 * running_. Stop signals the event and then Join waits for the thread and closes its handle.
 */
#include "wavrate/job/worker_thread.h"

#include "platform/os/handle.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

CWorkerThread::CWorkerThread() : stopEvent_(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

CWorkerThread::~CWorkerThread()
{
    Stop();
    if (stopEvent_) CloseHandle(stopEvent_);
}

bool CWorkerThread::Start()
{
    if (IsRunning() || !stopEvent_) return false;
    // IsRunning was false, so any previous thread has ended; Join then only closes its handle,
    // before thread_ is overwritten.
    Join(); // the thread of the previous run has ended
    running_ = 1;
    if (!ResetEvent(stopEvent_)) {
        running_ = 0;
        return false;
    }
    thread_ = CreateThread(nullptr, 0, &CWorkerThread::ThreadMain, this, 0, nullptr);
    if (!thread_) {
        running_ = 0;
        return false;
    }
    return true;
}

DWORD CWorkerThread::ThreadMain(void* self)
{
    auto* worker = static_cast<CWorkerThread*>(self);
    worker->Run();
    // Clearing the event here keeps a stop request from outliving the run it was meant for.
    ResetEvent(worker->stopEvent_);
    worker->running_ = 0;
    return 0;
}

void CWorkerThread::RequestStop()
{
    if (stopEvent_) SetEvent(stopEvent_);
}

void CWorkerThread::Stop()
{
    // When running_ is already 0, Run has returned and no signal is needed; Join still waits for
    // the thread to exit.
    if (thread_ && running_) RequestStop();
    Join();
}

void CWorkerThread::Join()
{
    if (!thread_) return;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
}

bool CWorkerThread::IsRunning() const
{
    return thread_ && WaitForSingleObject(thread_, 0) == WAIT_TIMEOUT;
}

bool CWorkerThread::StopRequested() const
{
    return stopEvent_ && WaitForSingleObject(stopEvent_, 0) == WAIT_OBJECT_0;
}
