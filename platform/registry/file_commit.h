#pragma once
// File primitives shared by the hive store and the INI functions: an
// exclusive flock on a lock file, whole-file reads with a size cap, and the
// atomic replace (temporary file in the same folder, fsync, rename) that
// makes a crash leave either the old or the new file.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace registry_detail {

// What tells one version of a file from the next without reading it.
struct FileIdentity {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t mtimeSec = 0, mtimeNsec = 0;
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

FileIdentity IdentityOf(const struct stat& st);

// Holds an exclusive flock on a lock file for its lifetime (created 0600 when
// missing). ok() is false when the file cannot be opened or locked; error()
// then says why.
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

enum class ReadStatus { Ok, Missing, TooLarge, Failed };

// Reads the whole file at path (at most maxSize bytes) into *text; *identity
// (optional) receives the identity of the file, also when it is too large.
// With keepFd, the open descriptor of the file is handed to the caller
// (Ok and TooLarge only), who closes it.
ReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize, std::string* text,
                         FileIdentity* identity, std::string* error, int* keepFd = nullptr);

// Replaces target with `bytes`: writes a temporary file "<target>.tmp-XXXXXX"
// in the same folder with `mode`, fsyncs it and renames it over target. On
// failure the temporary file is removed and target is untouched. *identity
// (optional) receives the identity of the file now at target; with keepFd,
// its open descriptor is handed to the caller, who closes it.
bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                           FileIdentity* identity, std::string* error, int* keepFd = nullptr);

// Removes leftovers "<target>.tmp-*" of writers that died mid-write. Only call
// while holding target's lock.
void RemoveStaleTemporaries(const std::filesystem::path& target);

}  // namespace registry_detail
