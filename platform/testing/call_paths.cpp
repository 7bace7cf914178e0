#include "platform/testing/call_paths.h"

#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace testing_support {

std::string CallPathOf(int fd, const char* name)
{
    if (name && *name == '/') return name;
    std::string base;
    if (fd == AT_FDCWD) {
        base = std::filesystem::current_path().string();
    } else {
        char link[64], target[4096];
        std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
        const ssize_t n = ::readlink(link, target, sizeof target - 1);
        if (n < 0) return {};
        base.assign(target, static_cast<std::size_t>(n));
    }
    return name ? base + "/" + name : base;
}

} // namespace testing_support
