/*
 * Implements the folder and full-path queries. The folder queries check the home, build the
 * subfolder path and copy it out. GetFullPathName joins a relative name to the working directory,
 * normalises the text and copies it out. CopyOut gives each answer its Win32 shape: the length
 * copied, or the size needed with the terminator.
 */
#include "platform/os/system_paths.h"

#include "platform/os/errors.h"
#include "platform/os/places.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copies text with its terminator when it fits; answers as GetWindowsDirectory.
DWORD CopyOut(const std::string& text, char* buffer, DWORD size)
{
    // For "/h/windows" (10 bytes), size 10 answers 11 and copies nothing; size 11 copies it and
    // answers 10.
    if (!buffer || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

UINT CopyFolder(const char* name, char* buffer, UINT size)
{
    if (!places::CheckedHome()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    const fs::path folder = places::HomeSubfolder(name);
    std::error_code error;
    // Passing error_code keeps is_directory from throwing. A missing path, or one that is not a
    // folder, gives ERROR_PATH_NOT_FOUND.
    if (!fs::is_directory(folder, error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return 0;
    }
    return CopyOut(folder.string(), buffer, size);
}

// "/a/./b//c/../d" -> "/a/b/d"; a trailing separator stays.
std::string Normalised(const std::string& absolute)
{
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at < absolute.size()) {
        // find gives npos after the last '/', and min clamps it so the last part is taken. A ".."
        // at the root pops nothing, so "/.." gives "/".
        const std::size_t end = std::min(absolute.find('/', at), absolute.size());
        const std::string part = absolute.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string result;
    for (const auto& part : parts)
        result += "/" + part;
    if (result.empty()) return "/";
    // "/a/b/.." becomes "/a/", keeping the folder marker.
    const bool endsInFolder = absolute.back() == '/' || absolute.ends_with("/.") || absolute.ends_with("/..");
    if (endsInFolder) result += '/';
    return result;
}

} // namespace

UINT GetWindowsDirectory(char* buffer, UINT size)
{
    return CopyFolder("windows", buffer, size);
}

UINT GetSystemDirectory(char* buffer, UINT size)
{
    return CopyFolder("system", buffer, size);
}

DWORD GetFullPathName(const char* fileName, DWORD size, char* buffer, char** filePart)
{
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    std::string absolute = fileName;
    if (absolute.front() != '/') {
        std::vector<char> cwd(4096);
        // On ERANGE the buffer doubles, from 4096 until it passes 1 MiB. Any other error fails at
        // once.
        while (!::getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE || cwd.size() > (1u << 20)) {
                SetLastError(os_detail::Win32ErrorFromErrno(errno));
                return 0;
            }
            cwd.resize(cwd.size() * 2);
        }
        absolute = std::string(cwd.data()) + "/" + absolute;
    }
    const std::string full = Normalised(absolute);
    const DWORD answer = CopyOut(full, buffer, size);
    // filePart is set only when the path was copied. It points just past the last '/', which
    // exists because the result starts with '/'.
    if (filePart && answer == full.size()) {
        *filePart = full.back() == '/' ? nullptr : buffer + full.rfind('/') + 1;
    }
    return answer;
}
