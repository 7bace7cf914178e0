/*
 * Carries each ASIO call of the driver object to the card driver: most methods build a request for
 * the current instance through the shared AsioDriverState, send it, copy reply words into the
 * host's out arguments only when the transfer is usable, and return its status. init opens the
 * instance, sends the stored latency and starts the callback thread; start, stop and
 * disposeBuffers gate buffer switches in the shared state before telling the card. createBuffers
 * stores the host's callbacks there for the callback thread, and the destructor stops that thread
 * before closing the instance.
 */
#include "asio/asio_qor.h"

#include "asio/asio_latency.h"

#include <algorithm>
#include <cstring>
#include <span>

AsioQor::AsioQor() : latency_(ReadLatencySetting()) {}

AsioQor::~AsioQor()
{
    // An object that never opened an instance nor started a thread has nothing to undo.
    if (!thread_.Exists() && state_->instance.load() == 0) return;
    // The thread is stopped first, while the instance is still open, since Stop sends its release
    // for the current instance.
    thread_.Stop();
    if (state_->instance.load() != 0) {
        AsioDriverReply reply;
        Send(ASIOFN_CLOSE_INSTANCE, reply);
    }
    state_->instance.store(0);
    systemHandle_ = nullptr;
}

HRESULT AsioQor::QueryInterfaceFallback(REFIID riid, void** ppv)
{
    *ppv = nullptr;
    // Only the driver's own interface id is answered here, as this object's IASIO base, with one
    // reference added for the caller.
    if (riid != IID_AsioQorDriver) return E_NOINTERFACE;
    IASIO* driver = this;
    driver->AddRef();
    *ppv = driver;
    return S_OK;
}

AsioTransferResult AsioQor::Send(const AsioDriverRequest& request, AsioDriverReply& reply)
{
    return state_->Send(request, reply);
}

AsioTransferResult AsioQor::Send(AsioDriverFunction function, AsioDriverReply& reply)
{
    return state_->Send(function, reply);
}

ASIOError AsioQor::StatusOf(AsioDriverFunction function)
{
    AsioDriverReply reply;
    // The reply's contents are dropped; only the transfer's status reaches the host.
    return Send(function, reply).status;
}

void AsioQor::SendLatency()
{
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_SET_LATENCY, state_->instance.load());
    // param0 carries the milliseconds, 40 when no setting was stored.
    request.param0 = latency_;
    AsioDriverReply reply;
    Send(request, reply); // only the last error tells how it went
}

ASIOBool AsioQor::init(void* sysHandle)
{
    // A second init gives the first instance back before it opens anew, so
    // the object never holds two. The open still names the old id, as the
    // protocol has it; the card driver then finds nothing to hand back.
    const DWORD old = state_->instance.load();
    if (old != 0) {
        AsioDriverReply closed;
        Send(ASIOFN_CLOSE_INSTANCE, closed);
        state_->instance.store(0);
    }
    AsioDriverReply reply;
    AsioTransferResult opened = Send(MakeAsioDriverRequest(ASIOFN_OPEN_INSTANCE, old), reply);
    DWORD id = AsioReplyWord(reply, 8);
    // An id of 0 means no instance, so such a reply fails init even when the transfer worked.
    if (!opened.usable || id == 0) return ASIOFalse;
    state_->instance.store(id);
    systemHandle_ = static_cast<HWND>(sysHandle);
    SendLatency();
    // A thread left from an earlier init keeps running; each wait it sends reads the instance
    // anew.
    if (thread_.Exists()) return ASIOTrue;
    return thread_.Start(state_) ? ASIOTrue : ASIOFalse;
}

void AsioQor::getDriverName(char* name)
{
    AsioDriverReply reply;
    // name is left untouched when the transfer fails.
    if (Send(ASIOFN_GET_DRIVER_NAME, reply).usable && name) AsioReplyDriverName(reply, name);
}

LONG AsioQor::getDriverVersion()
{
    AsioDriverReply reply;
    return Send(ASIOFN_GET_DRIVER_VERSION, reply).usable ? static_cast<LONG>(AsioReplyWord(reply, 8)) : 0;
}

void AsioQor::getErrorMessage(char*) {}

ASIOError AsioQor::start()
{
    // Before the card starts, so its first switch is never dropped; a card
    // that did not start gives none.
    state_->switchesWanted.store(true);
    return StatusOf(ASIOFN_START);
}

// The host may free its buffers once stop() returns: no buffer switch runs
// by then.
ASIOError AsioQor::stop()
{
    // Switches end before the card is told to stop, so one already being delivered has returned
    // first.
    state_->EndSwitches();
    return StatusOf(ASIOFN_STOP);
}

namespace {

// Writes a result into an out argument the host may have left null.
template <class T, class V> void Put(T* out, V value)
{
    if (out) *out = static_cast<T>(value);
}

} // namespace

ASIOError AsioQor::getChannels(LONG* numInputChannels, LONG* numOutputChannels)
{
    AsioDriverReply reply;
    AsioTransferResult result = Send(ASIOFN_GET_CHANNELS, reply);
    if (result.usable) {
        Put(numInputChannels, AsioReplyWord(reply, 8));
        Put(numOutputChannels, reply.value0);
    }
    return result.status;
}

ASIOError AsioQor::getLatencies(LONG* inputLatency, LONG* outputLatency)
{
    AsioDriverReply reply;
    AsioTransferResult result = Send(ASIOFN_GET_LATENCIES, reply);
    if (result.usable) {
        Put(inputLatency, AsioReplyWord(reply, 8));
        Put(outputLatency, reply.value0);
    }
    return result.status;
}

ASIOError AsioQor::getBufferSize(LONG* minSize, LONG* maxSize, LONG* preferredSize, LONG* granularity)
{
    AsioDriverReply reply;
    AsioTransferResult result = Send(ASIOFN_GET_BUFFER_SIZE, reply);
    if (result.usable) {
        Put(minSize, AsioReplyWord(reply, 8));
        Put(maxSize, reply.value0);
        Put(preferredSize, reply.value2);
        Put(granularity, reply.value3);
    }
    return result.status;
}

ASIOError AsioQor::canSampleRate(ASIOSampleRate sampleRate)
{
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_CAN_SAMPLE_RATE, state_->instance.load());
    SetAsioRequestRate(request, sampleRate);
    AsioDriverReply reply;
    return Send(request, reply).status;
}

ASIOError AsioQor::getSampleRate(ASIOSampleRate* sampleRate)
{
    AsioDriverReply reply;
    AsioTransferResult result = Send(ASIOFN_GET_SAMPLE_RATE, reply);
    if (result.usable) Put(sampleRate, AsioRateFromWire(AsioReplyWord(reply, 8)));
    return result.status;
}

ASIOError AsioQor::setSampleRate(ASIOSampleRate sampleRate)
{
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_SET_SAMPLE_RATE, state_->instance.load());
    SetAsioRequestRate(request, sampleRate);
    AsioDriverReply reply;
    return Send(request, reply).status;
}

ASIOError AsioQor::getClockSources(ASIOClockSource* clocks, LONG* numSources)
{
    if (!numSources) return ASE_InvalidParameter;
    // Capacity is 0 when the host gave no array or a count of 0 or less, so no entries are asked
    // for; otherwise *numSources is the array's length on entry and the reply's count on return.
    const DWORD capacity = clocks && *numSources > 0 ? static_cast<DWORD>(*numSources) : 0;
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_GET_CLOCK_SOURCES, state_->instance.load());
    request.param0 = capacity;
    AsioDriverReply reply;
    AsioTransferResult result = Send(request, reply);
    if (result.usable) *numSources = static_cast<LONG>(AsioReplyClockSources(reply, clocks, capacity));
    return result.status;
}

ASIOError AsioQor::setClockSource(LONG reference)
{
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_SET_CLOCK_SOURCE, state_->instance.load());
    request.param0 = static_cast<DWORD>(reference);
    AsioDriverReply reply;
    return Send(request, reply).status;
}

ASIOError AsioQor::getSamplePosition(ASIOSamples* samplePosition, ASIOTimeStamp* timeStamp)
{
    AsioDriverReply reply;
    AsioTransferResult result = Send(ASIOFN_GET_SAMPLE_POSITION, reply);
    if (result.usable) {
        Put(samplePosition, AsioReplySamplePosition(reply));
        Put(timeStamp, AsioTimeStampFromMs(reply.value1));
    }
    return result.status;
}

ASIOError AsioQor::getChannelInfo(ASIOChannelInfo* info)
{
    if (!info) return ASE_InvalidParameter;
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_GET_CHANNEL_INFO, state_->instance.load());
    // The host's info goes into the request, and a usable reply is written back into the same
    // struct.
    SetAsioRequestChannelInfo(request, *info);
    AsioDriverReply reply;
    AsioTransferResult result = Send(request, reply);
    if (result.usable) AsioReplyChannelInfo(reply, *info);
    return result.status;
}

ASIOError AsioQor::CheckBuffers(const ASIOBufferInfo* bufferInfos, LONG numChannels)
{
    // The count is capped at CARD_ASIO_MAX_BUFFER_INFOS; with 2 inputs and 4 outputs, output
    // channel 3 passes and output channel 4 is refused.
    if (!bufferInfos || numChannels < 1 || static_cast<size_t>(numChannels) > CARD_ASIO_MAX_BUFFER_INFOS)
        return ASE_InvalidParameter;
    LONG inputs = 0, outputs = 0;
    ASIOError status = getChannels(&inputs, &outputs);
    if (status != ASE_OK) return status;
    for (const ASIOBufferInfo& info : std::span(bufferInfos, static_cast<size_t>(numChannels))) {
        const LONG count = info.isInput == ASIOTrue ? inputs : outputs;
        // isInput must be exactly ASIOTrue or ASIOFalse; any other value is refused even though
        // count was taken from the outputs for it.
        const bool direction = info.isInput == ASIOTrue || info.isInput == ASIOFalse;
        if (!direction || info.channelNum < 0 || info.channelNum >= count) return ASE_InvalidParameter;
    }
    return ASE_OK;
}

ASIOError AsioQor::createBuffers(ASIOBufferInfo* bufferInfos, LONG numChannels, LONG bufferSize,
                                 ASIOCallbacks* callbacks)
{
    // The callbacks are stored before the buffers are checked, so a call refused by CheckBuffers
    // still replaces them; a null callbacks pointer clears all three.
    state_->bufferSwitch.store(callbacks ? callbacks->bufferSwitch : nullptr);
    state_->sampleRateDidChange.store(callbacks ? callbacks->sampleRateDidChange : nullptr);
    state_->asioMessage.store(callbacks ? callbacks->asioMessage : nullptr);
    ASIOError checked = CheckBuffers(bufferInfos, numChannels);
    if (checked != ASE_OK) return checked;
    std::span<ASIOBufferInfo> infos(bufferInfos, static_cast<size_t>(numChannels));
    AsioDriverRequest request = MakeAsioDriverRequest(ASIOFN_CREATE_BUFFERS, state_->instance.load());
    SetAsioRequestBuffers(request, infos, static_cast<DWORD>(bufferSize));
    AsioDriverReply reply;
    AsioTransferResult result = Send(request, reply);
    if (result.usable) AsioReplyBuffers(reply, infos);
    return result.status;
}

ASIOError AsioQor::disposeBuffers()
{
    // EndSwitches comes first, so no buffer switch runs or begins while the card disposes of the
    // buffers.
    state_->EndSwitches();
    return StatusOf(ASIOFN_DISPOSE_BUFFERS);
}

ASIOError AsioQor::future(LONG, void*)
{
    // Every selector is answered ASE_OK without being looked at.
    return ASE_OK;
}

ASIOError AsioQor::outputReady()
{
    return StatusOf(ASIOFN_OUTPUT_READY);
}
