/*
 * Finds and checks the per-user "win" runtime folder, names each slot's inbox inside it, and
 * claims numbered lock files there. ClaimNumberedLock holds the lowest free "<stem>-N.lock" with a
 * non-blocking exclusive flock, and RuntimeSlot::Claim wraps the slot it wins. The slot keeps its
 * descriptor open, and so its lock, until the RuntimeSlot is destroyed.
 */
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
    // Only the last folder that passed the checks is remembered; a different runtime folder
    // replaces it and is checked again.
    static fs::path checked;
    fs::path dir = *runtime / "win";
    {
        std::lock_guard lock(mutex);
        if (dir == checked) return dir;
    }
    // The lock is not held while checking, so two threads may check the same folder at once; both
    // then store the same path.
    std::string why;
    UniqueFd folder = OpenFolder(dir, IfMissing::Create, &why);
    if (!folder) {
        if (error) *error = "cannot open the windows' runtime folder: " + why;
        return std::nullopt;
    }
    struct stat st {};
    // The folder must belong to the process's real user id, or it is refused even though it
    // opened.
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

std::optional<NumberedLock> ClaimNumberedLock(const fs::path& dir, const std::string& stem,
                                              const std::string& what, DWORD first, DWORD last,
                                              std::string* error)
{
    std::string why;
    UniqueFd folder = OpenFolder(dir, IfMissing::Fail, &why);
    if (!folder) {
        if (error) *error = why;
        return std::nullopt;
    }
    for (DWORD n = first; n <= last; ++n) {
        const std::string name = stem + "-" + std::to_string(n) + ".lock";
        const fs::path lock = dir / name;
        UniqueFd fd = OpenFileIn(folder.get(), name, O_RDWR | O_CREAT, 0600, lock, &why);
        if (!fd) {
            if (error) *error = why;
            return std::nullopt;
        }
        // A lock held by another open file, even in this process, fails with EWOULDBLOCK and the
        // next number is tried: with slot-1 and slot-2 held, the claim returns 3.
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) return NumberedLock{n, std::move(fd)};
        if (errno != EWOULDBLOCK) {
            if (error) *error = "cannot lock " + lock.string() + ": " + std::strerror(errno);
            return std::nullopt;
        }
    }
    if (error) *error = "every " + what + " of the runtime folder is taken";
    return std::nullopt;
}

std::unique_ptr<RuntimeSlot> RuntimeSlot::Claim(const fs::path& winDir, std::string* error)
{
    std::optional<NumberedLock> slot =
        ClaimNumberedLock(winDir, "slot", "window slot", kFirstSlot, kLastSlot, error);
    if (!slot) return nullptr;
    // The descriptor leaves its UniqueFd here; from now on the destructor closes it, and closing
    // it drops the lock.
    return std::unique_ptr<RuntimeSlot>(new RuntimeSlot(winDir, slot->number, slot->fd.release()));
}

RuntimeSlot::~RuntimeSlot()
{
    ::close(fd_);
}

} // namespace win_detail
