#pragma once
// Child processes that outlived the wait for them (a host registration still
// running when the link went on). Each one is kept until it has ended and was
// reaped, however many are late at once, so none is left a zombie.
// One thread (the engine's main thread).

#include <cstddef>
#include <vector>

class LateChildren {
  public:
    // Keeps a started child (not detached) to reap once it ended.
    void Track(int pid);
    // Reaps every kept child that has ended; those still running stay.
    void ReapEnded();
    std::size_t Count() const { return pids_.size(); }

  private:
    std::vector<int> pids_;
};
