#pragma once
// CWorkerThread: runs one piece of work (Run) on a thread of its own and
// stops it through an event that the work polls.
//
// The owner's thread calls Start, IsRunning, RequestStop and Stop; the work
// runs on the new thread. The work's objects must outlive it, so Stop waits
// until the thread has ended (the work polls the stop event often enough
// that this is short), and a derived class calls Stop in its own destructor,
// before its members go. IsRunning stays true until the thread has really
// ended: what the work leaves behind may be read once it is false.

#include "platform/base/types.h"

#include <atomic>
#include <cstdint>

class CWorkerThread {
  public:
    CWorkerThread();
    virtual ~CWorkerThread(); // stops a thread still running
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // Starts Run on a new thread with a cleared stop event. False when the
    // work already runs or no thread (or event) can be had.
    bool Start();
    // Signals the stop event without waiting (callable from any thread,
    // the worker's included).
    void RequestStop();
    // Signals the stop event and waits until the thread has ended.
    void Stop();
    bool IsRunning() const;
    // Whether the stop event is signalled (tested without waiting; any thread).
    bool StopRequested() const;

  protected:
    // The work, on the worker thread.
    virtual void Run() = 0;

  private:
    static DWORD ThreadMain(void* self);
    // Waits for a thread that has ended (or is ending) and releases it.
    void Join();

    std::atomic<std::uint32_t> running_{0};
    HANDLE thread_ = nullptr;
    HANDLE stopEvent_ = nullptr; // manual reset
};
