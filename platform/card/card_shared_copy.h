#pragma once
// A process's copy of a state file of the card's folder, and the change
// counter that tells whether it is still the file's. The counter is one
// 64-bit word in a file of the folder (SharedCounter), mapped by every
// process of the user: writers count it up under their exclusive lock before
// they replace the state file, and a process that read the state (under
// either lock) keeps it with the counter of that moment. While the counter
// still shows that value no process has written since, and the copy is the
// state: a look at it costs no system call. When the counter cannot be set
// up no copy is kept and every read goes to the file. Thread-safe.
//
// The card's state (card_state_cache.h) and its synthesizer's state
// (bankengine/synth_store.h) each keep one.

#include "platform/os/shared_counter.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>

namespace card_detail {

template <class State> class CardSharedCopy {
  public:
    explicit CardSharedCopy(const char* counterName) : counterName_(counterName) {}

    // The copy, when the counter shows that nothing was written since it was
    // taken; *seen (when not null) receives the count it was taken at.
    std::optional<State> Lookup(const std::filesystem::path& dir, std::uint64_t* seen = nullptr)
    {
        std::lock_guard lock(mutex_);
        if (!copy_ || !counter_.IsOpen() || dir != dir_) return std::nullopt;
        if (counter_.Load() != seen_) {
            copy_.reset();
            return std::nullopt;
        }
        if (seen) *seen = seen_;
        return copy_;
    }

    // Whether nothing was written since a Lookup answered with count `seen`:
    // what was decided on that copy is still true of the state.
    bool Unchanged(const std::filesystem::path& dir, std::uint64_t seen)
    {
        std::lock_guard lock(mutex_);
        return counter_.IsOpen() && dir == dir_ && counter_.Load() == seen;
    }

    // Keeps `state`, read or written by the caller, who holds a lock of the state in dir.
    void Remember(const std::filesystem::path& dir, const State& state)
    {
        std::lock_guard lock(mutex_);
        if (!Map(dir)) return;
        // Stable while the caller holds a lock: writers count under the exclusive one.
        seen_ = counter_.Load();
        copy_ = state;
    }

    // Counts a write up; the caller holds the exclusive lock and is about to replace the file.
    void CountChange(const std::filesystem::path& dir)
    {
        std::lock_guard lock(mutex_);
        copy_.reset();
        if (Map(dir)) counter_.Increment();
    }

  private:
    // Maps the counter of the folder dir (once per folder); false when it
    // cannot be, and then no copy is kept for that folder.
    bool Map(const std::filesystem::path& dir)
    {
        if (dir == dir_) return counter_.IsOpen();
        copy_.reset();
        dir_ = dir;
        return counter_.Open(dir / counterName_);
    }

    const char* const counterName_;
    std::mutex mutex_;
    std::filesystem::path dir_;
    SharedCounter counter_;
    std::uint64_t seen_ = 0;
    std::optional<State> copy_;
};

} // namespace card_detail
