/*
 * Implements the file helpers of files.h on POSIX descriptors: whole and appending writes, capped
 * whole-file reads, file identities, bounded flock waits with a lock-file guard, moves across file
 * systems and unique new files. Each replacement goes through ReplaceInFolder, which begins an
 * os_detail::Replacement in an open folder, fills its temporary descriptor through a callable and
 * then commits it, or discards it and keeps the fill's errno for the message. AtomicReplaceFileIn
 * and MoveByCopy each supply their own fill. The temporary sweeps share RemoveTemporariesIn: a
 * name test picks candidates and a second test decides which go. RemoveStaleTemporariesOnce keeps
 * a process-wide set of swept targets behind a mutex.
 */
#include "platform/os/files.h"

#include "platform/os/file_replacement.h"
#include "platform/os/lock_holders.h"
#include "platform/os/safe_open.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Formats "what: strerror(err)" and returns false, so callers can return it directly; err is
// passed in, so a caller can capture errno before later calls change it.
bool FailWith(std::string* error, const std::string& what, int err)
{
    if (error) *error = what + ": " + std::strerror(err);
    return false;
}

// For a reason that already says what the system said (the open helpers').
bool FailSaying(std::string* error, const std::string& what)
{
    if (error) *error = what;
    return false;
}

// Makes a completed rename durable; a folder that cannot be synced (some file
// systems refuse) leaves the rename done all the same.
void SyncFolder(const fs::path& folder)
{
    // Reopens the folder by path; a failed open or fsync is ignored, and no error is reported.
    UniqueFd fd = OpenFolder(folder, IfMissing::Fail, nullptr);
    if (fd) ::fsync(fd.get());
}

// Fills a new temporary file in folder through fill(fd, &what) and puts it
// in place of name (os_detail::Replacement).
template <typename Fill>
bool ReplaceInFolder(int folder, const std::string& name, const fs::path& shownAs, Fill fill,
                     const ReplaceOptions& options, std::string* error)
{
    os_detail::Replacement replacement;
    if (!replacement.Begin(folder, name, shownAs, options.mode, error)) return false;
    std::string what;
    if (!fill(replacement.fd(), &what)) {
        // Saved before Discard, whose removal of the temporary could overwrite errno, so the
        // message names the fill's own failure.
        const int err = errno;
        replacement.Discard();
        return FailWith(error, what, err);
    }
    // Commit removes the temporary itself on failure, so nothing here needs to clean up.
    return replacement.Commit(options, error);
}

std::string Reason(const std::string& what, const fs::path& path)
{
    // Reads errno at the moment of the call, so it must run before any close or other call that
    // could change it.
    return what + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

FileIdentity FileIdentityOf(const struct stat& st)
{
    // Size and nanosecond mtime sit beside device and inode, so both a file renamed into place
    // (new inode) and one rewritten in place (new size or mtime) compare unequal.
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

std::optional<FileIdentity> IdentityOfOpenFile(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return FileIdentityOf(st);
}

bool StillNamed(int folder, const std::string& name, int fd)
{
    struct stat named {};
    struct stat open {};
    // AT_SYMLINK_NOFOLLOW compares a link planted at name as the link itself, whose inode differs;
    // device and inode must both match, since inode numbers repeat across file systems.
    if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && ::fstat(fd, &open) == 0 &&
        named.st_dev == open.st_dev && named.st_ino == open.st_ino)
        return true;
    // Every failure reads as ENOENT: a missing entry, a failed fstat or a different file.
    errno = ENOENT;
    return false;
}

bool CopyModeAndTimes(int fromFd, int toFd)
{
    struct stat st {};
    if (::fstat(fromFd, &st) != 0) return false;
    const timespec times[2] = {st.st_atim, st.st_mtim};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits
    // of st_mode; the times array is access then modification, the order futimens takes.
    return ::fchmod(toFd, st.st_mode & 07777) == 0 && ::futimens(toFd, times) == 0;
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
        // A short write continues with the rest: for 10 bytes where write returns 4, the next call
        // writes the remaining 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool AppendToFile(const fs::path& path, std::string_view bytes, std::string* error)
{
    std::string why;
    UniqueFd out = OpenFile(path, O_WRONLY | O_CREAT | O_APPEND, 0600, &why);
    if (!out) {
        if (error) *error = why;
        return false;
    }
    if (!WriteFully(out.get(), bytes)) return FailWith(error, "cannot append to " + path.string(), errno);
    return true;
}

ReadFileStatus ReadWholeFile(const fs::path& path, std::size_t maxSize, std::string* text,
                             FileIdentity* identity, std::string* error, int* keepFd)
{
    std::string why;
    // release hands the descriptor to a raw int, so each path below either closes it or gives it
    // to *keepFd.
    int fd = OpenFile(path, O_RDONLY, 0, &why).release();
    if (fd < 0) {
        if (errno == ENOENT) return ReadFileStatus::Missing;
        *error = "cannot read " + path.string() + ": " + why;
        return ReadFileStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = Reason("cannot read the status of", path);
        ::close(fd);
        return ReadFileStatus::Failed;
    }
    // Set before the size check, so a TooLarge caller still learns the identity.
    if (identity) *identity = FileIdentityOf(st);
    // With maxSize 1000, a 1001-byte file is TooLarge and nothing is read.
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        *error = path.string() + " is larger than " + std::to_string(maxSize) + " bytes";
        if (keepFd)
            *keepFd = fd;
        else
            ::close(fd);
        return ReadFileStatus::TooLarge;
    }
    // The buffer is sized by fstat; pread reads at explicit offsets and leaves the descriptor's
    // offset where it was for a caller that keeps it.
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
    // A file that shrank keeps only the bytes read; bytes added beyond the fstat size are not
    // read.
    text->resize(done);
    if (keepFd)
        *keepFd = fd;
    else
        ::close(fd);
    return ReadFileStatus::Ok;
}

mode_t CurrentUmask()
{
    // 022 is kept when /proc cannot be read or has no Umask line.
    mode_t mask = 022;
    if (std::FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[128];
        unsigned value = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &value) == 1) {
                mask = static_cast<mode_t>(value);
                break;
            }
        std::fclose(status);
    }
    return mask;
}

mode_t NewDocumentMode()
{
    // With umask 002, 0666 becomes 0664 and then 0644 once 0022 is cleared; with umask 077 it is
    // 0600.
    return 0666 & ~CurrentUmask() & ~mode_t{0022};
}

std::chrono::milliseconds LockWaitLimit()
{
    if (const char* v = std::getenv("ZARN_LOCK_WAIT_MS"); v && *v) {
        char* end = nullptr;
        long ms = std::strtol(v, &end, 10);
        // The whole value must be digits and not negative: "abc" or "-5" fall back to 10 s, while
        // "0" allows a single attempt.
        if (*end == '\0' && ms >= 0) return std::chrono::milliseconds(ms);
    }
    return std::chrono::milliseconds(10000);
}

namespace {

// The processes holding an flock on the file of fd, as
// "mixcore (pid 12, running), zarn-card (pid 34, stopped)".
std::string LockHolders(int fd)
{
    std::string holders;
    for (DWORD pid : os_detail::FlockHolders(fd))
        holders += (holders.empty() ? "" : ", ") + os_detail::LockHolderText(pid);
    return holders;
}

} // namespace

bool LockWithinLimit(int fd, int op, const fs::path& what, std::string* error)
{
    const auto limit = LockWaitLimit();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Backoff from 200 µs doubling to a 20 ms cap: 200, 400, 800 µs and so on up to 20 ms, then 20
    // ms each time.
    auto pause = std::chrono::microseconds(200);
    for (;;) {
        // LOCK_NB makes each attempt return at once, so the deadline, not the holder, ends the
        // wait.
        if (::flock(fd, op | LOCK_NB) == 0) return true;
        if (errno == EINTR) continue;
        // Any failure other than contention, such as a bad descriptor, ends at once without
        // waiting.
        if (errno != EWOULDBLOCK) return FailWith(error, "cannot lock " + what.string(), errno);
        // Checked only after a failed attempt, so at least one attempt is made even with a zero
        // limit.
        if (std::chrono::steady_clock::now() >= deadline) break;
        std::this_thread::sleep_for(pause);
        pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(20));
    }
    if (error) {
        // Holders are looked up only when a message is wanted; an empty list reads "another
        // process".
        std::string holders = LockHolders(fd);
        *error = "cannot lock " + what.string() + ": still held after " + std::to_string(limit.count()) +
                 " ms by " + (holders.empty() ? std::string("another process") : holders);
    }
    return false;
}

ExclusiveFileLock::ExclusiveFileLock(const fs::path& lockFile)
{
    std::string why;
    int fd = OpenFile(lockFile, O_RDWR | O_CREAT, 0600, &why).release();
    if (fd < 0) {
        error_ = "cannot open lock file " + lockFile.string() + ": " + why;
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

bool AtomicReplaceFileIn(int folder, const std::string& name, const fs::path& shownAs, std::string_view bytes,
                         std::string* error, const ReplaceOptions& options)
{
    auto fill = [&](int out, std::string* what) {
        if (WriteFully(out, bytes)) return true;
        *what = "cannot write a new " + shownAs.string();
        return false;
    };
    return ReplaceInFolder(folder, name, shownAs, fill, options, error);
}

bool AtomicReplaceFile(const fs::path& target, std::string_view bytes, std::string* error,
                       const ReplaceOptions& options)
{
    // A path such as "dir/" has no file name and fails with EINVAL before anything is opened.
    if (target.filename().empty()) return FailWith(error, "no file name in " + target.string(), EINVAL);
    std::string why;
    UniqueFd folder = OpenFolder(os_detail::FolderOf(target), IfMissing::Fail, &why);
    if (!folder) return FailSaying(error, "cannot replace " + target.string() + ": " + why);
    // The temporary is made relative to the open folder descriptor, with the full target kept only
    // for messages.
    return AtomicReplaceFileIn(folder.get(), target.filename().string(), target, bytes, error, options);
}

bool IsReplaceTemporaryOf(const std::string& entry, const std::string& name)
{
    return os_detail::IsTemporaryNameOf(entry, name);
}

bool IsReplaceTemporaryEndingWith(const std::string& entry, std::string_view suffix)
{
    return os_detail::IsTemporaryNameEndingWith(entry, suffix);
}

namespace {

// Removes each file of the folder that `temporary` names one and agrees(folder, entry) lets go.
template <typename Temporary, typename Agrees>
void RemoveTemporariesIn(const fs::path& folderPath, Temporary temporary, Agrees agrees)
{
    UniqueFd folder = OpenFolder(folderPath, IfMissing::Fail, nullptr);
    if (!folder) return;
    // The listing runs on its own descriptor: closedir closes it.
    DIR* listing = ::fdopendir(::dup(folder.get()));
    if (!listing) return;
    while (dirent* entry = ::readdir(listing))
        if (temporary(entry->d_name) && agrees(folder.get(), entry->d_name))
            ::unlinkat(folder.get(), entry->d_name, 0);
    ::closedir(listing);
}

// Lets a temporary go when no writer holds its lock (an unreadable one, of another user, stays).
auto Unlocked(const fs::path& folderPath)
{
    return [folderPath](int folder, const char* entry) {
        // O_NONBLOCK keeps a FIFO under a temporary's name from hanging the sweep; a file that
        // cannot be opened counts as held and stays.
        UniqueFd file = OpenFileIn(folder, entry, O_RDONLY | O_NONBLOCK, 0, folderPath / entry, nullptr);
        // The lock succeeds only when no descriptor holds one; it is released when file closes on
        // return.
        return file && ::flock(file.get(), LOCK_EX | LOCK_NB) == 0;
    };
}

auto TemporaryOf(const fs::path& target)
{
    std::string name = target.filename().string();
    // The name is copied into the lambda, so it outlives target.
    return [name](const char* entry) { return IsReplaceTemporaryOf(entry, name); };
}

} // namespace

void RemoveStaleTemporaries(const fs::path& target)
{
    RemoveTemporariesIn(os_detail::FolderOf(target), TemporaryOf(target),
                        [](int, const char*) { return true; });
}

void RemoveUnlockedTemporaries(const fs::path& target)
{
    const fs::path folder = os_detail::FolderOf(target);
    RemoveTemporariesIn(folder, TemporaryOf(target), Unlocked(folder));
}

void RemoveUnlockedTemporariesIn(const fs::path& folder, std::string_view suffix)
{
    RemoveTemporariesIn(
        folder, [suffix](const char* entry) { return IsReplaceTemporaryEndingWith(entry, suffix); },
        Unlocked(folder));
}

void RemoveStaleTemporariesOnce(const fs::path& target)
{
    static std::mutex mutex;
    static std::set<std::string> swept;
    std::lock_guard<std::mutex> guard(mutex);
    // insert's second is true only for a path string not seen before; "a/b" and "a//b" count as
    // two targets.
    if (swept.insert(target.string()).second) RemoveStaleTemporaries(target);
}

namespace os_detail {

bool MoveByCopy(const fs::path& src, const fs::path& dst, std::string* error)
{
    std::string why;
    UniqueFd source = OpenFile(src, O_RDONLY, 0, &why);
    if (!source) return FailSaying(error, "cannot copy " + src.string() + ": " + why);
    const int in = source.get();
    struct stat st {};
    if (::fstat(in, &st) != 0) return FailWith(error, "cannot read the status of " + src.string(), errno);
    // Checked after the source opens, so a missing source is reported first.
    if (dst.filename().empty()) return FailWith(error, "no file name in " + dst.string(), EINVAL);
    UniqueFd folder = OpenFolder(os_detail::FolderOf(dst), IfMissing::Fail, &why);
    if (!folder) return FailSaying(error, "cannot copy to " + dst.string() + ": " + why);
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
                *what = "cannot write a copy of " + src.string();
                return false;
            }
        }
    };
    ReplaceOptions options;
    // The copy keeps the source's permission bits; its times are not copied.
    options.mode = st.st_mode & 07777;
    if (!ReplaceInFolder(folder.get(), dst.filename().string(), dst, fill, options, error)) return false;
    // Reached only once dst is complete, so a failed unlink leaves both files in place.
    if (::unlink(src.c_str()) != 0)
        return FailWith(error, "copied to " + dst.string() + " but cannot remove " + src.string(), errno);
    // Syncs the source folder so the removal survives a crash.
    SyncFolder(os_detail::FolderOf(src));
    return true;
}

} // namespace os_detail

bool MoveFileAnywhere(const fs::path& src, const fs::path& dst, std::string* error)
{
    if (::rename(src.c_str(), dst.c_str()) == 0) {
        SyncFolder(os_detail::FolderOf(dst));
        return true;
    }
    // Only EXDEV falls back to copying; a missing source or any other error fails here.
    if (errno != EXDEV) return FailWith(error, "cannot move " + src.string() + " to " + dst.string(), errno);
    return os_detail::MoveByCopy(src, dst, error);
}

std::optional<fs::path> CreateUniqueFile(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                                         std::string* error)
{
    UniqueFd dir = OpenFolder(folder, IfMissing::Fail, error);
    if (!dir) return std::nullopt;
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        // Two draws make 64 bits; "%016llx" pads them to 16 hex digits, 0xab giving
        // "00000000000000ab", and digits holds those plus the terminator.
        const std::uint64_t value = (std::uint64_t{random()} << 32) ^ random();
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
        const std::string name = std::string(prefix) + digits + std::string(suffix);
        // O_EXCL fails with EEXIST on anything at that name, a link included, which triggers the
        // next of up to 16 tries.
        UniqueFd file = OpenFileIn(dir.get(), name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600,
                                   folder / name, error);
        // The descriptor closes on return, leaving an empty file at the returned path.
        if (file) return folder / name;
        if (errno != EEXIST) return std::nullopt;
    }
    if (error) *error = folder.string() + ": no free name for a new file";
    return std::nullopt;
}
