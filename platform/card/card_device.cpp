#include "platform/card/card_device.h"

#include "platform/card/card_device_internal.h"
#include "platform/card/card_device_testing.h"
#include "platform/card/card_report.h"
#include "platform/card/card_store.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <strings.h>

using namespace card_detail;

namespace {

constexpr const char* kDevicePrefix = "\\\\.\\";
constexpr const char* kDriverName = "VIRUREV.VXD";
constexpr size_t kRequestLogLimit = 256;

// The size of a control code's request; 0 for a code the device does not serve.
DWORD RequestSizeOf(DWORD code)
{
    if (code == static_cast<DWORD>(CardDriverIoctl::PORT_ACCESS)) return sizeof(CardPortRequest);
    if (code == static_cast<DWORD>(CardDriverIoctl::ASIO)) return sizeof(AsioDriverRequest);
    return 0;
}

// What tests look at and plant: the call logs and the pending faults.
struct DeviceBench {
    std::mutex mutex;
    std::deque<CardDeviceRequest> log;
    std::deque<std::string> opens;
    std::deque<std::pair<DWORD, CardDeviceFault>> faults;

    static DeviceBench& Get()
    {
        static DeviceBench* bench = new DeviceBench; // outlives static destructors
        return *bench;
    }

    // `in` is read only when `wellSized`: the caller's packet is known to
    // hold inSize bytes only when that is the size its service takes.
    void Log(DWORD code, const void* in, DWORD inSize, bool wellSized, DWORD outSize, bool device)
    {
        CardDeviceRequest entry{code, {}, inSize, outSize, device};
        if (wellSized) entry.in.assign(static_cast<const BYTE*>(in), static_cast<const BYTE*>(in) + inSize);
        std::lock_guard hold(mutex);
        log.push_back(std::move(entry));
        if (log.size() > kRequestLogLimit) log.pop_front();
    }

    void LogOpen(const char* name)
    {
        std::lock_guard hold(mutex);
        opens.emplace_back(name ? name : "");
        if (opens.size() > kRequestLogLimit) opens.pop_front();
    }

    // The first fault planted for this code (and, for one that names it, this ASIO function).
    std::optional<CardDeviceFault> TakeFault(DWORD code, std::optional<WORD> asioFunction)
    {
        std::lock_guard hold(mutex);
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (it->first != code) continue;
            if (it->second.asioFunction && it->second.asioFunction != asioFunction) continue;
            CardDeviceFault fault = it->second;
            faults.erase(it);
            return fault;
        }
        return std::nullopt;
    }
};

BOOL Failed(DWORD* returned, DWORD error)
{
    if (returned) *returned = 0;
    SetLastError(error);
    return FALSE;
}

// `in` holds a whole request: DeviceIoControl checked its size.
DWORD ServePort(CardDeviceObject& device, const void* in, void* out, DWORD outSize, DWORD* returned)
{
    CardPortRequest request;
    std::memcpy(&request, in, sizeof request);
    return ServePortRequest(device, request, out, outSize, returned);
}

// Whether a request needs the card. Ending a wait and closing an instance
// only let go of what the caller holds, so they are served with the card
// taken out or disabled too: a driver can always stop its callback thread.
bool NeedsTheCard(const AsioDriverRequest& request)
{
    return request.function != ASIOFN_RELEASE_WAIT && request.function != ASIOFN_CLOSE_INSTANCE;
}

// `in` holds a whole request: DeviceIoControl checked its size.
DWORD ServeAsio(std::shared_ptr<CardDeviceObject> device, const void* in, void* out, DWORD outSize,
                DWORD* returned, const std::optional<CardDeviceFault>& fault)
{
    if (!out || outSize < sizeof(AsioDriverReply)) return ERROR_INSUFFICIENT_BUFFER;
    AsioDriverRequest request;
    std::memcpy(&request, in, sizeof request);
    DWORD error = 0;
    if (NeedsTheCard(request) && !CardForRequest(&error)) return error;
    const CardDeviceObject* owner = device.get();
    // A pending wait must not keep the handle's object alive: closing the
    // handle closes its instances, and that ends the wait.
    if (request.function == ASIOFN_WAIT_EVENT) device.reset();
    AsioDriverReply reply;
    ServeAsioRequest(owner, request, reply);
    if (fault && fault->asioStatus) {
        reply.status = *fault->asioStatus;
        reply.error = fault->asioError;
    }
    std::memcpy(out, &reply, sizeof reply);
    *returned = sizeof reply;
    return 0;
}

} // namespace

namespace card_detail {

CardDeviceObject::~CardDeviceObject()
{
    CloseAsioInstancesOf(this);
}

std::optional<CardState> CardForRequest(DWORD* error)
{
    std::string why;
    auto state = CardReadState(&why);
    if (!state) {
        CardReportError(why);
        *error = ERROR_GEN_FAILURE;
        return std::nullopt;
    }
    if (!state->present) {
        *error = ERROR_DEV_NOT_EXIST;
        return std::nullopt;
    }
    if (!state->enabled) {
        *error = ERROR_NOT_READY;
        return std::nullopt;
    }
    return state;
}

} // namespace card_detail

HANDLE CreateFile(const char* name, DWORD, DWORD, void*, DWORD, DWORD flags, HANDLE)
{
    DeviceBench::Get().LogOpen(name);
    if (!name) return os_detail::Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    size_t prefix = std::strlen(kDevicePrefix);
    if (std::strncmp(name, kDevicePrefix, prefix) != 0 || (flags & FILE_FLAG_OVERLAPPED))
        return os_detail::Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
    if (::strcasecmp(name + prefix, kDriverName) != 0)
        return os_detail::Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::string why;
    auto state = CardReadState(&why);
    if (!state) CardReportError(why);
    if (!state || !state->present) return os_detail::Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    return os_detail::AddHandle(std::make_shared<CardDeviceObject>());
}

BOOL DeviceIoControl(HANDLE handle, DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize,
                     DWORD* returned, OVERLAPPED* overlapped)
{
    auto device = os_detail::FindHandleOf<CardDeviceObject>(handle);
    DWORD requestSize = RequestSizeOf(code);
    bool wellSized = in && requestSize != 0 && inSize == requestSize;
    DeviceBench& bench = DeviceBench::Get();
    bench.Log(code, in, inSize, wellSized, outSize, device != nullptr);
    if (!device) return Failed(returned, ERROR_INVALID_HANDLE);
    if (overlapped) return Failed(returned, ERROR_NOT_SUPPORTED);
    if (requestSize == 0) return Failed(returned, ERROR_INVALID_FUNCTION);
    if (!wellSized) return Failed(returned, ERROR_INVALID_PARAMETER);
    std::optional<WORD> asioFunction;
    if (code == static_cast<DWORD>(CardDriverIoctl::ASIO)) {
        WORD function = 0;
        std::memcpy(&function, static_cast<const BYTE*>(in) + offsetof(AsioDriverRequest, function),
                    sizeof function);
        asioFunction = function;
    }
    auto fault = bench.TakeFault(code, asioFunction);
    if (fault && fault->failCall) return Failed(returned, ERROR_GEN_FAILURE);

    DWORD count = 0;
    DWORD error = 0;
    if (code == static_cast<DWORD>(CardDriverIoctl::PORT_ACCESS))
        error = ServePort(*device, in, out, outSize, &count);
    else
        error = ServeAsio(std::move(device), in, out, outSize, &count, fault);
    if (error != 0) return Failed(returned, error);
    if (fault && fault->bytesReturned) count = *fault->bytesReturned;
    if (returned) *returned = count;
    return TRUE;
}

std::vector<CardDeviceRequest> CardDeviceRequests()
{
    DeviceBench& bench = DeviceBench::Get();
    std::lock_guard hold(bench.mutex);
    return {bench.log.begin(), bench.log.end()};
}

std::vector<std::string> CardDeviceOpenAttempts()
{
    DeviceBench& bench = DeviceBench::Get();
    std::lock_guard hold(bench.mutex);
    return {bench.opens.begin(), bench.opens.end()};
}

void CardDeviceClearRequests()
{
    DeviceBench& bench = DeviceBench::Get();
    std::lock_guard hold(bench.mutex);
    bench.log.clear();
    bench.opens.clear();
}

void CardDeviceInjectFault(CardDriverIoctl code, const CardDeviceFault& fault)
{
    DeviceBench& bench = DeviceBench::Get();
    std::lock_guard hold(bench.mutex);
    bench.faults.emplace_back(static_cast<DWORD>(code), fault);
}
