#include "platform/card/card_state_cache.h"

#include "platform/os/shared_counter.h"

#include <cstdint>
#include <mutex>

namespace fs = std::filesystem;

namespace card_detail {
namespace {

constexpr const char* kCounterName = "state.gen";

class StateCache {
  public:
    static StateCache& Instance()
    {
        static StateCache* cache = new StateCache; // outlives every static destructor
        return *cache;
    }

    std::optional<CardState> Lookup(const fs::path& dir)
    {
        std::lock_guard lock(mutex_);
        if (!copy_ || !counter_.IsOpen() || dir != dir_) return std::nullopt;
        if (counter_.Load() != seen_) {
            copy_.reset();
            return std::nullopt;
        }
        return copy_;
    }

    void Remember(const fs::path& dir, const CardState& state)
    {
        std::lock_guard lock(mutex_);
        if (!Map(dir)) return;
        // Stable while the caller holds a card lock: writers count under the exclusive one.
        seen_ = counter_.Load();
        copy_ = state;
    }

    void CountChange(const fs::path& dir)
    {
        std::lock_guard lock(mutex_);
        copy_.reset();
        if (Map(dir)) counter_.Increment();
    }

  private:
    // Maps the counter of the card folder dir (once per folder); false when
    // it cannot be, and then no copy is kept for that folder.
    bool Map(const fs::path& dir)
    {
        if (dir == dir_) return counter_.IsOpen();
        copy_.reset();
        dir_ = dir;
        return counter_.Open(dir / kCounterName);
    }

    std::mutex mutex_;
    fs::path dir_;
    SharedCounter counter_;
    std::uint64_t seen_ = 0;
    std::optional<CardState> copy_;
};

} // namespace

std::optional<CardState> CachedCardState(const fs::path& dir)
{
    return StateCache::Instance().Lookup(dir);
}

void RememberCardState(const fs::path& dir, const CardState& state)
{
    StateCache::Instance().Remember(dir, state);
}

void CountCardStateChange(const fs::path& dir)
{
    StateCache::Instance().CountChange(dir);
}

} // namespace card_detail
