#include "platform/card/card_state_cache.h"
#include "platform/os/safe_open.h"

#include <atomic>
#include <cstdint>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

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
        if (!copy_ || !counter_ || dir != dir_) return std::nullopt;
        if (Counter().load(std::memory_order_acquire) != seen_) {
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
        seen_ = Counter().load(std::memory_order_acquire);
        copy_ = state;
    }

    void CountChange(const fs::path& dir)
    {
        std::lock_guard lock(mutex_);
        copy_.reset();
        if (Map(dir)) Counter().fetch_add(1);
    }

  private:
    std::atomic_ref<std::uint64_t> Counter() { return std::atomic_ref<std::uint64_t>(*counter_); }

    // Maps the counter of the card folder dir (once per folder); false when
    // it cannot be, and then no copy is kept for that folder.
    bool Map(const fs::path& dir)
    {
        if (dir == dir_) return counter_ != nullptr;
        if (counter_) ::munmap(counter_, sizeof *counter_);
        counter_ = nullptr;
        copy_.reset();
        dir_ = dir;
        const fs::path path = dir / kCounterName;
        int fd = OpenFile(path, O_RDWR | O_CREAT, 0600, nullptr).release();
        if (fd < 0) return false;
        struct stat st {};
        // Only a file of our own (OpenFile opens regular files alone), never
        // made shorter: a mapping of a file cut short under it would fault.
        bool usable =
            ::fstat(fd, &st) == 0 && st.st_uid == ::getuid() &&
            (st.st_size >= static_cast<off_t>(sizeof *counter_) || ::ftruncate(fd, sizeof *counter_) == 0);
        void* view = usable ? ::mmap(nullptr, sizeof *counter_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                            : MAP_FAILED;
        ::close(fd);
        if (view == MAP_FAILED) return false;
        counter_ = static_cast<std::uint64_t*>(view);
        return true;
    }

    std::mutex mutex_;
    fs::path dir_;
    std::uint64_t* counter_ = nullptr;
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
