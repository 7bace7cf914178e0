#pragma once
// Internal: what the headless shell keeps of one kind of request, in order,
// for tests and the display backend to read. Thread-safe.

#include <mutex>
#include <vector>

namespace win_detail {

template <typename Request> class ShellRecord {
  public:
    void Add(Request request)
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    std::vector<Request> All() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    void Clear()
    {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

} // namespace win_detail
