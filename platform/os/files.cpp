#include "platform/os/files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* error, const std::string& what, int err)
{
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

fs::path FolderOf(const fs::path& p)
{
    return p.has_parent_path() ? p.parent_path() : fs::path(".");
}

// Makes a completed rename durable; a folder that cannot be synced (some file
// systems refuse) leaves the rename done all the same.
void SyncFolder(const fs::path& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new, empty temporary file beside target; its path in *tmp.
int CreateTempBeside(const fs::path& target, fs::path* tmp)
{
    std::string name = (FolderOf(target) / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) *tmp = name;
    return fd;
}

// Writes bytes (or the rest of src) into fd, syncs and closes it, renames it to target.
template <typename Fill>
bool FinishTemp(int fd, const fs::path& tmp, const fs::path& target, mode_t mode, Fill fill,
                std::string* error)
{
    int err = 0;
    std::string what;
    if (::fchmod(fd, mode) != 0) {
        err = errno;
        what = "cannot set the mode of " + tmp.string();
    } else if (!fill(fd, &what)) {
        err = errno;
    } else if (::fsync(fd) != 0) {
        err = errno;
        what = "cannot sync " + tmp.string();
    }
    if (::close(fd) != 0 && err == 0) {
        err = errno;
        what = "cannot close " + tmp.string();
    }
    if (err == 0 && ::rename(tmp.c_str(), target.c_str()) != 0) {
        err = errno;
        what = "cannot rename " + tmp.string() + " to " + target.string();
    }
    if (err != 0) {
        ::unlink(tmp.c_str());
        return Fail(error, what, err);
    }
    SyncFolder(FolderOf(target));
    return true;
}

std::string Reason(const std::string& what, const fs::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

FileIdentity FileIdentityOf(const struct stat& st)
{
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

bool WriteFully(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) { // no progress and no reason: fail rather than spin
            errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

ReadFileStatus ReadWholeFile(const fs::path& path, std::size_t maxSize, std::string* text,
                             FileIdentity* identity, std::string* error, int* keepFd)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadFileStatus::Missing;
        if (errno == ELOOP) {
            *error = "cannot read " + path.string() + ": it is a link, which is not followed";
            return ReadFileStatus::Failed;
        }
        *error = Reason("cannot open", path);
        return ReadFileStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "cannot read " + path.string() + ": not a regular file";
        ::close(fd);
        return ReadFileStatus::Failed;
    }
    if (identity) *identity = FileIdentityOf(st);
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        *error = path.string() + " is larger than " + std::to_string(maxSize) + " bytes";
        if (keepFd)
            *keepFd = fd;
        else
            ::close(fd);
        return ReadFileStatus::TooLarge;
    }
    text->assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < text->size()) {
        ssize_t n = ::pread(fd, text->data() + done, text->size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = Reason("cannot read", path);
            ::close(fd);
            return ReadFileStatus::Failed;
        }
        if (n == 0) break; // shrank under us: what we have is what is there
        done += static_cast<std::size_t>(n);
    }
    text->resize(done);
    if (keepFd)
        *keepFd = fd;
    else
        ::close(fd);
    return ReadFileStatus::Ok;
}

std::chrono::milliseconds LockWaitLimit()
{
    if (const char* v = std::getenv("ZARN_LOCK_WAIT_MS"); v && *v) {
        char* end = nullptr;
        long ms = std::strtol(v, &end, 10);
        if (*end == '\0' && ms >= 0) return std::chrono::milliseconds(ms);
    }
    return std::chrono::milliseconds(10000);
}

namespace {

// The pids holding an flock on the file of fd, from /proc/locks (waiters,
// marked "->", are left out).
std::string LockHolders(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {};
    char id[64];
    std::snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                  static_cast<unsigned long long>(st.st_ino));
    std::FILE* locks = std::fopen("/proc/locks", "re");
    if (!locks) return {};
    std::string pids;
    char line[256];
    while (std::fgets(line, sizeof line, locks)) {
        char kind[16], mode[16], access[16], where[64];
        long pid = 0;
        if (std::strstr(line, "->") ||
            std::sscanf(line, "%*s %15s %15s %15s %ld %63s", kind, mode, access, &pid, where) != 5)
            continue;
        if (std::strcmp(kind, "FLOCK") != 0 || std::strcmp(where, id) != 0) continue;
        if (!pids.empty()) pids += ", ";
        pids += std::to_string(pid);
    }
    std::fclose(locks);
    return pids;
}

} // namespace

bool LockWithinLimit(int fd, int op, const fs::path& what, std::string* error)
{
    const auto limit = LockWaitLimit();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        if (::flock(fd, op | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return Fail(error, "cannot lock " + what.string(), errno);
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
    if (error) {
        std::string holders = LockHolders(fd);
        *error = "cannot lock " + what.string() + ": still held after " + std::to_string(limit.count()) +
                 " ms by " + (holders.empty() ? std::string("another process") : "process " + holders) +
                 " (stopped or stuck?)";
    }
    return false;
}

ExclusiveFileLock::ExclusiveFileLock(const fs::path& lockFile)
{
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (fd < 0) {
        error_ = Reason("cannot open lock file", lockFile);
        return;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error_ = "lock file " + lockFile.string() + " is not a regular file";
        ::close(fd);
        return;
    }
    if (!LockWithinLimit(fd, LOCK_EX, lockFile, &error_)) {
        ::close(fd);
        return;
    }
    fd_ = fd;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (fd_ >= 0) ::close(fd_); // closing the only descriptor releases the lock
}

bool AtomicReplaceFile(const fs::path& target, std::string_view bytes, std::string* error, mode_t mode)
{
    if (target.filename().empty()) return Fail(error, "no file name in " + target.string(), EINVAL);
    fs::path tmp;
    int fd = CreateTempBeside(target, &tmp);
    if (fd < 0) return Fail(error, "cannot create a temporary file beside " + target.string(), errno);
    auto fill = [&](int out, std::string* what) {
        if (WriteFully(out, bytes)) return true;
        *what = "cannot write " + tmp.string();
        return false;
    };
    return FinishTemp(fd, tmp, target, mode, fill, error);
}

namespace os_detail {

bool MoveByCopy(const fs::path& src, const fs::path& dst, std::string* error)
{
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0) return Fail(error, "cannot open " + src.string(), errno);
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        int err = errno;
        ::close(in);
        return Fail(error, "cannot read the status of " + src.string(), err);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return Fail(error, "cannot copy " + src.string(), S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    }
    fs::path tmp;
    int out = CreateTempBeside(dst, &tmp);
    if (out < 0) {
        int err = errno;
        ::close(in);
        return Fail(error, "cannot create a temporary file beside " + dst.string(), err);
    }
    auto fill = [&](int fd, std::string* what) {
        char buffer[64 * 1024];
        for (;;) {
            ssize_t n = ::read(in, buffer, sizeof buffer);
            if (n == 0) return true;
            if (n < 0) {
                if (errno == EINTR) continue;
                *what = "cannot read " + src.string();
                return false;
            }
            if (!WriteFully(fd, std::string_view(buffer, static_cast<size_t>(n)))) {
                *what = "cannot write " + tmp.string();
                return false;
            }
        }
    };
    bool copied = FinishTemp(out, tmp, dst, st.st_mode & 07777, fill, error);
    ::close(in);
    if (!copied) return false;
    if (::unlink(src.c_str()) != 0)
        return Fail(error, "copied to " + dst.string() + " but cannot remove " + src.string(), errno);
    SyncFolder(FolderOf(src));
    return true;
}

} // namespace os_detail

bool MoveFileAnywhere(const fs::path& src, const fs::path& dst, std::string* error)
{
    if (::rename(src.c_str(), dst.c_str()) == 0) {
        SyncFolder(FolderOf(dst));
        return true;
    }
    if (errno != EXDEV) return Fail(error, "cannot move " + src.string() + " to " + dst.string(), errno);
    return os_detail::MoveByCopy(src, dst, error);
}
