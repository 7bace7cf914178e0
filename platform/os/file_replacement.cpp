#include "platform/os/file_replacement.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os_detail {

namespace {

constexpr std::string_view kTemporaryMark = ".tmp-zarn-";
constexpr std::size_t kRandomLength = 10, kCheckLength = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kLetterCount = sizeof kLetters - 1;

// The check of a temporary name: letters drawn from a hash (FNV-1a) of the
// target's name and the random part, so that it holds only for the pair the
// suite made.
std::string CheckOf(std::string_view target, std::string_view random)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](std::string_view bytes) {
        for (unsigned char c : bytes) {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
    };
    mix("zarn temporary");
    mix(std::string_view("\0", 1));
    mix(target);
    mix(std::string_view("\0", 1));
    mix(random);
    std::string check;
    for (std::size_t i = 0; i < kCheckLength; ++i) {
        check += kLetters[hash % kLetterCount];
        hash /= kLetterCount;
    }
    return check;
}

} // namespace

bool RandomTemporaryName(const std::string& name, std::string* tmp)
{
    unsigned char random[kRandomLength];
    ssize_t got = 0;
    do {
        got = ::getrandom(random, sizeof random, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof random)) return false;
    std::string letters;
    for (unsigned char r : random)
        letters += kLetters[r % kLetterCount];
    *tmp = name + std::string(kTemporaryMark) + letters + CheckOf(name, letters);
    return true;
}

bool IsTemporaryName(std::string_view entry, std::string_view* target)
{
    constexpr std::size_t kTail = kTemporaryMark.size() + kRandomLength + kCheckLength;
    if (entry.size() <= kTail) return false;
    const std::string_view name = entry.substr(0, entry.size() - kTail);
    const std::string_view tail = entry.substr(name.size());
    if (tail.substr(0, kTemporaryMark.size()) != kTemporaryMark) return false;
    const std::string_view random = tail.substr(kTemporaryMark.size(), kRandomLength);
    if (tail.substr(kTemporaryMark.size() + kRandomLength) != CheckOf(name, random)) return false;
    *target = name;
    return true;
}

namespace {

// A new, empty temporary file of `name` in folder, created exclusively
// (never an existing file, never through a link); its name in *tmp.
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
                        std::string* error)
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
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0)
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
    return true;
}

fs::path Replacement::TempShown() const
{
    return FolderOf(shownAs_) / tmp_;
}

void Replacement::Discard()
{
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
    if (!options.locked) ::flock(fd_.get(), LOCK_UN); // at its name now, where no sweep looks
    if (options.identity) *options.identity = FileIdentityOf(st);
    if (options.keepFd)
        *options.keepFd = fd_.release();
    else
        fd_ = UniqueFd();
    folder_ = UniqueFd();
    return true;
}

} // namespace os_detail

std::optional<fs::path> LinkUnderTemporaryName(const fs::path& file, std::string* error, UniqueFd* held)
{
    const fs::path folder = os_detail::FolderOf(file);
    if (held) {
        // Locked before it has its second name, so that no sweep ever sees
        // that name unlocked while it is held.
        UniqueFd fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (fd && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) *held = std::move(fd);
    }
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
            if (held) *held = UniqueFd();
            errno = err;
            return std::nullopt;
        }
    }
    if (error) *error = "cannot find a free temporary name beside " + file.string();
    if (held) *held = UniqueFd();
    errno = EEXIST;
    return std::nullopt;
}
