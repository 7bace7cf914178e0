/*
 * Starts the mixer program whose path is stored in a registry value. LaunchMixdesk reads the
 * value, and MixdeskProgramOf accepts it only as an absolute path to an existing regular file with
 * an execute bit. StartProcess then runs it detached, with its own path as the only argument, and
 * each failure answers false.
 */
#include "asio/mixdesk_launch.h"

#include "platform/os/process.h"
#include "platform/registry/registry.h"

#include <cstdio>
#include <cstring>

std::optional<std::filesystem::path> MixdeskProgramOf(std::string_view stored)
{
    // Strips one pair of enclosing quotes: a value quoted as "C:\m.exe" becomes C:\m.exe, while a
    // lone quote is kept and then refused as relative.
    if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"')
        stored = stored.substr(1, stored.size() - 2);
    std::filesystem::path path(stored);
    if (stored.empty() || !path.is_absolute()) return std::nullopt;
    std::error_code error;
    std::filesystem::file_status status = std::filesystem::status(path, error);
    // The error_code overload does not throw, and an error or any non-regular type, such as a
    // folder, gives nullopt.
    if (error || !std::filesystem::is_regular_file(status)) return std::nullopt;
    using std::filesystem::perms;
    if ((status.permissions() & (perms::owner_exec | perms::group_exec | perms::others_exec)) == perms::none)
        return std::nullopt;
    return path;
}

bool LaunchMixdesk()
{
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, kMixerKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                       nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    // The extra zeroed byte keeps a terminator even when the value fills all kMixerPathMax bytes.
    char stored[kMixerPathMax + 1] = {};
    DWORD size = kMixerPathMax, type = 0;
    LONG read = RegQueryValueEx(key, kMixerPathValue, nullptr, &type, reinterpret_cast<BYTE*>(stored), &size);
    RegCloseKey(key);
    if (read != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return false;
    // The length is bounded by the bytes read, so a value stored with or without its terminating
    // NUL yields the same text.
    std::string_view value(stored, strnlen(stored, size));
    std::optional<std::filesystem::path> program = MixdeskProgramOf(value);
    if (!program) {
        // An empty value fails silently, and only a non-empty unusable one is reported.
        if (!value.empty())
            std::fprintf(stderr, "Qor Zarn ASIO: \"%.*s\" is no program to start\n",
                         static_cast<int>(value.size()), value.data());
        return false;
    }
    ProcessOptions options;
    options.detach = true;
    options.allowOutsideInstallDir = true;
    ProcessResult started = StartProcess({program->string()}, options);
    if (!started.started)
        std::fprintf(stderr, "Qor Zarn ASIO: cannot start \"%s\": %s\n", program->c_str(),
                     started.error.c_str());
    return started.started;
}
