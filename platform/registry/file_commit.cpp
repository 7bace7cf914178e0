#include "platform/registry/file_commit.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace registry_detail {
namespace {

std::string Reason(const std::string& what, const std::filesystem::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

FileIdentity IdentityOf(const struct stat& st)
{
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                        static_cast<std::uint64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
                        static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

ExclusiveFileLock::ExclusiveFileLock(const std::filesystem::path& lockFile)
{
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = Reason("cannot open lock file", lockFile);
        return;
    }
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        error_ = Reason("cannot lock", lockFile);
        ::close(fd);
        return;
    }
    fd_ = fd;
}

ExclusiveFileLock::~ExclusiveFileLock()
{
    if (fd_ >= 0) ::close(fd_);  // closing the only descriptor releases the lock
}

ReadStatus ReadWholeFile(const std::filesystem::path& path, std::size_t maxSize, std::string* text,
                         FileIdentity* identity, std::string* error, int* keepFd)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        *error = Reason("cannot open", path);
        return ReadStatus::Failed;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        *error = "cannot read " + path.string() + ": not a regular file";
        ::close(fd);
        return ReadStatus::Failed;
    }
    if (identity) *identity = IdentityOf(st);
    if (static_cast<std::uint64_t>(st.st_size) > maxSize) {
        *error = path.string() + " is larger than " + std::to_string(maxSize) + " bytes";
        if (keepFd) *keepFd = fd;
        else ::close(fd);
        return ReadStatus::TooLarge;
    }
    text->assign(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t done = 0;
    while (done < text->size()) {
        ssize_t n = ::pread(fd, text->data() + done, text->size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = Reason("cannot read", path);
            ::close(fd);
            return ReadStatus::Failed;
        }
        if (n == 0) break;  // shrank under us: what we have is what is there
        done += static_cast<std::size_t>(n);
    }
    text->resize(done);
    if (keepFd) *keepFd = fd;
    else ::close(fd);
    return ReadStatus::Ok;
}

bool ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes, mode_t mode,
                           FileIdentity* identity, std::string* error, int* keepFd)
{
    std::string temp = target.string() + ".tmp-XXXXXX";
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *error = Reason("cannot create a temporary file beside", target);
        return false;
    }
    struct stat st {};
    bool ok = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    if (!ok) *error = Reason("cannot write", temp);
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        *error = Reason("cannot rename the new file over", target);
        ok = false;
    }
    if (!ok) {
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    if (identity) *identity = IdentityOf(st);
    if (keepFd) *keepFd = fd;
    else ::close(fd);
    return true;
}

void RemoveStaleTemporaries(const std::filesystem::path& target)
{
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0)
            std::filesystem::remove(entry.path(), ec);
    }
}

}  // namespace registry_detail
