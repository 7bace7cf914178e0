#include "platform/card/card_store.h"

#include "platform/card/card_events.h"
#include "platform/card/card_state_cache.h"
#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kStateName = "state";
constexpr const char* kLockName = "state.lock";
// A real state is a few kilobytes; anything far larger is not ours.
constexpr std::size_t kMaxStateBytes = 64 * 1024;

// Written under the exclusive lock by the suite's atomic replace, so readers
// see the old state or the new one. Not durable (no fsync): the runtime
// folder does not outlive the boot by design, and the engine's start-up
// routing makes hundreds of small writes that must stay cheap.
bool WriteState(const fs::path& dir, const CardState& state, std::string* error)
{
    ReplaceOptions options;
    options.durable = false;
    return AtomicReplaceFile(dir / kStateName, FormatCardState(state), error, options);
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
    if (!OpenFolder(dir, IfMissing::Create, &why)) {
        if (error) *error = "cannot open the card's folder: " + why;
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
    std::string why;
    int fd = OpenFile(path, O_RDWR | O_CREAT, 0600, &why).release();
    if (fd < 0) {
        if (error) *error = "cannot open the card's lock file: " + why;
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
    std::string text, why;
    fs::path path = lock.Dir() / kStateName;
    switch (ReadWholeFile(path, kMaxStateBytes, &text, nullptr, &why)) {
    case ReadFileStatus::Missing: {
        // No file is the card nobody configured yet; kept like a read one,
        // so that asking again costs no look at the folder.
        CardState fresh;
        card_detail::RememberCardState(lock.Dir(), fresh);
        return fresh;
    }
    case ReadFileStatus::TooLarge:
        if (error) *error = "card state file " + path.string() + " is not a card state (too large)";
        return std::nullopt;
    case ReadFileStatus::Failed:
        if (error) *error = "cannot read the card state: " + why;
        return std::nullopt;
    case ReadFileStatus::Ok:
        break;
    }
    auto state = ParseCardState(text, &why);
    if (!state && error)
        *error = "card state file " + path.string() + " is damaged (" + why +
                 "); remove it to start again with the default card";
    if (state) card_detail::RememberCardState(lock.Dir(), *state);
    return state;
}

namespace {

// The batch open in this process; only the thread that opened it touches it.
struct OpenBatch {
    int depth = 0;
    bool dropped = false;              // an inner batch ended without Commit()
    std::optional<CardStateLock> lock; // held from the first change on
    CardState before;                  // the state read under the lock
    CardState state;                   // with the batch's changes
};
OpenBatch g_batch;
// Serialises the changes of this process's threads; an open batch holds it.
std::mutex g_changes;
thread_local bool t_inBatch = false;

// Runs change on state; a refused change leaves state as it was. A changed
// status word is counted.
DWORD ApplyChange(const std::function<DWORD(CardState&)>& change, CardState& state)
{
    const CardState was = state;
    if (DWORD code = change(state); code != CARD_OK) {
        state = was;
        return code;
    }
    if (state.StatusWord() != was.StatusWord()) ++state.statusChanges;
    return CARD_OK;
}

// Writes state over before (the state read under the held exclusive lock) when they differ.
bool WriteChanges(const CardStateLock& lock, const CardState& before, const CardState& state,
                  std::string* error)
{
    if (state == before) return true;
    // Counted before the file is replaced: a writer that dies between the
    // two costs the other processes one needless read, never a stale copy.
    card_detail::CountCardStateChange(lock.Dir());
    // Under the exclusive lock, so no live writer's temporary file is taken.
    RemoveStaleTemporariesOnce(lock.Dir() / kStateName);
    if (!WriteState(lock.Dir(), state, error)) return false;
    card_detail::RememberCardState(lock.Dir(), state);
    // Still under the lock, so this process's events see the changes in
    // the order all processes made them.
    CardEventsStateWritten(state);
    return true;
}

} // namespace

std::optional<CardState> CardReadState(std::string* error)
{
    if (t_inBatch && g_batch.lock) return g_batch.state;
    auto dir = CardStateDir(error);
    if (!dir) return std::nullopt;
    if (auto copy = card_detail::CachedCardState(*dir)) return copy;
    auto lock = CardStateLock::TakeIn(*dir, CardStateLock::Mode::Shared, error);
    if (!lock) return std::nullopt;
    return CardReadStateLocked(*lock, error);
}

DWORD CardUpdateState(const std::function<DWORD(CardState&)>& change, std::string* error, CardState* after)
{
    std::unique_lock<std::mutex> serial;
    if (!t_inBatch) serial = std::unique_lock<std::mutex>(g_changes);
    if (t_inBatch && g_batch.lock) {
        const DWORD code = ApplyChange(change, g_batch.state);
        if (after) *after = g_batch.state;
        return code;
    }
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
    const DWORD code = ApplyChange(change, state);
    if (code == CARD_OK && t_inBatch) {
        // The batch keeps the lock and the state until it ends.
        g_batch.lock = std::move(lock);
        g_batch.before = *before;
        g_batch.state = state;
    } else if (code == CARD_OK && !WriteChanges(*lock, *before, state, &why)) {
        if (error) *error = why;
        return CARD_ERR_STATE;
    }
    if (after) *after = state;
    return code;
}

CardStateBatch::CardStateBatch()
{
    if (t_inBatch) {
        ++g_batch.depth;
        return;
    }
    g_changes.lock();
    t_inBatch = true;
    g_batch = OpenBatch{};
    g_batch.depth = 1;
}

CardStateBatch::~CardStateBatch()
{
    if (open_) Close(false, nullptr);
}

DWORD CardStateBatch::Commit(std::string* error)
{
    return open_ ? Close(true, error) : CARD_OK;
}

DWORD CardStateBatch::Close(bool commit, std::string* error)
{
    open_ = false;
    if (g_batch.depth > 1) { // an inner batch: the outer one writes
        --g_batch.depth;
        if (!commit) g_batch.dropped = true;
        return CARD_OK;
    }
    std::string why = "an inner card batch was dropped";
    const bool written = commit && !g_batch.dropped &&
                         (!g_batch.lock || WriteChanges(*g_batch.lock, g_batch.before, g_batch.state, &why));
    g_batch = OpenBatch{}; // drops what was not written and releases the lock
    t_inBatch = false;
    g_changes.unlock();
    if (written || !commit) return CARD_OK;
    if (error) *error = why;
    return CARD_ERR_STATE;
}
