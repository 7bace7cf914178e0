#include "platform/card/bankengine/synth_store.h"

#include "platform/card/bankengine/synth_open_files.h"
#include "platform/card/bankengine/synth_state_file.h"
#include "platform/card/card_shared_copy.h"
#include "platform/card/card_store.h"
#include "platform/os/files.h"
#include "platform/os/safe_open.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <utility>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kSynthStateName = "synth";
constexpr const char* kSynthLockName = "synth.lock";
constexpr const char* kSynthCounterName = "synth.gen";
// A synthesizer full of banks is a few megabytes of text; far more is not ours.
constexpr std::size_t kMaxSynthStateBytes = 32u << 20;

// This process's copy of the state and the counter that says whether it is current.
card_detail::CardSharedCopy<SynthState>& SynthStateCopy()
{
    static auto* copy = new card_detail::CardSharedCopy<SynthState>(kSynthCounterName); // outlives every static destructor
    return *copy;
}

// Serialises this process's uses of the lock: its flock belongs to the one
// descriptor this process keeps (synth_open_files.h), which two threads must
// not lock and unlock over each other; and a copy remembered by one writer
// is not taken for another's.
std::mutex g_synthLockUsers;

// An flock on the synthesizer's lock file, released on destruction.
class SynthLock {
  public:
    static std::optional<SynthLock> Take(const fs::path& dir, int op, std::string* error)
    {
        std::unique_lock users(g_synthLockUsers);
        const fs::path path = dir / kSynthLockName;
        std::string why;
        const int fd = SynthOpenFile(path, SynthFileOpen::Create, &why);
        if (fd < 0) {
            if (error) *error = "cannot open the synthesizer's lock file: " + why;
            return std::nullopt;
        }
        if (!LockWithinLimit(fd, op, path, error)) return std::nullopt;
        return SynthLock(fd, std::move(users));
    }
    SynthLock(SynthLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)), users_(std::move(other.users_)) {}
    SynthLock& operator=(SynthLock&& other) noexcept
    {
        if (this != &other) {
            Release();
            fd_ = std::exchange(other.fd_, -1);
            users_ = std::move(other.users_);
        }
        return *this;
    }
    SynthLock(const SynthLock&) = delete;
    ~SynthLock() { Release(); }

  private:
    SynthLock(int fd, std::unique_lock<std::mutex> users) : fd_(fd), users_(std::move(users)) {}
    // The flock first, then this process's other users may take it.
    void Release()
    {
        if (fd_ >= 0) ::flock(std::exchange(fd_, -1), LOCK_UN);
        if (users_.owns_lock()) users_.unlock();
    }
    int fd_;
    std::unique_lock<std::mutex> users_;
};

// The state under either lock: the never-configured synthesizer while there
// is no state file yet.
std::optional<SynthState> ReadLocked(const fs::path& dir, std::string* error)
{
    std::string text, why;
    const fs::path path = dir / kSynthStateName;
    const char* const restart = "; remove it to start again with the synthesizer as the card powers on";
    const int fd = SynthOpenFile(path, SynthFileOpen::Existing, &why);
    const SynthFileRead read = fd >= 0        ? ReadSynthStateFrom(fd, path, kMaxSynthStateBytes, &text, &why)
                               : errno == ENOENT ? SynthFileRead::Missing
                                                 : SynthFileRead::Failed;
    switch (read) {
    case SynthFileRead::Missing: {
        SynthState fresh;
        SynthStateCopy().Remember(dir, fresh);
        return fresh;
    }
    case SynthFileRead::Damaged:
        if (error) *error = why + restart;
        return std::nullopt;
    case SynthFileRead::Failed:
        if (error) *error = "cannot read the synthesizer's state: " + why;
        return std::nullopt;
    case SynthFileRead::Ok:
        break;
    }
    auto state = ParseSynthState(text, &why);
    if (!state) {
        if (error) *error = "synthesizer state file " + path.string() + " is damaged (" + why + ")" + restart;
        return std::nullopt;
    }
    SynthStateCopy().Remember(dir, *state);
    return state;
}

bool WriteLocked(const fs::path& dir, const SynthState& state, std::string* error)
{
    const fs::path path = dir / kSynthStateName;
    const int fd = SynthOpenFile(path, SynthFileOpen::Create, error);
    return fd >= 0 && WriteSynthStateTo(fd, path, FormatSynthState(state), error);
}

// A change decided on this process's current copy without the lock: one that
// is refused or changes nothing writes nothing, and while no process wrote
// since the copy was taken its answer is the one the locked path would give.
// The synthesizer's many idempotent requests (clearing every bank and
// instrument before a snapshot is loaded) then cost no system call.
std::optional<DWORD> DecideOnCopy(const fs::path& dir, const std::function<DWORD(SynthState&)>& change,
                                  SynthState* after)
{
    std::uint64_t seen = 0;
    const auto copy = SynthStateCopy().Lookup(dir, &seen);
    if (!copy) return std::nullopt;
    SynthState state = *copy;
    const DWORD result = change(state);
    if (result == ZMR_OK && state != *copy) return std::nullopt;
    if (!SynthStateCopy().Unchanged(dir, seen)) return std::nullopt;
    if (after) *after = *copy;
    return result;
}

} // namespace

std::optional<SynthState> SynthReadState(std::string* error)
{
    auto dir = CardStateDir(error);
    if (!dir) return std::nullopt;
    if (auto copy = SynthStateCopy().Lookup(*dir)) return copy;
    auto lock = SynthLock::Take(*dir, LOCK_SH, error);
    if (!lock) return std::nullopt;
    return ReadLocked(*dir, error);
}

DWORD SynthUpdateState(const std::function<DWORD(SynthState&)>& change, std::string* error, SynthState* after)
{
    std::string why;
    const auto dir = CardStateDir(&why);
    if (dir)
        if (const auto decided = DecideOnCopy(*dir, change, after)) return *decided;
    std::optional<SynthLock> lock;
    if (dir) lock = SynthLock::Take(*dir, LOCK_EX, &why);
    std::optional<SynthState> before;
    // Under the exclusive lock the copy is current while no writer counted a
    // change since it was taken: most requests then cost no read and parse.
    if (lock) before = SynthStateCopy().Lookup(*dir);
    if (lock && !before) before = ReadLocked(*dir, &why);
    if (!before) {
        if (error) *error = why;
        return ZMR_NOT_INSTALLED;
    }
    SynthState state = *before;
    if (const DWORD refused = change(state); refused != ZMR_OK) {
        if (after) *after = *before;
        return refused;
    }
    if (state != *before) {
        SynthStateCopy().CountChange(*dir);
        if (!WriteLocked(*dir, state, &why)) {
            if (error) *error = why;
            return ZMR_NOT_INSTALLED;
        }
        SynthStateCopy().Remember(*dir, state);
    }
    if (after) *after = state;
    return ZMR_OK;
}
