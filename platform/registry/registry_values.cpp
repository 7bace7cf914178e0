// The one-call conveniences over the Win32-style functions.

#include "platform/registry/registry.h"

#include <vector>

namespace {

// Reads one value of root\subKey whole: its type and bytes.
LONG ReadValue(HKEY root, const char* subKey, const char* name, DWORD& type, std::vector<BYTE>& data)
{
    // Opened with query access only, so a handle that lacks it cannot reach the value. Any open
    // failure, such as ERROR_FILE_NOT_FOUND for a missing key, is returned as is.
    HKEY key = nullptr;
    LONG r = RegOpenKeyEx(root, subKey, 0, KEY_QUERY_VALUE, &key);
    if (r != ERROR_SUCCESS) return r;
    DWORD size = 0;
    // With data null, this call only reports the type and the byte count in size, which sizes the
    // buffer for the real read below.
    r = RegQueryValueEx(key, name, nullptr, &type, nullptr, &size);
    // Another process may grow the value between the two reads: ask again.
    for (int attempt = 0; r == ERROR_SUCCESS && attempt < 8; ++attempt) {
        // On a repeat pass, size holds the larger count that the ERROR_MORE_DATA reply just
        // reported. For example, 10 bytes asked, the value grew to 14, so the next pass allocates
        // 14.
        data.resize(size);
        r = RegQueryValueEx(key, name, nullptr, &type, data.data(), &size);
        if (r == ERROR_MORE_DATA) {
            r = ERROR_SUCCESS;
            continue;
        }
        // Trims to the count actually written, since the value may also have shrunk between the
        // two queries.
        if (r == ERROR_SUCCESS) data.resize(size);
        break;
    }
    // Reached on every path once the open succeeded, so the handle is closed even when the query
    // failed.
    RegCloseKey(key);
    return r;
}

LONG WriteValue(HKEY root, const char* subKey, const char* name, DWORD type, const BYTE* data, DWORD size)
{
    HKEY key = nullptr;
    // Creates each missing component of subKey, so a write to a new path needs one call. The
    // handle only needs value-setting access.
    LONG r = RegCreateKeyEx(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key,
                            nullptr);
    if (r != ERROR_SUCCESS) return r;
    r = RegSetValueEx(key, name, 0, type, data, size);
    RegCloseKey(key);
    return r;
}

} // namespace

std::optional<std::string> RegGetString(HKEY root, const char* subKey, const char* name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (ReadValue(root, subKey, name, type, data) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    std::string text(data.begin(), data.end());
    // Drops one trailing NUL only: stored "ab\0\0" comes back as "ab\0", and a text stored without
    // a NUL comes back whole.
    if (!text.empty() && text.back() == '\0') text.pop_back();
    return text;
}

std::optional<DWORD> RegGetDword(HKEY root, const char* subKey, const char* name)
{
    DWORD type = 0;
    std::vector<BYTE> data;
    if (ReadValue(root, subKey, name, type, data) != ERROR_SUCCESS) return std::nullopt;
    if (type != REG_DWORD || data.size() != 4) return std::nullopt;
    // Little-endian: bytes 78 56 34 12 give 0x12345678. data[3] is widened to DWORD before the
    // 24-bit shift, because a promoted int shifted there would overflow for bytes of 0x80 and
    // above.
    return static_cast<DWORD>(data[0] | (data[1] << 8) | (data[2] << 16) |
                              (static_cast<DWORD>(data[3]) << 24));
}

LONG RegSetString(HKEY root, const char* subKey, const char* name, std::string_view value)
{
    std::vector<BYTE> data(value.begin(), value.end());
    data.push_back(0);
    // Guards the narrowing cast below. Only a value over 4 GiB could reach it, and the registry
    // refuses anything over 1 MiB anyway.
    if (data.size() > 0xFFFFFFFFu) return ERROR_INVALID_PARAMETER;
    return WriteValue(root, subKey, name, REG_SZ, data.data(), static_cast<DWORD>(data.size()));
}

LONG RegSetDword(HKEY root, const char* subKey, const char* name, DWORD value)
{
    // Least significant byte first, the order RegGetDword reassembles.
    const BYTE data[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                          static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    return WriteValue(root, subKey, name, REG_DWORD, data, 4);
}
