#pragma once
// The driver object's callback thread, and the state the object shares with it.
//
// The thread sends ASIOFN_WAIT_EVENT for the object's instance, waits inside
// the card driver until an event is due or the wait is released, and calls
// the host's callbacks directly: bufferSwitch(half, ASIOTrue) for a buffer
// switch, sampleRateDidChange(the card's rate now) for a rate change,
// asioMessage(selector, value, null, null) for a message. An event whose
// callback is still empty is dropped. After a failed wait (incomplete, or a
// non-zero status: the card is gone, the instance closed) it pauses
// kAsioFailedWaitPauseMs before the next, so a card that went away costs no
// processor time; stopping ends the pause at once.
//
// The state lives as long as the object or the thread, whichever goes last,
// so the thread never reads an object that is gone: a host that releases the
// driver from inside its own callback ends the loop instead of waiting for
// itself.

#include "asio/asio_transfer.h"
#include "asio/iasio.h"

#include <atomic>
#include <memory>
#include <mutex>

constexpr DWORD kAsioFailedWaitPauseMs = 10;

// What the object and its callback thread share. Each atomic field is one
// machine word written with one store, read fresh on every use.
struct AsioDriverState {
    AsioDriverState();
    ~AsioDriverState();
    AsioDriverState(const AsioDriverState&) = delete;
    AsioDriverState& operator=(const AsioDriverState&) = delete;

    // The card driver's instance id; 0 while none is open.
    std::atomic<DWORD> instance{0};
    // The last failure: kAsioIncompleteTransfer after an incomplete transfer,
    // else the error of the last reply whose status was not 0; 0 at first.
    std::atomic<DWORD> lastError{0};
    // The host's callbacks, empty until createBuffers.
    std::atomic<ASIOBufferSwitch> bufferSwitch{nullptr};
    std::atomic<ASIOSampleRateDidChange> sampleRateDidChange{nullptr};
    std::atomic<ASIOMessage> asioMessage{nullptr};
    // 1 while the callback loop is to go on.
    std::atomic<int> running{0};
    // Set when the loop is to end; ends the pause after a failed wait.
    HANDLE stopEvent = nullptr;
    // True from start() until stop() or disposeBuffers(): only then does a
    // buffer switch reach the host.
    std::atomic<bool> switchesWanted{false};
    // Held by the callback thread while the host's bufferSwitch runs.
    std::mutex switching;
    // The callback thread's id, once it runs.
    std::atomic<DWORD> callbackThreadId{0};

    // Ends the buffer switches to the host: none begins after this, and one
    // under way has returned when this returns, so the host may free its
    // buffers. From the host's own bufferSwitch (the callback thread) it only
    // ends those to come.
    void EndSwitches();

    // Sends one request through the process's device and judges it into lastError.
    AsioTransferResult Send(const AsioDriverRequest& request, AsioDriverReply& reply);
    // A request of `function` for the current instance, sent and judged.
    AsioTransferResult Send(AsioDriverFunction function, AsioDriverReply& reply);
};

class AsioCallbackThread {
  public:
    AsioCallbackThread() = default;
    ~AsioCallbackThread() { Stop(); }
    AsioCallbackThread(const AsioCallbackThread&) = delete;
    AsioCallbackThread& operator=(const AsioCallbackThread&) = delete;

    // Starts the loop over `state` on a thread of its own; false, leaving
    // running at 0, when no thread could be made.
    bool Start(std::shared_ptr<AsioDriverState> state);
    bool Exists() const { return thread_ != nullptr; }

    // Ends the loop: running 0, the stop event set, ASIOFN_RELEASE_WAIT sent
    // for the current instance (the card driver keeps a release that comes
    // before the wait for that wait), then waits for the thread to end,
    // unless it is the calling thread (a host releasing the driver from its
    // own callback), which ends when the callback returns. Nothing when no
    // thread runs.
    void Stop();

  private:
    std::shared_ptr<AsioDriverState> state_;
    HANDLE thread_ = nullptr;
    DWORD threadId_ = 0;
};
