#include "platform/win/runtime_slot.h"

#include "platform/os/places.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace win_detail {

std::optional<fs::path> WinRuntimeDir(std::string* error)
{
    auto runtime = places::Runtime(error);
    if (!runtime) return std::nullopt;
    // Checked once per runtime folder, as the places are: a process without
    // windows of its own looks the folder up for every post it makes.
    static std::mutex mutex;
    static fs::path checked;
    fs::path dir = *runtime / "win";
    {
        std::lock_guard lock(mutex);
        if (dir == checked) return dir;
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = "cannot create " + dir.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        if (error) *error = dir.string() + " is not a folder of this user";
        return std::nullopt;
    }
    std::lock_guard lock(mutex);
    checked = dir;
    return dir;
}

fs::path InboxPath(const fs::path& winDir, DWORD slot)
{
    return winDir / ("inbox-" + std::to_string(slot));
}

std::unique_ptr<RuntimeSlot> RuntimeSlot::Claim(const fs::path& winDir, std::string* error)
{
    for (DWORD n = kFirstSlot; n <= kLastSlot; ++n) {
        fs::path lock = winDir / ("slot-" + std::to_string(n) + ".lock");
        // O_CLOEXEC: a child started by this process must not inherit the lock,
        // or the slot would outlive us.
        int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (error) *error = "cannot open " + lock.string() + ": " + std::strerror(errno);
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return std::unique_ptr<RuntimeSlot>(new RuntimeSlot(winDir, n, fd));
        int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK) {
            if (error) *error = "cannot lock " + lock.string() + ": " + std::strerror(err);
            return nullptr;
        }
    }
    if (error) *error = "every window slot of the runtime folder is taken";
    return nullptr;
}

RuntimeSlot::~RuntimeSlot()
{
    ::close(fd_);
}

} // namespace win_detail
