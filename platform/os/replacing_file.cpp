#include "platform/os/replacing_file.h"

#include "platform/os/file_copy.h"
#include "platform/os/file_replacement.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kWriteBufferBytes = 64 * 1024;
constexpr std::uint64_t kWritebackStretch = 4 * 1024 * 1024;

bool Refuse(std::string* error, const std::string& why, int err)
{
    if (error) *error = why;
    errno = err;
    return false;
}

// Where a new version of target goes: the file its chain of links ends at
// (target itself when it is no link), with its folder opened and the mode
// the new version takes.
struct Destination {
    UniqueFd folder;
    std::string name;
    fs::path path;
    mode_t mode = 0;
    bool replaces = false; // an existing file, whose owner the new one takes where it may
    uid_t owner = 0;
    gid_t group = 0;
};

// The links at the target's name, and in its folders, are followed by the
// file layer's rules (OpenFolderOfName): never another user's link in a
// shared sticky folder, never a link into the user's roots, and below the
// roots no link at all.
bool ResolveDestination(const fs::path& target, Destination* out, std::string* error)
{
    os_detail::NameEnd end;
    if (!os_detail::OpenFolderOfName(target, &end, error)) return false;
    const struct stat& st = end.status;
    if (!end.exists) {
        out->mode = places::FileModeFor(end.path, NewDocumentMode());
    } else if (!S_ISREG(st.st_mode)) {
        return Refuse(error, end.path.string() + " is not a regular file (a folder, FIFO or device)",
                      S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    } else if ((st.st_mode & 0222) == 0 ||
               ::faccessat(end.folder.get(), end.name.c_str(), W_OK, AT_EACCESS) != 0) {
        // Replacing it by a rename would pass over its protection.
        return Refuse(error, end.path.string() + " is read-only", EACCES);
    } else {
        // Below the user's roots everything is private, whatever was there.
        out->mode = places::FileModeFor(end.path, st.st_mode & 07777);
    }
    out->folder = std::move(end.folder);
    out->name = end.name;
    out->path = end.path;
    out->replaces = end.exists;
    out->owner = st.st_uid;
    out->group = st.st_gid;
    return true;
}

// Writes all n bytes at offset at, through short writes and interruptions.
bool PwriteFully(int fd, const char* bytes, std::size_t n, std::uint64_t at)
{
    while (n > 0) {
        const ssize_t done = ::pwrite(fd, bytes, n, static_cast<off_t>(at));
        if (done < 0 && errno == EINTR) continue;
        if (done < 0) return false;
        if (done == 0) {
            errno = EIO;
            return false;
        }
        bytes += done;
        n -= static_cast<std::size_t>(done);
        at += static_cast<std::uint64_t>(done);
    }
    return true;
}

} // namespace

ReplacingFile::ReplacingFile() = default;

ReplacingFile::~ReplacingFile()
{
    Abandon();
}

bool ReplacingFile::IsOpen() const
{
    return replacement_ && replacement_->Active();
}

int ReplacingFile::Descriptor() const
{
    return IsOpen() ? replacement_->fd() : -1;
}

bool ReplacingFile::Fail(int err)
{
    if (error_ == 0) error_ = err != 0 ? err : EIO;
    errno = error_;
    return false;
}

bool ReplacingFile::Begin(const fs::path& target, std::string* error)
{
    Abandon();
    error_ = 0;
    errorText_.clear();
    bool ok = false;
    std::string why;
    try {
        ok = Start(target, &why);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
    }
    if (ok) return true;
    const int err = errno;
    Abandon();
    errorText_ = std::move(why);
    if (error) *error = errorText_;
    error_ = errno = err;
    return false;
}

bool ReplacingFile::Start(const fs::path& target, std::string* error)
{
    Destination where;
    if (!ResolveDestination(target, &where, error)) return false;
    buffer_ = std::make_unique_for_overwrite<char[]>(kWriteBufferBytes); // bad_alloc is caught by Begin
    if (!replacement_) replacement_ = std::make_unique<os_detail::Replacement>();
    // Locked while it is written: a sweep for what dead writers left in a
    // folder that many processes write (RemoveUnlockedTemporaries) passes it by.
    if (!replacement_->Begin(where.folder.get(), where.name, where.path, where.mode, error)) return false;
    // As editors do: the owner and group stay when the system lets us keep
    // them (a user may only give a file a group of their own).
    if (where.replaces && ::fchown(replacement_->fd(), where.owner, where.group) != 0)
        (void)::fchown(replacement_->fd(), static_cast<uid_t>(-1), where.group);
    target_ = where.path;
    return true;
}

bool ReplacingFile::WriteOut(const char* bytes, std::size_t n, std::uint64_t at)
{
    if (!PwriteFully(replacement_->fd(), bytes, n, at)) return Fail(errno);
    written_ = std::max(written_, at + n);
    return true;
}

bool ReplacingFile::Flush()
{
    if (!IsOpen()) return Fail(EBADF);
    if (error_ != 0) return Fail(error_);
    if (buffered_ == 0) return true;
    const std::size_t n = buffered_;
    buffered_ = 0;
    return WriteOut(buffer_.get(), n, bufferStart_);
}

bool ReplacingFile::Write(const void* bytes, std::size_t n)
{
    if (!IsOpen()) return Fail(EBADF);
    if (error_ != 0) return Fail(error_);
    if (n == 0) return true;
    const char* from = static_cast<const char*>(bytes);
    // The buffer holds one contiguous run; a write elsewhere starts a new one.
    if (buffered_ > 0 && position_ != bufferStart_ + buffered_ && !Flush()) return false;
    if (buffered_ + n > kWriteBufferBytes && !Flush()) return false;
    if (n >= kWriteBufferBytes) {
        if (!WriteOut(from, n, position_)) return false;
    } else {
        if (buffered_ == 0) bufferStart_ = position_;
        std::memcpy(buffer_.get() + buffered_, from, n);
        buffered_ += n;
    }
    position_ += n;
    return true;
}

bool ReplacingFile::CopyFrom(int from, std::uint64_t fromOffset, std::uint64_t length)
{
    if (!Flush()) return false;
    if (length > static_cast<std::uint64_t>(INT64_MAX) - position_) return Fail(EINVAL);
    // The file is synced when it is committed; writing each copied stretch
    // back to the disk as soon as it is in place lets the disk work while
    // the next one is copied, instead of all of it at the commit.
    const int fd = replacement_->fd();
    for (std::uint64_t done = 0; done < length;) {
        const std::uint64_t part = std::min<std::uint64_t>(length - done, kWritebackStretch);
        if (!CopyFileRange(from, fromOffset + done, fd, position_ + done, part)) return Fail(errno);
        ::sync_file_range(fd, static_cast<off_t>(position_ + done), static_cast<off_t>(part),
                          SYNC_FILE_RANGE_WRITE);
        done += part;
    }
    position_ += length;
    written_ = std::max(written_, position_);
    return true;
}

bool ReplacingFile::Seek(std::uint64_t position)
{
    if (!IsOpen()) return Fail(EBADF);
    if (error_ != 0) return Fail(error_);
    if (position > static_cast<std::uint64_t>(INT64_MAX)) return Fail(EINVAL);
    position_ = position;
    return true;
}

std::uint64_t ReplacingFile::Size() const
{
    return buffered_ > 0 ? std::max(written_, bufferStart_ + buffered_) : written_;
}

bool ReplacingFile::Commit(std::string* error)
{
    bool ok = false;
    std::string why;
    try {
        ok = Finish(&why);
    } catch (const std::bad_alloc&) { // only the text of an error could not be made
        ok = false;
        errno = ENOMEM;
    }
    const int err = errno;
    Abandon();
    if (ok) return true;
    errorText_ = std::move(why);
    if (error) *error = errorText_;
    error_ = errno = err;
    return false;
}

bool ReplacingFile::Finish(std::string* error)
{
    if (!IsOpen()) return Refuse(error, "no new version of a file is being written", EBADF);
    if (!Flush()) {
        const int err = error_;
        return Refuse(error, "cannot write a new " + target_.string() + ": " + std::strerror(err), err);
    }
    return replacement_->Commit(ReplaceOptions{}, error);
}

void ReplacingFile::Abandon()
{
    if (replacement_) replacement_->Discard();
    buffer_.reset();
    buffered_ = 0;
    bufferStart_ = 0;
    position_ = 0;
    written_ = 0;
}
