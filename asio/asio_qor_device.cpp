#include "asio/asio_qor.h"

#include "asio/asiodrv_ids.h"
#include "platform/card/card_device.h"
#include "platform/resources/resources.h"

#include <atomic>

namespace {

constexpr int kDeviceNameMax = 128;

std::atomic<HANDLE> g_device{INVALID_HANDLE_VALUE};

} // namespace

void AsioQor::OpenDeviceDriver(HMODULE module)
{
    char name[kDeviceNameMax + 1] = {};
    if (LoadString(module, IDS_DEVICE_NAME, name, sizeof name) == 0) return;
    HANDLE device = CreateFile(name, 0, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    HANDLE old = g_device.exchange(device);
    if (old != INVALID_HANDLE_VALUE) CloseHandle(old); // a second load replaces the first handle
}

void AsioQor::CloseDeviceDriver()
{
    HANDLE device = g_device.exchange(INVALID_HANDLE_VALUE);
    if (device != INVALID_HANDLE_VALUE) CloseHandle(device);
}

HANDLE AsioQor::DeviceHandle()
{
    return g_device.load();
}
