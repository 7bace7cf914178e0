#include "platform/win/core/runtime_slot.h"

#include "platform/os/places.h"
#include "platform/os/safe_open.h"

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
    std::string why;
    UniqueFd folder = OpenFolder(dir, IfMissing::Create, &why);
    if (!folder) {
        if (error) *error = "cannot open the windows' runtime folder: " + why;
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(folder.get(), &st) != 0 || st.st_uid != ::getuid()) {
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
    std::string why;
    UniqueFd folder = OpenFolder(winDir, IfMissing::Fail, &why);
    if (!folder) {
        if (error) *error = why;
        return nullptr;
    }
    for (DWORD n = kFirstSlot; n <= kLastSlot; ++n) {
        const std::string name = "slot-" + std::to_string(n) + ".lock";
        const fs::path lock = winDir / name;
        // Opened close-on-exec: a child started by this process must not
        // inherit the lock, or the slot would outlive us.
        int fd = OpenFileIn(folder.get(), name, O_RDWR | O_CREAT, 0600, lock, &why).release();
        if (fd < 0) {
            if (error) *error = why;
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
