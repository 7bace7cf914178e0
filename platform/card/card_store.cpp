#include "platform/card/card_store.h"

#include "platform/card/card_events.h"
#include "platform/card/card_state_cache.h"
#include "platform/os/files.h"
#include "platform/os/places.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStateName = "state";
constexpr const char* kLockName = "state.lock";
constexpr const char* kNewName = "state.new";
// A real state is a few kilobytes; anything far larger is not ours.
constexpr off_t kMaxStateBytes = 64 * 1024;

std::string Errno(const std::string& what, const fs::path& path)
{
    return what + " " + path.string() + ": " + std::strerror(errno);
}

bool ReadWholeFile(int fd, const fs::path& path, std::string* text, std::string* error)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        *error = Errno("cannot read card state file", path);
        return false;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxStateBytes) {
        *error = "card state file " + path.string() + " is not a card state (wrong kind or size)";
        return false;
    }
    text->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < text->size()) {
        ssize_t n = ::read(fd, text->data() + done, text->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *error = Errno("cannot read card state file", path);
            return false;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    text->resize(done);
    return true;
}

// Written under the exclusive lock to a fixed temporary name and renamed over
// the state, so readers see the old state or the new one. No fsync: the
// runtime folder is volatile by design, and the engine's start-up routing
// makes hundreds of small writes that must stay cheap.
bool WriteState(const fs::path& dir, const CardState& state, std::string* error)
{
    std::string text = FormatCardState(state);
    fs::path tmp = dir / kNewName;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        *error = Errno("cannot write card state file", tmp);
        return false;
    }
    if (!WriteFully(fd, text)) {
        *error = Errno("cannot write card state file", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0 || ::rename(tmp.c_str(), (dir / kStateName).c_str()) != 0) {
        *error = Errno("cannot replace card state file", dir / kStateName);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

} // namespace

std::optional<fs::path> CardStateDir(std::string* error)
{
    std::string why;
    auto runtime = places::Runtime(&why);
    if (!runtime) {
        if (error) *error = "no runtime folder for the card: " + why;
        return std::nullopt;
    }
    fs::path dir = *runtime / "card";
    // Made once per runtime folder, as the places are.
    static std::mutex mutex;
    static fs::path made;
    {
        std::lock_guard lock(mutex);
        if (dir == made) return dir;
    }
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        if (error) *error = Errno("cannot create card folder", dir);
        return std::nullopt;
    }
    std::lock_guard lock(mutex);
    made = dir;
    return dir;
}

std::optional<CardStateLock> CardStateLock::Take(Mode mode, std::string* error)
{
    auto dir = CardStateDir(error);
    if (!dir) return std::nullopt;
    return TakeIn(*dir, mode, error);
}

std::optional<CardStateLock> CardStateLock::TakeIn(const fs::path& dir, Mode mode, std::string* error)
{
    fs::path path = dir / kLockName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error) *error = Errno("cannot open card lock file", path);
        return std::nullopt;
    }
    int op = mode == Mode::Shared ? LOCK_SH : LOCK_EX;
    if (!LockWithinLimit(fd, op, path, error)) {
        ::close(fd);
        return std::nullopt;
    }
    return CardStateLock(fd, dir);
}

CardStateLock::CardStateLock(CardStateLock&& other) noexcept : fd_(other.fd_), dir_(std::move(other.dir_))
{
    other.fd_ = -1;
}

CardStateLock& CardStateLock::operator=(CardStateLock&& other) noexcept
{
    std::swap(fd_, other.fd_);
    std::swap(dir_, other.dir_);
    return *this;
}

CardStateLock::~CardStateLock()
{
    if (fd_ >= 0) ::close(fd_); // closing the descriptor releases the flock
}

std::optional<CardState> CardReadStateLocked(const CardStateLock& lock, std::string* error)
{
    std::string why;
    fs::path path = lock.Dir() / kStateName;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) return CardState{};
    if (fd < 0) {
        if (error) *error = Errno("cannot open card state file", path);
        return std::nullopt;
    }
    std::string text;
    bool ok = ReadWholeFile(fd, path, &text, &why);
    ::close(fd);
    if (!ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    auto state = ParseCardState(text, &why);
    if (!state && error)
        *error = "card state file " + path.string() + " is damaged (" + why +
                 "); remove it to start again with the default card";
    if (state) card_detail::RememberCardState(lock.Dir(), *state);
    return state;
}

std::optional<CardState> CardReadState(std::string* error)
{
    auto dir = CardStateDir(error);
    if (!dir) return std::nullopt;
    if (auto copy = card_detail::CachedCardState(*dir)) return copy;
    auto lock = CardStateLock::TakeIn(*dir, CardStateLock::Mode::Shared, error);
    if (!lock) return std::nullopt;
    return CardReadStateLocked(*lock, error);
}

DWORD CardUpdateState(const std::function<DWORD(CardState&)>& change, std::string* error, CardState* after)
{
    std::string why;
    auto dir = CardStateDir(&why);
    // On this process's copy, while it is the state: a change that is refused
    // or changes nothing needs neither the lock nor the file.
    if (auto copy = dir ? card_detail::CachedCardState(*dir) : std::nullopt) {
        CardState state = *copy;
        const DWORD code = change(state);
        if (code != CARD_OK || state == *copy) {
            if (after) *after = *copy;
            return code;
        }
    }
    std::optional<CardStateLock> lock;
    if (dir) lock = CardStateLock::TakeIn(*dir, CardStateLock::Mode::Exclusive, &why);
    std::optional<CardState> before;
    if (lock) before = CardReadStateLocked(*lock, &why);
    if (!before) {
        if (error) *error = why;
        return CARD_ERR_STATE;
    }
    CardState state = *before;
    if (DWORD code = change(state); code != CARD_OK) {
        if (after) *after = *before;
        return code;
    }
    if (state.StatusWord() != before->StatusWord()) ++state.statusChanges;
    if (state != *before) {
        // Counted before the file is replaced: a writer that dies between the
        // two costs the other processes one needless read, never a stale copy.
        card_detail::CountCardStateChange(lock->Dir());
        if (!WriteState(lock->Dir(), state, &why)) {
            if (error) *error = why;
            return CARD_ERR_STATE;
        }
        card_detail::RememberCardState(lock->Dir(), state);
        // Still under the lock, so this process's events see the changes in
        // the order all processes made them.
        CardEventsStateWritten(state);
    }
    if (after) *after = state;
    return CARD_OK;
}
