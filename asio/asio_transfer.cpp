/*
 * Builds requests for the card driver, sends them with DeviceIoControl, and judges each reply by
 * its byte count and by the per-function rules of asio_request_rules.h. It also moves values
 * between reply data and the host's ASIO records. Callers build a request with
 * MakeAsioDriverRequest and the Set functions, send it with AsioTransfer, and read the results
 * through the Reply functions after checking the result. No state is kept here beyond the
 * last-error word the caller passes in.
 */
#include "asio/asio_transfer.h"

#include "asio/asio_request_rules.h"
#include "platform/card/card_device.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AsioDriverRequest MakeAsioDriverRequest(AsioDriverFunction function, DWORD instance)
{
    AsioDriverRequest request;
    request.function = function;
    request.instance = instance;
    return request;
}

void SetAsioRequestRate(AsioDriverRequest& request, ASIOSampleRate rate)
{
    DWORD hertz = AsioRateToWire(rate);
    // Only the first data word is written. An out-of-range rate goes out as 0, as AsioRateToWire
    // decides.
    std::memcpy(request.data, &hertz, sizeof hertz);
}

void SetAsioRequestChannelInfo(AsioDriverRequest& request, const ASIOChannelInfo& info)
{
    std::memcpy(request.data, &info, sizeof info);
}

bool SetAsioRequestBuffers(AsioDriverRequest& request, std::span<const ASIOBufferInfo> infos,
                           DWORD bufferSize)
{
    // The count is checked before anything is written, so 33 records return false with the request
    // untouched.
    if (infos.size() > CARD_ASIO_MAX_BUFFER_INFOS) return false;
    request.param0 = static_cast<DWORD>(infos.size());
    request.param1 = bufferSize;
    for (size_t i = 0; i < infos.size(); ++i) {
        AsioWireBufferInfo wire;
        wire.isInput = infos[i].isInput;
        wire.channelNum = infos[i].channelNum;
        // Records are packed back to back: record i starts at i * sizeof(AsioWireBufferInfo) bytes
        // into the data.
        std::memcpy(request.data + i * sizeof wire, &wire, sizeof wire);
    }
    return true;
}

AsioTransferResult AsioTransfer(HANDLE device, const AsioDriverRequest& request, AsioDriverReply& reply,
                                std::atomic<DWORD>* lastError)
{
    DWORD returned = 0;
    // returned starts at 0, so a call that reports no byte count is judged incomplete.
    DeviceIoControl(device, static_cast<DWORD>(CardDriverIoctl::ASIO), &request, sizeof request, &reply,
                    sizeof reply, &returned, nullptr);
    AsioTransferResult result;
    if (returned != sizeof reply) {
        lastError->store(kAsioIncompleteTransfer);
        return result;
    }
    result.complete = true;
    result.status = reply.status;
    result.usable =
        AsioResultsUsable(static_cast<AsioDriverFunction>(request.function), result.complete, result.status);
    // The error is stored only on a non-zero status, so a successful reply keeps the earlier
    // error.
    if (reply.status != ASE_OK) lastError->store(reply.error);
    return result;
}

AsioTransferResult AsioTransfer(HANDLE device, const AsioDriverRequest& request, AsioDriverReply& reply,
                                DWORD* lastError)
{
    // Runs the atomic overload on a local copy so both overloads judge alike, then writes the
    // outcome back.
    std::atomic<DWORD> judged{*lastError};
    AsioTransferResult result = AsioTransfer(device, request, reply, &judged);
    *lastError = judged.load();
    return result;
}

DWORD AsioRateToWire(ASIOSampleRate rate)
{
    // For example, -1 and 4294967296.0 give 0, and 44100.7 gives 44100.
    if (!(rate >= 0) || rate >= 4294967296.0) return 0; // NaN fails the first test
    return static_cast<DWORD>(std::trunc(rate));
}

ASIOSampleRate AsioRateFromWire(DWORD hertz)
{
    return static_cast<ASIOSampleRate>(hertz);
}

DWORD AsioReplyWord(const AsioDriverReply& reply, size_t offset)
{
    DWORD value = 0;
    // An offset whose word would run past the reply yields 0 instead of reading beyond it.
    if (offset + sizeof value <= sizeof reply)
        std::memcpy(&value, reinterpret_cast<const BYTE*>(&reply) + offset, sizeof value);
    return value;
}

ASIOSamples AsioReplySamplePosition(const AsioDriverReply& reply)
{
    return {AsioReplyWord(reply, 8), AsioReplyWord(reply, 12)};
}

ASIOTimeStamp AsioTimeStampFromMs(DWORD ms)
{
    std::uint64_t ns = std::uint64_t{ms} * 1000000;
    // For example, 5000 ms is 5,000,000,000 ns, giving hi 1 and lo 705032704.
    return {static_cast<DWORD>(ns >> 32), static_cast<DWORD>(ns)};
}

void AsioReplyDriverName(const AsioDriverReply& reply, char* name)
{
    const char* text = reinterpret_cast<const char*>(reply.data);
    // The length is capped at 31, so data with no terminator still leaves room for the zero.
    size_t length = strnlen(text, kAsioDriverNameSize - 1);
    std::memcpy(name, text, length);
    name[length] = '\0';
}

void AsioReplyChannelInfo(const AsioDriverReply& reply, ASIOChannelInfo& info)
{
    std::memcpy(&info, reply.data, sizeof info);
}

DWORD AsioReplyClockSources(const AsioDriverReply& reply, ASIOClockSource* clocks, DWORD capacity)
{
    // If the reply reports 40 sources and the host holds 10, then 10 are copied and 40 is
    // returned.
    size_t count = std::min<size_t>({reply.value0, capacity, CARD_ASIO_MAX_CLOCK_SOURCES});
    if (clocks && count > 0) std::memcpy(clocks, reply.data, count * sizeof(ASIOClockSource));
    return reply.value0;
}

void AsioReplyBuffers(const AsioDriverReply& reply, std::span<ASIOBufferInfo> infos)
{
    // Host records beyond CARD_ASIO_MAX_BUFFER_INFOS are left as they were.
    size_t count = std::min(infos.size(), CARD_ASIO_MAX_BUFFER_INFOS);
    for (size_t i = 0; i < count; ++i) {
        AsioWireBufferInfo wire;
        std::memcpy(&wire, reply.data + i * sizeof wire, sizeof wire);
        infos[i].isInput = wire.isInput;
        infos[i].channelNum = wire.channelNum;
        for (int half = 0; half < 2; ++half)
            infos[i].buffers[half] = wire.buffers[half] ? CardAsioBufferAddress(wire.buffers[half]) : nullptr;
    }
}
