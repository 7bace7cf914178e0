#include "mixer/app/absolute_path.h"

#include <filesystem>
#include <system_error>

std::string MakeAbsolutePath(const std::string& path)
{
    if (path.empty()) return path;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error) return path;
    return absolute.lexically_normal().string();
}
