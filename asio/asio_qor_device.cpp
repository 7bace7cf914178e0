#include "asio/asio_qor.h"

#include "asio/asiodrv_ids.h"
#include "platform/card/card_device.h"
#include "platform/resources/resources.h"

#include <atomic>

namespace {

constexpr int kDeviceNameMax = 128;

// Null while no device is open. Null, unlike INVALID_HANDLE_VALUE, is a
// constant initial value, so the handle is already in place when the
// library's load routine opens the device before the library's other
// initialisers have run.
constinit std::atomic<HANDLE> g_device{nullptr};

bool IsOpen(HANDLE device)
{
    return device != nullptr && device != INVALID_HANDLE_VALUE;
}

} // namespace

void AsioQor::OpenDeviceDriver(HMODULE module)
{
    char name[kDeviceNameMax + 1] = {};
    if (LoadString(module, IDS_DEVICE_NAME, name, sizeof name) == 0) return;
    HANDLE device = CreateFile(name, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HANDLE old = g_device.exchange(device);
    if (IsOpen(old)) CloseHandle(old); // a second load replaces the first handle
}

void AsioQor::CloseDeviceDriver()
{
    HANDLE device = g_device.exchange(nullptr);
    if (IsOpen(device)) CloseHandle(device);
}

HANDLE AsioQor::DeviceHandle()
{
    HANDLE device = g_device.load();
    return device ? device : INVALID_HANDLE_VALUE;
}
