/*
 * Returns AbsoluteAsTyped's result as a string, or the path exactly as given when it is empty or
 * an error is reported.
 */
#include "mixer/app/absolute_path.h"

#include "platform/os/safe_open.h"

#include <filesystem>
#include <system_error>

std::string MakeAbsolutePath(const std::string& path)
{
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path absolute = AbsoluteAsTyped(path, error);
    if (error) return path;
    return absolute.string();
}
