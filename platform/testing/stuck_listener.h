#pragma once
// A listener that never accepts, at a local socket's path, with its queue of
// waiting connections full: a process that hangs while it listens. A client
// that connects to it waits until the listener takes a connection, which
// never comes.

#include <filesystem>
#include <vector>

namespace testing_support {

class StuckListener {
  public:
    // Listens at path (which must be free) and fills the queue.
    explicit StuckListener(const std::filesystem::path& path);
    ~StuckListener(); // closes everything and removes the socket file
    StuckListener(const StuckListener&) = delete;
    StuckListener& operator=(const StuckListener&) = delete;

    // Whether it listens with its queue full.
    bool ok() const { return full_; }

  private:
    std::filesystem::path path_;
    int listener_ = -1;
    std::vector<int> waiting_; // the connections that fill the queue
    bool bound_ = false;       // the socket file is ours
    bool full_ = false;
};

} // namespace testing_support
