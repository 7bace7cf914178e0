#include "platform/os/path_watch.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

static_assert(kPathWatchReadable == POLLIN);

namespace {

// What may take a path from its file: the file's link count changing (an
// unlink, or a rename over it, which leave an open file's inode alive), the
// file or folder deleted, or moved elsewhere.
constexpr std::uint32_t kGoingEvents = IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;

} // namespace

PathWatch::PathWatch(std::vector<fs::path> paths) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    for (fs::path& path : paths) {
        Watched watched;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) {
            watched.device = st.st_dev;
            watched.inode = st.st_ino;
            watched.present = true;
            if (fd_ >= 0) ::inotify_add_watch(fd_, path.c_str(), kGoingEvents);
        }
        watched.path = std::move(path);
        watched_.push_back(std::move(watched));
    }
}

PathWatch::~PathWatch()
{
    if (fd_ >= 0) ::close(fd_);
}

std::optional<fs::path> PathWatch::Gone()
{
    if (fd_ >= 0) {
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t got = ::read(fd_, events, sizeof events);
            if (got <= 0 && !(got < 0 && errno == EINTR)) break;
        }
    }
    for (const Watched& watched : watched_) {
        struct stat st {};
        if (!watched.present || ::lstat(watched.path.c_str(), &st) != 0 || st.st_dev != watched.device ||
            st.st_ino != watched.inode)
            return watched.path;
    }
    return std::nullopt;
}
