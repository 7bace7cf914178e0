#pragma once
// The simulated card's state in the runtime folder: <runtime>/card/state.
//
// One card per user: every process reads the same file, so a card unplugged
// or disabled with zarn-card is seen at once by the engine in another
// process. Writers take an exclusive flock on <runtime>/card/state.lock, read
// the state, change it and write it back by atomic replace; readers take the
// shared lock, so a reader sees one whole state and the changes of all
// processes reach every watcher in the order they were made. A damaged file
// is reported with its path and reason and never overwritten.
//
// Thread-safe; callable from any process of the user.

#include "platform/card/card_state.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

// The folder of the card's files, created (0700) when missing.
std::optional<std::filesystem::path> CardStateDir(std::string* error);

// An flock on the card's lock file, shared or exclusive, released on destruction.
class CardStateLock {
  public:
    enum class Mode { Shared, Exclusive };
    static std::optional<CardStateLock> Take(Mode mode, std::string* error);
    // The same in a card folder the caller found earlier with CardStateDir.
    static std::optional<CardStateLock> TakeIn(const std::filesystem::path& dir, Mode mode,
                                               std::string* error);

    CardStateLock(CardStateLock&& other) noexcept;
    CardStateLock& operator=(CardStateLock&& other) noexcept;
    CardStateLock(const CardStateLock&) = delete;
    ~CardStateLock();

    const std::filesystem::path& Dir() const { return dir_; }

  private:
    CardStateLock(int fd, std::filesystem::path dir) : fd_(fd), dir_(std::move(dir)) {}
    int fd_;
    std::filesystem::path dir_;
};

// Reads the state while the caller holds a lock: the defaults when no state
// was written yet, nullopt with the reason in *error when the file cannot be
// read or is damaged.
std::optional<CardState> CardReadStateLocked(const CardStateLock& lock, std::string* error);

// Takes the shared lock and reads the state; this process's copy instead
// while no process has written since it was read (card_state_cache.h).
std::optional<CardState> CardReadState(std::string* error);

// Changes the state under the exclusive lock. `change` edits the state it is
// given and answers CARD_OK to keep the edit or an error code to refuse it.
// It is first tried on this process's copy of the state (card_state_cache.h)
// while that is current: refused there, or changing nothing, it is done
// without the lock; otherwise it runs again on the state read under the lock,
// so it must edit only the state it is given (and what it captures).
// When the driver's status word changes, statusChanges is counted up and the
// events registered in this process are signalled at once (other processes'
// watchers notice the new file). An edit that changes nothing writes nothing.
// Returns CARD_OK, the code `change` refused with (nothing written), or
// CARD_ERR_STATE with the reason in *error when the state cannot be read or
// written. *after (when not null) receives the state as it now is.
DWORD CardUpdateState(const std::function<DWORD(CardState&)>& change, std::string* error,
                      CardState* after = nullptr);

// Groups the card changes this thread makes while it lives into one write.
// From the first change that alters the state the exclusive card lock is held
// and the changes are made to a copy in memory: this thread reads that copy,
// other threads and processes still read the state as it was before the
// batch. Commit() writes the result with one atomic replace and signals the
// events of a changed status word once; destroyed without Commit(), the
// changes are dropped. Other threads of this process wait in their changes
// while a batch is open, so a batch must not wait for another thread or
// process that changes the card. Batches nest: an inner one joins the outer,
// its Commit() does nothing, and when it ends without Commit() the outer
// Commit() drops everything and fails.
class CardStateBatch {
  public:
    CardStateBatch();
    ~CardStateBatch();
    CardStateBatch(const CardStateBatch&) = delete;
    CardStateBatch& operator=(const CardStateBatch&) = delete;

    // CARD_OK, or CARD_ERR_STATE with the reason in *error (when not null):
    // the state could not be written, or an inner batch was dropped; the
    // card's state is then the one from before the batch.
    DWORD Commit(std::string* error = nullptr);

  private:
    DWORD Close(bool commit, std::string* error);

    bool open_ = true;
};
