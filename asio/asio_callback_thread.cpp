#include "asio/asio_callback_thread.h"

#include "asio/asio_qor.h"
#include "platform/os/sync.h"
#include "platform/os/thread.h"

namespace {

// The stack the loop asks for; the platform raises it to its minimum.
constexpr size_t kCallbackStack = 32768;

// The card's message after buffers were lost reaches the host unchanged.
static_assert(CARD_ASIO_MESSAGE_RESYNC == static_cast<DWORD>(kAsioResyncRequest));

// The card's rate now, for the host's sampleRateDidChange; 0 when it cannot be read.
ASIOSampleRate CurrentRate(AsioDriverState& state)
{
    AsioDriverReply reply;
    AsioTransferResult result = state.Send(ASIOFN_GET_SAMPLE_RATE, reply);
    return result.usable ? AsioRateFromWire(AsioReplyWord(reply, 8)) : 0.0;
}

// Hands one event to the host. The request and reply live on this thread's
// stack; nothing is allocated on the way from the card to the host.
void Deliver(AsioDriverState& state, const AsioDriverReply& reply)
{
    switch (AsioReplyWord(reply, 8)) {
    case ASIOEV_BUFFER_SWITCH: {
        // A switch the card gave just before a stop finds it ended here.
        std::lock_guard hold(state.switching);
        if (!state.switchesWanted.load()) return;
        if (ASIOBufferSwitch bufferSwitch = state.bufferSwitch.load())
            bufferSwitch(static_cast<LONG>(reply.value0), ASIOTrue);
        return;
    }
    case ASIOEV_SAMPLE_RATE_CHANGED:
        if (ASIOSampleRateDidChange changed = state.sampleRateDidChange.load()) changed(CurrentRate(state));
        return;
    case ASIOEV_ASIO_MESSAGE:
        if (ASIOMessage message = state.asioMessage.load())
            message(static_cast<LONG>(reply.value0), static_cast<LONG>(reply.value2), nullptr, nullptr);
        return;
    default: // a released wait, or an event this driver does not know
        return;
    }
}

void CallbackLoop(AsioDriverState& state)
{
    state.callbackThreadId.store(GetCurrentThreadId());
    while (state.running.load()) {
        AsioDriverReply reply;
        AsioTransferResult result = state.Send(ASIOFN_WAIT_EVENT, reply);
        if (!result.usable) {
            WaitForSingleObject(state.stopEvent, kAsioFailedWaitPauseMs);
            continue;
        }
        Deliver(state, reply);
    }
}

DWORD CallbackThreadProc(void* arg)
{
    std::unique_ptr<std::shared_ptr<AsioDriverState>> state(
        static_cast<std::shared_ptr<AsioDriverState>*>(arg));
    CallbackLoop(**state);
    return 0;
}

} // namespace

AsioDriverState::AsioDriverState() : stopEvent(CreateEvent(nullptr, TRUE, FALSE, nullptr)) {}

AsioDriverState::~AsioDriverState()
{
    if (stopEvent) CloseHandle(stopEvent);
}

void AsioDriverState::EndSwitches()
{
    switchesWanted.store(false);
    if (callbackThreadId.load() == GetCurrentThreadId()) return;
    std::lock_guard wait(switching);
}

AsioTransferResult AsioDriverState::Send(const AsioDriverRequest& request, AsioDriverReply& reply)
{
    return AsioTransfer(AsioQor::DeviceHandle(), request, reply, &lastError);
}

AsioTransferResult AsioDriverState::Send(AsioDriverFunction function, AsioDriverReply& reply)
{
    return Send(MakeAsioDriverRequest(function, instance.load()), reply);
}

bool AsioCallbackThread::Start(std::shared_ptr<AsioDriverState> state)
{
    if (thread_ || !state->stopEvent) return false;
    ResetEvent(state->stopEvent);
    state->running.store(1);
    auto forThread = std::make_unique<std::shared_ptr<AsioDriverState>>(state);
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, kCallbackStack, &CallbackThreadProc, forThread.get(), 0, &id);
    if (!thread) {
        state->running.store(0);
        return false;
    }
    forThread.release(); // the thread owns it now
    state_ = std::move(state);
    thread_ = thread;
    threadId_ = id;
    return true;
}

void AsioCallbackThread::Stop()
{
    if (!thread_) return;
    state_->running.store(0);
    SetEvent(state_->stopEvent);
    AsioDriverReply reply;
    state_->Send(ASIOFN_RELEASE_WAIT, reply);
    if (threadId_ != GetCurrentThreadId()) WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    thread_ = nullptr;
    threadId_ = 0;
    state_.reset();
}
