#pragma once
// Follows whether paths still name the files or folders they named when the
// watch began. A server whose socket file, or the folder it lies in, is
// removed under it (a cleaner of old temporary folders) or renamed away can
// no longer be reached, and learns of it here as soon as it happens. The
// descriptor becomes readable (poll POLLIN) whenever one of the watched
// paths may have gone, for a message loop's watch (WatchDescriptor of the
// window layer's message_queue.h); Gone then looks at every path again. A
// change that leaves each path naming its file (a mode changed, a file
// beside it removed) is no loss. One thread at a time.

#include <filesystem>
#include <optional>
#include <sys/types.h>
#include <vector>

// The poll events of a watch with news to take in (POLLIN): what a message
// loop watches its descriptor for.
inline constexpr short kPathWatchReadable = 0x0001;

class PathWatch {
  public:
    explicit PathWatch(std::vector<std::filesystem::path> paths);
    ~PathWatch();
    PathWatch(const PathWatch&) = delete;
    PathWatch& operator=(const PathWatch&) = delete;

    // -1 when the kernel offers no watch; Gone then only answers when asked.
    int Descriptor() const { return fd_; }

    // Takes in what the kernel told, then the first path that no longer names
    // the file it named at the watch's start (removed, renamed away, another
    // file in its place, or missing already then); nullopt while every one
    // still does.
    std::optional<std::filesystem::path> Gone();

  private:
    struct Watched {
        std::filesystem::path path;
        dev_t device = 0;
        ino_t inode = 0;
        bool present = false; // there at the watch's start
    };

    int fd_ = -1;
    std::vector<Watched> watched_;
};
