#pragma once
// File helpers with the write discipline of the suite: a file is written to a
// temporary name and renamed over its target only when complete, so a reader
// (or a crash) sees the old content or the new one, never a mixture. Beside
// them the pieces such writers share: whole writes and capped whole-file
// reads on descriptors, file identities that tell a replaced file, and an
// exclusive lock-file guard.

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class UniqueFd;

// What tells one version of a file from the next without reading it.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity FileIdentityOf(const struct stat& st);
// The identity of the file open on fd (its size, say); nullopt with errno set
// when it cannot be read.
std::optional<FileIdentity> IdentityOfOpenFile(int fd);
// Whether the entry `name` of the open folder still names the file open on
// fd (not a file put in its place since); false with errno ENOENT when not.
bool StillNamed(int folder, const std::string& name, int fd);

// Gives the file open on toFd the permission bits and the access and
// modification times of the file open on fromFd (a copy that stands for its
// original). False with errno set when one cannot be read or set.
bool CopyModeAndTimes(int fromFd, int toFd);

// Writes all of bytes to fd, through short writes and interruptions. False
// (errno set) when a write fails or makes no progress.
bool WriteFully(int fd, std::string_view bytes);

// Appends bytes to the file at path, creating it (mode 0600) when missing;
// opened as OpenFile does (a link below the user's roots, or anything but a
// regular file, is refused). One write in append mode, so records that
// several processes append never interleave. False with *error set (when not
// null) when it fails.
bool AppendToFile(const std::filesystem::path& path, std::string_view bytes, std::string* error);

enum class ReadFileStatus { Ok, Missing, TooLarge, Failed };

// Reads the whole regular file at path (at most maxSize bytes) into *text,
// opened as OpenFile does: a link at path or on the way below the user's
// roots, or anything but a regular file (a FIFO, a device), is refused
// without blocking (Failed);
// *identity (optional) receives the identity of the file, also when it is too
// large. Missing: there is no such file; TooLarge and Failed set *error. With
// keepFd, the open descriptor of the file is handed to the caller (Ok and
// TooLarge only), who closes it.
ReadFileStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize, std::string* text,
                             FileIdentity* identity, std::string* error, int* keepFd = nullptr);

// Creates a new, empty file (mode 0600) in `folder` under a name no file
// had: prefix, sixteen random hexadecimal digits, suffix. It is made with
// O_EXCL, so an existing file or a link planted under that name is never
// opened. nullopt with *error (when not null) when the folder cannot be
// opened or no name could be taken.
std::optional<std::filesystem::path> CreateUniqueFile(const std::filesystem::path& folder,
                                                      std::string_view prefix, std::string_view suffix,
                                                      std::string* error);

// The process's umask, read without changing it (umask() itself would set
// it, racing with other threads that create files).
mode_t CurrentUmask();

// The mode of a new file the suite makes for the user where the user chose
// (a document, a converted file): 0666 less the umask, as creating it would
// give, and never writable by other users whatever the umask, since a
// server runs under the umask of whichever client started it.
mode_t NewDocumentMode();

// How long a lock is waited for: ZARN_LOCK_WAIT_MS when set, else 10 s.
std::chrono::milliseconds LockWaitLimit();

// Takes an flock (LOCK_SH or LOCK_EX) on fd, waiting at most LockWaitLimit().
// False with *error set when it fails; when the wait runs out the error names
// `what` and the processes that hold it, each with its program, pid and
// whether it runs, is stopped or is ending (a stopped or stuck holder never
// blocks its rivals for ever).
bool LockWithinLimit(int fd, int op, const std::filesystem::path& what, std::string* error);

// Holds an exclusive flock on a lock file for its lifetime (created 0600 when
// missing, opened as OpenFile does: a link or anything but a regular file is
// refused). The wait is
// bounded as LockWithinLimit's. ok() is false when the file cannot be opened
// or locked; error() then says why.
class ExclusiveFileLock {
  public:
    explicit ExclusiveFileLock(const std::filesystem::path& lockFile);
    ~ExclusiveFileLock();
    ExclusiveFileLock(const ExclusiveFileLock&) = delete;
    ExclusiveFileLock& operator=(const ExclusiveFileLock&) = delete;

    bool ok() const { return fd_ >= 0; }
    const std::string& error() const { return error_; }

  private:
    int fd_ = -1;
    std::string error_;
};

// How AtomicReplaceFile writes, and what it hands back.
struct ReplaceOptions {
    mode_t mode = 0600; // the new file's mode, whatever the umask
    // fsync the file before the rename and the folder after it. Only state in
    // the runtime folder, which does not outlive the machine's boot, may skip it.
    bool durable = true;
    // The new file is locked (an exclusive flock) from the moment it is made,
    // so that RemoveUnlockedTemporaries leaves a live writer's file alone.
    // locked keeps that lock on after the rename, as long as keepFd keeps the
    // descriptor: no reader ever sees the file at its name unlocked (the
    // window table's entries).
    bool locked = false;
    FileIdentity* identity = nullptr; // receives the new file's identity
    int* keepFd = nullptr;            // receives the new file's descriptor; the caller closes it
};

// Replaces target's content by bytes: writes a new temporary file (named as
// file_replacement.h says) in the same folder (created exclusively; the folder is
// opened as OpenFolder does, never through a link below the user's roots),
// fsyncs it, renames it over the target and fsyncs the folder. On failure
// returns false with the reason in *error (when not null), removes the
// temporary file and leaves the target as it was.
bool AtomicReplaceFile(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                       const ReplaceOptions& options);
inline bool AtomicReplaceFile(const std::filesystem::path& target, std::string_view bytes, std::string* error,
                              mode_t mode = 0600)
{
    ReplaceOptions options;
    options.mode = mode;
    return AtomicReplaceFile(target, bytes, error, options);
}
// The same for the file `name` in an open folder; shownAs names it in errors.
bool AtomicReplaceFileIn(int folder, const std::string& name, const std::filesystem::path& shownAs,
                         std::string_view bytes, std::string* error, const ReplaceOptions& options);

// True for the name of a temporary file AtomicReplaceFile makes for `name`.
bool IsReplaceTemporaryOf(const std::string& entry, const std::string& name);

// A second name for an existing file: a hard link beside it under a
// temporary name no file had, so that the file can come back (renamed over
// its old name) should a replacement of it have to be undone. The name is one
// of a replacement's temporaries, so the sweeps take one that a crash left
// behind. With `held`, the file is locked (by the descriptor that *held
// receives, when the lock can be had) before it gets that name, and a sweep
// of unlocked temporaries leaves it alone while *held is kept. nullopt with
// errno set and *error (when not null) saying why: the file is missing
// (ENOENT), its file system has no hard links (EPERM, EXDEV and kin), or no
// free name was found.
std::optional<std::filesystem::path> LinkUnderTemporaryName(const std::filesystem::path& file,
                                                            std::string* error, UniqueFd* held = nullptr);

// Removes the temporary files that writers killed mid-way left beside
// target: only names the suite gave, whose check holds (file_replacement.h).
// Only call while holding the lock that guards target's writers, so that no
// live writer's file is taken.
void RemoveStaleTemporaries(const std::filesystem::path& target);
// The same, once per target and process: later calls do nothing.
void RemoveStaleTemporariesOnce(const std::filesystem::path& target);
// Removes the temporary files beside target that no writer holds: every
// writer keeps its temporary file locked until it has its name, so a file
// that can be locked was left by a writer that died. Needs no lock of the
// caller's, for files whose writers share none (snapshots saved anywhere the
// user chooses). A file that cannot be opened (another user's) is left alone.
void RemoveUnlockedTemporaries(const std::filesystem::path& target);

// The same for every temporary file in folder whose target's name ends with
// suffix (".png": every picture's; "": every file's), for a folder that many
// writers share and whose targets no one sweeper knows (the screenshot
// folder, a folder of converted files).
void RemoveUnlockedTemporariesIn(const std::filesystem::path& folder, std::string_view suffix);
// True for the name of a temporary file AtomicReplaceFile makes for a name
// ending with suffix.
bool IsReplaceTemporaryEndingWith(const std::string& entry, std::string_view suffix);

// Moves a file, replacing dst when it exists. A rename where possible; across
// file systems the content (and mode) is copied to a temporary name beside dst,
// fsynced and renamed into place, and only then is src removed. On failure
// returns false with *error set; dst is then either untouched or complete and
// src still exists. Directories are moved only by rename (same file system).
bool MoveFileAnywhere(const std::filesystem::path& src, const std::filesystem::path& dst, std::string* error);

namespace os_detail {
// The copy-then-delete half of MoveFileAnywhere, callable on its own so that
// it is tested on any machine.
bool MoveByCopy(const std::filesystem::path& src, const std::filesystem::path& dst, std::string* error);
} // namespace os_detail
