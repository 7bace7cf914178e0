#include "platform/testing/call_paths.h"

#include <cstdio>
#include <dirent.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {
namespace {

// The name a file made without one (O_TMPFILE) and linked into its folder
// later has there: the kernel goes on telling its descriptor's path as
// "<folder>/#<inode> (deleted)". The shown path when no entry is the file.
std::string LinkedNameOf(int fd, const std::string& shown)
{
    constexpr std::string_view kDeleted = " (deleted)";
    struct stat open {};
    if (!shown.ends_with(kDeleted) || ::fstat(fd, &open) != 0 || open.st_nlink == 0) return shown;
    const std::string folder = std::filesystem::path(shown).parent_path().string();
    DIR* listing = ::opendir(folder.c_str());
    if (!listing) return shown;
    std::string found = shown;
    while (const dirent* entry = ::readdir(listing)) {
        struct stat st {};
        if (entry->d_ino == open.st_ino &&
            ::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            st.st_dev == open.st_dev && st.st_ino == open.st_ino) {
            found = folder + "/" + entry->d_name;
            break;
        }
    }
    ::closedir(listing);
    return found;
}

} // namespace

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
        base = LinkedNameOf(fd, std::string(target, static_cast<std::size_t>(n)));
    }
    return name ? base + "/" + name : base;
}

} // namespace testing_support
