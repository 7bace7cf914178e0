/*
 * Maps a latency to its place among the control panel's choices and keeps it in the registry;
 * reading and writing both open the key through OpenDriverKey, which creates it when missing, and
 * close it right after.
 */
#include "asio/asio_latency.h"

#include "platform/registry/registry.h"

#include <algorithm>

size_t AsioLatencyIndexOf(DWORD ms)
{
    auto it = std::find(kAsioLatencyChoices.begin(), kAsioLatencyChoices.end(), ms);
    // Example: 25 ms gives index 5; 12 ms, not offered, gives 2.
    return it == kAsioLatencyChoices.end() ? kAsioFallbackLatencyIndex
                                           : static_cast<size_t>(it - kAsioLatencyChoices.begin());
}

namespace {

HKEY OpenDriverKey()
{
    HKEY key = nullptr;
    LONG opened = RegCreateKeyEx(HKEY_LOCAL_MACHINE, kAsioDriverKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                 KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return opened == ERROR_SUCCESS ? key : nullptr;
}

} // namespace

DWORD ReadLatencySetting()
{
    HKEY key = OpenDriverKey();
    if (!key) return kAsioDefaultLatencyMs;
    DWORD value = 0, type = 0, size = sizeof value;
    LONG read =
        RegQueryValueEx(key, kAsioLatencyValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    // A value of another type or size, such as a string, is ignored and 40 ms returned.
    return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? value : kAsioDefaultLatencyMs;
}

bool WriteLatencySetting(DWORD ms)
{
    HKEY key = OpenDriverKey();
    if (!key) return false;
    LONG written =
        RegSetValueEx(key, kAsioLatencyValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&ms), sizeof ms);
    RegCloseKey(key);
    return written == ERROR_SUCCESS;
}
