#include "platform/os/file_replacement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os_detail {
namespace {

// A random name "<name>.tmp-XXXXXX" in *tmp; false (errno set) when the
// kernel gives no random bytes.
bool RandomTemporaryName(const std::string& name, std::string* tmp)
{
    static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[kTempSuffixLength];
    ssize_t got = 0;
    do {
        got = ::getrandom(random, sizeof random, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof random)) return false;
    *tmp = name + ".tmp-";
    for (unsigned char r : random)
        *tmp += kLetters[r % (sizeof kLetters - 1)];
    return true;
}

// A new, empty temporary file "<name>.tmp-XXXXXX" in folder, created
// exclusively (never an existing file, never through a link); its name in *tmp.
UniqueFd CreateTempIn(int folder, const std::string& name, const fs::path& shownAs, std::string* tmp,
                      std::string* error)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!RandomTemporaryName(name, tmp)) {
            if (error) *error = "cannot make a temporary name beside " + shownAs.string();
            return UniqueFd();
        }
        UniqueFd fd =
            OpenFileIn(folder, *tmp, O_RDWR | O_CREAT | O_EXCL, 0600, FolderOf(shownAs) / *tmp, error);
        if (fd || errno != EEXIST) return fd;
    }
    if (error) *error = "cannot find a free temporary name beside " + shownAs.string();
    errno = EEXIST;
    return UniqueFd();
}

} // namespace

bool Replacement::Begin(int folder, const std::string& name, const fs::path& shownAs, mode_t mode,
                        std::string* error, bool locked)
{
    Discard();
    folder_ = UniqueFd(::fcntl(folder, F_DUPFD_CLOEXEC, 0));
    if (!folder_) {
        if (error) *error = "cannot hold the folder of " + shownAs.string() + ": " + std::strerror(errno);
        return false;
    }
    name_ = name;
    shownAs_ = shownAs;
    fd_ = CreateTempIn(folder_.get(), name_, shownAs_, &tmp_, error);
    if (!fd_) return false;
    const char* failed = nullptr;
    if (locked && ::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0)
        failed = "cannot lock ";
    else if (::fchmod(fd_.get(), mode) != 0)
        failed = "cannot set the mode of ";
    if (failed) {
        const int err = errno;
        const std::string shown = TempShown().string();
        Discard();
        if (error) *error = failed + shown + ": " + std::strerror(err);
        errno = err;
        return false;
    }
    locked_ = locked;
    return true;
}

fs::path Replacement::TempShown() const
{
    return FolderOf(shownAs_) / tmp_;
}

void Replacement::Discard()
{
    locked_ = false;
    if (!fd_) return;
    fd_ = UniqueFd();
    ::unlinkat(folder_.get(), tmp_.c_str(), 0);
    folder_ = UniqueFd();
}

bool Replacement::Commit(const ReplaceOptions& options, std::string* error)
{
    if (!fd_) {
        if (error) *error = "nothing to put in place of " + shownAs_.string();
        errno = EBADF;
        return false;
    }
    struct stat st {};
    std::string what;
    int err = 0;
    if (options.durable && ::fsync(fd_.get()) != 0) {
        err = errno;
        what = "cannot sync " + TempShown().string();
    } else if (options.locked && !locked_ && ::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0) {
        err = errno;
        what = "cannot lock " + TempShown().string();
    } else if (::fstat(fd_.get(), &st) != 0) {
        err = errno;
        what = "cannot read the status of " + TempShown().string();
    } else if (::renameat(folder_.get(), tmp_.c_str(), folder_.get(), name_.c_str()) != 0) {
        err = errno;
        what = "cannot rename " + TempShown().string() + " to " + shownAs_.string();
    }
    if (err != 0) {
        Discard();
        if (error) *error = what + ": " + std::strerror(err);
        errno = err;
        return false;
    }
    if (options.durable) ::fsync(folder_.get());
    if (options.identity) *options.identity = FileIdentityOf(st);
    if (options.keepFd)
        *options.keepFd = fd_.release();
    else
        fd_ = UniqueFd();
    folder_ = UniqueFd();
    return true;
}

} // namespace os_detail

std::optional<fs::path> LinkUnderTemporaryName(const fs::path& file, std::string* error)
{
    const fs::path folder = os_detail::FolderOf(file);
    std::string aside;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!os_detail::RandomTemporaryName(file.filename().string(), &aside)) {
            if (error) *error = "cannot make a temporary name beside " + file.string();
            return std::nullopt;
        }
        if (::link(file.c_str(), (folder / aside).c_str()) == 0) return folder / aside;
        if (errno != EEXIST) {
            const int err = errno;
            if (error) *error = "cannot link " + file.string() + " to a second name: " + std::strerror(err);
            errno = err;
            return std::nullopt;
        }
    }
    if (error) *error = "cannot find a free temporary name beside " + file.string();
    errno = EEXIST;
    return std::nullopt;
}
