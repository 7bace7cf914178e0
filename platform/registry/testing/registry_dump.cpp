/*
 * Walks a registry subtree depth first with RegEnumValue and RegEnumKeyEx and turns each key and
 * value into one text line. The lines are then sorted, so the result does not depend on
 * enumeration order. DumpKey recurses with the path built so far, and ValueText renders each
 * value's data.
 */
#include "platform/registry/testing/registry_dump.h"

#include <algorithm>

namespace registry_testing {
namespace {

std::string ValueText(DWORD type, const BYTE* data, DWORD size)
{
    // Drops the last byte, taken to be the NUL, and a zero-length value gives "".
    if (type == REG_SZ) return std::string(reinterpret_cast<const char*>(data), size ? size - 1 : 0);
    if (type == REG_DWORD && size == 4)
        return "dword " + std::to_string(DWORD(data[0]) | DWORD(data[1]) << 8 | DWORD(data[2]) << 16 |
                                         DWORD(data[3]) << 24);
    return "type " + std::to_string(type) + ", " + std::to_string(size) + " bytes";
}

void DumpKey(HKEY key, const std::string& path, std::vector<std::string>& out)
{
    // The starting key has an empty path and gets no line of its own; only what lies below it is
    // listed.
    if (!path.empty()) out.push_back(path);
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameSize = sizeof name;
        // Fixed buffers: a name of 512 bytes or more, or data over 4096 bytes, gives
        // ERROR_MORE_DATA. That shows as an "unreadable" line and ends this key's value listing.
        BYTE data[4096];
        DWORD dataSize = sizeof data;
        DWORD type = 0;
        LONG result = RegEnumValue(key, i, name, &nameSize, nullptr, &type, data, &dataSize);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) {
            out.push_back(path + " !value " + std::to_string(i) + " unreadable");
            break;
        }
        out.push_back(path + " @" + name + " = " + ValueText(type, data, dataSize));
    }
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameSize = sizeof name;
        LONG result = RegEnumKeyEx(key, i, name, &nameSize, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) {
            out.push_back(path + " !key " + std::to_string(i) + " unreadable");
            break;
        }
        HKEY child = nullptr;
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) {
            out.push_back(path + " !key " + name + " cannot be opened");
            // A child that cannot be opened is noted, and enumeration goes on with the next index.
            continue;
        }
        // Children of the start key get bare names; deeper ones are joined with a backslash.
        DumpKey(child, path.empty() ? name : path + "\\" + name, out);
        RegCloseKey(child);
    }
}

} // namespace

std::vector<std::string> DumpRegistry(HKEY root, const char* subKey)
{
    std::vector<std::string> out;
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    DumpKey(key, "", out);
    RegCloseKey(key);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace registry_testing
