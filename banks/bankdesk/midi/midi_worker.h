#pragma once
// CMidiWorker: the controller state's worker thread. It takes thread messages
// from its own queue, one at a time in posting order, and hands each to the
// handler given at construction, on the worker thread; while the handler
// runs the busy flag is 1. Posting never waits, so the MIDI input callback
// thread posts here instead of touching windows. The worker's queue is made
// before the constructor returns, so nothing posted is lost. The messages
// are thread messages of the worker's queue: their numbers may equal window
// messages of the main dialog without meeting them.
//
// Post and IsBusy: any thread. Stop, DrainToIdle: any thread but the worker.

#include "platform/base/types.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

constexpr UINT WM_MIDIWORKER_QUIT = 0x500;
constexpr UINT WM_MIDIWORKER_CONTROLLER = 0x501; // wParam controller index, lParam origin control id
constexpr UINT WM_MIDIWORKER_SUSTAIN = 0x502;    // wParam value
constexpr UINT WM_MIDIWORKER_PROGRAM = 0x503;    // wParam program, lParam bank

class CMidiWorker {
  public:
    using Handler = std::function<void(UINT message, WPARAM wParam, LPARAM lParam)>;

    // Starts the thread; without one (the system refused it) every post fails.
    explicit CMidiWorker(Handler handler);
    // Stops the thread (Stop).
    ~CMidiWorker();
    CMidiWorker(const CMidiWorker&) = delete;
    CMidiWorker& operator=(const CMidiWorker&) = delete;

    // Queues a message for the handler; FALSE when there is no worker (or
    // its queue is full).
    BOOL Post(UINT message, WPARAM wParam, LPARAM lParam);
    // 1 while the handler runs, else 0.
    LONG IsBusy() const { return busy_.load(); }
    // Posts WM_MIDIWORKER_QUIT and waits, without a time limit, for the
    // thread to end after the messages before it; then closes its handle.
    void Stop();
    bool IsRunning() const { return thread_ != nullptr; }
    DWORD ThreadId() const { return threadId_.load(); }
    // Waits until every message posted so far has been handled.
    void DrainToIdle();

  private:
    static DWORD MidiWorkerThreadProc(void* self);
    void Run();
    void Handled();

    Handler handler_;
    HANDLE thread_ = nullptr;
    HANDLE ready_ = nullptr;
    std::atomic<DWORD> threadId_{0}; // 0 once the worker has ended
    std::atomic<LONG> busy_{0};
    std::mutex countMutex_;
    std::condition_variable countChanged_;
    std::uint64_t posted_ = 0;
    std::uint64_t handled_ = 0;
};
