/*
 * Walks a registry subtree depth-first and turns each key and value into one text line, which
 * DumpRegistry then sorts so that two dumps compare line by line. DumpKey records the key's own
 * path, then every value, then recurses into each subkey it can open, closing each child after its
 * walk. Every path is relative to the opened key, which itself gets no line.
 */
#include "platform/com/tests/registry_dump.h"

#include <algorithm>

namespace com_test {
namespace {

void DumpKey(HKEY key, const std::string& path, std::vector<std::string>& out)
{
    // The starting key has the empty path, so it adds no line, and its children get no leading
    // backslash; for example "CLSID" and then "CLSID\{...}".
    if (!path.empty()) out.push_back(path);
    const std::string prefix = path.empty() ? "" : path + "\\";
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameLen = sizeof name;
        BYTE data[4096];
        DWORD dataLen = sizeof data;
        DWORD type = 0;
        // The lengths are reset on each round because RegEnumValue overwrites them. A name over
        // 512 bytes or data over 4096 bytes fails the call, and that failure ends this key's
        // values with an "unreadable" line.
        LONG result = RegEnumValue(key, i, name, &nameLen, nullptr, &type, data, &dataLen);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) {
            out.push_back(path + " !values unreadable: " + std::to_string(result));
            break;
        }
        std::string text;
        // A REG_SZ length counts its terminating NUL, which is dropped here; zero bytes give empty
        // text. A DWORD is built little-endian, so bytes 01 00 00 00 give "dword 1".
        if (type == REG_SZ)
            text = std::string(reinterpret_cast<const char*>(data), dataLen ? dataLen - 1 : 0);
        else if (type == REG_DWORD && dataLen == 4)
            text = "dword " + std::to_string(data[0] | data[1] << 8 | data[2] << 16 | data[3] << 24);
        else
            text = "type " + std::to_string(type) + " of " + std::to_string(dataLen) + " bytes";
        // The default value has an empty name, so its line shows "@" alone.
        out.push_back(path + " @" + name + " = " + text);
    }
    for (DWORD i = 0;; ++i) {
        char name[512];
        DWORD nameLen = sizeof name;
        LONG result = RegEnumKeyEx(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) {
            out.push_back(path + " !keys unreadable: " + std::to_string(result));
            break;
        }
        HKEY child = nullptr;
        // A subkey that cannot be opened for reading is skipped, leaving no line for it or
        // anything below it.
        if (RegOpenKeyEx(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
        DumpKey(child, prefix + name, out);
        RegCloseKey(child);
    }
}

}  // namespace

std::vector<std::string> DumpRegistry(HKEY root, const char* subKey)
{
    std::vector<std::string> out;
    HKEY key = nullptr;
    // A missing subkey gives an empty dump rather than an error.
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return out;
    DumpKey(key, "", out);
    RegCloseKey(key);
    // Sorting makes the result independent of the order of enumeration.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace com_test
