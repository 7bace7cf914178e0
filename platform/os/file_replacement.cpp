#include "platform/os/file_replacement.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace os_detail {

namespace {

// A temporary name is "<stem><mark><random><check>". The stem is the
// target's name; a name too long to have the rest after it within the file
// system's limit has a shortened stem instead, told by its own mark: the
// name's first bytes, "~", a hash of the whole name and the name's last
// bytes, so that a sweep still knows whose temporary it is and what kind of
// file (the name's ending) it is for.
constexpr std::string_view kTemporaryMark = ".tmp-zarn-", kShortenedMark = ".tmp-zarn~";
static_assert(kTemporaryMark.size() == kShortenedMark.size());
constexpr std::size_t kRandomLength = 10, kCheckLength = 6;
constexpr std::size_t kTail = kTemporaryMark.size() + kRandomLength + kCheckLength;
constexpr std::size_t kShortHead = 24, kShortEnd = 16, kHashLength = 11;
// A shortened stem ends with at least this many of the name's last bytes:
// kShortEnd less the bytes of a letter cut in two. (A name is shortened only
// when it is longer than its shortened form, so it has as many.)
constexpr std::size_t kSureEnd = kShortEnd - 3;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kLetterCount = sizeof kLetters - 1;

// A hash (FNV-1a) of the parts, a zero byte between each two.
std::uint64_t HashOf(std::initializer_list<std::string_view> parts)
{
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto mix = [&hash](unsigned char c) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    };
    bool first = true;
    for (std::string_view part : parts) {
        if (!first) mix(0);
        first = false;
        for (unsigned char c : part)
            mix(c);
    }
    return hash;
}

std::string LettersOf(std::uint64_t hash, std::size_t count)
{
    std::string letters;
    for (std::size_t i = 0; i < count; ++i) {
        letters += kLetters[hash % kLetterCount];
        hash /= kLetterCount;
    }
    return letters;
}

// The check of a temporary name: letters drawn from a hash of the stem, its
// form and the random part, so that it holds only for what the suite made.
std::string CheckOf(bool shortened, std::string_view stem, std::string_view random)
{
    return LettersOf(HashOf({shortened ? "zarn temporary, shortened" : "zarn temporary", stem, random}),
                     kCheckLength);
}

bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The shortened stem of name; its cuts never fall inside a UTF-8 letter.
std::string ShortenedStem(std::string_view name)
{
    std::size_t head = std::min(kShortHead, name.size());
    while (head > 0 && head < name.size() && IsContinuationByte(name[head]))
        --head;
    std::size_t end = name.size() - std::min(kShortEnd, name.size() - head);
    while (end < name.size() && IsContinuationByte(name[end]))
        ++end;
    return std::string(name.substr(0, head)) + "~" + LettersOf(HashOf({"zarn name", name}), kHashLength) +
           std::string(name.substr(end));
}

struct ParsedTemporary {
    std::string_view stem;
    bool shortened = false;
};

// The parts of entry when it is a temporary name the suite gave (its check holds).
std::optional<ParsedTemporary> ParseTemporaryName(std::string_view entry)
{
    if (entry.size() <= kTail) return std::nullopt;
    const std::string_view stem = entry.substr(0, entry.size() - kTail), tail = entry.substr(stem.size());
    const std::string_view mark = tail.substr(0, kTemporaryMark.size());
    const bool shortened = mark == kShortenedMark;
    if (!shortened && mark != kTemporaryMark) return std::nullopt;
    const std::string_view random = tail.substr(mark.size(), kRandomLength);
    if (tail.substr(mark.size() + kRandomLength) != CheckOf(shortened, stem, random)) return std::nullopt;
    return ParsedTemporary{stem, shortened};
}

} // namespace

bool RandomTemporaryName(const std::string& name, std::string* tmp, std::size_t nameMax)
{
    const bool shortened = name.size() + kTail > nameMax;
    const std::string stem = shortened ? ShortenedStem(name) : name;
    if (stem.size() + kTail > nameMax) {
        errno = ENAMETOOLONG;
        return false;
    }
    unsigned char random[kRandomLength];
    ssize_t got = 0;
    do {
        got = ::getrandom(random, sizeof random, 0);
    } while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof random)) return false;
    std::string letters;
    for (unsigned char r : random)
        letters += kLetters[r % kLetterCount];
    *tmp = stem + std::string(shortened ? kShortenedMark : kTemporaryMark) + letters +
           CheckOf(shortened, stem, letters);
    return true;
}

bool IsTemporaryNameOf(std::string_view entry, std::string_view name)
{
    const std::optional<ParsedTemporary> parsed = ParseTemporaryName(entry);
    if (!parsed) return false;
    return parsed->shortened ? parsed->stem == ShortenedStem(name) : parsed->stem == name;
}

bool IsTemporaryNameEndingWith(std::string_view entry, std::string_view suffix)
{
    const std::optional<ParsedTemporary> parsed = ParseTemporaryName(entry);
    if (!parsed || !parsed->stem.ends_with(suffix)) return false;
    return parsed->shortened ? suffix.size() <= kSureEnd : parsed->stem.size() > suffix.size();
}

namespace {

std::mutex g_seamLock;
TemporarySeams g_seams;

TemporarySeams Seams()
{
    std::lock_guard<std::mutex> hold(g_seamLock);
    return g_seams;
}

// A failure to make the new version of shownAs (errno says why), told by
// the file the caller named: its temporary's name means nothing to a person.
UniqueFd NotMade(const char* what, const fs::path& shownAs, std::string* error)
{
    const int err = errno;
    if (error) *error = std::string(what) + " " + shownAs.string() + ": " + std::strerror(err);
    errno = err;
    return UniqueFd();
}

UniqueFd NoTemporaryName(const fs::path& shownAs, std::size_t nameMax, std::string* error)
{
    const int err = errno;
    if (error)
        *error = err == ENAMETOOLONG
                     ? "the name of " + shownAs.string() +
                           " is too long for a safe save: no temporary name beside it fits in " +
                           std::to_string(nameMax) + " bytes"
                     : "cannot make a temporary name beside " + shownAs.string();
    errno = err;
    return UniqueFd();
}

// A new, empty temporary file of `name` in folder, locked (an exclusive
// flock) before any sweep can take it for a dead writer's; its name in *tmp.
// It is made without a name, locked, and only then linked under its name,
// so no sweep ever sees it unlocked. Where the file system has no unnamed
// files (or /proc, through which an unprivileged process names one), it is
// made under its name (exclusively: never an existing file, never through a
// link) and locked at once; a sweep that took it in between leaves its name
// gone, and another is made.
UniqueFd CreateTempIn(int folder, const std::string& name, const fs::path& shownAs, std::string* tmp,
                      std::string* error)
{
    const TemporarySeams seams = Seams();
    const long limit = ::fpathconf(folder, _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : kDefaultNameMax;
    auto named = [&] {
        if (seams.named) seams.named(FolderOf(shownAs) / *tmp);
    };
    if (!seams.withoutUnnamedFiles) {
        UniqueFd fd(::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
        if (fd && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd.get());
            for (int attempt = 0; attempt < 100; ++attempt) {
                if (!RandomTemporaryName(name, tmp, nameMax)) return NoTemporaryName(shownAs, nameMax, error);
                if (::linkat(AT_FDCWD, self.c_str(), folder, tmp->c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    named();
                    return fd;
                }
                if (errno != EEXIST) break;
            }
        }
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!RandomTemporaryName(name, tmp, nameMax)) return NoTemporaryName(shownAs, nameMax, error);
        UniqueFd fd = OpenFileIn(folder, *tmp, O_RDWR | O_CREAT | O_EXCL, 0600, shownAs, nullptr);
        if (!fd && errno == EEXIST) continue;
        if (!fd) return NotMade("cannot write", shownAs, error);
        named();
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 && StillNamed(folder, *tmp, fd.get())) return fd;
        if (errno == EWOULDBLOCK || errno == ENOENT) continue; // a sweep has it: it removes it
        const int err = errno;
        ::unlinkat(folder, tmp->c_str(), 0);
        errno = err;
        return NotMade("cannot lock a new", shownAs, error);
    }
    if (error) *error = "cannot find a free temporary name beside " + shownAs.string();
    errno = EEXIST;
    return UniqueFd();
}

} // namespace

void SetTemporarySeamsForTesting(TemporarySeams seams)
{
    std::lock_guard<std::mutex> hold(g_seamLock);
    g_seams = std::move(seams);
}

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
    if (::fchmod(fd_.get(), mode) != 0) {
        const int err = errno;
        Discard();
        if (error) *error = "cannot set the mode of a new " + shownAs.string() + ": " + std::strerror(err);
        errno = err;
        return false;
    }
    return true;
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
        what = "cannot sync a new " + shownAs_.string();
    } else if (::fstat(fd_.get(), &st) != 0) {
        err = errno;
        what = "cannot read the status of a new " + shownAs_.string();
    } else if (::renameat(folder_.get(), tmp_.c_str(), folder_.get(), name_.c_str()) != 0) {
        err = errno;
        what = "cannot put a new " + shownAs_.string() + " in its place";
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
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = limit > 0 ? static_cast<std::size_t>(limit) : os_detail::kDefaultNameMax;
    std::string aside;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!os_detail::RandomTemporaryName(file.filename().string(), &aside, nameMax)) {
            const int err = errno;
            if (error) *error = "cannot make a temporary name beside " + file.string();
            if (held) *held = UniqueFd();
            errno = err;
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
